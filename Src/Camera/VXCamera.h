#pragma once

#include <KoBase3D/QZCameraState.h>
#include <firebreath/JSAPIAuto.h>

/// A viewpoint of the page: a place (longitude, latitude, altitude), a tilt, a heading and an
/// altitude mode, held in one engine camera-state record. While the page holds it every angle is
/// in degrees; whoever hands it to the engine converts a copy. Holds no engine object.
class VXCamera : public FB::JSAPIAuto
{
public:
    /// All numbers 0, altitude mode 1.
    VXCamera();

    /// "Altitude": the camera's altitude, in metres.
    double GetAltitude() const { return m_state.dAltitude; }
    void SetAltitude(double altitude) { m_state.dAltitude = altitude; }
    /// "AltitudeMode": the engine's altitude-mode code, kept as given.
    int GetAltitudeMode() const { return m_state.nAltitudeMode; }
    void SetAltitudeMode(int mode) { m_state.nAltitudeMode = mode; }
    /// "Heading", in degrees, kept as given.
    double GetHeading() const { return m_state.dHeading; }
    void SetHeading(double heading) { m_state.dHeading = heading; }
    /// "Latitude", in degrees (plain y in a planar scene).
    double GetLatitude() const { return m_state.dLatitude; }
    void SetLatitude(double latitude) { m_state.dLatitude = latitude; }
    /// "Longitude", in degrees (plain x in a planar scene).
    double GetLongitude() const { return m_state.dLongitude; }
    void SetLongitude(double longitude) { m_state.dLongitude = longitude; }
    /// "Tilt", in degrees, kept as given.
    double GetTilt() const { return m_state.dTilt; }
    void SetTilt(double tilt) { m_state.dTilt = tilt; }
    /// "IsEmpty": always false.
    bool IsEmpty() const { return false; }
    /// "IsValid": longitude strictly between -180 and 180, latitude strictly between -90 and 90,
    /// tilt from 0 to 180 and heading from 0 to below 360; NaN in any of them makes it invalid.
    bool IsValid() const;

    /// The record itself, for the objects that copy it to and from the engine.
    QZR::QZCameraState& GetCameraState() { return m_state; }
    const QZR::QZCameraState& GetCameraState() const { return m_state; }

private:
    QZR::QZCameraState m_state;
};
