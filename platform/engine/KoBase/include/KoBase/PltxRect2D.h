#pragma once

#include <KoBase/PltxPoint2D.h>

namespace PLTX
{
/// A rectangle of doubles given by its left, top, right and bottom edges; y grows upwards, as
/// latitudes do, so a rectangle with top above bottom has a positive height.
struct PltxRect2D
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    PltxRect2D() = default;
    PltxRect2D(double left_, double top_, double right_, double bottom_)
        : left(left_), top(top_), right(right_), bottom(bottom_)
    {
    }

    /// Makes the rectangle empty: every edge 0, the default value.
    void SetEmpty() { left = top = right = bottom = 0; }

    /// Right minus left.
    double Width() const { return right - left; }
    /// Top minus bottom.
    double Height() const { return top - bottom; }
    /// True unless both the width and the height are greater than 0 (NaN edges make it empty).
    bool IsEmpty() const { return !(Width() > 0 && Height() > 0); }
    /// True when left is not right of right and bottom not above top (NaN edges make it
    /// invalid); a rectangle of one point is valid.
    bool IsValid() const { return left <= right && bottom <= top; }
    /// The middle point.
    PltxPoint2D CenterPoint() const { return PltxPoint2D((left + right) / 2, (top + bottom) / 2); }

    friend bool operator==(const PltxRect2D& a, const PltxRect2D& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const PltxRect2D& a, const PltxRect2D& b) { return !(a == b); }
};

} // namespace PLTX
