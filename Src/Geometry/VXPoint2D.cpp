#include "Geometry/VXPoint2D.h"

VXPoint2D::VXPoint2D()
{
    registerProperty("X", FB::make_property(this, &VXPoint2D::GetX, &VXPoint2D::SetX));
    registerProperty("Y", FB::make_property(this, &VXPoint2D::GetY, &VXPoint2D::SetY));
    registerProperty("IsEmpty", FB::make_property(this, &VXPoint2D::IsEmpty));
}

VXPoint2D::VXPoint2D(const PLTX::PltxPoint2D& point) : VXPoint2D()
{
    m_point = point;
}

bool VXPoint2D::IsEmpty() const
{
    return !(m_point.x > 0 && m_point.y > 0);
}
