#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace QZR
{
class QZHeightGrid;

/// The terrain of a global grid as it stood when the snapshot was taken: the loaded terrain, or
/// else the height grids of the terrain manager's opened, visible accessors in their order. It
/// keeps what it holds alive and answers without taking any lock, so an analysis takes one and
/// samples it as often as it needs; accessors opened or hidden later are not seen.
class QZTerrainSnapshot
{
public:
    /// The loaded terrain: its altitude in metres at a place given in radians.
    using TerrainFunc = std::function<double(double longitude, double latitude)>;

    /// No terrain: every query gives false.
    QZTerrainSnapshot() = default;
    /// The loaded terrain when there is one (it answers everywhere), else the grids in order.
    QZTerrainSnapshot(TerrainFunc terrain, std::vector<std::shared_ptr<const QZHeightGrid>> grids);

    /// Writes the terrain's altitude, in metres, at the place (longitude and latitude in
    /// radians) into `altitude` and gives true: from the loaded terrain when there is one, else
    /// from the first grid that covers the place. Without either gives false and leaves
    /// `altitude` as it is.
    bool GetAltitude(double longitude, double latitude, double& altitude) const;
    /// The terrain's height in metres at a place in degrees; 0 off the terrain.
    double HeightAt(double longitude, double latitude) const;

private:
    TerrainFunc m_terrain;
    std::vector<std::shared_ptr<const QZHeightGrid>> m_grids;
};

} // namespace QZR
