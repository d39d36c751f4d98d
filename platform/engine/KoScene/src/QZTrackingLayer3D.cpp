/*
 * Implements a tracking layer held in memory. m_items owns one render feature per added geometry,
 * named with its tag, and the index-based getters, setters and removals work on that vector. The
 * public Add, SetGeometryAt and RemoveAt journal the call and pass it to their item methods. A
 * process-wide flag can make every add fail, and HitTest only journals and never reports a hit.
 */
#include <KoBase/QZCallJournal.h>
#include <KoGeometry/QZFeature.h>
#include <KoGeometry/QZGeometry.h>
#include <KoScene/QZRenderFeature.h>
#include <KoScene/QZTrackingLayer3D.h>
#include <atomic>
#include <sstream>
#include <unordered_set>

namespace QZR
{
namespace
{
// Shared by every tracking layer in the process. It is atomic so one thread can set it while
// another adds.
std::atomic<bool> g_addRefused{false};
}

// A tracking layer reads no data set, so it has no layer type of its own (0).
QZTrackingLayer3D::QZTrackingLayer3D() : QZLayer3D(0) {}

QZTrackingLayer3D::~QZTrackingLayer3D() = default;

void QZTrackingLayer3D::SetAddRefused(bool refused)
{
    g_addRefused = refused;
}

QZRenderObject* QZTrackingLayer3D::Add(QZGeometry* geometry, const PLTX::PltxUnicodeString& tag)
{
    QZCallJournal::Record("QZTrackingLayer3D::Add(" + tag.ToStd() + ")");
    return AddItem(geometry, tag);
}

QZRenderObject* QZTrackingLayer3D::AddItem(QZGeometry* geometry, const PLTX::PltxUnicodeString& tag)
{
    // An add is refused while the flag is set, for a null or invalid geometry, or when an item
    // already holds this same geometry pointer. Equal but distinct geometry objects are both
    // accepted.
    if (g_addRefused || !geometry || !geometry->IsValid())
        return nullptr;
    for (const auto& item : m_items)
    {
        if (item->GetGeometry() == geometry)
            return nullptr;
    }
    m_items.push_back(QZRenderFeature::Create(geometry));
    m_items.back()->SetName(tag);
    // The pointer stays owned by m_items and is valid until the item is removed.
    return m_items.back().get();
}

QZRenderObject* QZTrackingLayer3D::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

std::vector<uint32_t> QZTrackingLayer3D::HeldObjects(const std::vector<uint32_t>& ids) const
{
    // Gathering the items' geometry IDs into a set first makes each membership test constant time.
    // Items without a geometry contribute nothing.
    std::unordered_set<int> geometries;
    for (const std::unique_ptr<QZRenderFeature>& item : m_items)
    {
        if (const QZGeometry* geometry = item->GetGeometry())
            geometries.insert(geometry->GetID());
    }
    return KeepHeld(ids, geometries);
}

int QZTrackingLayer3D::Find(const PLTX::PltxUnicodeString& tag, int start) const
{
    for (int i = start < 0 ? 0 : start; i < GetCount(); ++i)
    {
        if (m_items[static_cast<size_t>(i)]->GetName() == tag)
            return i;
    }
    return -1;
}

void QZTrackingLayer3D::SetTagAt(int index, const PLTX::PltxUnicodeString& tag)
{
    if (QZRenderObject* item = GetAt(index))
        item->SetName(tag);
}

void QZTrackingLayer3D::SetGeometryAt(int index, QZGeometry* geometry)
{
    QZCallJournal::Record("QZTrackingLayer3D::SetGeometryAt(" + std::to_string(index) + ")");
    SetItemGeometry(index, geometry);
}

void QZTrackingLayer3D::SetItemGeometry(int index, QZGeometry* geometry)
{
    if (index < 0 || index >= GetCount())
        return;
    m_items[static_cast<size_t>(index)]->GetFeature()->SetGeometry(geometry);
}

void QZTrackingLayer3D::RemoveAt(int index, int count)
{
    QZCallJournal::Record("QZTrackingLayer3D::RemoveAt(" + std::to_string(index) + "," +
                          std::to_string(count) + ")");
    RemoveItems(index, count);
}

void QZTrackingLayer3D::RemoveItems(int index, int count)
{
    if (index < 0 || index >= GetCount() || count <= 0)
        return;
    // Written to avoid computing index + count. With 5 items, RemoveItems(3,10) finds 10 > 2 and
    // removes indices 3 and 4.
    const int end = count > GetCount() - index ? GetCount() : index + count;
    m_items.erase(m_items.begin() + index, m_items.begin() + end);
}

void QZTrackingLayer3D::RemoveAll()
{
    QZCallJournal::Record("QZTrackingLayer3D::RemoveAll");
    m_items.clear();
}

int QZTrackingLayer3D::HitTest(QZRenderParam* /*param*/,
                               const PLTX::PltxPoint2D& point,
                               double tolerance) const
{
    std::ostringstream entry;
    entry << "QZTrackingLayer3D::HitTest(" << point.x << "," << point.y << "," << tolerance << ")";
    QZCallJournal::Record(entry.str());
    return -1;
}

} // namespace QZR
