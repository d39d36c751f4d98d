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

    /// True only when x, y and z are all NaN.
    bool IsEmpty() const override;
};
