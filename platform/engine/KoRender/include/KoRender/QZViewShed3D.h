#pragma once

#include <KoRender/QZAnalysis3D.h>
#include <KoToolkit/QZColorValue3D.h>

namespace QZR
{
/// A 3D viewshed: from a viewer position, looking in a direction (degrees clockwise from north)
/// with a pitch and horizontal and vertical fields of view (degrees), out to a distance
/// (metres). Made looking north, level, 90 by 60 degrees, out to 100 metres, quality 1.
class QZViewShed3D : public QZAnalysis3D
{
public:
    QZViewShed3D();
    ~QZViewShed3D() override;

    QZColorValue3D GetVisibleAreaColor() const { return m_visibleColor; }
    void SetVisibleAreaColor(const QZColorValue3D& color) { m_visibleColor = color; }
    QZColorValue3D GetHiddenAreaColor() const { return m_hiddenColor; }
    void SetHiddenAreaColor(const QZColorValue3D& color) { m_hiddenColor = color; }
    QZColorValue3D GetHintLineColor() const { return m_hintLineColor; }
    void SetHintLineColor(const QZColorValue3D& color) { m_hintLineColor = color; }
    PLTX::PltxPoint3D GetViewerPosition() const { return m_viewer; }
    void SetViewerPosition(const PLTX::PltxPoint3D& viewer) { m_viewer = viewer; }
    double GetDirection() const { return m_direction; }
    void SetDirection(double direction) { m_direction = direction; }
    double GetPitch() const { return m_pitch; }
    void SetPitch(double pitch) { m_pitch = pitch; }
    double GetHorizontalFov() const { return m_horizontalFov; }
    void SetHorizontalFov(double fov) { m_horizontalFov = fov; }
    double GetVerticalFov() const { return m_verticalFov; }
    void SetVerticalFov(double fov) { m_verticalFov = fov; }
    double GetDistance() const { return m_distance; }
    void SetDistance(double distance) { m_distance = distance; }
    int GetQuality() const { return m_quality; }
    void SetQuality(int quality) { m_quality = quality; }

    /// Looks from the viewer towards the point: the direction becomes the point's bearing and
    /// the distance its 3D distance in metres.
    void SetDistDirByPoint(const PLTX::PltxPoint3D& point);

private:
    QZColorValue3D m_visibleColor{0.0f, 1.0f, 0.0f, 0.5f};
    QZColorValue3D m_hiddenColor{1.0f, 0.0f, 0.0f, 0.5f};
    QZColorValue3D m_hintLineColor{1.0f, 1.0f, 0.0f, 1.0f};
    PLTX::PltxPoint3D m_viewer;
    double m_direction = 0.0;
    double m_pitch = 0.0;
    double m_horizontalFov = 90.0;
    double m_verticalFov = 60.0;
    double m_distance = 100.0;
    int m_quality = 1;
};

} // namespace QZR
