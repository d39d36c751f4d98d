#pragma once

#include <KoBase/PltxPoint.h>
#include <cstdint>

namespace PLTX
{
/// An integer rectangle given by its left, top, right and bottom edges; y grows downwards, as on
/// a screen, so a rectangle with bottom below top has a positive height.
///
/// Sizes and centres are computed in 64 bits and cut back to 32, so edges far apart never
/// overflow.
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

    /// Right minus left.
    int Width() const { return static_cast<int>(int64_t{right} - left); }
    /// Bottom minus top.
    int Height() const { return static_cast<int>(int64_t{bottom} - top); }
    /// True when the width or the height is 0 or negative.
    bool IsEmpty() const { return int64_t{right} - left <= 0 || int64_t{bottom} - top <= 0; }
    /// The middle point, halves rounded toward zero.
    PltxPoint CenterPoint() const
    {
        return PltxPoint(static_cast<int>((int64_t{left} + right) / 2),
                         static_cast<int>((int64_t{top} + bottom) / 2));
    }
    PltxPoint TopLeft() const { return PltxPoint(left, top); }
    PltxPoint BottomRight() const { return PltxPoint(right, bottom); }

    friend bool operator==(const PltxRect& a, const PltxRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const PltxRect& a, const PltxRect& b) { return !(a == b); }
};

} // namespace PLTX
