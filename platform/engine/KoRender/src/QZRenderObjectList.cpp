/*
 * Owns a list of render objects and deletes those still in it on destruction. Added analyses are
 * bound to the list's terrain grid and unbound on removal, and only analyses can be found by name.
 */
#include <KoBase/QZCallJournal.h>
#include <KoRender/QZAnalysis3D.h>
#include <KoRender/QZRenderObjectList.h>
#include <algorithm>

namespace QZR
{
QZRenderObjectList::QZRenderObjectList(const QZGlobalGrid* terrain) : m_terrain(terrain) {}

QZRenderObjectList::~QZRenderObjectList()
{
    for (QZRenderObject* object : m_objects)
        delete object;
}

QZRenderObject* QZRenderObjectList::GetAt(const PLTX::PltxUnicodeString& name) const
{
    const int index = IndexOf(name);
    // Gives null when no analysis has that name.
    return index < 0 ? nullptr : m_objects[static_cast<std::size_t>(index)];
}

QZRenderObject* QZRenderObjectList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_objects[static_cast<std::size_t>(index)];
}

int QZRenderObjectList::IndexOf(const PLTX::PltxUnicodeString& name) const
{
    for (std::size_t i = 0; i < m_objects.size(); ++i)
    {
        // Objects that are not analyses have no name here and never match; the first match wins.
        const auto* analysis = dynamic_cast<const QZAnalysis3D*>(m_objects[i]);
        if (analysis && analysis->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

bool QZRenderObjectList::Add(QZRenderObject* object)
{
    QZCallJournal::Record("QZRenderObjectList::Add");
    // Rejects null and a pointer already in the list; on false the caller keeps ownership.
    if (!object || std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end())
        return false;
    m_objects.push_back(object);
    if (auto* analysis = dynamic_cast<QZAnalysis3D*>(object))
        analysis->SetTerrain(m_terrain);
    return true;
}

bool QZRenderObjectList::RemoveAt(int index)
{
    QZCallJournal::Record("QZRenderObjectList::RemoveAt");
    QZRenderObject* object = GetAt(index);
    if (!object)
        return false;
    // The removed object is not deleted, so the caller becomes responsible for it; unbinding its
    // terrain stops it from sampling the list's grid.
    m_objects.erase(m_objects.begin() + index);
    if (auto* analysis = dynamic_cast<QZAnalysis3D*>(object))
        analysis->SetTerrain(nullptr);
    return true;
}

} // namespace QZR
