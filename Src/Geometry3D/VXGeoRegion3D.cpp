#include "Geometry3D/VXGeoRegion3D.h"

#include "Geometry/VXPoint3Ds.h"

#include <KoGeometry3D/QZGeoRegion3D.h>

namespace
{
const QZR::QZGeoRegion3D* regionOf(const VXGeometry& wrapper)
{
    return dynamic_cast<const QZR::QZGeoRegion3D*>(wrapper.GetQZGeometry());
}
} // namespace

VXGeoRegion3D::VXGeoRegion3D()
{
    using R = VXGeoRegion3D;
    registerClassMembers<R>(
        [](auto& r)
        {
            r.Get("Perimeter", &R::GetPerimeter);
            r.Get("Area", &R::GetArea);
            r.Get("PartCount", &R::GetPartCount);
            r.Method("AddPart", &R::AddPart);
            r.Method("GetPart", &R::GetPart);
            r.Method("IndexOf", &R::IndexOf);
            r.Method("InsertPart", &R::InsertPart);
            r.Method("RemovePart", &R::RemovePart);
            r.Method("SetPart", &R::SetPart);
        });
    SetQZGeometry(new QZR::QZGeoRegion3D());
}

double VXGeoRegion3D::GetPerimeter() const
{
    const QZR::QZGeoRegion3D* region = regionOf(*this);
    return region ? region->GetLength3D() : 0;
}

double VXGeoRegion3D::GetArea() const
{
    const QZR::QZGeoRegion3D* region = regionOf(*this);
    return region ? region->GetArea() : 0;
}

bool VXGeoRegion3D::IsEmpty() const
{
    const QZR::QZGeoRegion3D* region = regionOf(*this);
    return region && (region->GetSubCount() < 1 || region->GetPointCount() < 3);
}

bool VXGeoRegion3D::Fits(const QZR::QZGeometry& geometry) const
{
    return dynamic_cast<const QZR::QZGeoRegion3D*>(&geometry) != nullptr;
}
