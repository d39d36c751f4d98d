/*
 * Default construction, copying, assignment and destruction of the 3D line, member by member.
 */
#include <KoGeometry3D/QZGeoLine3D.h>

namespace QZR
{
QZGeoLine3D::QZGeoLine3D() = default;
QZGeoLine3D::QZGeoLine3D(const QZGeoLine3D& other) = default;
QZGeoLine3D& QZGeoLine3D::operator=(const QZGeoLine3D& other) = default;
QZGeoLine3D::~QZGeoLine3D() = default;
} // namespace QZR
