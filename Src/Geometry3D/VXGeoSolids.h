#pragma once

#include "Geometry3D/VXGeoSolid.h"

#include <KoGeometry3D/QZGeoSolids.h>

// The ten solids of the page, one per engine solid; each adds only its parameter rows.

/// A sphere of the page (type 1203) over an engine QZGeoSphere, which a new wrapper makes and owns;
/// its parameters: "Radius".
class VXGeoSphere : public VXGeoSolid<QZR::QZGeoSphere>
{
public:
    VXGeoSphere();

    /// "IsEmpty": always false: a sphere is never empty, whatever its radius (0 included), also
    /// after "SetEmpty".
};

/// The upper half of a sphere of the page (type 1204) over an engine QZGeoHemiSphere, which a new
/// wrapper makes and owns; its parameters: "Radius".
class VXGeoHemiSphere : public VXGeoSolid<QZR::QZGeoHemiSphere>
{
public:
    VXGeoHemiSphere();

    /// "IsEmpty": always false: a half sphere is never empty, whatever its radius (0 included),
    /// also after "SetEmpty".
};

/// A box of the page (type 1205) over an engine QZGeoBox, which a new wrapper makes and owns;
/// its parameters: "Length", "Width", "Height".
class VXGeoBox : public VXGeoSolid<QZR::QZGeoBox>
{
public:
    VXGeoBox();

    /// "IsEmpty": always false: a box is never empty, whatever its length, width and height (0
    /// included), also after "SetEmpty".
};

/// A cylinder or truncated cone of the page (type 1206) over an engine QZGeoCylinder, which a new
/// wrapper makes and owns; its parameters: "RadiusTop", "RadiusBottom", "Height".
class VXGeoCylinder : public VXGeoSolid<QZR::QZGeoCylinder>
{
public:
    VXGeoCylinder();

    /// "IsEmpty": always false: a cylinder is never empty, whatever its radii and height (0
    /// included), also after "SetEmpty".
};

/// A cone of the page (type 1207) over an engine QZGeoCone, which a new wrapper makes and owns;
/// its parameters: "Radius", "Height".
class VXGeoCone : public VXGeoSolid<QZR::QZGeoCone>
{
public:
    VXGeoCone();

    /// "IsEmpty": always false: a cone is never empty, whatever its radius and height (0 included),
    /// also after "SetEmpty".
};

/// A pyramid of the page (type 1208) over an engine QZGeoPyramid, which a new wrapper makes and
/// owns; its parameters: "PyramidLength", "PyramidWidth", "PyramidHeight".
class VXGeoPyramid : public VXGeoSolid<QZR::QZGeoPyramid>
{
public:
    VXGeoPyramid();

    /// "IsEmpty": always false: a pyramid is never empty, whatever its base and height (0
    /// included), also after "SetEmpty".
};

/// A flat sector of an ellipse of the page (type 1209) over an engine QZGeoPie3D, which a new
/// wrapper makes and owns; its parameters: "SemiMajorAxis", "SemiMinorAxis", "StartAngle",
/// "EndAngle", "RotationAngle".
class VXGeoPie3D : public VXGeoSolid<QZR::QZGeoPie3D>
{
public:
    VXGeoPie3D();

    /// "IsEmpty": always false: a sector is never empty, whatever its axes and angles (0 included),
    /// also after "SetEmpty".
};

/// A flat disc of the page (type 1210) over an engine QZGeoCircle3D, which a new wrapper makes and
/// owns; its parameters: "Radius".
class VXGeoCircle3D : public VXGeoSolid<QZR::QZGeoCircle3D>
{
public:
    VXGeoCircle3D();

    /// "IsEmpty": always false: a disc is never empty, whatever its radius (0 included), also after
    /// "SetEmpty".
};

/// A sector of an ellipse raised to a height of the page (type 1211) over an engine
/// QZGeoPieCylinder, which a new wrapper makes and owns; its parameters: "SemiMajorAxis",
/// "SemiMinorAxis", "StartAngle", "EndAngle", "RotationAngle", "Height".
class VXGeoPieCylinder : public VXGeoSolid<QZR::QZGeoPieCylinder>
{
public:
    VXGeoPieCylinder();

    /// "IsEmpty": always false: a raised sector is never empty, whatever its axes, angles and
    /// height (0 included), also after "SetEmpty".
};

/// An ellipsoid of the page (type 1212) over an engine QZGeoEllipsoid, which a new wrapper makes
/// and owns; its parameters: "PriAxis", "SecAxis", "ThiAxis", "Angle".
class VXGeoEllipsoid : public VXGeoSolid<QZR::QZGeoEllipsoid>
{
public:
    VXGeoEllipsoid();

    /// "IsEmpty": always false: an ellipsoid is never empty, whatever its axes (0 included), also
    /// after "SetEmpty".
};
