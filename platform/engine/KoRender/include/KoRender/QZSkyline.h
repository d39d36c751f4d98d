#pragma once

#include <KoRender/QZAnalysis3D.h>
#include <KoToolkit/QZColorValue3D.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace QZR
{
class QZGeoLine3D;
class QZGeometry;
class QZLimitBody;

/// A skyline: from a viewer position, the highest elevation angle of the terrain in every
/// direction, traced as a 3D line, with limit bodies. Made looking north, level, quality 1,
/// display mode 0, the viewer shown.
class QZSkyline : public QZAnalysis3D
{
public:
    /// Directions traced, one per degree clockwise from north.
    static constexpr int kDirections = 360;
    /// How far each direction is followed, in metres, and in how many steps.
    static constexpr double kRange = 10000.0;
    static constexpr int kSteps = 400;
    /// The analysis quality a skyline is made with.
    static constexpr int kDefaultQuality = 1;

    QZSkyline();
    ~QZSkyline() override;

    QZColorValue3D GetSkylineColor() const { return m_color; }
    void SetSkylineColor(const QZColorValue3D& color) { m_color = color; }
    PLTX::PltxPoint3D GetViewerPosition() const { return m_viewer; }
    void SetViewerPosition(const PLTX::PltxPoint3D& viewer) { m_viewer = viewer; }
    double GetViewerDirection() const { return m_direction; }
    void SetViewerDirection(double direction) { m_direction = direction; }
    double GetViewerPitch() const { return m_pitch; }
    void SetViewerPitch(double pitch) { m_pitch = pitch; }
    /// Sets the analysis quality (the engine offers no getter).
    void SetQuality(int quality) { m_quality = quality; }
    int GetDisplayMode() const { return m_displayMode; }
    void SetDisplayMode(int mode) { m_displayMode = mode; }
    bool IsViewerVisible() const { return m_viewerVisible; }
    void SetViewerVisible(bool visible) { m_viewerVisible = visible; }

    int GetLimitBodyCount() const { return static_cast<int>(m_bodies.size()); }
    /// The limit body at the index; null when there is none.
    QZLimitBody* GetLimitBody(uint16_t index) const;
    /// Deletes the limit body at the index; false when there is none.
    bool RemoveLimitBody(int index);
    void RemoveAllLimitBodies();
    /// Gives the limit body at the index the region (taken over); false, with the region
    /// deleted, when there is no such body or no region.
    bool SetLimitBody(int index, QZGeometry* region);
    /// Moves the view to the viewer position; counted.
    void LocateToViewerPosition() { ++m_locateCount; }
    int GetLocateCount() const { return m_locateCount; }

    /// The skyline, traced now over the terrain: one point per direction, where the highest
    /// elevation angle is met (the farthest point when the terrain never rises above the
    /// viewer's level). The skyline keeps the line; the caller never deletes it.
    QZGeoLine3D* GetSkyline();

private:
    friend class QZLimitBody;

    QZColorValue3D m_color{1.0f, 0.0f, 0.0f, 1.0f};
    PLTX::PltxPoint3D m_viewer;
    double m_direction = 0.0;
    double m_pitch = 0.0;
    int m_quality = kDefaultQuality;
    int m_displayMode = 0;
    bool m_viewerVisible = true;
    int m_locateCount = 0;
    std::vector<std::unique_ptr<QZLimitBody>> m_bodies;
    std::unique_ptr<QZGeoLine3D> m_line;
};

} // namespace QZR
