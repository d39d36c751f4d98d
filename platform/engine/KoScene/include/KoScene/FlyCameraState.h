#pragma once

#include <KoBase3D/QZCameraState.h>

namespace QZR
{
/// One key of a camera flight: a viewpoint (engine units) and when the camera is there, in
/// milliseconds from the start of the flight.
struct FlyCameraState
{
    double dTime = 0.0;
    QZCameraState state;
};

/// How a camera circles a place: the speed of the turn in degrees per second and the whole turn
/// in degrees.
struct FlyRotationOptions
{
    double dDegreesPerSecond = 0.0;
    double dTurnDegrees = 360.0;
};

} // namespace QZR
