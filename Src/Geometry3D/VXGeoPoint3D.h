#pragma once

#include "Geometry3D/ShapeOf.h"

#include <KoGeometry3D/QZGeoPoint3D.h>

/// A 3D point geometry of the page (type 101) over an engine QZGeoPoint3D, which a new wrapper
/// makes and owns.
class VXGeoPoint3D : public ShapeOf<QZR::QZGeoPoint3D>
{
public:
    VXGeoPoint3D();

    /// "X": the point's longitude, in degrees.
    /// "Y": the point's latitude, in degrees.
    /// "Z": the point's altitude, in metres.

    /// "IsEmpty": true only when x, y and z are all NaN, as after "SetEmpty"; a new point, at
    /// 0, 0, 0, reads false.
    bool IsEmpty() const override;
};
