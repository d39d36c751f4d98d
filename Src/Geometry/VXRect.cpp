#include "Geometry/VXRect.h"

#include "Geometry/VXPoint.h"
#include "Geometry/VXPoint2D.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <limits>

namespace
{
// The number truncated toward zero, held to the 32-bit range; NaN gives 0.
int toEdge(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}
} // namespace

VXRect::VXRect()
{
    registerProperty("Bottom", FB::make_property(this, &VXRect::GetBottom, &VXRect::SetBottom));
    registerProperty("Center", FB::make_property(this, &VXRect::GetCenter));
    registerProperty("Height", FB::make_property(this, &VXRect::GetHeight));
    registerProperty("Left", FB::make_property(this, &VXRect::GetLeft, &VXRect::SetLeft));
    registerProperty("Right", FB::make_property(this, &VXRect::GetRight, &VXRect::SetRight));
    registerProperty("Top", FB::make_property(this, &VXRect::GetTop, &VXRect::SetTop));
    registerProperty("Width", FB::make_property(this, &VXRect::GetWidth));
    registerProperty("IsEmpty", FB::make_property(this, &VXRect::IsEmpty));
    registerProperty("IsValid", FB::make_property(this, &VXRect::IsValid));
    registerProperty("BottomRight", FB::make_property(this, &VXRect::GetBottomRight));
    registerProperty("TopLeft", FB::make_property(this, &VXRect::GetTopLeft));
}

void VXRect::SetBottom(double bottom)
{
    m_rect.bottom = toEdge(bottom);
}

void VXRect::SetLeft(double left)
{
    m_rect.left = toEdge(left);
}

void VXRect::SetRight(double right)
{
    m_rect.right = toEdge(right);
}

void VXRect::SetTop(double top)
{
    m_rect.top = toEdge(top);
}

boost::shared_ptr<VXPoint2D> VXRect::GetCenter() const
{
    const PLTX::PltxPoint center = m_rect.CenterPoint();
    auto point = boost::make_shared<VXPoint2D>();
    point->SetX(center.x);
    point->SetY(center.y);
    return point;
}

boost::shared_ptr<VXPoint> VXRect::GetBottomRight() const
{
    return boost::make_shared<VXPoint>(m_rect.BottomRight());
}

boost::shared_ptr<VXPoint> VXRect::GetTopLeft() const
{
    return boost::make_shared<VXPoint>(m_rect.TopLeft());
}
