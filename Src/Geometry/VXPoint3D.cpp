/*
 * Registers a 3D point value's X, Y, Z and its emptiness test for the page, and offers a static
 * copy of a point object into an engine vector.
 */
#include "Geometry/VXPoint3D.h"

#include <KoBase3D/QZMathEngine.h>
#include <KoBase3D/QZVector3d.h>

VXPoint3D::VXPoint3D()
{
    registerClassMembers<VXPoint3D>(
        [](auto& r)
        {
            r.GetSet("X", &VXPoint3D::GetX, &VXPoint3D::SetX);
            r.GetSet("Y", &VXPoint3D::GetY, &VXPoint3D::SetY);
            r.GetSet("Z", &VXPoint3D::GetZ, &VXPoint3D::SetZ);
            r.Get("IsEmpty", &VXPoint3D::IsEmpty);
        });
}

VXPoint3D::VXPoint3D(const PLTX::PltxPoint3D& point) : VXPoint3D()
{
    m_point = point;
}

bool VXPoint3D::IsEmpty() const
{
    // All three coordinates must be NaN, so (NaN, NaN, 0) is not empty.
    return QZR::QZMathEngine::IsRealNaN(m_point.x) && QZR::QZMathEngine::IsRealNaN(m_point.y) &&
           QZR::QZMathEngine::IsRealNaN(m_point.z);
}

void VXPoint3D::ToPltxPoint3D(const boost::shared_ptr<VXPoint3D>& point, QZR::QZVector3d& vector)
{
    // A null point writes nothing, so the vector keeps whatever values the caller put in it
    // before.
    if (!point)
        return;
    vector.x = point->GetX();
    vector.y = point->GetY();
    vector.z = point->GetZ();
}
