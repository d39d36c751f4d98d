/*
 * A 2D line held as one run of points. Edits rewrite the points in place through MapPoints, and
 * ComputeBounds rebuilds the rectangle around them once the bounds are marked dirty.
 */
#include <KoGeometry/QZGeoLine.h>
#include <algorithm>

namespace QZR
{
QZGeoLine::QZGeoLine(const PLTX::PltxPoint2D* points, int count)
{
    // Null or a non-positive count leaves the line empty.
    if (points && count > 0)
        m_points.Append(points, static_cast<uint32_t>(count));
}

void QZGeoLine::Clear()
{
    m_points.RemoveAll();
    SetBoundsDirty(true);
}

void QZGeoLine::MapPoints(const std::function<PLTX::PltxPoint2D(const PLTX::PltxPoint2D&)>& map)
{
    // Leaves the bounds as they were; callers mark them dirty afterwards.
    for (uint32_t i = 0; i < m_points.GetSize(); ++i)
        m_points[i] = map(m_points[i]);
}

const PLTX::PltxPoint2D* QZGeoLine::GetPoints(int index) const
{
    // The line has one part, so only index 0 of a line with points gives a pointer.
    if (index != 0 || m_points.IsEmpty())
        return nullptr;
    return &m_points[0];
}

PLTX::PltxRect2D QZGeoLine::ComputeBounds() const
{
    PLTX::PltxRect2D bounds;
    for (uint32_t i = 0; i < m_points.GetSize(); ++i)
    {
        const PLTX::PltxPoint2D& p = m_points[i];
        // The first point seeds the rectangle; an empty line skips the loop and returns a default
        // one.
        if (i == 0)
            bounds = PLTX::PltxRect2D(p.x, p.y, p.x, p.y);
        else
        {
            bounds.left = std::min(bounds.left, p.x);
            bounds.right = std::max(bounds.right, p.x);
            bounds.bottom = std::min(bounds.bottom, p.y);
            bounds.top = std::max(bounds.top, p.y);
        }
    }
    return bounds;
}

} // namespace QZR
