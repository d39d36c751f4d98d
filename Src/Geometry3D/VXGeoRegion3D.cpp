/*
 * Wraps an engine QZGeoRegion3D. The perimeter, the area and the shared part operations are
 * registered for the page, and each measure reads 0 without an engine geometry.
 */
#include "Geometry3D/VXGeoRegion3D.h"

#include "Geometry/VXPoint3Ds.h"

VXGeoRegion3D::VXGeoRegion3D()
{
    using S = VXGeoRegion3D;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.Get("Perimeter", &S::GetPerimeter);
            r.Get("Area", &S::GetArea);
            r.Get("PartCount", &S::GetPartCount);
            r.Method("AddPart", &S::AddPart);
            r.Method("GetPart", &S::GetPart);
            r.Method("IndexOf", &S::IndexOf);
            r.Method("InsertPart", &S::InsertPart);
            r.Method("RemovePart", &S::RemovePart);
            r.Method("SetPart", &S::SetPart);
        });
    SetQZGeometry(new QZR::QZGeoRegion3D());
}

double VXGeoRegion3D::GetPerimeter() const
{
    const QZR::QZGeoRegion3D* region = GetEngine();
    return region ? region->GetLength3D() : 0;
}

double VXGeoRegion3D::GetArea() const
{
    const QZR::QZGeoRegion3D* region = GetEngine();
    return region ? region->GetArea() : 0;
}

bool VXGeoRegion3D::IsEmpty() const
{
    const QZR::QZGeoRegion3D* region = GetEngine();
    // A region reads empty with no part, or when GetPointCount gives fewer than 3, for example one
    // part of 2 points. Without an engine geometry it reads false.
    return region && (region->GetSubCount() < 1 || region->GetPointCount() < 3);
}
