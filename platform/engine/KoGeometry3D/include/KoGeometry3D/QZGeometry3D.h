#pragma once

#include <KoBase/PltxPoint3D.h>
#include <KoBase3D/QZBoundingBox.h>
#include <KoBase3D/QZVector3d.h>
#include <KoGeometry/QZGeometry.h>
#include <KoToolkit/QZStyle.h>
#include <functional>
#include <memory>

namespace QZR
{
/// The engine's base of the 3D geometries: a shape of 3D points placed in the scene, drawn with
/// a style of its own.
///
/// The shape is given by its defining points (`ForEachPoint3D`); its box, position and inner
/// point follow from them, and the plane edits of QZGeometry move their x and y and keep their
/// heights. The 3D edits move the points as well: offsets, reflections in a plane, turns about
/// an axis through the position (angles in degrees, counter-clockwise when the axis points at
/// the viewer), the mapping of the box onto another box, and growing the box about its centre.
/// Edits of an invalid geometry change nothing and give false.
///
/// Rotation (degrees about the x, y and z axes) and scale (factors along them, 1 when new) are
/// the placement with which the shape is drawn about its position; the shapes whose size they
/// set (solids and models) take them into their box and volume, the others only keep them.
/// The style is one object for the geometry's whole life once asked for: it is made, with the
/// default settings, on the first `GetStyle` or `SetStyle3D` (most geometries read from files
/// never have their style asked for), and `SetStyle3D` copies into it.
class QZGeometry3D : public QZGeometry
{
public:
    QZGeometry3D();
    QZGeometry3D(const QZGeometry3D& other);
    QZGeometry3D& operator=(const QZGeometry3D& other);
    ~QZGeometry3D() override;

    QZStyle* GetStyle() override { return GetStyle3D(); }
    bool Is3D() const override { return true; }
    /// The geometry's own style, as `GetStyle`.
    QZStyle* GetStyle3D();
    /// Copies the settings of `style` into the geometry's own style.
    void SetStyle3D(const QZStyle& style) { *GetStyle3D() = style; }

    /// The box around the defining points; null for a geometry without points.
    virtual QZBoundingBox GetBoundingBox() const;
    /// Gives the shape a box of its own; false (and nothing changes) for shapes whose box
    /// follows their points.
    virtual bool SetBoundingBox(const QZBoundingBox&) { return false; }
    /// Takes over the identifier, the style, the rotation and the scale of `other`.
    void CopyAllBaseData(const QZGeometry3D& other);
    /// A point of the shape: the centre of its box unless a class knows better.
    virtual PLTX::PltxPoint3D GetInnerPoint3D() const;
    /// Where the shape stands: the centre of its box, (0, 0, 0) without points.
    virtual PLTX::PltxPoint3D GetPosition() const;
    /// Moves the shape so that its position is `position`; false for an invalid geometry.
    virtual bool SetPosition(const PLTX::PltxPoint3D& position);

    /// Rotation in degrees about the x, y and z axes.
    const QZVector3d& GetRotation() const { return m_rotation; }
    void SetRotation(double x, double y, double z) { m_rotation = QZVector3d(x, y, z); }
    /// Scale factors along the x, y and z axes.
    const QZVector3d& GetScale() const { return m_scale; }
    void SetScale(double x, double y, double z) { m_scale = QZVector3d(x, y, z); }
    /// Volume in cubic units; 0 for shapes that enclose none.
    virtual double GetVolume() const { return 0; }

    /// Reflects the shape in the plane through the three points; false when they lie on one
    /// line.
    bool Mirror3D(const PLTX::PltxPoint3D& first,
                  const PLTX::PltxPoint3D& second,
                  const PLTX::PltxPoint3D& third);
    /// Moves the shape by dx, dy and dz.
    bool Offset3D(double dx, double dy, double dz);
    /// Maps the box onto `box`, axis by axis (a turned-over box turns the shape over); an axis
    /// along which the shape has no extent is placed at the lower side of `box`. False for a
    /// null box.
    bool Resize3D(const QZBoundingBox& box);
    /// Turns the shape about the axis through its position by the angle, in degrees; false for
    /// a zero axis.
    bool Rotate3D(const QZVector3d& axis, double angle);
    /// Grows the box by dx, dy and dz on both sides of each axis, scaling the shape about the
    /// box centre; axes without extent are left as they are. False when an extent would not
    /// stay positive.
    bool Inflate3D(double dx, double dy, double dz);

    /// Calls `visit` with every defining point, in order.
    virtual void
    ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const = 0;
    /// Moves every defining point through `map`. The caller marks the bounds dirty.
    virtual void
    MapPoints3D(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map) = 0;
    void MapPoints(const std::function<PLTX::PltxPoint2D(const PLTX::PltxPoint2D&)>& map) override;

    /// The defining points of any geometry: those of a 3D geometry, the parts' of a compound,
    /// and the corners of the bounds, at height 0, of another plane geometry.
    static void ForEachPoint3DOf(const QZGeometry& geometry,
                                 const std::function<void(const PLTX::PltxPoint3D&)>& visit);
    /// Moves the defining points of any geometry through `map`; a plane geometry that is not a
    /// compound keeps only the x and y of the result.
    static void
    MapPoints3DOf(QZGeometry& geometry,
                  const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map);

protected:
    PLTX::PltxRect2D ComputeBounds() const override;

private:
    /// Takes the settings of `other`'s style (the default ones when it has none yet).
    void CopyStyle(const QZGeometry3D& other);
    bool Transform(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map);

    /// Null until the style is first asked for.
    std::unique_ptr<QZStyle> m_style;
    QZVector3d m_rotation;
    QZVector3d m_scale{1, 1, 1};
};

} // namespace QZR
