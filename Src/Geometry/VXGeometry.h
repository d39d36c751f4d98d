#pragma once

#include "Base/EngineHolder.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>
#include <string>

namespace QZR
{
class QZGeometry;
}
class VXPoint2D;
class VXRectangle2D;

/// The base of every geometry of the page: a wrapper of one engine geometry with its ownership
/// flag (true when new). A plain VXGeometry is what the page gets for an engine geometry of no
/// shape class.
///
/// A wrapper without an engine geometry (made empty, or given 0 by "SetQZGeoObject") touches no
/// engine: numbers read 0, booleans false, objects null, and edits do nothing.
///
/// A view of a geometry that another wrapper's engine object holds (the inner geometry of a
/// placemark, a part of a compound) keeps that wrapper alive (`SetHolder`).
class VXGeometry : public FB::JSAPIAuto, public boost::enable_shared_from_this<VXGeometry>
{
public:
    VXGeometry();
    ~VXGeometry() override;

    /// "ID": the geometry's id in its layer; 0 without an engine geometry.
    virtual int GetID() const;
    virtual void SetID(int id);
    /// A new rectangle holding the engine's bounds (recomputed first for a compound).
    virtual boost::shared_ptr<VXRectangle2D> GetBounds() const;
    /// A new point holding the engine's inner point.
    virtual boost::shared_ptr<VXPoint2D> GetInnerPoint() const;
    /// False for a plain geometry, a solid (sphere, box, cone and the others) and a model made
    /// from a node: they are never empty. Every other shape answers by its own rule: a new point
    /// reads false; a new line, region, text, placemark, compound, model, picture or particle
    /// effect reads true.
    virtual bool IsEmpty() const;
    /// "IsValid": whether the engine geometry is complete enough to draw; false without one.
    virtual bool IsValid() const;
    /// Reads nothing and answers false.
    virtual bool FromXML(const std::string& xml);
    /// True when the point lies within the tolerance of the geometry; false for a null point.
    virtual bool HitTest(const boost::shared_ptr<VXPoint2D>& point, double tolerance) const;
    /// A copy reflected in the line through the two points; null when it cannot be copied or a
    /// point is missing. This geometry is unchanged.
    virtual boost::shared_ptr<VXGeometry> Mirror(const boost::shared_ptr<VXPoint2D>& first,
                                                 const boost::shared_ptr<VXPoint2D>& second);
    /// "Offset": moves the geometry by dx and dy.
    virtual void Offset(double dx, double dy);
    /// Maps the bounds onto the rectangle; a plane text keeps positive sizes.
    virtual void Resize(const boost::shared_ptr<VXRectangle2D>& rect);
    /// Turns the geometry about the centre by the angle, in the engine's unit.
    virtual void Rotate(const boost::shared_ptr<VXPoint2D>& center, double angle);
    /// "Inflate": grows the geometry's bounds by dx and dy on each side.
    virtual void Inflate(double dx, double dy);
    /// Clears the engine geometry.
    virtual void SetEmpty();
    /// A new owning wrapper of the same class over an engine copy; null when the type code has
    /// no wrapper class or the engine cannot copy.
    virtual boost::shared_ptr<VXGeometry> Clone();
    /// Lowers or raises the ownership flag; raising it over a geometry the wrapper did not
    /// receive as owned (a view) is refused and logged.
    virtual void SetAutoRelease(bool owned);
    /// "GetAutoRelease": whether the object deletes its engine geometry when it dies.
    virtual bool GetAutoRelease() const;
    /// The engine geometry's handle; 0 for none.
    virtual int32_t GetQZGeoObject() const;
    /// Replaces the engine geometry by the one behind the handle, deleting the old one when this
    /// object owns it; a geometry that is not free-standing, or that another wrapper owns, is
    /// only shown. 0 leaves the wrapper without one. An unknown, stale or unfitting handle
    /// changes nothing.
    virtual void SetQZGeoObject(int32_t handle);
    /// Replaces the engine geometry (null allowed): the old one is deleted when owned, and the
    /// new one is owned while the flag is up unless something else keeps it (then the flag goes
    /// down). A geometry of a class this wrapper cannot show changes nothing and gives false.
    virtual bool SetQZGeometry(QZR::QZGeometry* geometry);
    /// Deletes the engine geometry when owned and leaves the wrapper without one.
    virtual void ReleaseQZGeometry();
    /// The engine geometry now lives inside another engine object, which deletes it: the
    /// wrapper goes on showing it, and no wrapper may own it again.
    void HandOverQZGeometry();

    /// The engine type code; 0 without an engine geometry.
    int GetType() const;
    /// The engine geometry; null when there is none or it no longer exists.
    QZR::QZGeometry* GetQZGeometry() const;
    /// Keeps `holder`, the wrapper whose engine object holds this wrapper's engine geometry,
    /// alive as long as this wrapper.
    void SetHolder(const boost::shared_ptr<const FB::JSAPI>& holder) { m_holder = holder; }

    /// A new owning wrapper of the class for the geometry's type code, over a new empty engine
    /// geometry of its own; null for null or a code without a class. `geometry` is only read.
    static boost::shared_ptr<VXGeometry> CreateWrapperByType(const QZR::QZGeometry* geometry);

protected:
    /// True when this wrapper's class can show the engine geometry; every geometry fits here.
    virtual bool Fits(const QZR::QZGeometry& geometry) const;

private:
    // Declared first, so the holder goes last.
    boost::shared_ptr<const FB::JSAPI> m_holder;
    EngineHolder<QZR::QZGeometry> m_geometry;
};
