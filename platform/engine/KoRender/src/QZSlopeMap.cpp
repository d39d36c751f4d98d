/*
 * Derives the slope, and the bearing of steepest descent, at a point from terrain heights a fixed
 * step away on each side.
 */
#include <KoRender/QZSlopeMap.h>
#include <cmath>

namespace QZR
{
namespace
{
constexpr double kDegreesPerRadian = 57.29577951308232;
}

QZSlopeMap::QZSlopeMap() : QZTerrainMap("SlopeMap") {}

QZSlopeMap::~QZSlopeMap() = default;

void QZSlopeMap::Gradient(const PLTX::PltxPoint3D& point, double& east, double& north) const
{
    // Central differences: each pair of opposite heights, all from one snapshot, is divided by
    // twice kGradientStep.
    const PLTX::PltxPoint3D e = MoveMetres(point, kGradientStep, 0.0);
    const PLTX::PltxPoint3D w = MoveMetres(point, -kGradientStep, 0.0);
    const PLTX::PltxPoint3D n = MoveMetres(point, 0.0, kGradientStep);
    const PLTX::PltxPoint3D s = MoveMetres(point, 0.0, -kGradientStep);
    const QZTerrainSnapshot terrain = TakeTerrainSnapshot();
    east = (terrain.HeightAt(e.x, e.y) - terrain.HeightAt(w.x, w.y)) / (2 * kGradientStep);
    north = (terrain.HeightAt(n.x, n.y) - terrain.HeightAt(s.x, s.y)) / (2 * kGradientStep);
}

double QZSlopeMap::GetSlopeValue(const PLTX::PltxPoint3D& point) const
{
    double east = 0.0;
    double north = 0.0;
    Gradient(point, east, north);
    // The slope in degrees comes from the gradient's size; a rise of 1 eastward and none northward
    // gives atan(1), 45°.
    return std::atan(std::hypot(east, north)) * kDegreesPerRadian;
}

double QZSlopeMap::GetSlopeDirValue(const PLTX::PltxPoint3D& point) const
{
    double east = 0.0;
    double north = 0.0;
    Gradient(point, east, north);
    // Flat ground has no direction, and -1 marks it.
    if (std::hypot(east, north) < 1e-9)
        return -1.0;
    // This is the downhill bearing, clockwise from north: ground rising eastward (east 1, north 0)
    // gives atan2(-1, -0), -90°, which becomes 270°, west.
    const double bearing = std::atan2(-east, -north) * kDegreesPerRadian;
    return bearing < 0 ? bearing + 360.0 : bearing;
}

} // namespace QZR
