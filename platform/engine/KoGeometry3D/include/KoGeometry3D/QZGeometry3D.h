#pragma once

#include <KoGeometry/QZGeometry.h>

namespace QZR
{
/// The engine's base of the 3D geometries: a geometry placed in the scene. Its plane edits
/// (those of QZGeometry) move the shape's x and y and keep its heights.
class QZGeometry3D : public QZGeometry
{
public:
    QZGeometry3D();
    QZGeometry3D(const QZGeometry3D& other);
    QZGeometry3D& operator=(const QZGeometry3D& other);
    ~QZGeometry3D() override;
};

} // namespace QZR
