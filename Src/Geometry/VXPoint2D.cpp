/*
 * Registers a 2D point value's coordinates and its emptiness test for the page.
 */
#include "Geometry/VXPoint2D.h"

VXPoint2D::VXPoint2D()
{
    registerClassMembers<VXPoint2D>(
        [](auto& r)
        {
            r.GetSet("X", &VXPoint2D::GetX, &VXPoint2D::SetX);
            r.GetSet("Y", &VXPoint2D::GetY, &VXPoint2D::SetY);
            r.Get("IsEmpty", &VXPoint2D::IsEmpty);
        });
}

VXPoint2D::VXPoint2D(const PLTX::PltxPoint2D& point) : VXPoint2D()
{
    m_point = point;
}

bool VXPoint2D::IsEmpty() const
{
    // A coordinate at or below 0 makes the point empty: (5, 0) and (-3, 2) are empty, while (5, 2)
    // is not.
    return !(m_point.x > 0 && m_point.y > 0);
}
