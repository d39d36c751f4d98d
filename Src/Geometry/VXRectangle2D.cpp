#include "Geometry/VXRectangle2D.h"

#include "Geometry/VXPoint2D.h"

#include <boost/make_shared.hpp>

VXRectangle2D::VXRectangle2D()
{
    using R = VXRectangle2D;
    registerClassMembers<R>(
        [](auto& r)
        {
            r.GetSet("Bottom", &R::GetBottom, &R::SetBottom);
            r.Get("Center", &R::GetCenter);
            r.Get("Height", &R::GetHeight);
            r.GetSet("Left", &R::GetLeft, &R::SetLeft);
            r.GetSet("Right", &R::GetRight, &R::SetRight);
            r.GetSet("Top", &R::GetTop, &R::SetTop);
            r.Get("Width", &R::GetWidth);
            r.Get("IsEmpty", &R::IsEmpty);
            r.Get("IsValid", &R::IsValid);
        });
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
