#pragma once

#include <Camera/CameraStateObject.h>

/// A viewpoint of the page: a place (longitude, latitude, altitude), a tilt, a heading and an
/// altitude mode, held in one engine camera-state record. While the page holds it every angle is
/// in degrees; whoever hands it to the engine converts a copy. Holds no engine object.
class VXCamera : public CameraStateObject
{
public:
    /// All numbers 0, altitude mode 1.
    VXCamera();

    /// "Altitude": the camera's altitude, in metres.
    double GetAltitude() const { return m_state.dAltitude; }
    void SetAltitude(double altitude) { m_state.dAltitude = altitude; }
    /// "IsEmpty": always false.
    bool IsEmpty() const { return false; }
    /// "IsValid": longitude strictly between -180 and 180, latitude strictly between -90 and 90,
    /// tilt from 0 to 180 and heading from 0 to below 360; NaN in any of them makes it invalid.
    bool IsValid() const;
};
