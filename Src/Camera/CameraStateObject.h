#pragma once

#include <KoBase3D/QZCameraState.h>
#include <firebreath/JSAPIAuto.h>

/// What the page's viewpoint objects share: one engine camera-state record, with every angle in
/// degrees while the page holds it, and the values that mean the same in each of them. A
/// viewpoint class adds its altitude, its own values and its validity test, and registers its
/// script names itself. Holds no engine object.
class CameraStateObject : public FB::JSAPIAuto
{
public:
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

    /// The record itself, for the objects that copy it to and from the engine.
    QZR::QZCameraState& GetCameraState() { return m_state; }
    const QZR::QZCameraState& GetCameraState() const { return m_state; }

protected:
    /// All numbers 0, altitude mode 1.
    CameraStateObject() = default;

    QZR::QZCameraState m_state;
};
