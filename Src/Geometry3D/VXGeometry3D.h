#pragma once

#include "Base/EngineRows.h"
#include "Geometry/VXGeometry.h"

#include <boost/weak_ptr.hpp>

namespace QZR
{
class QZGeometry3D;
}
class VXBoundingBox;
class VXGeoStyle3D;
class VXPoint3D;
class VXVector3D;

/// The base of every 3D shape of the page: the 3D style, the box, the placement (position,
/// rotation in degrees and scale about the three axes) and the 3D edits of an
/// engine QZGeometry3D. Never made on its own.
///
/// Its names act only on an engine geometry that really is 3D; on any other (a compound's, or
/// none) numbers read 0, objects null, and edits and writes do nothing, except that a compound
/// gives the box and position of its parts taken together and moves them (VXGeoCompound).
///
/// "Style3D" hands out a view of the engine geometry's own style: the same object while the page
/// holds it, keeping this wrapper alive. When the engine geometry is replaced the view is
/// pointed at the new geometry's style, or at none.
class VXGeometry3D : public VXGeometry, public EngineRows<VXGeometry3D, QZR::QZGeometry3D>
{
public:
    VXGeometry3D();
    ~VXGeometry3D() override;

    /// The view of the engine geometry's style; null without a 3D engine geometry.
    virtual boost::shared_ptr<VXGeoStyle3D> GetStyle3D();
    /// Copies an owning style into the engine geometry's style. While no view has been made the
    /// given object becomes one (it no longer owns a style of its own); after that it stays an
    /// independent owning style. A style that does not own its engine style changes nothing.
    virtual void SetStyle3D(const boost::shared_ptr<VXGeoStyle3D>& style);
    /// A new box holding the engine geometry's box (a compound's: around its parts).
    virtual boost::shared_ptr<VXBoundingBox> GetBoundingBox() const;
    /// A new point holding the engine's inner point; default coordinates for an invalid
    /// geometry; null on a compound.
    virtual boost::shared_ptr<VXPoint3D> GetInnerPoint3D() const;
    /// A new point holding the position (a compound's: the centre of its parts' box, (0, 0, 0)
    /// without parts; writing it moves the parts).
    virtual boost::shared_ptr<VXPoint3D> GetPosition() const;
    /// Moves the geometry to the point's coordinates (a compound: every part, so that the centre
    /// of their box is there); null, or a compound without parts, changes nothing.
    virtual void SetPosition(const boost::shared_ptr<VXPoint3D>& position);
    /// "RotationX": the rotation about the x axis, in the engine's angle unit; 0 without a 3D
    /// engine geometry.
    virtual double GetRotationX() const;
    virtual void SetRotationX(double angle);
    /// "RotationY": the rotation about the y axis, as "RotationX".
    virtual double GetRotationY() const;
    virtual void SetRotationY(double angle);
    /// "RotationZ": the rotation about the z axis, as "RotationX".
    virtual double GetRotationZ() const;
    virtual void SetRotationZ(double angle);
    /// "ScaleX": the scale factor along x; 0 without a 3D engine geometry.
    virtual double GetScaleX() const;
    virtual void SetScaleX(double scale);
    /// "ScaleY": the scale factor along y; 0 without a 3D engine geometry.
    virtual double GetScaleY() const;
    virtual void SetScaleY(double scale);
    /// "ScaleZ": the scale factor along z; 0 without a 3D engine geometry.
    virtual double GetScaleZ() const;
    virtual void SetScaleZ(double scale);
    /// "Volume": the geometry's volume, in cubic coordinate units (see Units); 0 for a flat
    /// geometry or without one.

    /// A copy of the same class reflected in the plane through the three points; null when a
    /// point is missing, or the engine cannot copy or reflect. This geometry is unchanged.
    virtual boost::shared_ptr<VXGeometry> Mirror3D(const boost::shared_ptr<VXPoint3D>& first,
                                                   const boost::shared_ptr<VXPoint3D>& second,
                                                   const boost::shared_ptr<VXPoint3D>& third);
    /// "Offset3D": moves the geometry by dx, dy and dz.
    virtual void Offset3D(double dx, double dy, double dz);
    /// Maps the geometry's box onto the given box; null changes nothing.
    virtual void Resize3D(const boost::shared_ptr<VXBoundingBox>& box);
    /// Turns the geometry about the axis through its position by the angle, in the engine's
    /// unit; a null axis changes nothing.
    virtual void Rotate3D(const boost::shared_ptr<VXVector3D>& axis, double angle);
    /// "Inflate3D": grows the geometry's box by dx, dy and dz on each side.
    virtual void Inflate3D(double dx, double dy, double dz);

    /// Replaces the engine geometry as VXGeometry does, then points the style view at the new
    /// geometry's style (at none for null or a plane geometry).
    bool SetQZGeometry(QZR::QZGeometry* geometry) override;

protected:
    /// The engine geometry when it is 3D; else null.
    QZR::QZGeometry3D* Geometry3D() const;
    /// This wrapper for the views it hands out to keep alive; null when no shared pointer holds
    /// it.
    boost::shared_ptr<const FB::JSAPI> Self() const;

private:
    enum class Axis
    {
        X,
        Y,
        Z
    };

    double RotationOf(Axis axis) const;
    void SetRotationOf(Axis axis, double angle);
    double ScaleOf(Axis axis) const;
    void SetScaleOf(Axis axis, double scale);
    boost::shared_ptr<VXGeoStyle3D> MakeStyleView();

    boost::weak_ptr<VXGeoStyle3D> m_styleView;
    bool m_styleViewMade = false;

    friend class EngineRows<VXGeometry3D, QZR::QZGeometry3D>;
    QZR::QZGeometry3D* GetEngine() const { return Geometry3D(); }
};
