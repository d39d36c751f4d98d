#pragma once

namespace PLTX
{
/// An integer point, in pixels where it is a screen point.
struct PltxPoint
{
    int x = 0;
    int y = 0;

    PltxPoint() = default;
    PltxPoint(int x_, int y_) : x(x_), y(y_) {}

    friend bool operator==(const PltxPoint& a, const PltxPoint& b)
    {
        return a.x == b.x && a.y == b.y;
    }
    friend bool operator!=(const PltxPoint& a, const PltxPoint& b) { return !(a == b); }
};

} // namespace PLTX
