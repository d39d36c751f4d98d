#pragma once

namespace PLTX
{
/// An integer rectangle given by its left, top, right and bottom edges.
struct PltxRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    PltxRect() = default;
    PltxRect(int left_, int top_, int right_, int bottom_)
        : left(left_), top(top_), right(right_), bottom(bottom_)
    {
    }

    friend bool operator==(const PltxRect& a, const PltxRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const PltxRect& a, const PltxRect& b) { return !(a == b); }
};

} // namespace PLTX
