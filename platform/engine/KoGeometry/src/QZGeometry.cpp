/*
 * Shared geometry behaviour: an id from a process-wide counter, a plane-bounds cache, and edits
 * built on the subclass's IsValid, MapPoints and ComputeBounds. Each edit checks IsValid, passes
 * every defining point through MapPoints with a lambda, then marks the bounds dirty so the next
 * GetBounds recomputes them. Resize and Inflate read the bounds before mapping.
 */
#include <KoGeometry/QZGeometry.h>
#include <atomic>
#include <cmath>
#include <limits>

namespace QZR
{
namespace
{
constexpr double kDegree = 0.017453292519943295;

// The identifier of the next new geometry; after the largest int it starts at 1 again.
int NextID()
{
    // A relaxed increment is enough: concurrent constructors only need different values, not
    // ordering.
    static std::atomic<unsigned int> counter{0};
    const unsigned int taken = counter.fetch_add(1, std::memory_order_relaxed);
    // Modulo INT_MAX plus 1 keeps ids between 1 and INT_MAX, so the cast never gives zero or a
    // negative value.
    return static_cast<int>(taken % static_cast<unsigned int>(std::numeric_limits<int>::max())) + 1;
}
} // namespace

QZGeometry::QZGeometry() : m_id(NextID()) {}
// Defaulted, so a copy keeps the source's id instead of drawing a new one.
QZGeometry::QZGeometry(const QZGeometry& other) = default;
QZGeometry& QZGeometry::operator=(const QZGeometry& other) = default;
QZGeometry::~QZGeometry() = default;

PLTX::PltxRect2D QZGeometry::GetBounds() const
{
    // Recomputed when dirty, and on every read for a class whose IsBoundsCached returns false.
    if (m_boundsDirty || !IsBoundsCached())
    {
        m_bounds = ComputeBounds();
        m_boundsDirty = false;
    }
    return m_bounds;
}

PLTX::PltxPoint2D QZGeometry::GetInnerPoint() const
{
    return GetBounds().CenterPoint();
}

bool QZGeometry::HitTest(const PLTX::PltxPoint2D& point, double tolerance) const
{
    if (!IsValid())
        return false;
    const PLTX::PltxRect2D b = GetBounds();
    // Inclusive test against the bounds widened by tolerance; a point 0.5 outside with tolerance 1
    // hits.
    return point.x >= b.left - tolerance && point.x <= b.right + tolerance &&
           point.y >= b.bottom - tolerance && point.y <= b.top + tolerance;
}

bool QZGeometry::Mirror(const PLTX::PltxPoint2D& first, const PLTX::PltxPoint2D& second)
{
    const double dx = second.x - first.x;
    const double dy = second.y - first.y;
    const double lengthSquared = dx * dx + dy * dy;
    // Coincident points give no line to reflect across; !(x > 0) also refuses NaN.
    if (!IsValid() || !(lengthSquared > 0))
        return false;
    MapPoints(
        [&](const PLTX::PltxPoint2D& p)
        {
            const double t = ((p.x - first.x) * dx + (p.y - first.y) * dy) / lengthSquared;
            const double footX = first.x + t * dx;
            const double footY = first.y + t * dy;
            // The foot is p's projection onto the line. Across (0, 0)-(1, 0), point (3, 2) gives t
            // 3, foot (3, 0) and result (3, -2).
            return PLTX::PltxPoint2D(2 * footX - p.x, 2 * footY - p.y);
        });
    SetBoundsDirty(true);
    return true;
}

bool QZGeometry::Offset(double dx, double dy)
{
    if (!IsValid())
        return false;
    MapPoints([&](const PLTX::PltxPoint2D& p) { return PLTX::PltxPoint2D(p.x + dx, p.y + dy); });
    SetBoundsDirty(true);
    return true;
}

bool QZGeometry::Resize(const PLTX::PltxRect2D& rect)
{
    if (!IsValid())
        return false;
    const PLTX::PltxRect2D b = GetBounds();
    const double width = b.Width();
    const double height = b.Height();
    MapPoints(
        [&](const PLTX::PltxPoint2D& p)
        {
            // Maps the old bounds onto rect proportionally: bounds from 0 to 10 onto a rect from
            // 100, 20 wide, send x 5 to 110. A zero extent puts every point on the rect's left or
            // bottom edge.
            const double x =
                width > 0 ? rect.left + (p.x - b.left) * rect.Width() / width : rect.left;
            const double y =
                height > 0 ? rect.bottom + (p.y - b.bottom) * rect.Height() / height : rect.bottom;
            return PLTX::PltxPoint2D(x, y);
        });
    SetBoundsDirty(true);
    return true;
}

bool QZGeometry::Rotate(const PLTX::PltxPoint2D& center, double angle)
{
    if (!IsValid())
        return false;
    // Degrees, counter-clockwise; 90 about (0, 0) takes (1, 0) to about (0, 1).
    const double c = std::cos(angle * kDegree);
    const double s = std::sin(angle * kDegree);
    MapPoints(
        [&](const PLTX::PltxPoint2D& p)
        {
            const double x = p.x - center.x;
            const double y = p.y - center.y;
            return PLTX::PltxPoint2D(center.x + x * c - y * s, center.y + x * s + y * c);
        });
    SetBoundsDirty(true);
    return true;
}

bool QZGeometry::Inflate(double dx, double dy)
{
    if (!IsValid())
        return false;
    const PLTX::PltxRect2D b = GetBounds();
    const double width = b.Width();
    const double height = b.Height();
    // A flat shape cannot be scaled, and a size at or below zero (or NaN) is refused; width 10
    // with dx 1 scales by 1.2.
    if (!(width > 0) || !(height > 0) || !(width + 2 * dx > 0) || !(height + 2 * dy > 0))
        return false;
    const PLTX::PltxPoint2D center = b.CenterPoint();
    const double sx = (width + 2 * dx) / width;
    const double sy = (height + 2 * dy) / height;
    MapPoints(
        [&](const PLTX::PltxPoint2D& p) {
            return PLTX::PltxPoint2D(center.x + (p.x - center.x) * sx,
                                     center.y + (p.y - center.y) * sy);
        });
    SetBoundsDirty(true);
    return true;
}

} // namespace QZR
