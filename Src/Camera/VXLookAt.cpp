#include "Camera/VXLookAt.h"

VXLookAt::VXLookAt()
{
    using L = VXLookAt;
    registerProperty("Altitude", FB::make_property(this, &L::GetAltitude, &L::SetAltitude));
    registerProperty("AltitudeMode",
                     FB::make_property(this, &L::GetAltitudeMode, &L::SetAltitudeMode));
    registerProperty("Heading", FB::make_property(this, &L::GetHeading, &L::SetHeading));
    registerProperty("Latitude", FB::make_property(this, &L::GetLatitude, &L::SetLatitude));
    registerProperty("Longitude", FB::make_property(this, &L::GetLongitude, &L::SetLongitude));
    registerProperty("Tilt", FB::make_property(this, &L::GetTilt, &L::SetTilt));
    registerProperty("Range", FB::make_property(this, &L::GetRange, &L::SetRange));
    registerProperty("IsValid", FB::make_property(this, &L::IsValid));
}

bool VXLookAt::IsValid() const
{
    // Written so that NaN fails every test.
    return m_state.dTilt >= 0.0 && m_state.dTilt <= 90.0 && m_state.dHeading >= 0.0 &&
           m_state.dHeading <= 360.0;
}
