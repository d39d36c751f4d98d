/*
 * Axis-aligned boxes with a null state meaning no points yet. Extend and Merge grow a box, the
 * queries answer false or zero while it is null, and Transformed maps it through a matrix.
 */
#include <KoBase3D/QZBoundingBox.h>
#include <algorithm>

namespace QZR
{
QZBoundingBox::QZBoundingBox(const QZVector3d& min, const QZVector3d& max)
    : m_min(min), m_max(max), m_null(false)
{
}

// Clears the null state without checking the corners' order; IsValid reports a box whose min
// exceeds its max.
void QZBoundingBox::SetMin(const QZVector3d& min)
{
    m_min = min;
    m_null = false;
}

void QZBoundingBox::SetMax(const QZVector3d& max)
{
    m_max = max;
    m_null = false;
}

bool QZBoundingBox::IsValid() const
{
    return !m_null && m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z;
}

void QZBoundingBox::SetNULL()
{
    m_min = QZVector3d();
    m_max = QZVector3d();
    m_null = true;
}

QZVector3d QZBoundingBox::GetCenter() const
{
    return m_null ? QZVector3d() : (m_min + m_max) / 2.0;
}

QZVector3d QZBoundingBox::GetSize() const
{
    return m_null ? QZVector3d() : m_max - m_min;
}

void QZBoundingBox::Extend(const QZVector3d& point)
{
    // Checked before the null test, so a NaN first point leaves the box null.
    if (point.IsRealNaN())
        return;
    if (m_null)
    {
        m_min = point;
        m_max = point;
        m_null = false;
        return;
    }
    m_min = QZVector3d(
        std::min(m_min.x, point.x), std::min(m_min.y, point.y), std::min(m_min.z, point.z));
    m_max = QZVector3d(
        std::max(m_max.x, point.x), std::max(m_max.y, point.y), std::max(m_max.z, point.z));
}

void QZBoundingBox::Merge(const QZBoundingBox& other)
{
    if (other.m_null)
        return;
    Extend(other.m_min);
    Extend(other.m_max);
}

bool QZBoundingBox::Contains(const QZVector3d& point) const
{
    return !m_null && point.x >= m_min.x && point.x <= m_max.x && point.y >= m_min.y &&
           point.y <= m_max.y && point.z >= m_min.z && point.z <= m_max.z;
}

// Faces count: boxes that only touch intersect.
bool QZBoundingBox::Intersects(const QZBoundingBox& other) const
{
    return !m_null && !other.m_null && m_min.x <= other.m_max.x && other.m_min.x <= m_max.x &&
           m_min.y <= other.m_max.y && other.m_min.y <= m_max.y && m_min.z <= other.m_max.z &&
           other.m_min.z <= m_max.z;
}

QZBoundingBox QZBoundingBox::Transformed(const QZMatrix4d& matrix) const
{
    QZBoundingBox result;
    if (m_null)
        return result;
    // All eight corners are mapped, since after a rotation any of them can be an extreme; bit 0
    // picks x, bit 1 y, bit 2 z, so corner 5 is (max.x, min.y, max.z). The result can be larger
    // than the mapped contents need.
    for (int corner = 0; corner < 8; ++corner)
        result.Extend(matrix.Transform(QZVector3d(corner & 1 ? m_max.x : m_min.x,
                                                  corner & 2 ? m_max.y : m_min.y,
                                                  corner & 4 ? m_max.z : m_min.z)));
    return result;
}

} // namespace QZR
