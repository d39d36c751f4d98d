/*
 * Holds a single 3D point as three doubles, with NaN marking an empty point. Every setter and
 * Clear mark the bounds dirty.
 */
#include <KoGeometry3D/QZGeoPoint3D.h>
#include <cmath>
#include <limits>

namespace QZR
{
QZGeoPoint3D::QZGeoPoint3D() = default;
QZGeoPoint3D::QZGeoPoint3D(const QZGeoPoint3D& other) = default;
QZGeoPoint3D& QZGeoPoint3D::operator=(const QZGeoPoint3D& other) = default;
QZGeoPoint3D::~QZGeoPoint3D() = default;

void QZGeoPoint3D::SetX(double x)
{
    m_x = x;
    SetBoundsDirty(true);
}

void QZGeoPoint3D::SetY(double y)
{
    m_y = y;
    SetBoundsDirty(true);
}

void QZGeoPoint3D::SetZ(double z)
{
    m_z = z;
    SetBoundsDirty(true);
}

bool QZGeoPoint3D::IsValid() const
{
    // Only x and y decide validity, so a point whose z is NaN still counts as valid.
    return !std::isnan(m_x) && !std::isnan(m_y);
}

bool QZGeoPoint3D::HitTest(const PLTX::PltxPoint2D& point, double tolerance) const
{
    // The test is planar and ignores z, and the tolerance is inclusive. For example, (3, 4) tested
    // from the origin with tolerance 5 is a hit.
    return IsValid() && std::hypot(point.x - m_x, point.y - m_y) <= tolerance;
}

void QZGeoPoint3D::Clear()
{
    m_x = m_y = m_z = std::numeric_limits<double>::quiet_NaN();
    SetBoundsDirty(true);
}

PLTX::PltxPoint3D QZGeoPoint3D::GetPosition() const
{
    return PLTX::PltxPoint3D(m_x, m_y, m_z);
}

bool QZGeoPoint3D::SetPosition(const PLTX::PltxPoint3D& position)
{
    m_x = position.x;
    m_y = position.y;
    m_z = position.z;
    SetBoundsDirty(true);
    return true;
}

void QZGeoPoint3D::ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const
{
    visit(PLTX::PltxPoint3D(m_x, m_y, m_z));
}

void QZGeoPoint3D::MapPoints3D(
    const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map)
{
    // Bounds are not marked dirty here. Transform in QZGeometry3D does that after calling this.
    const PLTX::PltxPoint3D moved = map(PLTX::PltxPoint3D(m_x, m_y, m_z));
    m_x = moved.x;
    m_y = moved.y;
    m_z = moved.z;
}

} // namespace QZR
