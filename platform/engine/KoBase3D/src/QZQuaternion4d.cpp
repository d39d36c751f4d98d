/*
 * Quaternions with (x, y, z) as the vector part and w as the scalar, built from an axis and angle,
 * applied to vectors, turned into rotation matrices and combined by the Hamilton product.
 */
#include <KoBase3D/QZQuaternion4d.h>
#include <cmath>

namespace QZR
{
QZQuaternion4d QZQuaternion4d::FromAxisAngle(const QZVector3d& axis, double radians)
{
    const double length = axis.Length();
    if (!(length > 0) || !std::isfinite(length))
        return QZQuaternion4d();
    // Dividing by the length makes the result unit for any nonzero axis; a zero or non-finite axis
    // gives the default-constructed quaternion.
    const double s = std::sin(radians / 2) / length;
    return QZQuaternion4d(axis.x * s, axis.y * s, axis.z * s, std::cos(radians / 2));
}

double QZQuaternion4d::Length() const
{
    return std::sqrt(x * x + y * y + z * z + w * w);
}

double QZQuaternion4d::Normalize()
{
    const double length = Length();
    if (length > 0 && std::isfinite(length))
    {
        x /= length;
        y /= length;
        z /= length;
        w /= length;
    }
    return length;
}

QZVector3d QZQuaternion4d::Rotate(const QZVector3d& v) const
{
    // v + 2w(q × v) + 2 q × (q × v), with q the vector part.
    const QZVector3d q(x, y, z);
    // The formula is a rotation only for a unit quaternion; no normalizing happens here.
    const QZVector3d t = 2.0 * q.Cross(v);
    return v + w * t + q.Cross(t);
}

QZMatrix4d QZQuaternion4d::ToMatrix() const
{
    QZQuaternion4d n(*this);
    QZMatrix4d m;
    // A copy is normalized so the matrix is a pure rotation; a zero length returns the
    // default-constructed matrix.
    if (!(n.Normalize() > 0))
        return m;
    const double xx = n.x * n.x, yy = n.y * n.y, zz = n.z * n.z;
    const double xy = n.x * n.y, xz = n.x * n.z, yz = n.y * n.z;
    const double wx = n.w * n.x, wy = n.w * n.y, wz = n.w * n.z;
    m.Set(0, 0, 1 - 2 * (yy + zz));
    m.Set(0, 1, 2 * (xy - wz));
    m.Set(0, 2, 2 * (xz + wy));
    m.Set(1, 0, 2 * (xy + wz));
    m.Set(1, 1, 1 - 2 * (xx + zz));
    m.Set(1, 2, 2 * (yz - wx));
    m.Set(2, 0, 2 * (xz - wy));
    m.Set(2, 1, 2 * (yz + wx));
    m.Set(2, 2, 1 - 2 * (xx + yy));
    return m;
}

QZQuaternion4d operator*(const QZQuaternion4d& a, const QZQuaternion4d& b)
{
    // In a * b, b's rotation is applied first, as with the matrix product.
    return QZQuaternion4d(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

} // namespace QZR
