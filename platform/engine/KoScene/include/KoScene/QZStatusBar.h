#pragma once

#include <KoRender/QZRenderObject.h>
#include <atomic>

namespace QZR
{
/// The status line a scene draws over its view (frame rate and the like), a render object. The
/// scene makes it and deletes it with itself.
class QZStatusBar : public QZRenderObject, public QZInstanceCounter<QZStatusBar>
{
public:
    QZStatusBar();
    ~QZStatusBar() override;

    /// True while the frame rate is shown; false when made.
    bool IsFPSVisible() const { return m_fpsVisible.load(); }
    /// Shows (true) or hides the frame rate; recorded in the call journal.
    void SetFPSVisible(bool visible);

private:
    std::atomic<bool> m_fpsVisible{false};
};

} // namespace QZR
