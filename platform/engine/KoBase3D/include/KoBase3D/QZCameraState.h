#pragma once

#include <cstdint>

namespace QZR
{
/// One viewpoint of a camera, exchanged by value with the scene camera and the route stops.
///
/// The engine keeps angles in radians; a record may hold degrees while it is outside the engine.
/// The fields keep this order and these types, so the record has one layout everywhere.
struct QZCameraState
{
    /// Longitude (plain x in a planar scene).
    double dLongitude = 0.0;
    /// Latitude (plain y in a planar scene).
    double dLatitude = 0.0;
    /// Altitude of the camera, or the range of a look-at, in metres.
    double dAltitude = 0.0;
    /// Tilt away from looking straight down.
    double dTilt = 0.0;
    /// Heading clockwise from north.
    double dHeading = 0.0;
    /// A further value of the engine's; kept and passed along unchanged.
    double dReserved = 0.0;
    /// The engine's altitude-mode code.
    int32_t nAltitudeMode = 1;
    /// A second altitude: that of a look-at, or a copy of the altitude for a first-person camera.
    double dSecondAltitude = 0.0;
};

} // namespace QZR
