#pragma once

namespace QZR
{
class QZGeometry3D;

/// The engine's maker of 3D geometries.
class QZGeometry3DFactory
{
public:
    /// A copy of the geometry, of the same class, that the caller owns; null for null, and
    /// while the geometry manager's test switch `QZGeometryManager::SetCloneFails` is on.
    QZGeometry3D* CloneGeometry(const QZGeometry3D* geometry) const;
};

} // namespace QZR
