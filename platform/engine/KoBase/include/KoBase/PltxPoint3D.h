#pragma once

namespace PLTX
{
/// A point of doubles (x, y, z).
struct PltxPoint3D
{
    double x = 0;
    double y = 0;
    double z = 0;

    PltxPoint3D() = default;
    PltxPoint3D(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    friend bool operator==(const PltxPoint3D& a, const PltxPoint3D& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend bool operator!=(const PltxPoint3D& a, const PltxPoint3D& b) { return !(a == b); }
};

} // namespace PLTX
