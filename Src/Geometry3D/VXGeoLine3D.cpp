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
    registerClassMembers<L>(
        [](auto& r)
        {
            r.Get("Length", &L::GetLength);
            r.Get("PartCount", &L::GetPartCount);
            r.Method("AddPart", &L::AddPart);
            r.Method("GetPart", &L::GetPart);
            r.Method("IndexOf", &L::IndexOf);
            r.Method("InsertPart", &L::InsertPart);
            r.Method("RemovePart", &L::RemovePart);
            r.Method("setPart", &L::SetPart);
        });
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
