#include <KoBase/QZCallJournal.h>
#include <KoScene/QZScene3D.h>
#include <KoSceneEditor/QZSceneEditorWnd.h>
#include <cmath>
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

void QZSceneEditorWnd::record(const char* call,
                              unsigned int flags,
                              const PLTX::PltxPoint& point) const
{
    QZCallJournal::Record(std::string("QZSceneEditorWnd::") + call + "(" + std::to_string(flags) +
                          "," + std::to_string(point.x) + "," + std::to_string(point.y) + ")");
}

void QZSceneEditorWnd::OnSize(int width, int height)
{
    QZCallJournal::Record("QZSceneEditorWnd::OnSize(" + std::to_string(width) + "," +
                          std::to_string(height) + ")");
    m_width = width;
    m_height = height;
}

void QZSceneEditorWnd::OnLButtonDown(unsigned int flags, const PLTX::PltxPoint& point)
{
    record("OnLButtonDown", flags, point);
    PressMouseButton(1);
}

void QZSceneEditorWnd::OnLButtonUp(unsigned int flags, const PLTX::PltxPoint& point)
{
    record("OnLButtonUp", flags, point);
    ReleaseMouseButton(1);
}

void QZSceneEditorWnd::OnLButtonDblClk(unsigned int flags, const PLTX::PltxPoint& point)
{
    record("OnLButtonDblClk", flags, point);
}

void QZSceneEditorWnd::OnRButtonDown(unsigned int flags, const PLTX::PltxPoint& point)
{
    record("OnRButtonDown", flags, point);
    PressMouseButton(2);
}

void QZSceneEditorWnd::OnRButtonUp(unsigned int flags, const PLTX::PltxPoint& point)
{
    record("OnRButtonUp", flags, point);
    ReleaseMouseButton(2);
}

void QZSceneEditorWnd::OnRButtonDblClk(unsigned int flags, const PLTX::PltxPoint& point)
{
    record("OnRButtonDblClk", flags, point);
}

void QZSceneEditorWnd::OnMButtonDown(unsigned int flags, const PLTX::PltxPoint& point)
{
    record("OnMButtonDown", flags, point);
    PressMouseButton(4);
}

void QZSceneEditorWnd::OnMButtonUp(unsigned int flags, const PLTX::PltxPoint& point)
{
    record("OnMButtonUp", flags, point);
    ReleaseMouseButton(4);
}

void QZSceneEditorWnd::OnMouseMove(unsigned int flags, const PLTX::PltxPoint& point)
{
    record("OnMouseMove", flags, point);
}

void QZSceneEditorWnd::OnMouseWheel(unsigned int flags, short delta, const PLTX::PltxPoint& point)
{
    QZCallJournal::Record("QZSceneEditorWnd::OnMouseWheel(" + std::to_string(flags) + "," +
                          std::to_string(delta) + "," + std::to_string(point.x) + "," +
                          std::to_string(point.y) + ")");
}

void QZSceneEditorWnd::OnKeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    QZCallJournal::Record("QZSceneEditorWnd::OnKeyDown(" + std::to_string(key) + "," +
                          std::to_string(repeat) + "," + std::to_string(flags) + ")");
}

void QZSceneEditorWnd::OnKeyUp(unsigned int key, unsigned int repeat, unsigned int flags)
{
    QZCallJournal::Record("QZSceneEditorWnd::OnKeyUp(" + std::to_string(key) + "," +
                          std::to_string(repeat) + "," + std::to_string(flags) + ")");
}

void QZSceneEditorWnd::SetUserAction(int action, int option)
{
    QZCallJournal::Record("QZSceneEditorWnd::SetUserAction(" + std::to_string(action) + "," +
                          std::to_string(option) + ")");
    SetUserActionValue(action);
    m_userActionOption = option;
}

PLTX::PltxPoint QZSceneEditorWnd::DeviceToLogical(const PLTX::PltxPoint& point) const
{
    QZCallJournal::Record("QZSceneEditorWnd::DeviceToLogical(" + std::to_string(point.x) + "," +
                          std::to_string(point.y) + ")");
    const int dpiX = m_scene ? m_scene->GetDpiX() : 0;
    const int dpiY = m_scene ? m_scene->GetDpiY() : 0;
    auto scale = [](int value, int dpi)
    {
        if (dpi <= 0)
            return value;
        // Computed in double and clamped, so a low DPI cannot leave the range of int.
        const double scaled = std::round(static_cast<double>(value) * 96.0 / dpi);
        const double limit = std::numeric_limits<int>::max();
        return static_cast<int>(std::fmax(-limit, std::fmin(limit, scaled)));
    };
    return PLTX::PltxPoint(scale(point.x, dpiX), scale(point.y, dpiY));
}

void QZSceneEditorWnd::SetAfterGeometry3DModifiedFunc(QZGeometry3DModifiedFunc func,
                                                      uint64_t userValue)
{
    QZCallJournal::Record("QZSceneEditorWnd::SetAfterGeometry3DModifiedFunc");
    m_modifiedFunc = func;
    m_modifiedUserValue = userValue;
}

void QZSceneEditorWnd::FinishGeometryModification(int id, QZLayer3D* layer)
{
    if (m_modifiedFunc)
        m_modifiedFunc(m_modifiedUserValue, id, layer);
}

} // namespace QZR
