#pragma once

#include "Geometry/VXPoint3D.h"
#include "Geometry3D/ShapeOf.h"
#include "Geometry3D/VXGeoModel.h"

#include <KoGeometry3D/QZGeoModel.h>
#include <boost/make_shared.hpp>

/// The base of the page's parametric solids over an engine solid of class `Engine` (a
/// QZR::QZGeoSolid): the parameters (read and written through `EngineRows`), "CenterPoint" and
/// "GetModel". A solid class gives only its engine class and its parameter rows (`RegisterSolid`);
/// it is never empty.
///
/// Parameters pass to and from the engine unchanged: no unit conversion, no range check, and a
/// setter never fails towards the page. Without an engine solid numbers read 0 and writes do
/// nothing.
template <class Engine> class VXGeoSolid : public ShapeOf<Engine>
{
public:
    /// A new point holding the solid's centre; default coordinates for an invalid solid.
    boost::shared_ptr<VXPoint3D> GetCenterPoint() const
    {
        auto point = boost::make_shared<VXPoint3D>();
        if (const Engine* solid = this->GetEngine(); solid && solid->IsValid())
            point->SetValue(solid->GetCenterPoint());
        return point;
    }

    /// A new owning model of the solid's triangle mesh, `slices` segments around and `stacks`
    /// along as the engine takes them; the empty model (never null) for an invalid solid or when
    /// the engine makes no mesh of them.
    boost::shared_ptr<VXGeoModel> GetModel(int slices, int stacks) const
    {
        auto model = boost::make_shared<VXGeoModel>();
        if (const Engine* solid = this->GetEngine(); solid && solid->IsValid())
        {
            if (QZR::QZGeoModel* converted = solid->GetModel(slices, stacks))
                model->SetQZGeometry(converted);
        }
        return model;
    }

    /// "Radius": the radius of a sphere, half sphere, cone or disc, in coordinate units; 0
    /// without an engine solid.
    /// "Length": the length of a box, along its x axis, in coordinate units.
    /// "Width": the width of a box, along its y axis, in coordinate units.
    /// "Height": the height of a box, cylinder, cone or raised sector, in coordinate units.
    /// "RadiusTop": the radius of a cylinder's top face, in coordinate units.
    /// "RadiusBottom": the radius of a cylinder's bottom face, in coordinate units.
    /// "PyramidLength": the length of a pyramid's base, in coordinate units.
    /// "PyramidWidth": the width of a pyramid's base, in coordinate units.
    /// "PyramidHeight": the height of a pyramid, in coordinate units.
    /// "SemiMajorAxis": the semi-major axis of a sector's ellipse, in coordinate units.
    /// "SemiMinorAxis": the semi-minor axis of a sector's ellipse, in coordinate units.
    /// "StartAngle": the angle at which a sector begins, in degrees.
    /// "EndAngle": the angle at which a sector ends, in degrees.
    /// "RotationAngle": the rotation of a sector's ellipse, in degrees.
    /// "PriAxis": the first semi-axis of an ellipsoid, in coordinate units.
    /// "SecAxis": the second semi-axis of an ellipsoid, in coordinate units.
    /// "ThiAxis": the third semi-axis of an ellipsoid, in coordinate units.
    /// "Angle": the rotation of an ellipsoid about its vertical axis, in degrees.

protected:
    /// Gives the solid class C its script names (the parameter rows `rows` adds, then
    /// "CenterPoint", then "GetModel") and a new engine solid with the engine's defaults.
    template <class C, class Rows> void RegisterSolid(Rows rows)
    {
        this->template registerClassMembers<C>(
            [&rows](auto& r)
            {
                rows(r);
                r.Get("CenterPoint", &C::GetCenterPoint);
                r.Method("GetModel", &C::GetModel);
            });
        this->SetQZGeometry(new Engine());
    }
};
