/*
 * Row-major 4×4 double matrices for 3D transforms. Factories build translation, scaling and
 * axis-angle rotation; Transform multiplies a column vector on the right (M·v), so in a * b the
 * matrix b acts first; Determinant and GetInverse share one adjugate routine. Get and Set ignore
 * indexes outside 0–3, Get returning 0.
 */
#include <KoBase3D/QZMatrix4d.h>
#include <cmath>

namespace QZR
{
namespace
{
bool inRange(int row, int column)
{
    return row >= 0 && row < 4 && column >= 0 && column < 4;
}

// The adjugate (transposed cofactors) of a row-major 4×4 matrix and its determinant.
double adjugate(const double* m, double* adj)
{
    // adj[c*4+r] holds the cofactor of row r, column c, so adj is already transposed; the return
    // expands the determinant along row 0, whose cofactors sit in adj[0], adj[4], adj[8] and
    // adj[12].
    adj[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    adj[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    adj[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    adj[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    adj[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    adj[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    adj[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    adj[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    adj[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    adj[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    adj[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    adj[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    adj[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    adj[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    adj[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    adj[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    return m[0] * adj[0] + m[1] * adj[4] + m[2] * adj[8] + m[3] * adj[12];
}
} // namespace

// Entry i goes to row i / 4, column i % 4, so the array is read row by row; GetInverse relies on
// this to rebuild a matrix from adj.
QZMatrix4d::QZMatrix4d(const double (&rowMajor)[16])
{
    for (int i = 0; i < 16; ++i)
        m_values[i / 4][i % 4] = rowMajor[i];
}

QZMatrix4d QZMatrix4d::Translation(const QZVector3d& offset)
{
    QZMatrix4d result;
    // Only the last column is written: Transform multiplies it by a point's w of 1, while
    // TransformVector's w of 0 leaves directions unmoved.
    result.m_values[0][3] = offset.x;
    result.m_values[1][3] = offset.y;
    result.m_values[2][3] = offset.z;
    return result;
}

QZMatrix4d QZMatrix4d::Scaling(const QZVector3d& factors)
{
    QZMatrix4d result;
    result.m_values[0][0] = factors.x;
    result.m_values[1][1] = factors.y;
    result.m_values[2][2] = factors.z;
    return result;
}

QZMatrix4d QZMatrix4d::Rotation(const QZVector3d& axis, double radians)
{
    QZMatrix4d result;
    const double length = axis.Length();
    // A zero, NaN or infinite axis length returns the default-constructed matrix; otherwise the
    // axis is scaled to unit length, so (0, 0, 5) acts as (0, 0, 1).
    if (!(length > 0) || !std::isfinite(length))
        return result;
    const QZVector3d u = axis / length;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double t = 1 - c;
    // Rotation about the unit axis by the right-hand rule: about z by 90°, c = 0, s = 1 and t = 1,
    // so (1, 0, 0) goes to (0, 1, 0).
    result.m_values[0][0] = t * u.x * u.x + c;
    result.m_values[0][1] = t * u.x * u.y - s * u.z;
    result.m_values[0][2] = t * u.x * u.z + s * u.y;
    result.m_values[1][0] = t * u.x * u.y + s * u.z;
    result.m_values[1][1] = t * u.y * u.y + c;
    result.m_values[1][2] = t * u.y * u.z - s * u.x;
    result.m_values[2][0] = t * u.x * u.z - s * u.y;
    result.m_values[2][1] = t * u.y * u.z + s * u.x;
    result.m_values[2][2] = t * u.z * u.z + c;
    return result;
}

double QZMatrix4d::Get(int row, int column) const
{
    return inRange(row, column) ? m_values[row][column] : 0.0;
}

void QZMatrix4d::Set(int row, int column, double value)
{
    if (inRange(row, column))
        m_values[row][column] = value;
}

void QZMatrix4d::MakeIdentity()
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            m_values[row][column] = row == column ? 1.0 : 0.0;
}

QZVector3d QZMatrix4d::Transform(const QZVector3d& point) const
{
    const QZVector4d h = Transform(QZVector4d(point.x, point.y, point.z, 1.0));
    QZVector3d result(h.x, h.y, h.z);
    // A w of 0 or 1 is kept as is; any other w is divided out, so (4, 6, 8, 2) becomes (2, 3, 4).
    if (h.w != 0 && h.w != 1)
        result /= h.w;
    return result;
}

QZVector3d QZMatrix4d::TransformVector(const QZVector3d& vector) const
{
    // With w 0 the translation column drops out and only rotation and scale apply.
    const QZVector4d h = Transform(QZVector4d(vector.x, vector.y, vector.z, 0.0));
    return QZVector3d(h.x, h.y, h.z);
}

QZVector4d QZMatrix4d::Transform(const QZVector4d& v) const
{
    const double in[4] = {v.x, v.y, v.z, v.w};
    double out[4];
    for (int row = 0; row < 4; ++row)
        out[row] = m_values[row][0] * in[0] + m_values[row][1] * in[1] + m_values[row][2] * in[2] +
                   m_values[row][3] * in[3];
    return QZVector4d(out[0], out[1], out[2], out[3]);
}

QZMatrix4d QZMatrix4d::Transposed() const
{
    QZMatrix4d result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result.m_values[row][column] = m_values[column][row];
    return result;
}

double QZMatrix4d::Determinant() const
{
    double adj[16];
    return adjugate(GetData(), adj);
}

bool QZMatrix4d::GetInverse(QZMatrix4d& inverse) const
{
    double adj[16];
    const double determinant = adjugate(GetData(), adj);
    // A singular or overflowed determinant returns false and leaves inverse untouched.
    if (determinant == 0 || !std::isfinite(determinant))
        return false;
    // Each entry is checked too, since dividing by a tiny determinant can overflow; a non-finite
    // entry returns false before inverse is written. Example: diag(2, 2, 2, 1) has determinant 8
    // and adj[0] = 4, giving 0.5.
    for (int i = 0; i < 16; ++i)
    {
        const double value = adj[i] / determinant;
        if (!std::isfinite(value))
            return false;
        adj[i] = value;
    }
    inverse = QZMatrix4d(adj);
    return true;
}

QZMatrix4d operator*(const QZMatrix4d& a, const QZMatrix4d& b)
{
    QZMatrix4d result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m_values[row][k] * b.m_values[k][column];
            result.m_values[row][column] = sum;
        }
    return result;
}

bool operator==(const QZMatrix4d& a, const QZMatrix4d& b)
{
    // Exact comparison, so a matrix holding NaN is unequal even to itself.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (a.m_values[row][column] != b.m_values[row][column])
                return false;
    return true;
}

} // namespace QZR
