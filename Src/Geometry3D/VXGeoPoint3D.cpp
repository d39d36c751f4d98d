/*
 * Wraps an engine QZGeoPoint3D, exposing its three coordinates to the page through engine getters
 * and setters, and reads a point as empty only when all three are NaN.
 */
#include "Geometry3D/VXGeoPoint3D.h"

#include <KoBase3D/QZMathEngine.h>

VXGeoPoint3D::VXGeoPoint3D()
{
    using S = VXGeoPoint3D;
    using E = QZR::QZGeoPoint3D;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("X", &S::Read<&E::GetX>, &S::Write<&E::SetX>);
            r.GetSet("Y", &S::Read<&E::GetY>, &S::Write<&E::SetY>);
            r.GetSet("Z", &S::Read<&E::GetZ>, &S::Write<&E::SetZ>);
        });
    SetQZGeometry(new QZR::QZGeoPoint3D());
}

bool VXGeoPoint3D::IsEmpty() const
{
    const QZR::QZGeoPoint3D* point = GetEngine();
    // Without an engine point, the point does not read as empty.
    if (!point)
        return false;
    return QZR::QZMathEngine::IsRealNaN(point->GetX()) &&
           QZR::QZMathEngine::IsRealNaN(point->GetY()) &&
           QZR::QZMathEngine::IsRealNaN(point->GetZ());
}
