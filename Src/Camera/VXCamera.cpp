/*
 * Registers the viewpoint's script names and tests whether its values in degrees lie in their
 * ranges.
 */
#include "Camera/VXCamera.h"

VXCamera::VXCamera()
{
    using S = VXCamera;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("Altitude", &S::GetAltitude, &S::SetAltitude);
            r.GetSet("AltitudeMode", &S::GetAltitudeMode, &S::SetAltitudeMode);
            r.GetSet("Heading", &S::GetHeading, &S::SetHeading);
            r.GetSet("Latitude", &S::GetLatitude, &S::SetLatitude);
            r.GetSet("Longitude", &S::GetLongitude, &S::SetLongitude);
            r.GetSet("Tilt", &S::GetTilt, &S::SetTilt);
            r.Get("IsEmpty", &S::IsEmpty);
            r.Get("IsValid", &S::IsValid);
        });
}

// Longitude and latitude bounds are exclusive, tilt's inclusive, heading's upper bound exclusive:
// longitude 180 fails, tilt 180 passes, heading 360 fails.
bool VXCamera::IsValid() const
{
    // Written so that NaN fails every test.
    return m_state.dLongitude > -180.0 && m_state.dLongitude < 180.0 && m_state.dLatitude > -90.0 &&
           m_state.dLatitude < 90.0 && m_state.dTilt >= 0.0 && m_state.dTilt <= 180.0 &&
           m_state.dHeading >= 0.0 && m_state.dHeading < 360.0;
}
