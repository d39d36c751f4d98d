/*
 * Registers the look-at's script properties over its single camera-state record, and tests whether
 * its tilt and heading are in range.
 */
#include "Camera/VXLookAt.h"

VXLookAt::VXLookAt()
{
    using S = VXLookAt;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("Altitude", &S::GetAltitude, &S::SetAltitude);
            r.GetSet("AltitudeMode", &S::GetAltitudeMode, &S::SetAltitudeMode);
            r.GetSet("Heading", &S::GetHeading, &S::SetHeading);
            r.GetSet("Latitude", &S::GetLatitude, &S::SetLatitude);
            r.GetSet("Longitude", &S::GetLongitude, &S::SetLongitude);
            r.GetSet("Tilt", &S::GetTilt, &S::SetTilt);
            r.GetSet("Range", &S::GetRange, &S::SetRange);
            r.Get("IsValid", &S::IsValid);
        });
}

// Range, altitude and altitude mode never affect the result.
bool VXLookAt::IsValid() const
{
    // Written so that NaN fails every test.
    return m_state.dTilt >= 0.0 && m_state.dTilt <= 90.0 && m_state.dHeading >= 0.0 &&
           m_state.dHeading <= 360.0;
}
