#include <KoBase/QZCallJournal.h>
#include <KoRender/QZGlobalGrid.h>
#include <KoRender/QZHeightGrid.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoRender/QZTerrainManager.h>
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
    if (m_terrain)
    {
        altitude = m_terrain(longitude, latitude);
        return true;
    }
    if (!m_manager)
        return false;
    constexpr double kDegreesPerRadian = 57.29577951308232;
    SyncTerrainManager sync(m_manager);
    for (int i = 0; i < m_manager->GetAccessorCount(); ++i)
    {
        const QZTerrainAccessor* accessor = m_manager->GetAccessorAt(i);
        if (!accessor->IsOpened() || !accessor->GetVisible())
            continue;
        const std::shared_ptr<const QZHeightGrid> grid = accessor->GetHeightGrid();
        if (grid &&
            grid->GetHeight(longitude * kDegreesPerRadian, latitude * kDegreesPerRadian, altitude))
            return true;
    }
    return false;
}

void QZGlobalGrid::SetHeightGrid(std::shared_ptr<const QZHeightGrid> grid)
{
    if (!grid)
    {
        m_terrain = nullptr;
        return;
    }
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
