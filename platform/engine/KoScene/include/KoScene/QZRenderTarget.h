#pragma once

#include <KoBase/QZObject.h>
#include <vector>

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

private:
    std::vector<Viewport> m_viewports;
};

} // namespace QZR
