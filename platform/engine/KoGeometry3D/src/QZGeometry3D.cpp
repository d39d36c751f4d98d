#include <KoGeometry3D/QZGeometry3D.h>

namespace QZR
{
QZGeometry3D::QZGeometry3D() = default;
QZGeometry3D::QZGeometry3D(const QZGeometry3D& other) = default;
QZGeometry3D& QZGeometry3D::operator=(const QZGeometry3D& other) = default;
QZGeometry3D::~QZGeometry3D() = default;
} // namespace QZR
