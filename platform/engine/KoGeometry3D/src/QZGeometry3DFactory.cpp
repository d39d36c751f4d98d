#include <KoGeometry/QZGeometryManager.h>
#include <KoGeometry3D/QZGeometry3D.h>
#include <KoGeometry3D/QZGeometry3DFactory.h>

namespace QZR
{
QZGeometry3D* QZGeometry3DFactory::CloneGeometry(const QZGeometry3D* geometry) const
{
    // A copy of a 3D geometry is of the same class, so it is a 3D geometry too.
    return static_cast<QZGeometry3D*>(QZGeometryManager::CloneGeometry(geometry));
}

} // namespace QZR
