#pragma once

namespace QZR
{
/// Four doubles: a homogeneous point or a colour (red, green, blue, alpha in x, y, z, w).
///
/// A default vector is (0, 0, 0, 0). Equality is exact, component by component.
class QZVector4d
{
public:
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 0;

    QZVector4d() = default;
    QZVector4d(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
    QZVector4d(const QZVector4d&) = default;
    QZVector4d& operator=(const QZVector4d&) = default;
    virtual ~QZVector4d() = default;

    double Dot(const QZVector4d& other) const
    {
        return x * other.x + y * other.y + z * other.z + w * other.w;
    }

    friend QZVector4d operator+(const QZVector4d& a, const QZVector4d& b)
    {
        return QZVector4d(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
    }
    friend QZVector4d operator-(const QZVector4d& a, const QZVector4d& b)
    {
        return QZVector4d(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
    }
    friend QZVector4d operator*(const QZVector4d& a, double factor)
    {
        return QZVector4d(a.x * factor, a.y * factor, a.z * factor, a.w * factor);
    }
    friend bool operator==(const QZVector4d& a, const QZVector4d& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend bool operator!=(const QZVector4d& a, const QZVector4d& b) { return !(a == b); }
};

} // namespace QZR
