#include "Geometry/VXPoint.h"

VXPoint::VXPoint()
{
    registerProperty("X", FB::make_property(this, &VXPoint::GetX, &VXPoint::SetX));
    registerProperty("Y", FB::make_property(this, &VXPoint::GetY, &VXPoint::SetY));
}

VXPoint::VXPoint(const PLTX::PltxPoint& point) : VXPoint()
{
    m_point = point;
}
