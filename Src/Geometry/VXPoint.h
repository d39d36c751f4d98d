#pragma once

#include <KoBase/PltxPoint.h>
#include <firebreath/JSAPIAuto.h>

/// An integer point value of the page, such as a screen position in pixels.
class VXPoint : public FB::JSAPIAuto
{
public:
    VXPoint();
    explicit VXPoint(const PLTX::PltxPoint& point);

    /// "X": the horizontal pixel position.
    int GetX() const { return m_point.x; }
    void SetX(int x) { m_point.x = x; }
    /// "Y": the vertical pixel position.
    int GetY() const { return m_point.y; }
    void SetY(int y) { m_point.y = y; }

    /// The engine point, for the objects that pass it to the engine.
    const PLTX::PltxPoint& GetValue() const { return m_point; }
    void SetValue(const PLTX::PltxPoint& point) { m_point = point; }

private:
    PLTX::PltxPoint m_point;
};
