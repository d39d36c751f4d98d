/*
 * Keeps a window's viewports and render settings and journals each call. AddViewport records even
 * rejected calls. It refuses a null camera or a width or height that is not positive, and `!(x >
 * 0.0)` also refuses NaN. Accepted viewports are stored in the order added; zOrder is only stored.
 * Width and height come from the window's rectangle each time they are asked for.
 */
#include <KoBase/QZCallJournal.h>
#include <KoScene/QZCameraWorld.h>
#include <KoScene/QZRenderTarget.h>
#include <sstream>
#include <string>

namespace QZR
{
QZRenderTarget::QZRenderTarget() = default;

QZRenderTarget::~QZRenderTarget() = default;

bool QZRenderTarget::AddViewport(
    QZCameraWorld* camera, int zOrder, double left, double top, double width, double height)
{
    std::ostringstream entry;
    entry << "QZRenderTarget::AddViewport(" << (camera ? camera->GetName().ToStd() : "null") << ","
          << zOrder << "," << left << "," << top << "," << width << "," << height << ")";
    QZCallJournal::Record(entry.str());
    if (!camera || !(width > 0.0) || !(height > 0.0))
        return false;
    m_viewports.push_back(Viewport{camera, zOrder, left, top, width, height});
    return true;
}

void QZRenderTarget::SetAlwaysActive(bool active)
{
    QZCallJournal::Record(std::string("QZRenderTarget::SetAlwaysActive(") +
                          (active ? "true" : "false") + ")");
    m_alwaysActive.store(active);
}

void QZRenderTarget::UpdateDepthBuffer()
{
    QZCallJournal::Record("QZRenderTarget::UpdateDepthBuffer");
}

int QZRenderTarget::GetWidth() const
{
    RECT rect{};
    // GetWindowRect gives the outer window rectangle, frame included. Without a window, or when
    // the call fails, the size is 0.
    return m_window && GetWindowRect(m_window, &rect) ? rect.right - rect.left : 0;
}

int QZRenderTarget::GetHeight() const
{
    RECT rect{};
    return m_window && GetWindowRect(m_window, &rect) ? rect.bottom - rect.top : 0;
}

} // namespace QZR
