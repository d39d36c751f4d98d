/*
 * Answers terrain altitude for the globe. A loaded terrain function wins; otherwise the altitude
 * comes from a snapshot of the height grids drawn by the terrain manager's accessors, gathered
 * while the manager is synced. SetHeightGrid turns one grid into the loaded terrain.
 */
#include <KoBase/QZCallJournal.h>
#include <KoRender/QZGlobalGrid.h>
#include <KoRender/QZHeightGrid.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoRender/QZTerrainManager.h>
#include <utility>
#include <vector>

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
    // Only records the call in the journal; terrain, manager and scale stay as they are.
    QZCallJournal::Record("QZGlobalGrid::ResetTerrain");
}

bool QZGlobalGrid::GetTerrainAltitude(double longitude, double latitude, double& altitude) const
{
    if (m_terrain)
    {
        altitude = m_terrain(longitude, latitude);
        return true;
    }
    // Without loaded terrain, each call builds a fresh snapshot, so repeated sampling is cheaper
    // through one snapshot taken up front.
    return m_manager && TakeTerrainSnapshot().GetAltitude(longitude, latitude, altitude);
}

QZTerrainSnapshot QZGlobalGrid::TakeTerrainSnapshot() const
{
    // With neither a loaded terrain nor a manager, the snapshot holds nothing and every query on
    // it gives false.
    if (m_terrain || !m_manager)
        return QZTerrainSnapshot(m_terrain, {});
    std::vector<std::shared_ptr<const QZHeightGrid>> grids;
    // The sync is held for the whole walk; accessors with no drawn grid are skipped and the others
    // keep their order.
    SyncTerrainManager sync(m_manager);
    for (int i = 0; i < m_manager->GetAccessorCount(); ++i)
    {
        if (std::shared_ptr<const QZHeightGrid> grid =
                m_manager->GetAccessorAt(i)->GetDrawnHeightGrid())
            grids.push_back(std::move(grid));
    }
    return QZTerrainSnapshot(nullptr, std::move(grids));
}

void QZGlobalGrid::SetHeightGrid(std::shared_ptr<const QZHeightGrid> grid)
{
    if (!grid)
    {
        // Null clears the loaded terrain, so altitudes fall back to the manager's grids.
        m_terrain = nullptr;
        return;
    }
    // The lambda shares ownership of the grid, keeping it alive; places off the grid read 0
    // because GetHeight's false result is ignored.
    m_terrain = [grid](double longitude, double latitude)
    {
        constexpr double kDegreesPerRadian = 57.29577951308232;
        double height = 0.0;
        grid->GetHeight(longitude * kDegreesPerRadian, latitude * kDegreesPerRadian, height);
        return height;
    };
}

void QZGlobalGrid::SetTerrain(TerrainFunc terrain)
{
    m_terrain = std::move(terrain);
}

} // namespace QZR
