/*
 * Each input handler journals itself with its arguments. The button downs and ups also set or
 * clear their bit in the held-button mask kept by QZSceneWindow, while double clicks, moves, the
 * wheel and keys only journal. A left-button up also hit-tests the scene's bubbles, and
 * DeviceToLogical reads the scene's DPI. The geometry-modified function goes through the base
 * class's locked Install and Installed, so one thread can replace it while another calls it.
 */
#include <KoBase/QZCallJournal.h>
#include <KoRender/QZBubble.h>
#include <KoScene/QZScene3D.h>
#include <KoSceneEditor/QZSceneEditorWnd.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace QZR
{
QZSceneEditorWnd::QZSceneEditorWnd(QZScene3D* scene) : m_scene(scene)
{
    QZCallJournal::Record("QZSceneEditorWnd::QZSceneEditorWnd");
}

QZSceneEditorWnd::~QZSceneEditorWnd()
{
    QZCallJournal::Record("QZSceneEditorWnd::~QZSceneEditorWnd");
}

void QZSceneEditorWnd::RecordInput(const char* call,
                                   unsigned int flags,
                                   const PLTX::PltxPoint& point)
{
    // For a left press with flags 2 at (10,20), the entry is
    // "QZSceneEditorWnd::OnLButtonDown(2,10,20)".
    RecordCall(std::string("QZSceneEditorWnd::") + call, flags, point.x, point.y);
}

void QZSceneEditorWnd::OnSize(int width, int height)
{
    RecordCall("QZSceneEditorWnd::OnSize", width, height);
    m_width = width;
    m_height = height;
}

void QZSceneEditorWnd::OnLButtonDown(unsigned int flags, const PLTX::PltxPoint& point)
{
    RecordInput("OnLButtonDown", flags, point);
    PressMouseButton(1);
}

void QZSceneEditorWnd::OnLButtonUp(unsigned int flags, const PLTX::PltxPoint& point)
{
    RecordInput("OnLButtonUp", flags, point);
    ReleaseMouseButton(1);
    // Walks from the last bubble down so the most recently added one wins. A null scene starts the
    // index at -1 and skips the loop.
    for (int i = m_scene ? m_scene->GetBubbleCount() - 1 : -1; i >= 0; --i)
    {
        QZBubble* bubble = m_scene->GetBubble(i);
        const PLTX::PltxRect rect = bubble->GetBubbleRect();
        // min and max accept a rectangle given in either corner order. Left and top are inside
        // while right and bottom are not, so with left 10 and right 30, x 10 hits and x 30 misses.
        const bool inside = point.x >= std::min(rect.left, rect.right) &&
                            point.x < std::max(rect.left, rect.right) &&
                            point.y >= std::min(rect.top, rect.bottom) &&
                            point.y < std::max(rect.top, rect.bottom);
        // A hidden bubble does not block the bubbles under it. The return stops after the first
        // hit, so one click raises one event.
        if (bubble->IsVisible() && inside)
        {
            // The scene is told which bubble by the bubble's address taken as an integer.
            m_scene->RaiseBubbleEvent(static_cast<int64_t>(reinterpret_cast<intptr_t>(bubble)),
                                      kBubbleClicked);
            return;
        }
    }
}

void QZSceneEditorWnd::OnLButtonDblClk(unsigned int flags, const PLTX::PltxPoint& point)
{
    RecordInput("OnLButtonDblClk", flags, point);
}

void QZSceneEditorWnd::OnRButtonDown(unsigned int flags, const PLTX::PltxPoint& point)
{
    RecordInput("OnRButtonDown", flags, point);
    PressMouseButton(2);
}

void QZSceneEditorWnd::OnRButtonUp(unsigned int flags, const PLTX::PltxPoint& point)
{
    RecordInput("OnRButtonUp", flags, point);
    ReleaseMouseButton(2);
}

void QZSceneEditorWnd::OnRButtonDblClk(unsigned int flags, const PLTX::PltxPoint& point)
{
    RecordInput("OnRButtonDblClk", flags, point);
}

void QZSceneEditorWnd::OnMButtonDown(unsigned int flags, const PLTX::PltxPoint& point)
{
    RecordInput("OnMButtonDown", flags, point);
    PressMouseButton(4);
}

void QZSceneEditorWnd::OnMButtonUp(unsigned int flags, const PLTX::PltxPoint& point)
{
    RecordInput("OnMButtonUp", flags, point);
    ReleaseMouseButton(4);
}

void QZSceneEditorWnd::OnMouseMove(unsigned int flags, const PLTX::PltxPoint& point)
{
    RecordInput("OnMouseMove", flags, point);
}

void QZSceneEditorWnd::OnMouseWheel(unsigned int flags, short delta, const PLTX::PltxPoint& point)
{
    RecordCall("QZSceneEditorWnd::OnMouseWheel", flags, delta, point.x, point.y);
}

void QZSceneEditorWnd::OnKeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    RecordCall("QZSceneEditorWnd::OnKeyDown", key, repeat, flags);
}

void QZSceneEditorWnd::OnKeyUp(unsigned int key, unsigned int repeat, unsigned int flags)
{
    RecordCall("QZSceneEditorWnd::OnKeyUp", key, repeat, flags);
}

void QZSceneEditorWnd::SetUserAction(int action, int option)
{
    RecordCall("QZSceneEditorWnd::SetUserAction", action, option);
    SetUserActionValue(action);
    m_userActionOption = option;
}

void QZSceneEditorWnd::SetEditEnvironment()
{
    QZCallJournal::Record("QZSceneEditorWnd::SetEditEnvironment()");
}

PLTX::PltxPoint QZSceneEditorWnd::DeviceToLogical(const PLTX::PltxPoint& point) const
{
    RecordCall("QZSceneEditorWnd::DeviceToLogical", point.x, point.y);
    // With no scene both DPIs are 0, which the lambda treats as no scaling.
    const int dpiX = m_scene ? m_scene->GetDpiX() : 0;
    const int dpiY = m_scene ? m_scene->GetDpiY() : 0;
    auto scale = [](int value, int dpi)
    {
        if (dpi <= 0)
            return value;
        // Computed in double and clamped, so a low DPI cannot leave the range of int.
        const double scaled = std::round(static_cast<double>(value) * 96.0 / dpi);
        const double limit = std::numeric_limits<int>::max();
        // The clamp is symmetric, at plus and minus INT_MAX.
        return static_cast<int>(std::fmax(-limit, std::fmin(limit, scaled)));
    };
    return PLTX::PltxPoint(scale(point.x, dpiX), scale(point.y, dpiY));
}

void QZSceneEditorWnd::SetAfterGeometry3DModifiedFunc(QZGeometry3DModifiedFunc func,
                                                      uint64_t userValue)
{
    QZCallJournal::Record("QZSceneEditorWnd::SetAfterGeometry3DModifiedFunc");
    Install(m_modified, func, userValue);
}

void QZSceneEditorWnd::FinishGeometryModification(int id, QZLayer3D* layer)
{
    // The slot is copied under the lock and called after the lock is released. The function may
    // therefore install a new one without deadlocking on the non-recursive mutex. With none
    // installed, nothing happens.
    const Callback<QZGeometry3DModifiedFunc> modified = Installed(m_modified);
    if (modified.func)
        modified.func(modified.userValue, id, layer);
}

} // namespace QZR
