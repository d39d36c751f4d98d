#pragma once

#include <KoBase3D/QZVector3d.h>
#include <atomic>
#include <cmath>

namespace QZR
{
/// The engine's small numeric helpers.
class QZMathEngine
{
public:
    /// The kind of the process's scenes: 0 globes, 2 planes (the engine's codes); 0 at start.
    static inline std::atomic<int> m_msSceneType{0};

    /// The radius, in metres, of the sphere that globes are drawn on.
    static constexpr double kEarthRadius = 6378137.0;

    /// True when the value is NaN (of any kind).
    static bool IsRealNaN(double value) { return std::isnan(value); }

    /// The angle in radians.
    static double DegreesToRadians(double degrees) { return degrees * 0.017453292519943295; }
    /// The angle in degrees.
    static double RadiansToDegrees(double radians) { return radians * 57.29577951308232; }

    /// The turn, in radians from -pi to pi, from one heading to another (radians) the short way
    /// round; 0 when either is not finite.
    static double ShortTurn(double from, double to)
    {
        constexpr double kPi = 3.14159265358979323846;
        double turn = std::fmod(to - from, 2.0 * kPi);
        if (turn > kPi)
            turn -= 2.0 * kPi;
        else if (turn < -kPi)
            turn += 2.0 * kPi;
        return std::isfinite(turn) ? turn : 0.0;
    }
    /// The heading (radians) brought into 0 to 2 pi.
    static double WrappedHeading(double heading)
    {
        constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
        heading = std::fmod(heading, kTwoPi);
        return heading < 0.0 ? heading + kTwoPi : heading;
    }

    /// The central angle, in radians, between two places on a sphere (longitudes and latitudes
    /// in radians), by the spherical law of cosines.
    static double
    SphericalDistanceCos(double longitude1, double latitude1, double longitude2, double latitude2)
    {
        const double cosine =
            std::sin(latitude1) * std::sin(latitude2) +
            std::cos(latitude1) * std::cos(latitude2) * std::cos(longitude2 - longitude1);
        return std::acos(std::fmin(1.0, std::fmax(-1.0, cosine)));
    }

    /// The Cartesian position of a spherical one: longitude and latitude in radians, radius in
    /// the unit of the result. The z axis points to the north pole, the x axis to longitude 0 on
    /// the equator, the y axis to longitude 90 degrees east.
    static QZVector3d SphericalToCartesian(double longitude, double latitude, double radius)
    {
        return QZVector3d(radius * std::cos(latitude) * std::cos(longitude),
                          radius * std::cos(latitude) * std::sin(longitude),
                          radius * std::sin(latitude));
    }
};

} // namespace QZR
