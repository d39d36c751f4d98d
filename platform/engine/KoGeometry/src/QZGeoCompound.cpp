/*
 * Keeps the parts as pointer-and-owned pairs in m_parts and routes all deletion through Release,
 * which deletes a part only when it is owned. Each change to the list marks the compound's cached
 * bounds dirty. Each method that adds a given part checks it with Accepts, so no part is held
 * twice and no compound holds itself. Copying clones every part, shown ones included, and owns the
 * clones. Adjust flattens owned nested compounds with an explicit stack rather than by recursion.
 */
#include <KoGeometry/QZGeoCompound.h>
#include <algorithm>

namespace QZR
{
QZGeoCompound::QZGeoCompound() = default;

QZGeoCompound::QZGeoCompound(const QZGeoCompound& other) : QZGeometry(other)
{
    CopyParts(other);
}

QZGeoCompound& QZGeoCompound::operator=(const QZGeoCompound& other)
{
    if (this != &other)
    {
        QZGeometry::operator=(other);
        // Copied first: `other` may be one of this compound's own parts.
        QZGeoCompound copy(other);
        // ReleaseAll empties m_parts, so after the swap the copy holds nothing and its destructor
        // deletes nothing.
        ReleaseAll();
        m_parts.swap(copy.m_parts);
        SetBoundsDirty(true);
    }
    return *this;
}

QZGeoCompound::~QZGeoCompound()
{
    ReleaseAll();
}

QZGeometry* QZGeoCompound::GetGeometry(int index) const
{
    if (index < 0 || index >= GetSubCount())
        return nullptr;
    return m_parts[static_cast<size_t>(index)].geometry;
}

bool QZGeoCompound::AddCompound(QZGeometry* geometry, bool owned)
{
    if (!Accepts(geometry))
        return false;
    m_parts.push_back({geometry, owned});
    SetBoundsDirty(true);
    return true;
}

bool QZGeoCompound::InsertCompound(int index, QZGeometry* geometry)
{
    if (index < 0 || index > GetSubCount() || !Accepts(geometry))
        return false;
    m_parts.insert(m_parts.begin() + index, Part{geometry, true});
    SetBoundsDirty(true);
    return true;
}

bool QZGeoCompound::SetCompound(int index, QZGeometry* geometry)
{
    if (index < 0 || index >= GetSubCount() || !Accepts(geometry))
        return false;
    Part& part = m_parts[static_cast<size_t>(index)];
    // The old part is saved and released only after the slot is rewritten; Accepts has already
    // refused any geometry held here, so the new part is never the one deleted.
    const Part old = part;
    part = Part{geometry, true};
    Release(old);
    SetBoundsDirty(true);
    return true;
}

bool QZGeoCompound::RemoveGeometry(int index, bool deletePart)
{
    if (index < 0 || index >= GetSubCount())
        return false;
    const Part old = m_parts[static_cast<size_t>(index)];
    // Erased before the release so the list never refers to a deleted part; with deletePart false,
    // an owned part leaves undeleted and passes to the caller.
    m_parts.erase(m_parts.begin() + index);
    if (deletePart)
        Release(old);
    SetBoundsDirty(true);
    return true;
}

void QZGeoCompound::Adjust(bool removeInvalid)
{
    std::vector<Part> tidy;
    std::vector<Part> pending(m_parts.rbegin(), m_parts.rend()); // a stack, first part on top
    m_parts.clear();
    // Example: parts A, an owned compound C holding B and D, then E, become A, B, D, E; a B that
    // is itself an owned compound is flattened in turn when it is popped.
    while (!pending.empty())
    {
        const Part part = pending.back();
        pending.pop_back();
        auto* nested = dynamic_cast<QZGeoCompound*>(part.geometry);
        if (nested && part.owned)
        {
            // The nested parts move up as they were held; a compound that is only shown is
            // someone else's and stays as it is.
            for (auto it = nested->m_parts.rbegin(); it != nested->m_parts.rend(); ++it)
                pending.push_back(*it);
            // Emptied before C is deleted so that its destructor does not delete the parts just
            // moved up.
            nested->m_parts.clear();
            Release(part);
            continue;
        }
        // Parts moved up from nested compounds are checked too; an owned nested compound is
        // flattened, never removed whole by this test.
        if (removeInvalid && !part.geometry->IsValid())
        {
            Release(part);
            continue;
        }
        tidy.push_back(part);
    }
    m_parts.swap(tidy);
    SetBoundsDirty(true);
}

bool QZGeoCompound::IsValid() const
{
    // An empty compound is invalid.
    return !m_parts.empty() &&
           std::all_of(m_parts.begin(),
                       m_parts.end(),
                       [](const Part& part) { return part.geometry->IsValid(); });
}

bool QZGeoCompound::HitTest(const PLTX::PltxPoint2D& point, double tolerance) const
{
    return std::any_of(m_parts.begin(),
                       m_parts.end(),
                       [&](const Part& part) { return part.geometry->HitTest(point, tolerance); });
}

void QZGeoCompound::Clear()
{
    ReleaseAll();
    SetBoundsDirty(true);
}

bool QZGeoCompound::HoldsGeometry(const QZGeometry* geometry) const
{
    if (geometry == this)
        return true;
    // Each part answers for itself, so compounds nested at any depth are searched.
    return std::any_of(m_parts.begin(),
                       m_parts.end(),
                       [geometry](const Part& part)
                       { return part.geometry->HoldsGeometry(geometry); });
}

void QZGeoCompound::MapPoints(const std::function<PLTX::PltxPoint2D(const PLTX::PltxPoint2D&)>& map)
{
    for (const Part& part : m_parts)
    {
        part.geometry->MapPoints(map);
        // Each part caches its own bounds, so each one is marked dirty here; the compound's own
        // bounds are left to the caller, as for any MapPoints.
        part.geometry->SetBoundsDirty(true);
    }
}

PLTX::PltxRect2D QZGeoCompound::ComputeBounds() const
{
    bool any = false;
    PLTX::PltxRect2D bounds;
    for (const Part& part : m_parts)
    {
        // Invalid parts are skipped; with no valid part, the bounds stay a default-made rectangle.
        if (!part.geometry->IsValid())
            continue;
        const PLTX::PltxRect2D b = part.geometry->GetBounds();
        if (!any)
        {
            bounds = b;
            any = true;
            continue;
        }
        // The y axis grows upwards, so bottom takes the minimum and top the maximum.
        bounds.left = std::min(bounds.left, b.left);
        bounds.right = std::max(bounds.right, b.right);
        bounds.bottom = std::min(bounds.bottom, b.bottom);
        bounds.top = std::max(bounds.top, b.top);
    }
    return bounds;
}

bool QZGeoCompound::Accepts(const QZGeometry* geometry) const
{
    // The first check keeps a part from being held twice at any depth; the second keeps the
    // compound from holding itself through the new part.
    return geometry && !HoldsGeometry(geometry) && !geometry->HoldsGeometry(this);
}

void QZGeoCompound::Release(const Part& part)
{
    if (part.owned)
        delete part.geometry;
}

void QZGeoCompound::CopyParts(const QZGeoCompound& other)
{
    m_parts.reserve(other.m_parts.size());
    // Each clone is owned, even a clone of a part that the other compound only shows, so the
    // copy's parts never depend on the other compound.
    for (const Part& part : other.m_parts)
        m_parts.push_back({part.geometry->Clone(), true});
}

void QZGeoCompound::ReleaseAll()
{
    std::vector<Part> parts;
    // Swapped out first so that m_parts is empty before any part is deleted.
    parts.swap(m_parts);
    for (const Part& part : parts)
        Release(part);
}

} // namespace QZR
