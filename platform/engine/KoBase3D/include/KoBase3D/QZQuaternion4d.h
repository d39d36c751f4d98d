#pragma once

#include <KoBase3D/QZMatrix4d.h>
#include <KoBase3D/QZVector3d.h>

namespace QZR
{
/// A quaternion x·i + y·j + z·k + w, used for rotations.
///
/// A default quaternion is the identity (0, 0, 0, 1). Angles are in radians, right-handed, and
/// agree with `QZMatrix4d::Rotation`.
class QZQuaternion4d
{
public:
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 1;

    QZQuaternion4d() = default;
    QZQuaternion4d(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
    QZQuaternion4d(const QZQuaternion4d&) = default;
    QZQuaternion4d& operator=(const QZQuaternion4d&) = default;
    virtual ~QZQuaternion4d() = default;

    /// The rotation by `radians` about `axis`; the identity for a zero axis.
    static QZQuaternion4d FromAxisAngle(const QZVector3d& axis, double radians);

    double Length() const;
    /// Scales to length 1 and returns the former length; a zero quaternion stays as it is.
    double Normalize();
    QZQuaternion4d Conjugate() const { return QZQuaternion4d(-x, -y, -z, w); }
    /// A vector turned by this rotation (the quaternion is taken as normalised).
    QZVector3d Rotate(const QZVector3d& vector) const;
    /// The rotation matrix of this quaternion (normalised first; the identity for zero).
    QZMatrix4d ToMatrix() const;

    /// Hamilton product: a * b turns by b first, then by a.
    friend QZQuaternion4d operator*(const QZQuaternion4d& a, const QZQuaternion4d& b);
    friend bool operator==(const QZQuaternion4d& a, const QZQuaternion4d& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend bool operator!=(const QZQuaternion4d& a, const QZQuaternion4d& b) { return !(a == b); }
};

} // namespace QZR
