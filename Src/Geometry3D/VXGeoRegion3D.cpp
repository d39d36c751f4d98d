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
    registerProperty("Perimeter", FB::make_property(this, &R::GetPerimeter));
    registerProperty("Area", FB::make_property(this, &R::GetArea));
    registerProperty("PartCount", FB::make_property(this, &R::GetPartCount));
    registerMethod("AddPart", FB::make_method(this, &R::AddPart));
    registerMethod("GetPart", FB::make_method(this, &R::GetPart));
    registerMethod("IndexOf", FB::make_method(this, &R::IndexOf));
    registerMethod("InsertPart", FB::make_method(this, &R::InsertPart));
    registerMethod("RemovePart", FB::make_method(this, &R::RemovePart));
    registerMethod("SetPart", FB::make_method(this, &R::SetPart));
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
