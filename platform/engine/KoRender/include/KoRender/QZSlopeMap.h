#pragma once

#include <KoRender/QZTerrainMap.h>

namespace QZR
{
/// The terrain shaded by slope between two slopes (degrees), answering the slope and the slope
/// direction at a place. Made with opacity 1 and every slope from 0 to 90 degrees shown.
class QZSlopeMap : public QZTerrainMap
{
public:
    /// Half the distance, in metres, over which the terrain's gradient is measured.
    static constexpr double kGradientStep = 1.0;

    QZSlopeMap();
    ~QZSlopeMap() override;

    double GetOpacity() const { return m_opacity; }
    void SetOpacity(double opacity) { m_opacity = opacity; }
    double GetMinVisibleSlope() const { return m_minSlope; }
    void SetMinVisibleSlope(double slope) { m_minSlope = slope; }
    double GetMaxVisibleSlope() const { return m_maxSlope; }
    void SetMaxVisibleSlope(double slope) { m_maxSlope = slope; }

    /// The terrain's slope at the place (x, y in degrees), in degrees from 0 (flat) to 90.
    double GetSlopeValue(const PLTX::PltxPoint3D& point) const;
    /// The direction the terrain falls towards at the place, in degrees clockwise from north
    /// (0 to 360); -1 where it is flat.
    double GetSlopeDirValue(const PLTX::PltxPoint3D& point) const;

private:
    /// The terrain's rise in metres per metre eastwards and northwards at the place.
    void Gradient(const PLTX::PltxPoint3D& point, double& east, double& north) const;

    double m_opacity = 1.0;
    double m_minSlope = 0.0;
    double m_maxSlope = 90.0;
};

} // namespace QZR
