#include "Camera/VXLookAt.h"

VXLookAt::VXLookAt()
{
    using L = VXLookAt;
    registerClassMembers<L>(
        [](auto& r)
        {
            r.GetSet("Altitude", &L::GetAltitude, &L::SetAltitude);
            r.GetSet("AltitudeMode", &L::GetAltitudeMode, &L::SetAltitudeMode);
            r.GetSet("Heading", &L::GetHeading, &L::SetHeading);
            r.GetSet("Latitude", &L::GetLatitude, &L::SetLatitude);
            r.GetSet("Longitude", &L::GetLongitude, &L::SetLongitude);
            r.GetSet("Tilt", &L::GetTilt, &L::SetTilt);
            r.GetSet("Range", &L::GetRange, &L::SetRange);
            r.Get("IsValid", &L::IsValid);
        });
}

bool VXLookAt::IsValid() const
{
    // Written so that NaN fails every test.
    return m_state.dTilt >= 0.0 && m_state.dTilt <= 90.0 && m_state.dHeading >= 0.0 &&
           m_state.dHeading <= 360.0;
}
