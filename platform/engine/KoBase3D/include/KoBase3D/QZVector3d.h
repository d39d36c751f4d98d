#pragma once

namespace QZR
{
/// A 3D vector or point of doubles.
///
/// A default vector is (0, 0, 0). Equality is exact, component by component.
class QZVector3d
{
public:
    double x = 0;
    double y = 0;
    double z = 0;

    QZVector3d() = default;
    QZVector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    QZVector3d(const QZVector3d&) = default;
    QZVector3d& operator=(const QZVector3d&) = default;
    virtual ~QZVector3d() = default;

    /// True when any component is NaN.
    bool IsRealNaN() const;
    /// Euclidean length.
    double Length() const;
    /// Squared length, cheaper than `Length`.
    double LengthSquared() const { return x * x + y * y + z * z; }
    /// Distance to another point.
    double Distance(const QZVector3d& other) const { return (other - *this).Length(); }
    double Dot(const QZVector3d& other) const { return x * other.x + y * other.y + z * other.z; }
    /// Right-handed cross product this × other.
    QZVector3d Cross(const QZVector3d& other) const;
    /// Scales this vector to length 1 and returns its former length; a zero vector stays as it
    /// is and gives 0.
    double Normalize();
    /// A copy of length 1; the zero vector for the zero vector.
    QZVector3d Normalized() const;

    QZVector3d operator-() const { return QZVector3d(-x, -y, -z); }
    QZVector3d& operator+=(const QZVector3d& other);
    QZVector3d& operator-=(const QZVector3d& other);
    QZVector3d& operator*=(double factor);
    /// Division by 0 follows IEEE rules (infinities or NaN), as double division does.
    QZVector3d& operator/=(double divisor);

    friend QZVector3d operator+(QZVector3d a, const QZVector3d& b) { return a += b; }
    friend QZVector3d operator-(QZVector3d a, const QZVector3d& b) { return a -= b; }
    friend QZVector3d operator*(QZVector3d a, double factor) { return a *= factor; }
    friend QZVector3d operator*(double factor, QZVector3d a) { return a *= factor; }
    friend QZVector3d operator/(QZVector3d a, double divisor) { return a /= divisor; }
    friend bool operator==(const QZVector3d& a, const QZVector3d& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend bool operator!=(const QZVector3d& a, const QZVector3d& b) { return !(a == b); }
};

} // namespace QZR
