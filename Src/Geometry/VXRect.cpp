/*
 * Wraps an integer engine rectangle for the page. Edge writes take page numbers through toEdge,
 * which truncates them and clamps them into int range. Corner and centre reads build new point
 * objects, and the centre comes back as a 2D point.
 */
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
    // NaN has no integer value, so it becomes 0 instead of reaching the cast.
    if (std::isnan(value))
        return 0;
    // Clamping comes before the cast, because converting a double outside int range is undefined:
    // 3e9 gives 2147483647 and -3e9 gives -2147483648.
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(value);
}
} // namespace

VXRect::VXRect()
{
    registerClassMembers<VXRect>(
        [](auto& r)
        {
            r.GetSet("Bottom", &VXRect::GetBottom, &VXRect::SetBottom);
            r.Get("Center", &VXRect::GetCenter);
            r.Get("Height", &VXRect::GetHeight);
            r.GetSet("Left", &VXRect::GetLeft, &VXRect::SetLeft);
            r.GetSet("Right", &VXRect::GetRight, &VXRect::SetRight);
            r.GetSet("Top", &VXRect::GetTop, &VXRect::SetTop);
            r.Get("Width", &VXRect::GetWidth);
            r.Get("IsEmpty", &VXRect::IsEmpty);
            r.Get("IsValid", &VXRect::IsValid);
            r.Get("BottomRight", &VXRect::GetBottomRight);
            r.Get("TopLeft", &VXRect::GetTopLeft);
        });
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
    // The engine works out the centre in integers, so it has no fraction, and its x and y are
    // widened to double for the 2D point.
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
