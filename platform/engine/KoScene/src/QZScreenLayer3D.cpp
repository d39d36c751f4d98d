/*
 * Journals each add, geometry change and removal with its arguments, then passes it to AddItem,
 * SetItemGeometry or RemoveItems. Visibility per viewport is kept as a set of hidden (id,
 * viewport) pairs. An object is visible in a viewport unless its pair is in m_hidden, so nothing
 * is stored for visible objects.
 */
#include <KoBase/QZCallJournal.h>
#include <KoScene/QZScreenLayer3D.h>
#include <string>

namespace QZR
{
QZScreenLayer3D::QZScreenLayer3D() = default;

QZScreenLayer3D::~QZScreenLayer3D() = default;

QZRenderObject* QZScreenLayer3D::Add(QZGeometry* geometry, const PLTX::PltxUnicodeString& tag)
{
    QZCallJournal::Record("QZScreenLayer3D::Add(" + tag.ToStd() + ")");
    return AddItem(geometry, tag);
}

void QZScreenLayer3D::SetGeometryAt(int index, QZGeometry* geometry)
{
    QZCallJournal::Record("QZScreenLayer3D::SetGeometryAt(" + std::to_string(index) + ")");
    SetItemGeometry(index, geometry);
}

void QZScreenLayer3D::RemoveAt(int index, int count)
{
    QZCallJournal::Record("QZScreenLayer3D::RemoveAt(" + std::to_string(index) + "," +
                          std::to_string(count) + ")");
    RemoveItems(index, count);
}

void QZScreenLayer3D::SetObjsVisibleInViewport(const std::set<int>& ids,
                                               bool visible,
                                               int16_t viewport)
{
    std::string entry = "QZScreenLayer3D::SetObjsVisibleInViewport(";
    bool first = true;
    // std::set yields ids in ascending order, so ids {7,3} hidden in viewport 2 are journaled as
    // "QZScreenLayer3D::SetObjsVisibleInViewport(3 7,false,2)". Showing an id that was never
    // hidden erases nothing.
    for (int id : ids)
    {
        entry += (first ? "" : " ") + std::to_string(id);
        first = false;
        if (visible)
            m_hidden.erase({id, viewport});
        else
            m_hidden.insert({id, viewport});
    }
    entry += std::string(",") + (visible ? "true" : "false") + "," + std::to_string(viewport) + ")";
    QZCallJournal::Record(entry);
}

bool QZScreenLayer3D::GetObjVisibleInViewport(int id, int16_t viewport) const
{
    // Ids never hidden report true, including ids the layer does not hold.
    return m_hidden.count({id, viewport}) == 0;
}

} // namespace QZR
