#pragma once

#include "Geometry3D/VXGeoParts3D.h"

#include <KoGeometry3D/QZGeoLine3D.h>

/// A 3D line of the page (type 103) over an engine QZGeoLine3D, which a new wrapper makes and
/// owns: one or more sub-lines, each a run of 3D points.
class VXGeoLine3D : public VXGeoParts3D<QZR::QZGeoLine3D>
{
public:
    VXGeoLine3D();

    /// The 3D length of all sub-lines, in coordinate units (see Units).
    double GetLength() const;
    /// "IsEmpty": true with no sub-line or fewer than two points in all, as a new line.
    bool IsEmpty() const override;
};
