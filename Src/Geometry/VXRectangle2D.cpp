#include "Geometry/VXRectangle2D.h"

#include "Geometry/VXPoint2D.h"

#include <boost/make_shared.hpp>

VXRectangle2D::VXRectangle2D()
{
    using R = VXRectangle2D;
    registerProperty("Bottom", FB::make_property(this, &R::GetBottom, &R::SetBottom));
    registerProperty("Center", FB::make_property(this, &R::GetCenter));
    registerProperty("Height", FB::make_property(this, &R::GetHeight));
    registerProperty("Left", FB::make_property(this, &R::GetLeft, &R::SetLeft));
    registerProperty("Right", FB::make_property(this, &R::GetRight, &R::SetRight));
    registerProperty("Top", FB::make_property(this, &R::GetTop, &R::SetTop));
    registerProperty("Width", FB::make_property(this, &R::GetWidth));
    registerProperty("IsEmpty", FB::make_property(this, &R::IsEmpty));
    registerProperty("IsValid", FB::make_property(this, &R::IsValid));
}

VXRectangle2D::VXRectangle2D(const PLTX::PltxRect2D& rect) : VXRectangle2D()
{
    m_rect = rect;
}

boost::shared_ptr<VXPoint2D> VXRectangle2D::GetCenter() const
{
    const PLTX::PltxPoint2D center = m_rect.CenterPoint();
    auto point = boost::make_shared<VXPoint2D>();
    point->SetX(center.x);
    point->SetY(center.y);
    return point;
}
