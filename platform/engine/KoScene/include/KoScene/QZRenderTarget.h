#pragma once

#include <KoBase/QZObject.h>
#include <atomic>
#include <vector>
#include <windows.h>

namespace QZR
{
class QZCameraWorld;

/// The surface a scene draws into, divided into viewports, each shown through a camera. The
/// scene makes it and deletes it with itself.
class QZRenderTarget : public QZObject, public QZInstanceCounter<QZRenderTarget>
{
public:
    /// One viewport: its camera, its order and its rectangle in fractions of the target.
    struct Viewport
    {
        QZCameraWorld* camera = nullptr;
        int zOrder = 0;
        double left = 0.0;
        double top = 0.0;
        double width = 0.0;
        double height = 0.0;
    };

    QZRenderTarget();
    ~QZRenderTarget() override;

    /// Adds a viewport showing camera at the rectangle (fractions of the target, 0 to 1); false
    /// for a null camera or an empty rectangle. Recorded in the call journal.
    bool AddViewport(
        QZCameraWorld* camera, int zOrder, double left, double top, double width, double height);
    /// The viewports in the order they were added.
    const std::vector<Viewport>& GetViewports() const { return m_viewports; }

    // Window, activity and depth.
    /// The window the target draws into; null when it has none.
    HWND GetWindow() const { return m_window; }
    void SetWindow(HWND window) { m_window = window; }
    /// Keeps drawing while the window is not the active one (true); recorded in the call
    /// journal.
    virtual void SetAlwaysActive(bool active);
    bool IsAlwaysActive() const { return m_alwaysActive.load(); }
    /// Reads the depth of the frame on screen back, so that pixel queries made while the view
    /// moves see what is drawn now; recorded in the call journal.
    virtual void UpdateDepthBuffer();

    // Size.
    /// Width of the window drawn into, in pixels; 0 without a window.
    int GetWidth() const;
    /// Height of the window drawn into, in pixels; 0 without a window.
    int GetHeight() const;

private:
    std::vector<Viewport> m_viewports;
    HWND m_window = nullptr;
    std::atomic<bool> m_alwaysActive{false};
};

} // namespace QZR
