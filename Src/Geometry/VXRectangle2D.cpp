/*
 * Exposes an engine rectangle of doubles to the page under script names bound to its accessors.
 * Both constructors end up registering those names, and the one taking a value copies it only
 * afterwards. "Center" hands out a new point each call.
 */
#include "Geometry/VXRectangle2D.h"

#include "Geometry/VXPoint2D.h"

#include <boost/make_shared.hpp>

VXRectangle2D::VXRectangle2D()
{
    using S = VXRectangle2D;
    // A name registered with Get alone is read-only to the page; GetSet names are also writable.
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("Bottom", &S::GetBottom, &S::SetBottom);
            r.Get("Center", &S::GetCenter);
            r.Get("Height", &S::GetHeight);
            r.GetSet("Left", &S::GetLeft, &S::SetLeft);
            r.GetSet("Right", &S::GetRight, &S::SetRight);
            r.GetSet("Top", &S::GetTop, &S::SetTop);
            r.Get("Width", &S::GetWidth);
            r.Get("IsEmpty", &S::IsEmpty);
            r.Get("IsValid", &S::IsValid);
        });
}

// Delegating first registers the page names before the engine value is copied in.
VXRectangle2D::VXRectangle2D(const PLTX::PltxRect2D& rect) : VXRectangle2D()
{
    m_rect = rect;
}

boost::shared_ptr<VXPoint2D> VXRectangle2D::GetCenter() const
{
    const PLTX::PltxPoint2D center = m_rect.CenterPoint();
    // The centre's doubles are copied into a fresh point, so moving that point does not move the
    // rectangle.
    auto point = boost::make_shared<VXPoint2D>();
    point->SetX(center.x);
    point->SetY(center.y);
    return point;
}
