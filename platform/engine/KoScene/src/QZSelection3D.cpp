#include <KoScene/QZLayer3D.h>
#include <KoScene/QZSelection3D.h>
#include <algorithm>

namespace QZR
{
QZSelection3D::QZSelection3D(QZLayer3D* layer) : m_layer(layer) {}

QZSelection3D::~QZSelection3D() = default;

uint32_t QZSelection3D::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return 0;
    return m_ids[static_cast<size_t>(index)];
}

int QZSelection3D::Add(uint32_t id)
{
    if (m_layer && !m_layer->HoldsObject(static_cast<int>(id)))
        return -1;
    m_ids.erase(std::remove(m_ids.begin(), m_ids.end(), id), m_ids.end());
    m_ids.push_back(id);
    return GetSize() - 1;
}

int QZSelection3D::Append(const PLTX::PltxArray<unsigned int>& ids)
{
    int taken = 0;
    for (const unsigned int id : ids)
        taken += Add(id) >= 0 ? 1 : 0;
    return taken;
}

int QZSelection3D::FindID(uint32_t id, int start) const
{
    for (int i = std::max(start, 0); i < GetSize(); ++i)
    {
        if (m_ids[static_cast<size_t>(i)] == id)
            return i;
    }
    return -1;
}

void QZSelection3D::RemoveAt(int index, int count)
{
    if (index < 0 || index >= GetSize() || count <= 0)
        return;
    const int end = std::min(GetSize(), index + count);
    m_ids.erase(m_ids.begin() + index, m_ids.begin() + end);
}

void QZSelection3D::RemoveAll()
{
    m_ids.clear();
}

} // namespace QZR
