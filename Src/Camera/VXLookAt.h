#pragma once

#include <KoBase3D/QZCameraState.h>
#include <firebreath/JSAPIAuto.h>

/// A look-at of the page: the place looked at (longitude, latitude, altitude), the range from
/// it, a tilt, a heading and an altitude mode, held in one engine camera-state record whose
/// altitude slot carries the range and whose second altitude carries the altitude. Angles are in
/// degrees while the page holds it. Holds no engine object.
class VXLookAt : public FB::JSAPIAuto
{
public:
    /// All numbers 0, altitude mode 1.
    VXLookAt();

    /// "Altitude": the altitude of the place looked at, in metres.
    double GetAltitude() const { return m_state.dSecondAltitude; }
    void SetAltitude(double altitude) { m_state.dSecondAltitude = altitude; }
    /// "AltitudeMode": the engine's altitude-mode code, kept as given.
    int GetAltitudeMode() const { return m_state.nAltitudeMode; }
    void SetAltitudeMode(int mode) { m_state.nAltitudeMode = mode; }
    /// "Heading", in degrees, kept as given.
    double GetHeading() const { return m_state.dHeading; }
    void SetHeading(double heading) { m_state.dHeading = heading; }
    /// "Latitude", in degrees.
    double GetLatitude() const { return m_state.dLatitude; }
    void SetLatitude(double latitude) { m_state.dLatitude = latitude; }
    /// "Longitude", in degrees.
    double GetLongitude() const { return m_state.dLongitude; }
    void SetLongitude(double longitude) { m_state.dLongitude = longitude; }
    /// "Tilt", in degrees, kept as given.
    double GetTilt() const { return m_state.dTilt; }
    void SetTilt(double tilt) { m_state.dTilt = tilt; }
    /// "Range": the distance from the place looked at, in metres.
    double GetRange() const { return m_state.dAltitude; }
    void SetRange(double range) { m_state.dAltitude = range; }
    /// "IsValid": tilt from 0 to 90 and heading from 0 to 360, both ends included; NaN makes it
    /// invalid. The place is not tested.
    bool IsValid() const;

    /// The record itself, for the objects that copy it to and from the engine.
    QZR::QZCameraState& GetCameraState() { return m_state; }
    const QZR::QZCameraState& GetCameraState() const { return m_state; }

private:
    QZR::QZCameraState m_state;
};
