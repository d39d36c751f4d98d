#pragma once

#include "Geometry3D/VXGeometry3D.h"

namespace QZR
{
class QZGeoPoint3D;
}

/// A 3D point geometry of the page (type 101) over an engine QZGeoPoint3D, which a new wrapper
/// makes and owns.
class VXGeoPoint3D : public VXGeometry3D
{
public:
    VXGeoPoint3D();

    /// "X": the point's longitude, in degrees.
    double GetX() const;
    void SetX(double x);
    /// "Y": the point's latitude, in degrees.
    double GetY() const;
    void SetY(double y);
    /// "Z": the point's altitude, in metres.
    double GetZ() const;
    void SetZ(double z);
    /// True only when x, y and z are all NaN.
    bool IsEmpty() const override;

protected:
    bool Fits(const QZR::QZGeometry& geometry) const override;

private:
    QZR::QZGeoPoint3D* Point() const;
};
