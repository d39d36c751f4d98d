#pragma once

#include <KoBase/PltxPoint2D.h>
#include <KoBase/PltxRect2D.h>
#include <KoBase/QZObject.h>
#include <functional>

namespace QZR
{
class QZStyle;

/// The engine's base of every 2D and 3D geometry.
///
/// A geometry has an identifier, a type code (`GetType`) and plane bounds that it caches: the
/// bounds are computed on the first read and again after `SetBoundsDirty`(true), which the
/// geometry's own edits call; a geometry whose parts are changed from outside (a compound)
/// needs the caller to mark them dirty. Plane edits move every point that defines the shape:
/// offsets, rotations (angles in degrees, counter-clockwise), reflections, and the mapping of
/// the bounds onto another rectangle. Edits of an invalid geometry change nothing and give
/// false.
class QZGeometry : public QZObject, public QZInstanceCounter<QZGeometry>
{
public:
    QZGeometry();
    QZGeometry(const QZGeometry& other);
    QZGeometry& operator=(const QZGeometry& other);
    ~QZGeometry() override;

    /// The type code: 7 plane text, 101 3D point, ... (one per class).
    virtual int GetType() const = 0;
    /// A copy of the same class; the caller owns it.
    virtual QZGeometry* Clone() const = 0;

    /// The identifier: each new geometry takes one of its own from a counter of the process
    /// (1, 2, ...), so that no two geometries made apart share one; a copy keeps the identifier
    /// of what it copies, since it stands for the same object (a layer's item for the page's
    /// geometry). `SetID` gives any other.
    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }

    /// The plane bounds (left and right x, bottom and top y); computed when dirty.
    PLTX::PltxRect2D GetBounds() const;
    /// Marks the cached bounds out of date (true) or up to date (false).
    void SetBoundsDirty(bool dirty) { m_boundsDirty = dirty; }

    /// A point inside the geometry: the centre of its bounds unless a class knows better.
    virtual PLTX::PltxPoint2D GetInnerPoint() const;
    /// True when the geometry has every coordinate it needs and none is NaN.
    virtual bool IsValid() const = 0;
    /// True for a geometry placed in the scene in three dimensions; false for plane geometries.
    virtual bool Is3D() const { return false; }
    /// True when the point lies within `tolerance` of the geometry (of its bounds unless a class
    /// knows better).
    virtual bool HitTest(const PLTX::PltxPoint2D& point, double tolerance) const;

    /// Reflects the geometry in the line through the two points; false when they coincide.
    virtual bool Mirror(const PLTX::PltxPoint2D& first, const PLTX::PltxPoint2D& second);
    /// Moves the geometry by dx and dy.
    virtual bool Offset(double dx, double dy);
    /// Maps the bounds onto the rectangle, edge for edge (a flipped rectangle flips the shape);
    /// a geometry without extent along an axis is placed at the rectangle's edge on that axis.
    virtual bool Resize(const PLTX::PltxRect2D& rect);
    /// Turns the geometry about the centre by the angle, in degrees, counter-clockwise.
    virtual bool Rotate(const PLTX::PltxPoint2D& center, double angle);
    /// Grows the bounds by dx on the left and right and by dy at the bottom and top, scaling the
    /// shape about its centre; false when that would leave no extent or the shape has none.
    virtual bool Inflate(double dx, double dy);
    /// Removes every coordinate; the geometry is invalid afterwards.
    virtual void Clear() = 0;

    /// The style the geometry is drawn with, which the geometry keeps; null for a geometry
    /// without one of its own (the plane geometries).
    virtual QZStyle* GetStyle() { return nullptr; }
    /// True when `geometry` is this geometry or is held inside it at any depth (the parts of a
    /// compound, the inner geometry of a placemark).
    virtual bool HoldsGeometry(const QZGeometry* geometry) const { return geometry == this; }

    /// Moves every plane point that defines the shape through `map`; the plane edits are built
    /// on it, and geometries that hold others pass it on to them. The caller marks the bounds
    /// dirty.
    virtual void
    MapPoints(const std::function<PLTX::PltxPoint2D(const PLTX::PltxPoint2D&)>& map) = 0;

protected:
    /// The bounds computed from the shape.
    virtual PLTX::PltxRect2D ComputeBounds() const = 0;
    /// False for a geometry whose shape lies in geometries edited behind its back, so that its
    /// bounds are computed on every read.
    virtual bool IsBoundsCached() const { return true; }

private:
    int m_id;
    mutable PLTX::PltxRect2D m_bounds;
    mutable bool m_boundsDirty = true;
};

} // namespace QZR
