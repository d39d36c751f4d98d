#pragma once

#include <KoBase/QZObject.h>
#include <KoRender/QZTerrainSnapshot.h>
#include <functional>
#include <memory>

namespace QZR
{
class QZHeightGrid;
class QZTerrainManager;

/// The grid of tiles that a scene's globe and its terrain are drawn on. The render parameters
/// make it and delete it with themselves.
class QZGlobalGrid : public QZObject, public QZInstanceCounter<QZGlobalGrid>
{
public:
    /// The loaded terrain: its altitude in metres at a place given in radians.
    using TerrainFunc = QZTerrainSnapshot::TerrainFunc;

    QZGlobalGrid();
    ~QZGlobalGrid() override;

    /// The factor terrain heights are drawn with (1 when made).
    double GetDefaultTerrainScale() const { return m_terrainScale; }
    void SetDefaultTerrainScale(double scale);

    /// Drops the terrain tiles drawn so far, so they are loaded again; recorded in the call
    /// journal.
    void ResetTerrain();

    /// Writes the terrain's altitude, in metres, at the place (longitude and latitude in
    /// radians) into `altitude` and gives true: from the loaded terrain when there is one, else
    /// from the height grid of the first opened, visible accessor of the terrain manager that
    /// covers the place. Without either gives false and leaves `altitude` as it is.
    bool GetTerrainAltitude(double longitude, double latitude, double& altitude) const;
    /// The terrain as it stands now, to be sampled many times without locks: the terrain
    /// manager's lock and each accessor's are taken once here.
    QZTerrainSnapshot TakeTerrainSnapshot() const;
    /// Loads terrain (an empty function unloads it); terrain comes from the scene's terrain
    /// layers.
    void SetTerrain(TerrainFunc terrain);
    /// Loads a height grid as the terrain (null unloads it).
    void SetHeightGrid(std::shared_ptr<const QZHeightGrid> grid);
    /// The terrain manager whose accessors' height grids answer where no terrain is loaded
    /// (not owned; null for none). The scene sets it to its own manager.
    void SetTerrainManager(QZTerrainManager* manager) { m_manager = manager; }

private:
    double m_terrainScale = 1.0;
    TerrainFunc m_terrain;
    QZTerrainManager* m_manager = nullptr;
};

} // namespace QZR
