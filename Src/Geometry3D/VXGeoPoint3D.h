#pragma once

#include "Base/EngineRows.h"
#include "Geometry3D/VXGeometry3D.h"

namespace QZR
{
class QZGeoPoint3D;
}

/// A 3D point geometry of the page (type 101) over an engine QZGeoPoint3D, which a new wrapper
/// makes and owns.
class VXGeoPoint3D : public VXGeometry3D, public EngineRows<VXGeoPoint3D, QZR::QZGeoPoint3D>
{
public:
    // Rows read and write this class's engine object, not the base class's.
    using EngineRows<VXGeoPoint3D, QZR::QZGeoPoint3D>::Read;
    using EngineRows<VXGeoPoint3D, QZR::QZGeoPoint3D>::Write;

    VXGeoPoint3D();

    /// "X": the point's longitude, in degrees.
    /// "Y": the point's latitude, in degrees.
    /// "Z": the point's altitude, in metres.

    /// True only when x, y and z are all NaN.
    bool IsEmpty() const override;

protected:
    bool Fits(const QZR::QZGeometry& geometry) const override;

private:
    QZR::QZGeoPoint3D* Point() const;

    friend class EngineRows<VXGeoPoint3D, QZR::QZGeoPoint3D>;
    QZR::QZGeoPoint3D* GetEngine() const { return Point(); }
};
