#include <KoGeometry/QZGeometry.h>
#include <KoRender/QZShadowQueryPoints.h>
#include <algorithm>
#include <cmath>

namespace QZR
{
namespace
{
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
/// Days from 30 December 1899 back to the Julian day count's start, and to 1 January 2000 noon.
constexpr double kJulianOffset = 2415018.5;
constexpr double kJ2000 = 2451545.0;
/// How close to a step, in seconds, an end time counts as falling on it.
constexpr double kInstantTolerance = 0.001;
} // namespace

QZShadowQueryPoints::QZShadowQueryPoints() : QZAnalysis3D("ShadowQuery") {}

QZShadowQueryPoints::~QZShadowQueryPoints() = default;

void QZShadowQueryPoints::SetQueryRegion(QZGeometry* region)
{
    if (region)
        m_region.reset(region);
}

void QZShadowQueryPoints::SunPosition(
    double longitude, double latitude, double utcTime, double& elevation, double& azimuth)
{
    const double n = utcTime + kJulianOffset - kJ2000;
    const double meanLongitude = 280.460 + 0.9856474 * n;
    const double anomaly = (357.528 + 0.9856003 * n) * kRadiansPerDegree;
    const double eclipticLongitude =
        (meanLongitude + 1.915 * std::sin(anomaly) + 0.020 * std::sin(2 * anomaly)) *
        kRadiansPerDegree;
    const double obliquity = (23.439 - 0.0000004 * n) * kRadiansPerDegree;
    const double rightAscension =
        std::atan2(std::cos(obliquity) * std::sin(eclipticLongitude), std::cos(eclipticLongitude));
    const double declination = std::asin(std::sin(obliquity) * std::sin(eclipticLongitude));
    const double siderealDegrees = (18.697374558 + 24.06570982441908 * n) * 15.0 + longitude;
    const double hourAngle = siderealDegrees * kRadiansPerDegree - rightAscension;
    const double lat = latitude * kRadiansPerDegree;
    elevation = std::asin(std::sin(lat) * std::sin(declination) +
                          std::cos(lat) * std::cos(declination) * std::cos(hourAngle)) *
                kDegreesPerRadian;
    const double bearing =
        std::atan2(-std::sin(hourAngle),
                   std::tan(declination) * std::cos(lat) - std::sin(lat) * std::cos(hourAngle)) *
        kDegreesPerRadian;
    azimuth = bearing < 0 ? bearing + 360.0 : bearing;
}

bool QZShadowQueryPoints::IsHidden(const PLTX::PltxPoint3D& place,
                                   double elevation,
                                   double azimuth) const
{
    if (elevation <= 0)
        return true;
    const double rise = std::tan(elevation * kRadiansPerDegree);
    const double bearing = azimuth * kRadiansPerDegree;
    for (int step = 1; step <= kSteps; ++step)
    {
        const double distance = kRange * step / kSteps;
        const PLTX::PltxPoint3D at =
            MoveMetres(place, distance * std::sin(bearing), distance * std::cos(bearing));
        if (TerrainHeight(at.x, at.y) > place.z + distance * rise)
            return true;
    }
    return false;
}

double QZShadowQueryPoints::GetShadowRatio(const PLTX::PltxPoint& point,
                                           PLTX::PltxPoint3D& place) const
{
    if (!m_region || !(m_spacing > 0) || m_end.GetTime() < m_start.GetTime())
        return -1.0;
    const PLTX::PltxRect2D bounds = m_region->GetBounds();
    const double x = bounds.left + point.x * m_spacing;
    const double y = bounds.top - point.y * m_spacing;
    if (point.x < 0 || point.y < 0 || x > bounds.right || y < bounds.bottom)
        return -1.0;
    const PLTX::PltxPoint3D at(x, y, TerrainHeight(x, y));
    // The instants are start + i * interval for whole i, counted up front so that no sum of
    // steps drifts past the end: the end is one of them when it falls on a step (within a
    // millisecond). An interval that is not positive gives the start alone.
    const double stepSeconds = m_interval.GetTotalSeconds();
    const double spanSeconds = (m_end.GetTime() - m_start.GetTime()) * 86400.0;
    double wholeSteps =
        stepSeconds > 0 ? std::floor((spanSeconds + kInstantTolerance) / stepSeconds) : 0.0;
    if (!(wholeSteps >= 0))
        wholeSteps = 0; // times that are no numbers
    const int instants = static_cast<int>(std::min<double>(wholeSteps + 1, kMaxSteps));
    // The zone's bias is the opposite of its offset from UTC, in hours.
    const double toUtc = m_timeZone.nBias / 24.0;
    int hidden = 0;
    for (int i = 0; i < instants; ++i)
    {
        const double t = m_start.GetTime() + i * stepSeconds / 86400.0;
        double elevation = 0.0;
        double azimuth = 0.0;
        SunPosition(at.x, at.y, t + toUtc, elevation, azimuth);
        if (IsHidden(at, elevation, azimuth))
            ++hidden;
    }
    place = at;
    return static_cast<double>(hidden) / instants;
}

} // namespace QZR
