/*
 * 3D double vectors: NaN test, length, cross product, normalizing and in-place arithmetic.
 */
#include <KoBase3D/QZVector3d.h>
#include <cmath>

namespace QZR
{
bool QZVector3d::IsRealNaN() const
{
    // True when any component is NaN; QZBoundingBox::Extend uses it to skip points.
    return std::isnan(x) || std::isnan(y) || std::isnan(z);
}

double QZVector3d::Length() const
{
    return std::sqrt(LengthSquared());
}

QZVector3d QZVector3d::Cross(const QZVector3d& other) const
{
    return QZVector3d(
        y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x);
}

double QZVector3d::Normalize()
{
    // Returns the length before scaling; a zero, NaN or infinite length leaves the vector
    // unchanged, so callers can test the result for 0.
    const double length = Length();
    if (length > 0 && std::isfinite(length))
        *this /= length;
    return length;
}

QZVector3d QZVector3d::Normalized() const
{
    QZVector3d copy(*this);
    copy.Normalize();
    return copy;
}

QZVector3d& QZVector3d::operator+=(const QZVector3d& other)
{
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

QZVector3d& QZVector3d::operator-=(const QZVector3d& other)
{
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

QZVector3d& QZVector3d::operator*=(double factor)
{
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

QZVector3d& QZVector3d::operator/=(double divisor)
{
    x /= divisor;
    y /= divisor;
    z /= divisor;
    return *this;
}

} // namespace QZR
