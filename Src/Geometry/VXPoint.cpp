/*
 * Registers the pixel point's X and Y for the page; the value constructor delegates first, so
 * registration runs before the point is copied in.
 */
#include "Geometry/VXPoint.h"

VXPoint::VXPoint()
{
    registerClassMembers<VXPoint>(
        [](auto& r)
        {
            r.GetSet("X", &VXPoint::GetX, &VXPoint::SetX);
            r.GetSet("Y", &VXPoint::GetY, &VXPoint::SetY);
        });
}

VXPoint::VXPoint(const PLTX::PltxPoint& point) : VXPoint()
{
    m_point = point;
}
