#pragma once

#include "Geometry3D/VXGeoParts3D.h"

#include <KoGeometry3D/QZGeoRegion3D.h>

/// A 3D region of the page (type 105) over an engine QZGeoRegion3D, which a new wrapper makes
/// and owns: one or more rings, each a run of 3D points.
class VXGeoRegion3D : public VXGeoParts3D<QZR::QZGeoRegion3D>
{
public:
    VXGeoRegion3D();

    /// The 3D length of all rings, each closed, in coordinate units (see Units).
    double GetPerimeter() const;
    /// The plane area, holes taken off, in square coordinate units (see Units).
    double GetArea() const;
    /// "IsEmpty": true with no ring or fewer than three points in all, as a new region.
    bool IsEmpty() const override;
};
