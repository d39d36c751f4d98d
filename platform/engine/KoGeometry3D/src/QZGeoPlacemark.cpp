/*
 * Wraps one owned inner geometry and forwards most 3D queries and edits to it. The placemark owns
 * m_geometry: copies clone it, and assignment, SetGeometry, SetGeometryNull and the destructor
 * delete the old one. Box, position and bounds queries go to the inner geometry when it is a
 * QZGeometry3D and fall back to the base class otherwise. Point walks and maps go through the
 * QZGeometry3D helpers, so 2D and compound inner geometries are reached too. Placemarks may nest,
 * and GetInnestGeometry walks down that chain.
 */
#include <KoGeometry3D/QZGeoPlacemark.h>

namespace QZR
{
QZGeoPlacemark::QZGeoPlacemark() = default;

QZGeoPlacemark::QZGeoPlacemark(const QZGeoPlacemark& other)
    : QZGeometry3D(other), m_name(other.m_name), m_nameStyle(other.m_nameStyle),
      m_geometry(other.m_geometry ? other.m_geometry->Clone() : nullptr)
{
}

QZGeoPlacemark& QZGeoPlacemark::operator=(const QZGeoPlacemark& other)
{
    if (this != &other)
    {
        // Copied first: `other` may be this placemark's own inner geometry.
        QZGeometry* copy = other.m_geometry ? other.m_geometry->Clone() : nullptr;
        QZGeometry3D::operator=(other);
        m_name = other.m_name;
        m_nameStyle = other.m_nameStyle;
        delete m_geometry;
        m_geometry = copy;
    }
    return *this;
}

QZGeoPlacemark::~QZGeoPlacemark()
{
    delete m_geometry;
}

QZGeometry* QZGeoPlacemark::GetInnestGeometry() const
{
    // Follows nested placemarks until it reaches a non-placemark or null. A placemark with no
    // geometry returns null.
    QZGeometry* geometry = m_geometry;
    while (auto* placemark = dynamic_cast<QZGeoPlacemark*>(geometry))
        geometry = placemark->m_geometry;
    return geometry;
}

bool QZGeoPlacemark::SetGeometry(QZGeometry* geometry)
{
    // Rejects null and any geometry that already contains this placemark, so no ownership cycle
    // can form. On rejection nothing is taken over or deleted.
    if (!geometry || geometry->HoldsGeometry(this))
        return false;
    // Passing the geometry already held keeps it instead of deleting it, and the bounds are still
    // marked dirty.
    if (geometry != m_geometry)
    {
        delete m_geometry;
        m_geometry = geometry;
    }
    SetBoundsDirty(true);
    return true;
}

void QZGeoPlacemark::SetGeometryNull()
{
    delete m_geometry;
    m_geometry = nullptr;
    SetBoundsDirty(true);
}

bool QZGeoPlacemark::IsValid() const
{
    return m_geometry && m_geometry->IsValid();
}

void QZGeoPlacemark::Clear()
{
    // Empties the inner geometry but keeps the object, unlike SetGeometryNull.
    if (m_geometry)
        m_geometry->Clear();
    SetBoundsDirty(true);
}

bool QZGeoPlacemark::HoldsGeometry(const QZGeometry* geometry) const
{
    // True for the placemark itself or for anything reachable down its inner chain.
    return geometry == this || (m_geometry && m_geometry->HoldsGeometry(geometry));
}

QZBoundingBox QZGeoPlacemark::GetBoundingBox() const
{
    if (const auto* shape = dynamic_cast<const QZGeometry3D*>(m_geometry))
        return shape->GetBoundingBox();
    return QZGeometry3D::GetBoundingBox();
}

PLTX::PltxPoint3D QZGeoPlacemark::GetPosition() const
{
    if (const auto* shape = dynamic_cast<const QZGeometry3D*>(m_geometry))
        return shape->GetPosition();
    return QZGeometry3D::GetPosition();
}

bool QZGeoPlacemark::SetPosition(const PLTX::PltxPoint3D& position)
{
    if (auto* shape = dynamic_cast<QZGeometry3D*>(m_geometry))
        return shape->SetPosition(position);
    return QZGeometry3D::SetPosition(position);
}

PLTX::PltxRect2D QZGeoPlacemark::ComputeBounds() const
{
    if (const auto* shape = dynamic_cast<const QZGeometry3D*>(m_geometry))
        return shape->GetBounds();
    return QZGeometry3D::ComputeBounds();
}

void QZGeoPlacemark::ForEachPoint3D(
    const std::function<void(const PLTX::PltxPoint3D&)>& visit) const
{
    if (m_geometry)
        ForEachPoint3DOf(*m_geometry, visit);
}

void QZGeoPlacemark::MapPoints3D(
    const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map)
{
    if (m_geometry)
        MapPoints3DOf(*m_geometry, map);
}

} // namespace QZR
