#pragma once

namespace PLTX
{
/// A rectangle of doubles given by its left, top, right and bottom edges.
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

    friend bool operator==(const PltxRect2D& a, const PltxRect2D& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const PltxRect2D& a, const PltxRect2D& b) { return !(a == b); }
};

} // namespace PLTX
