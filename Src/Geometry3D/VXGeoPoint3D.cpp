#include "Geometry3D/VXGeoPoint3D.h"

#include <KoBase3D/QZMathEngine.h>
#include <KoGeometry3D/QZGeoPoint3D.h>

VXGeoPoint3D::VXGeoPoint3D()
{
    using P = VXGeoPoint3D;
    registerClassMembers<P>(
        [](auto& r)
        {
            r.GetSet("X", &P::GetX, &P::SetX);
            r.GetSet("Y", &P::GetY, &P::SetY);
            r.GetSet("Z", &P::GetZ, &P::SetZ);
        });
    SetQZGeometry(new QZR::QZGeoPoint3D());
}

double VXGeoPoint3D::GetX() const
{
    const QZR::QZGeoPoint3D* point = Point();
    return point ? point->GetX() : 0;
}

void VXGeoPoint3D::SetX(double x)
{
    if (QZR::QZGeoPoint3D* point = Point())
        point->SetX(x);
}

double VXGeoPoint3D::GetY() const
{
    const QZR::QZGeoPoint3D* point = Point();
    return point ? point->GetY() : 0;
}

void VXGeoPoint3D::SetY(double y)
{
    if (QZR::QZGeoPoint3D* point = Point())
        point->SetY(y);
}

double VXGeoPoint3D::GetZ() const
{
    const QZR::QZGeoPoint3D* point = Point();
    return point ? point->GetZ() : 0;
}

void VXGeoPoint3D::SetZ(double z)
{
    if (QZR::QZGeoPoint3D* point = Point())
        point->SetZ(z);
}

bool VXGeoPoint3D::IsEmpty() const
{
    const QZR::QZGeoPoint3D* point = Point();
    if (!point)
        return false;
    return QZR::QZMathEngine::IsRealNaN(point->GetX()) &&
           QZR::QZMathEngine::IsRealNaN(point->GetY()) &&
           QZR::QZMathEngine::IsRealNaN(point->GetZ());
}

bool VXGeoPoint3D::Fits(const QZR::QZGeometry& geometry) const
{
    return dynamic_cast<const QZR::QZGeoPoint3D*>(&geometry) != nullptr;
}

QZR::QZGeoPoint3D* VXGeoPoint3D::Point() const
{
    return static_cast<QZR::QZGeoPoint3D*>(GetQZGeometry());
}
