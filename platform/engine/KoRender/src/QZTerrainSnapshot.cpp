/*
 * Answers terrain heights at a point from sources fixed when the snapshot is made: a terrain
 * function if one was given, otherwise the height grids in order.
 */
#include <KoRender/QZHeightGrid.h>
#include <KoRender/QZTerrainSnapshot.h>
#include <utility>

namespace QZR
{
namespace
{
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;
} // namespace

QZTerrainSnapshot::QZTerrainSnapshot(TerrainFunc terrain,
                                     std::vector<std::shared_ptr<const QZHeightGrid>> grids)
    : m_terrain(std::move(terrain)), m_grids(std::move(grids))
{
}

bool QZTerrainSnapshot::GetAltitude(double longitude, double latitude, double& altitude) const
{
    // A terrain function, when set, answers alone, and the grids are not consulted.
    if (m_terrain)
    {
        altitude = m_terrain(longitude, latitude);
        return true;
    }
    for (const std::shared_ptr<const QZHeightGrid>& grid : m_grids)
    {
        // The first grid that covers the point wins; grids take degrees, hence the conversion
        // back.
        if (grid->GetHeight(longitude * kDegreesPerRadian, latitude * kDegreesPerRadian, altitude))
            return true;
    }
    // `altitude` keeps its old value when nothing covers the point.
    return false;
}

double QZTerrainSnapshot::HeightAt(double longitude, double latitude) const
{
    // Through radians, as the global grid is asked, so both give the same height to the bit.
    double height = 0.0;
    // Where nothing covers the point, the height stays 0.
    GetAltitude(longitude * kRadiansPerDegree, latitude * kRadiansPerDegree, height);
    return height;
}

} // namespace QZR
