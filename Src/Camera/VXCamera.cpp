#include "Camera/VXCamera.h"

VXCamera::VXCamera()
{
    using C = VXCamera;
    registerClassMembers<C>(
        [](auto& r)
        {
            r.GetSet("Altitude", &C::GetAltitude, &C::SetAltitude);
            r.GetSet("AltitudeMode", &C::GetAltitudeMode, &C::SetAltitudeMode);
            r.GetSet("Heading", &C::GetHeading, &C::SetHeading);
            r.GetSet("Latitude", &C::GetLatitude, &C::SetLatitude);
            r.GetSet("Longitude", &C::GetLongitude, &C::SetLongitude);
            r.GetSet("Tilt", &C::GetTilt, &C::SetTilt);
            r.Get("IsEmpty", &C::IsEmpty);
            r.Get("IsValid", &C::IsValid);
        });
}

bool VXCamera::IsValid() const
{
    // Written so that NaN fails every test.
    return m_state.dLongitude > -180.0 && m_state.dLongitude < 180.0 && m_state.dLatitude > -90.0 &&
           m_state.dLatitude < 90.0 && m_state.dTilt >= 0.0 && m_state.dTilt <= 180.0 &&
           m_state.dHeading >= 0.0 && m_state.dHeading < 360.0;
}
