#include <KoBase/QZCallJournal.h>
#include <KoRender/QZGlobalGrid.h>
#include <utility>

namespace QZR
{
QZGlobalGrid::QZGlobalGrid() = default;

QZGlobalGrid::~QZGlobalGrid() = default;

void QZGlobalGrid::SetDefaultTerrainScale(double scale)
{
    m_terrainScale = scale;
}

void QZGlobalGrid::ResetTerrain()
{
    QZCallJournal::Record("QZGlobalGrid::ResetTerrain");
}

bool QZGlobalGrid::GetTerrainAltitude(double longitude, double latitude, double& altitude) const
{
    if (!m_terrain)
        return false;
    altitude = m_terrain(longitude, latitude);
    return true;
}

void QZGlobalGrid::SetTerrain(TerrainFunc terrain)
{
    m_terrain = std::move(terrain);
}

} // namespace QZR
