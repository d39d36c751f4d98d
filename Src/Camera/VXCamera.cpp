#include "Camera/VXCamera.h"

VXCamera::VXCamera()
{
    using C = VXCamera;
    registerProperty("Altitude", FB::make_property(this, &C::GetAltitude, &C::SetAltitude));
    registerProperty("AltitudeMode",
                     FB::make_property(this, &C::GetAltitudeMode, &C::SetAltitudeMode));
    registerProperty("Heading", FB::make_property(this, &C::GetHeading, &C::SetHeading));
    registerProperty("Latitude", FB::make_property(this, &C::GetLatitude, &C::SetLatitude));
    registerProperty("Longitude", FB::make_property(this, &C::GetLongitude, &C::SetLongitude));
    registerProperty("Tilt", FB::make_property(this, &C::GetTilt, &C::SetTilt));
    registerProperty("IsEmpty", FB::make_property(this, &C::IsEmpty));
    registerProperty("IsValid", FB::make_property(this, &C::IsValid));
}

bool VXCamera::IsValid() const
{
    // Written so that NaN fails every test.
    return m_state.dLongitude > -180.0 && m_state.dLongitude < 180.0 && m_state.dLatitude > -90.0 &&
           m_state.dLatitude < 90.0 && m_state.dTilt >= 0.0 && m_state.dTilt <= 180.0 &&
           m_state.dHeading >= 0.0 && m_state.dHeading < 360.0;
}
