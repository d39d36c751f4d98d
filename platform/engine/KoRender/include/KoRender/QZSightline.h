#pragma once

#include <KoRender/QZAnalysis3D.h>
#include <KoToolkit/QZColorValue3D.h>
#include <vector>

namespace QZR
{
/// Lines of sight from one viewer position to any number of target points, each found visible
/// or hidden by the terrain. Target points are addressed by index from 0.
class QZSightline : public QZAnalysis3D
{
public:
    /// Samples taken along each line of sight.
    static constexpr int kSamples = 1024;

    QZSightline();
    ~QZSightline() override;

    PLTX::PltxPoint3D GetViewerPosition() const { return m_viewer; }
    void SetViewerPosition(const PLTX::PltxPoint3D& viewer) { m_viewer = viewer; }
    QZColorValue3D GetVisibleColor() const { return m_visibleColor; }
    void SetVisibleColor(const QZColorValue3D& color) { m_visibleColor = color; }
    QZColorValue3D GetHiddenColor() const { return m_hiddenColor; }
    void SetHiddenColor(const QZColorValue3D& color) { m_hiddenColor = color; }

    int GetTargetPointCount() const { return static_cast<int>(m_targets.size()); }
    /// Appends a target point; gives its index.
    int AddTargetPoint(const PLTX::PltxPoint3D& point);
    /// Writes the target point at the index into `point`; false, unchanged, outside the list.
    bool GetTargetPoint(int index, PLTX::PltxPoint3D& point) const;
    /// Replaces the target point at the index; false outside the list.
    bool SetTargetPoint(int index, const PLTX::PltxPoint3D& point);
    /// Removes the target point at the index; false outside the list.
    bool RemoveTargetPoint(int index);
    void RemoveAllTargetPoints() { m_targets.clear(); }

    /// Follows the line of sight to the target at the index over the terrain. True when the
    /// target is visible: the barrier and reflection points are then the target itself. False
    /// when the line first passes below the terrain somewhere: the barrier point is that place
    /// on the terrain, and the reflection point the last place where the line comes back above
    /// the terrain before the target (the target when it does not). False, with both points
    /// unchanged, outside the list.
    bool GetBarrierPointAndReflectionPoint(int index,
                                           PLTX::PltxPoint3D& barrier,
                                           PLTX::PltxPoint3D& reflection) const;

private:
    PLTX::PltxPoint3D m_viewer;
    QZColorValue3D m_visibleColor{0.0f, 1.0f, 0.0f, 1.0f};
    QZColorValue3D m_hiddenColor{1.0f, 0.0f, 0.0f, 1.0f};
    std::vector<PLTX::PltxPoint3D> m_targets;
};

} // namespace QZR
