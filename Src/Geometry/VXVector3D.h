#pragma once

#include <KoBase3D/QZVector3d.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>

/// A 3D vector value of the page, held by value.
class VXVector3D : public FB::JSAPIAuto
{
public:
    VXVector3D();
    explicit VXVector3D(const QZR::QZVector3d& vector);

    /// "X": the x component.
    double GetX() const { return m_vector.x; }
    void SetX(double x) { m_vector.x = x; }
    /// "Y": the y component.
    double GetY() const { return m_vector.y; }
    void SetY(double y) { m_vector.y = y; }
    /// "Z": the z component.
    double GetZ() const { return m_vector.z; }
    void SetZ(double z) { m_vector.z = z; }
    /// True when any component is NaN.
    bool IsEmpty() const { return m_vector.IsRealNaN(); }
    /// "Length": the vector's length.
    double GetLength() const { return m_vector.Length(); }
    /// True when the other vector has exactly the same components; false for null.
    bool Equals(const boost::shared_ptr<VXVector3D>& other) const;

    /// The engine vector, for the objects that pass it to the engine.
    const QZR::QZVector3d& GetValue() const { return m_vector; }
    void SetValue(const QZR::QZVector3d& vector) { m_vector = vector; }

private:
    QZR::QZVector3d m_vector;
};
