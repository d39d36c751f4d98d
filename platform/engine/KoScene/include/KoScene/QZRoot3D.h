#pragma once

#include <KoBase/QZObject.h>
#include <map>
#include <memory>
#include <windows.h>

namespace QZR
{
class QZGraphics3D;
class QZScene3D;

/// The engine's root: it owns the graphics device and one scene per window, keeps which scene
/// is the active one and draws frames. Used on one thread.
class QZRoot3D : public QZObject, public QZInstanceCounter<QZRoot3D>
{
public:
    QZRoot3D();
    /// Deletes the scenes that are left and the graphics device.
    ~QZRoot3D() override;

    /// Sets the root up, on a window or none (null), and makes its graphics device. False when
    /// it was set up already. Recorded in the call journal.
    bool Initialize(HWND window);
    /// Chooses the kind of graphics device; recorded in the call journal.
    void SetGraphics3DType(int type);
    int GetGraphics3DType() const { return m_graphicsType; }

    /// Makes the scene of the window (the device context may be null); null when the root is not
    /// set up, the window is null or has a scene already, or the failure switch is on. Recorded
    /// in the call journal.
    QZScene3D* CreateScene(HWND window, HDC dc);
    /// Deletes the scene of the window; false when the window has none. The active scene is
    /// left as it is, even when it is the deleted one: a caller that destroys the active scene
    /// makes another one active first. Recorded in the call journal.
    bool DestoryScene(HWND window);
    /// Number of scenes.
    int GetSceneCount() const { return static_cast<int>(m_scenes.size()); }

    /// The active scene, which Render draws; null when none.
    QZScene3D* GetActiveScene() const { return m_activeScene; }
    /// Makes the scene the active one (null for none); recorded in the call journal.
    void SetActiveScene(QZScene3D* scene);
    /// The graphics device; null before Initialize.
    QZGraphics3D* GetActiveGraphics3D() const { return m_graphics.get(); }

    /// Time one frame moves the playing node animations on, in seconds.
    static constexpr double kFrameSeconds = 0.015;

    /// Draws one frame of the active scene and moves every playing node animation on by one
    /// frame's time. Frames drawn are counted.
    void Render();
    /// Frames drawn so far.
    int GetFrameCount() const { return m_frames; }

    /// Makes every CreateScene fail (true) or work again (false); for tests.
    static void SetCreateSceneFails(bool fail);

private:
    std::unique_ptr<QZGraphics3D> m_graphics;
    std::map<HWND, std::unique_ptr<QZScene3D>> m_scenes;
    QZScene3D* m_activeScene = nullptr;
    int m_graphicsType = 0;
    int m_frames = 0;
};

} // namespace QZR
