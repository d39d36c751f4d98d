#pragma once

#include <KoBase/PltxPoint3D.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoRender/QZRenderObject.h>
#include <KoRender/QZTerrainSnapshot.h>
#include <cstdint>

namespace QZR
{
class QZGlobalGrid;

/// Base of the engine's terrain analyses (viewshed, sightline, skyline, contour and slope maps,
/// profile, shadow query). Each has a name of its own, unique in the process, under which a
/// scene's analysis list holds it, and works on the terrain of the scene whose list holds it;
/// outside a list the ground is flat at height 0.
///
/// Places are (longitude, latitude, altitude): degrees, degrees, metres. Horizontal distances
/// are measured in metres on a sphere of the earth's equatorial radius, flat around the place.
class QZAnalysis3D : public QZRenderObject, public QZInstanceCounter<QZAnalysis3D>
{
public:
    /// Metres along the equator per degree of longitude.
    static constexpr double kMetresPerDegree = 111319.49079327357;

    /// An analysis named `kind` followed by "_" and a serial number.
    explicit QZAnalysis3D(const char* kind);
    ~QZAnalysis3D() override;
    QZAnalysis3D(const QZAnalysis3D&) = delete;
    QZAnalysis3D& operator=(const QZAnalysis3D&) = delete;

    /// The name the analysis is listed under in a scene's analysis list.
    PLTX::PltxUnicodeString GetName() const { return m_name; }

    /// The viewport the analysis is drawn in, in the engine's numbering (0 when made).
    int16_t GetInViewport() const { return m_inViewport; }
    void SetInViewport(int16_t viewport) { m_inViewport = viewport; }

    /// The terrain the analysis works on (not owned; null for flat ground). The analysis list
    /// that holds the analysis sets it.
    void SetTerrain(const QZGlobalGrid* terrain) { m_terrain = terrain; }
    const QZGlobalGrid* GetTerrain() const { return m_terrain; }

    /// The terrain's height in metres at the place (degrees); 0 off the terrain.
    double TerrainHeight(double longitude, double latitude) const;
    /// The terrain as it stands now (no terrain for flat ground), for an analysis that samples
    /// it many times: `HeightAt` on it gives what TerrainHeight gives, without a lock.
    QZTerrainSnapshot TakeTerrainSnapshot() const;
    /// East and north offsets in metres from `from` to `to`.
    static void OffsetMetres(const PLTX::PltxPoint3D& from,
                             const PLTX::PltxPoint3D& to,
                             double& east,
                             double& north);
    /// The place `east` and `north` metres from `from`, at `from`'s altitude.
    static PLTX::PltxPoint3D MoveMetres(const PLTX::PltxPoint3D& from, double east, double north);

private:
    PLTX::PltxUnicodeString m_name;
    int16_t m_inViewport = 0;
    const QZGlobalGrid* m_terrain = nullptr;
};

} // namespace QZR
