/*
 * Base for 3D geometries. Subclasses supply ForEachPoint3D and MapPoints3D, and this class builds
 * boxes, bounds, positions and every edit on top of them. Offset3D, Mirror3D, Resize3D, Rotate3D
 * and Inflate3D each become a per-point map passed to Transform, which refuses invalid geometry
 * and marks the bounds dirty. The static ForEachPoint3DOf and MapPoints3DOf reach into any
 * QZGeometry, recursing through compounds and treating 2D shapes as lying at z 0. The style is
 * created on demand and stays the same object across copies.
 */
#include <KoBase3D/QZMatrix4d.h>
#include <KoGeometry/QZGeoCompound.h>
#include <KoGeometry3D/QZGeometry3D.h>
#include <algorithm>
#include <cmath>

namespace QZR
{
namespace
{
constexpr double kDegree = 0.017453292519943295;

QZVector3d toVector(const PLTX::PltxPoint3D& p)
{
    return QZVector3d(p.x, p.y, p.z);
}

PLTX::PltxPoint3D toPoint(const QZVector3d& v)
{
    return PLTX::PltxPoint3D(v.x, v.y, v.z);
}

// The new coordinate for one axis of a box mapped onto another.
double mapAxis(double value, double fromMin, double fromSize, double toMin, double toSize)
{
    // A flat source axis collapses every point onto the target minimum. For example, mapping 2
    // from [0, 4] onto [10, 18] gives 10 + 2·8/4 = 14.
    return fromSize > 0 ? toMin + (value - fromMin) * toSize / fromSize : toMin;
}
} // namespace

QZGeometry3D::QZGeometry3D() = default;

QZGeometry3D::QZGeometry3D(const QZGeometry3D& other)
    : QZGeometry(other), m_rotation(other.m_rotation), m_scale(other.m_scale)
{
    // The style goes through CopyStyle because the unique_ptr holding it cannot be copied.
    CopyStyle(other);
}

QZGeometry3D& QZGeometry3D::operator=(const QZGeometry3D& other)
{
    if (this == &other)
        return *this;
    QZGeometry::operator=(other);
    CopyStyle(other);
    m_rotation = other.m_rotation;
    m_scale = other.m_scale;
    return *this;
}

QZStyle* QZGeometry3D::GetStyle3D()
{
    // The style is created on first request, so a geometry that never asks for one carries none.
    if (!m_style)
        m_style = std::make_unique<QZStyle>();
    return m_style.get();
}

void QZGeometry3D::CopyStyle(const QZGeometry3D& other)
{
    // A style already made stays the same object: callers may hold it.
    if (m_style)
        *m_style = other.m_style ? *other.m_style : QZStyle();
    else if (other.m_style)
        m_style = std::make_unique<QZStyle>(*other.m_style);
}
QZGeometry3D::~QZGeometry3D() = default;

QZBoundingBox QZGeometry3D::GetBoundingBox() const
{
    QZBoundingBox box;
    ForEachPoint3D([&box](const PLTX::PltxPoint3D& p) { box.Extend(toVector(p)); });
    return box;
}

PLTX::PltxPoint3D QZGeometry3D::GetInnerPoint3D() const
{
    return toPoint(GetBoundingBox().GetCenter());
}

PLTX::PltxPoint3D QZGeometry3D::GetPosition() const
{
    // Both this and GetInnerPoint3D return the box centre; point and placemark classes override
    // GetPosition.
    return toPoint(GetBoundingBox().GetCenter());
}

bool QZGeometry3D::SetPosition(const PLTX::PltxPoint3D& position)
{
    const PLTX::PltxPoint3D from = GetPosition();
    // Moving is an offset by the difference from the current position, so it fails whenever
    // Transform refuses.
    return Offset3D(position.x - from.x, position.y - from.y, position.z - from.z);
}

bool QZGeometry3D::Mirror3D(const PLTX::PltxPoint3D& first,
                            const PLTX::PltxPoint3D& second,
                            const PLTX::PltxPoint3D& third)
{
    const QZVector3d origin = toVector(first);
    // The plane passes through first, with its normal taken from the three points. Collinear
    // points give no usable normal, and the negated test below also rejects NaN.
    const QZVector3d normal =
        (toVector(second) - origin).Cross(toVector(third) - origin).Normalized();
    if (!(normal.LengthSquared() > 0))
        return false;
    return Transform(
        [&](const PLTX::PltxPoint3D& p)
        {
            const QZVector3d v = toVector(p);
            // Reflection subtracts twice the signed distance along the normal. With the plane z 0,
            // the point (1, 2, 3) becomes (1, 2, -3).
            return toPoint(v - normal * (2 * (v - origin).Dot(normal)));
        });
}

bool QZGeometry3D::Offset3D(double dx, double dy, double dz)
{
    return Transform([&](const PLTX::PltxPoint3D& p)
                     { return PLTX::PltxPoint3D(p.x + dx, p.y + dy, p.z + dz); });
}

bool QZGeometry3D::Resize3D(const QZBoundingBox& box)
{
    if (box.IsNULL())
        return false;
    const QZBoundingBox from = GetBoundingBox();
    const QZVector3d fromMin = from.GetMin();
    const QZVector3d fromSize = from.GetSize();
    const QZVector3d toMin = box.GetMin();
    // The target size is max minus min. A source axis with no extent is handled by mapAxis.
    const QZVector3d toSize = box.GetMax() - box.GetMin();
    return Transform(
        [&](const PLTX::PltxPoint3D& p)
        {
            return PLTX::PltxPoint3D(mapAxis(p.x, fromMin.x, fromSize.x, toMin.x, toSize.x),
                                     mapAxis(p.y, fromMin.y, fromSize.y, toMin.y, toSize.y),
                                     mapAxis(p.z, fromMin.z, fromSize.z, toMin.z, toSize.z));
        });
}

bool QZGeometry3D::Rotate3D(const QZVector3d& axis, double angle)
{
    // The negated test rejects zero and NaN axes. The angle is in degrees, and the turn is about
    // the current position.
    if (!(axis.LengthSquared() > 0) || !std::isfinite(angle))
        return false;
    const QZVector3d center = toVector(GetPosition());
    const QZMatrix4d turn = QZMatrix4d::Rotation(axis, angle * kDegree);
    return Transform([&](const PLTX::PltxPoint3D& p)
                     { return toPoint(center + turn.TransformVector(toVector(p) - center)); });
}

bool QZGeometry3D::Inflate3D(double dx, double dy, double dz)
{
    const QZBoundingBox box = GetBoundingBox();
    const QZVector3d size = box.GetSize();
    const QZVector3d center = box.GetCenter();
    // The factor for one axis; NaN when the axis would lose its extent.
    const auto factor = [](double extent, double grow)
    {
        // An axis with no extent keeps factor 1, because no scale can grow it.
        if (!(extent > 0))
            return 1.0;
        const double grown = extent + 2 * grow;
        // For example, an extent of 4 grown by 1 on each side gives 6/4 = 1.5. Growing by -2
        // leaves 0, which yields NaN and refuses the whole inflate.
        return grown > 0 ? grown / extent : std::nan("");
    };
    const QZVector3d f(factor(size.x, dx), factor(size.y, dy), factor(size.z, dz));
    if (f.IsRealNaN())
        return false;
    return Transform(
        [&](const PLTX::PltxPoint3D& p)
        {
            return PLTX::PltxPoint3D(center.x + (p.x - center.x) * f.x,
                                     center.y + (p.y - center.y) * f.y,
                                     center.z + (p.z - center.z) * f.z);
        });
}

void QZGeometry3D::MapPoints(const std::function<PLTX::PltxPoint2D(const PLTX::PltxPoint2D&)>& map)
{
    // A 2D map sees only x and y; z passes through unchanged.
    MapPoints3D(
        [&map](const PLTX::PltxPoint3D& p)
        {
            const PLTX::PltxPoint2D moved = map(PLTX::PltxPoint2D(p.x, p.y));
            return PLTX::PltxPoint3D(moved.x, moved.y, p.z);
        });
}

void QZGeometry3D::ForEachPoint3DOf(const QZGeometry& geometry,
                                    const std::function<void(const PLTX::PltxPoint3D&)>& visit)
{
    if (const auto* shape = dynamic_cast<const QZGeometry3D*>(&geometry))
    {
        shape->ForEachPoint3D(visit);
        return;
    }
    if (const auto* compound = dynamic_cast<const QZGeoCompound*>(&geometry))
    {
        for (int i = 0; i < compound->GetSubCount(); ++i)
            ForEachPoint3DOf(*compound->GetGeometry(i), visit);
        return;
    }
    // A plain 2D shape contributes only two opposite corners of its bounds, at z 0, and an invalid
    // one contributes nothing.
    if (!geometry.IsValid())
        return;
    const PLTX::PltxRect2D bounds = geometry.GetBounds();
    visit(PLTX::PltxPoint3D(bounds.left, bounds.bottom, 0));
    visit(PLTX::PltxPoint3D(bounds.right, bounds.top, 0));
}

void QZGeometry3D::MapPoints3DOf(
    QZGeometry& geometry, const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map)
{
    if (auto* shape = dynamic_cast<QZGeometry3D*>(&geometry))
    {
        shape->MapPoints3D(map);
    }
    else if (auto* compound = dynamic_cast<QZGeoCompound*>(&geometry))
    {
        // Each member of a compound is mapped in turn, and the compound itself is marked dirty
        // below like any other geometry.
        for (int i = 0; i < compound->GetSubCount(); ++i)
            MapPoints3DOf(*compound->GetGeometry(i), map);
    }
    else
    {
        geometry.MapPoints(
            [&map](const PLTX::PltxPoint2D& p)
            {
                // The 2D geometry's points are lifted to z 0 for the map, and any z the map
                // returns is dropped.
                const PLTX::PltxPoint3D moved = map(PLTX::PltxPoint3D(p.x, p.y, 0));
                return PLTX::PltxPoint2D(moved.x, moved.y);
            });
    }
    geometry.SetBoundsDirty(true);
}

PLTX::PltxRect2D QZGeometry3D::ComputeBounds() const
{
    bool any = false;
    PLTX::PltxRect2D bounds;
    ForEachPoint3D(
        [&](const PLTX::PltxPoint3D& p)
        {
            // Points with NaN x or y are skipped. If none remain, the default rect is returned.
            if (std::isnan(p.x) || std::isnan(p.y))
                return;
            if (!any)
            {
                // The first usable point seeds the rect, so the min and max need no sentinel
                // values.
                bounds = PLTX::PltxRect2D(p.x, p.y, p.x, p.y);
                any = true;
                return;
            }
            bounds.left = std::min(bounds.left, p.x);
            bounds.right = std::max(bounds.right, p.x);
            bounds.bottom = std::min(bounds.bottom, p.y);
            bounds.top = std::max(bounds.top, p.y);
        });
    return bounds;
}

bool QZGeometry3D::Transform(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map)
{
    // Invalid geometry is left untouched, and every edit built on Transform reports failure for
    // it.
    if (!IsValid())
        return false;
    MapPoints3D(map);
    SetBoundsDirty(true);
    return true;
}

void QZGeometry3D::CopyAllBaseData(const QZGeometry3D& other)
{
    // Takes only the id, style, rotation and scale from other; subclass data is not touched.
    SetID(other.GetID());
    CopyStyle(other);
    m_rotation = other.m_rotation;
    m_scale = other.m_scale;
}

} // namespace QZR
