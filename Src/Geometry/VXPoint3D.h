#pragma once

#include <KoBase/PltxPoint3D.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>

namespace QZR
{
class QZVector3d;
}

/// A 3D point value of the page: x, y and z, held by value.
class VXPoint3D : public FB::JSAPIAuto
{
public:
    VXPoint3D();
    explicit VXPoint3D(const PLTX::PltxPoint3D& point);

    /// "X": the longitude (x), in degrees.
    double GetX() const { return m_point.x; }
    void SetX(double x) { m_point.x = x; }
    /// "Y": the latitude (y), in degrees.
    double GetY() const { return m_point.y; }
    void SetY(double y) { m_point.y = y; }
    /// "Z": the altitude (z), in metres.
    double GetZ() const { return m_point.z; }
    void SetZ(double z) { m_point.z = z; }
    /// True only when x, y and z are all NaN.
    bool IsEmpty() const;

    /// The engine point, for the objects that pass it to the engine.
    const PLTX::PltxPoint3D& GetValue() const { return m_point; }
    void SetValue(const PLTX::PltxPoint3D& point) { m_point = point; }

    /// Writes the point's x, y and z into the vector; a null point leaves the vector as it is.
    static void ToPltxPoint3D(const boost::shared_ptr<VXPoint3D>& point, QZR::QZVector3d& vector);

private:
    PLTX::PltxPoint3D m_point;
};
