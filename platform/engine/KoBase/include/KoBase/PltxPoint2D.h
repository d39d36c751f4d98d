#pragma once

namespace PLTX
{
/// A point of doubles (x, y); in a scene x is the longitude and y the latitude, in degrees.
struct PltxPoint2D
{
    double x = 0;
    double y = 0;

    PltxPoint2D() = default;
    PltxPoint2D(double x_, double y_) : x(x_), y(y_) {}

    friend bool operator==(const PltxPoint2D& a, const PltxPoint2D& b)
    {
        return a.x == b.x && a.y == b.y;
    }
    friend bool operator!=(const PltxPoint2D& a, const PltxPoint2D& b) { return !(a == b); }
};

} // namespace PLTX
