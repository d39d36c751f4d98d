#pragma once

#include <KoBase3D/QZVector3d.h>
#include <KoBase3D/QZVector4d.h>

namespace QZR
{
/// A 4×4 matrix of doubles acting on column vectors: a point p becomes M·p, so the translation
/// sits in the last column and A * B applies B first, then A.
///
/// A default matrix is the identity. Angles are in radians, right-handed (counter-clockwise
/// when the axis points at the viewer).
class QZMatrix4d
{
public:
    QZMatrix4d() { MakeIdentity(); }
    /// Sixteen values, row after row.
    explicit QZMatrix4d(const double (&rowMajor)[16]);
    QZMatrix4d(const QZMatrix4d&) = default;
    QZMatrix4d& operator=(const QZMatrix4d&) = default;
    virtual ~QZMatrix4d() = default;

    static QZMatrix4d Identity() { return QZMatrix4d(); }
    /// A move by `offset`.
    static QZMatrix4d Translation(const QZVector3d& offset);
    /// A scaling by the three factors along the axes.
    static QZMatrix4d Scaling(const QZVector3d& factors);
    /// A rotation by `radians` about `axis` through the origin; the identity for a zero axis.
    static QZMatrix4d Rotation(const QZVector3d& axis, double radians);

    /// The element at row and column (0 to 3); 0 out of range.
    double Get(int row, int column) const;
    /// Sets the element at row and column (0 to 3); nothing out of range.
    void Set(int row, int column, double value);
    /// The sixteen values, row after row.
    const double* GetData() const { return &m_values[0][0]; }

    void MakeIdentity();
    bool IsIdentity() const { return *this == QZMatrix4d(); }
    /// Each of these multiplies this matrix by the new transform on the right, so the new
    /// transform acts on points first.
    void Translate(const QZVector3d& offset) { *this = *this * Translation(offset); }
    void Scale(const QZVector3d& factors) { *this = *this * Scaling(factors); }
    void Rotate(const QZVector3d& axis, double radians) { *this = *this * Rotation(axis, radians); }

    /// A point through the whole matrix, divided by the resulting w when that is neither 0 nor 1.
    QZVector3d Transform(const QZVector3d& point) const;
    /// A direction through the upper 3×3 part only (no translation).
    QZVector3d TransformVector(const QZVector3d& vector) const;
    QZVector4d Transform(const QZVector4d& vector) const;

    QZMatrix4d Transposed() const;
    double Determinant() const;
    /// Sets `inverse` to the inverse of this matrix; false (inverse untouched) when the matrix
    /// is singular or holds a value that is not finite.
    bool GetInverse(QZMatrix4d& inverse) const;

    friend QZMatrix4d operator*(const QZMatrix4d& a, const QZMatrix4d& b);
    QZMatrix4d& operator*=(const QZMatrix4d& other) { return *this = *this * other; }
    friend bool operator==(const QZMatrix4d& a, const QZMatrix4d& b);
    friend bool operator!=(const QZMatrix4d& a, const QZMatrix4d& b) { return !(a == b); }

private:
    double m_values[4][4];
};

} // namespace QZR
