#pragma once

#include <KoBase/PltxPoint2D.h>
#include <firebreath/JSAPIAuto.h>

/// A 2D point value of the page: x and y, held by value.
class VXPoint2D : public FB::JSAPIAuto
{
public:
    VXPoint2D();
    explicit VXPoint2D(const PLTX::PltxPoint2D& point);

    /// "X": the longitude (x), in degrees.
    double GetX() const { return m_point.x; }
    void SetX(double x) { m_point.x = x; }
    /// "Y": the latitude (y), in degrees.
    double GetY() const { return m_point.y; }
    void SetY(double y) { m_point.y = y; }
    /// False only when x and y are both greater than 0; NaN counts as not greater.
    bool IsEmpty() const;

    /// The engine point, for the objects that pass it to the engine.
    const PLTX::PltxPoint2D& GetValue() const { return m_point; }
    void SetValue(const PLTX::PltxPoint2D& point) { m_point = point; }

private:
    PLTX::PltxPoint2D m_point;
};
