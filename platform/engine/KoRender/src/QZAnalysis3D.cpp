/*
 * Base of the 3D analyses: names each one from its kind and object serial, samples the bound
 * terrain grid in degrees, and converts between degree offsets and metres on a flat local
 * approximation.
 */
#include <KoRender/QZAnalysis3D.h>
#include <KoRender/QZGlobalGrid.h>
#include <cmath>
#include <string>

namespace QZR
{
namespace
{
constexpr double kRadiansPerDegree = 0.017453292519943295;
}

// The name is the kind, an underscore and the serial, such as "Profile_7" for serial 7.
QZAnalysis3D::QZAnalysis3D(const char* kind)
    : m_name(PLTX::PltxUnicodeString().FromStd(std::string(kind) + "_" +
                                               std::to_string(GetObjectSerial())))
{
}

QZAnalysis3D::~QZAnalysis3D() = default;

// The grid takes radians; the height stays 0 when no grid is bound or the grid finds no terrain.
double QZAnalysis3D::TerrainHeight(double longitude, double latitude) const
{
    double height = 0.0;
    if (m_terrain)
        m_terrain->GetTerrainAltitude(
            longitude * kRadiansPerDegree, latitude * kRadiansPerDegree, height);
    return height;
}

QZTerrainSnapshot QZAnalysis3D::TakeTerrainSnapshot() const
{
    return m_terrain ? m_terrain->TakeTerrainSnapshot() : QZTerrainSnapshot();
}

void QZAnalysis3D::OffsetMetres(const PLTX::PltxPoint3D& from,
                                const PLTX::PltxPoint3D& to,
                                double& east,
                                double& north)
{
    // East metres shrink with the cosine of the start latitude: at 60 degrees, the same longitude
    // step gives half the metres it gives at the equator.
    east = (to.x - from.x) * kMetresPerDegree * std::cos(from.y * kRadiansPerDegree);
    north = (to.y - from.y) * kMetresPerDegree;
}

PLTX::PltxPoint3D QZAnalysis3D::MoveMetres(const PLTX::PltxPoint3D& from, double east, double north)
{
    // A scale that is zero or negative, as for latitudes beyond 90 degrees, drops the east move
    // instead of dividing by it.
    const double scale = kMetresPerDegree * std::cos(from.y * kRadiansPerDegree);
    return PLTX::PltxPoint3D(
        from.x + (scale > 0 ? east / scale : 0.0), from.y + north / kMetresPerDegree, from.z);
}

} // namespace QZR
