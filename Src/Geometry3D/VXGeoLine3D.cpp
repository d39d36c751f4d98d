#include "Geometry3D/VXGeoLine3D.h"

#include "Geometry/VXPoint3Ds.h"

#include <KoGeometry3D/QZGeoLine3D.h>

namespace
{
const QZR::QZGeoLine3D* lineOf(const VXGeometry& wrapper)
{
    return dynamic_cast<const QZR::QZGeoLine3D*>(wrapper.GetQZGeometry());
}
} // namespace

VXGeoLine3D::VXGeoLine3D()
{
    using L = VXGeoLine3D;
    registerProperty("Length", FB::make_property(this, &L::GetLength));
    registerProperty("PartCount", FB::make_property(this, &L::GetPartCount));
    registerMethod("AddPart", FB::make_method(this, &L::AddPart));
    registerMethod("GetPart", FB::make_method(this, &L::GetPart));
    registerMethod("IndexOf", FB::make_method(this, &L::IndexOf));
    registerMethod("InsertPart", FB::make_method(this, &L::InsertPart));
    registerMethod("RemovePart", FB::make_method(this, &L::RemovePart));
    registerMethod("setPart", FB::make_method(this, &L::SetPart));
    SetQZGeometry(new QZR::QZGeoLine3D());
}

double VXGeoLine3D::GetLength() const
{
    const QZR::QZGeoLine3D* line = lineOf(*this);
    return line ? line->GetLength3D() : 0;
}

bool VXGeoLine3D::IsEmpty() const
{
    const QZR::QZGeoLine3D* line = lineOf(*this);
    return line && (line->GetSubCount() < 1 || line->GetPointCount() < 2);
}

bool VXGeoLine3D::Fits(const QZR::QZGeometry& geometry) const
{
    return dynamic_cast<const QZR::QZGeoLine3D*>(&geometry) != nullptr;
}
