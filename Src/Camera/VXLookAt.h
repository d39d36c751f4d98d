#pragma once

#include <Camera/CameraStateObject.h>

/// A look-at of the page: the place looked at (longitude, latitude, altitude), the range from
/// it, a tilt, a heading and an altitude mode, held in one engine camera-state record whose
/// altitude slot carries the range and whose second altitude carries the altitude. Angles are in
/// degrees while the page holds it. Holds no engine object.
class VXLookAt : public CameraStateObject
{
public:
    /// All numbers 0, altitude mode 1.
    VXLookAt();

    /// "Altitude": the altitude of the place looked at, in metres.
    double GetAltitude() const { return m_state.dSecondAltitude; }
    void SetAltitude(double altitude) { m_state.dSecondAltitude = altitude; }
    /// "Range": the distance from the place looked at, in metres.
    double GetRange() const { return m_state.dAltitude; }
    void SetRange(double range) { m_state.dAltitude = range; }
    /// "IsValid": tilt from 0 to 90 and heading from 0 to 360, both ends included; NaN makes it
    /// invalid. The place is not tested.
    bool IsValid() const;
};
