#pragma once

#include <KoBase3D/QZMatrix4d.h>
#include <KoBase3D/QZVector3d.h>

namespace QZR
{
/// An axis-aligned 3D box given by its lower and upper corners.
///
/// A default box is null (`IsNULL`): it holds no point, its corners are (0, 0, 0) and its
/// centre is (0, 0, 0). Setting a corner, extending or merging a non-null box makes it a box.
/// The corners are kept as given; a box whose lower corner lies above its upper corner on
/// some axis is not null but not valid either (`IsValid`).
class QZBoundingBox
{
public:
    QZBoundingBox() = default;
    /// A box with these corners.
    QZBoundingBox(const QZVector3d& min, const QZVector3d& max);
    QZBoundingBox(const QZBoundingBox&) = default;
    QZBoundingBox& operator=(const QZBoundingBox&) = default;
    virtual ~QZBoundingBox() = default;

    const QZVector3d& GetMin() const { return m_min; }
    const QZVector3d& GetMax() const { return m_max; }
    void SetMin(const QZVector3d& min);
    void SetMax(const QZVector3d& max);

    /// True for a box that holds nothing (made empty or never given a corner).
    bool IsNULL() const { return m_null; }
    /// True for a box that is not null and whose lower corner is nowhere above its upper one.
    bool IsValid() const;
    /// Makes the box null again.
    void SetNULL();

    /// The middle point of the box; (0, 0, 0) for a null box.
    QZVector3d GetCenter() const;
    /// Extent along each axis (upper minus lower); (0, 0, 0) for a null box.
    QZVector3d GetSize() const;
    /// Half the length of the diagonal; 0 for a null box.
    double GetRadius() const { return GetSize().Length() / 2; }

    /// Grows the box to hold the point; a null box becomes that single point. NaN points are
    /// ignored.
    void Extend(const QZVector3d& point);
    /// Grows the box to hold another box; a null other box changes nothing.
    void Merge(const QZBoundingBox& other);
    /// True when the point lies inside or on the surface; false for a null box.
    bool Contains(const QZVector3d& point) const;
    /// True when the two boxes share at least one point; false when either is null.
    bool Intersects(const QZBoundingBox& other) const;
    /// The box around this box's eight corners after the transform; null stays null.
    QZBoundingBox Transformed(const QZMatrix4d& matrix) const;

    /// Equal corners and equal null state.
    friend bool operator==(const QZBoundingBox& a, const QZBoundingBox& b)
    {
        return a.m_null == b.m_null && a.m_min == b.m_min && a.m_max == b.m_max;
    }
    friend bool operator!=(const QZBoundingBox& a, const QZBoundingBox& b) { return !(a == b); }

private:
    QZVector3d m_min;
    QZVector3d m_max;
    bool m_null = true;
};

} // namespace QZR
