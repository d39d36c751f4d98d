/*
 * Wraps an engine 3D line that a new wrapper creates and owns. The part methods come from the
 * parts base and are only bound to page names here. Length and emptiness are read from the engine
 * line.
 */
#include "Geometry3D/VXGeoLine3D.h"

#include "Geometry/VXPoint3Ds.h"

VXGeoLine3D::VXGeoLine3D()
{
    using S = VXGeoLine3D;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.Get("Length", &S::GetLength);
            r.Get("PartCount", &S::GetPartCount);
            r.Method("AddPart", &S::AddPart);
            r.Method("GetPart", &S::GetPart);
            r.Method("IndexOf", &S::IndexOf);
            r.Method("InsertPart", &S::InsertPart);
            r.Method("RemovePart", &S::RemovePart);
            r.Method("setPart", &S::SetPart);
        });
    SetQZGeometry(new QZR::QZGeoLine3D());
}

double VXGeoLine3D::GetLength() const
{
    const QZR::QZGeoLine3D* line = GetEngine();
    // Without an engine line the length is 0.
    return line ? line->GetLength3D() : 0;
}

bool VXGeoLine3D::IsEmpty() const
{
    const QZR::QZGeoLine3D* line = GetEngine();
    // Only an engine line with no sub-line or fewer than two points counts as empty.
    return line && (line->GetSubCount() < 1 || line->GetPointCount() < 2);
}
