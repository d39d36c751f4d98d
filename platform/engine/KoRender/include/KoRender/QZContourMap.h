#pragma once

#include <KoRender/QZTerrainMap.h>

namespace QZR
{
/// Contour lines of the terrain at an interval (metres), drawn between two altitudes. Made with
/// an interval of 10 metres, opacity 1 and every altitude shown.
class QZContourMap : public QZTerrainMap
{
public:
    QZContourMap();
    ~QZContourMap() override;

    double GetLinesInterval() const { return m_interval; }
    void SetLinesInterval(double interval) { m_interval = interval; }
    QZColorValue3D GetLinesColor() const { return m_linesColor; }
    void SetLinesColor(const QZColorValue3D& color) { m_linesColor = color; }
    /// Opacity from 0 to 1, kept in single precision.
    float GetOpacity() const { return m_opacity; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    double GetMinVisibleAltitude() const { return m_minAltitude; }
    void SetMinVisibleAltitude(double altitude) { m_minAltitude = altitude; }
    double GetMaxVisibleAltitude() const { return m_maxAltitude; }
    void SetMaxVisibleAltitude(double altitude) { m_maxAltitude = altitude; }

private:
    double m_interval = 10.0;
    QZColorValue3D m_linesColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_opacity = 1.0f;
    double m_minAltitude = -12000.0;
    double m_maxAltitude = 9000.0;
};

} // namespace QZR
