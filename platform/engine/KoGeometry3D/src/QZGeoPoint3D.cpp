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

bool QZGeoPoint3D::IsValid() const
{
    return !std::isnan(m_x) && !std::isnan(m_y);
}

bool QZGeoPoint3D::HitTest(const PLTX::PltxPoint2D& point, double tolerance) const
{
    return IsValid() && std::hypot(point.x - m_x, point.y - m_y) <= tolerance;
}

void QZGeoPoint3D::Clear()
{
    m_x = m_y = m_z = std::numeric_limits<double>::quiet_NaN();
    SetBoundsDirty(true);
}

PLTX::PltxRect2D QZGeoPoint3D::ComputeBounds() const
{
    if (!IsValid())
        return PLTX::PltxRect2D();
    return PLTX::PltxRect2D(m_x, m_y, m_x, m_y);
}

void QZGeoPoint3D::MapPoints(const std::function<PLTX::PltxPoint2D(const PLTX::PltxPoint2D&)>& map)
{
    const PLTX::PltxPoint2D moved = map(PLTX::PltxPoint2D(m_x, m_y));
    m_x = moved.x;
    m_y = moved.y;
}

} // namespace QZR
