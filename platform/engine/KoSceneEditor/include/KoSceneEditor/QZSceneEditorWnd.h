#pragma once

#include <KoBase/PltxPoint.h>
#include <KoBase/QZObject.h>
#include <KoSceneEditor/QZSceneWindow.h>
#include <cstdint>

namespace QZR
{
class QZLayer3D;
class QZScene3D;

/// Function called when the editor has finished modifying a geometry, with its id and layer.
using QZGeometry3DModifiedFunc = void (*)(uint64_t userValue, int id, QZLayer3D* layer);

/// The engine's editor window over a scene: it takes the plug-in window's size, mouse, wheel
/// and key input, keeps the user action (its `QZSceneWindow` part) and tells which 3D cursor
/// the scene wants. It does not own the scene and touches it only while it takes input.
///
/// Input calls are recorded in the call journal as "QZSceneEditorWnd::<call>(<arguments>)",
/// the point as "x,y". A button down marks the button held (`GetMouseButtonID`), its button up
/// clears it.
class QZSceneEditorWnd : public QZSceneWindow, public QZInstanceCounter<QZSceneEditorWnd>
{
public:
    explicit QZSceneEditorWnd(QZScene3D* scene);
    ~QZSceneEditorWnd() override;

    /// The scene the window was made over.
    QZScene3D* GetScene() const { return m_scene; }

    /// The window's client size in pixels.
    void OnSize(int width, int height);
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    /// Bubble event code of a click on a bubble.
    static constexpr int64_t kBubbleClicked = 1;

    // Mouse input: flags are Shift 1, Ctrl 2, Alt 4; the point is in window pixels.
    void OnLButtonDown(unsigned int flags, const PLTX::PltxPoint& point);
    /// Releasing the left button over a shown bubble of the scene (the last one added when they
    /// overlap) raises that bubble's event kBubbleClicked.
    void OnLButtonUp(unsigned int flags, const PLTX::PltxPoint& point);
    void OnLButtonDblClk(unsigned int flags, const PLTX::PltxPoint& point);
    void OnRButtonDown(unsigned int flags, const PLTX::PltxPoint& point);
    void OnRButtonUp(unsigned int flags, const PLTX::PltxPoint& point);
    void OnRButtonDblClk(unsigned int flags, const PLTX::PltxPoint& point);
    void OnMButtonDown(unsigned int flags, const PLTX::PltxPoint& point);
    void OnMButtonUp(unsigned int flags, const PLTX::PltxPoint& point);
    void OnMouseMove(unsigned int flags, const PLTX::PltxPoint& point);
    /// The wheel turned by delta (120 per notch).
    void OnMouseWheel(unsigned int flags, short delta, const PLTX::PltxPoint& point);

    /// A key (Windows virtual-key code) went down or up.
    void OnKeyDown(unsigned int key, unsigned int repeat, unsigned int flags);
    void OnKeyUp(unsigned int key, unsigned int repeat, unsigned int flags);

    /// Sets the user action and its option (the engine's meaning); recorded as
    /// "QZSceneEditorWnd::SetUserAction(action,option)".
    void SetUserAction(int action, int option);
    /// Takes up the layers' editability and selection again after they changed; recorded as
    /// "QZSceneEditorWnd::SetEditEnvironment()".
    void SetEditEnvironment();
    /// The option given with the last user action; 0 when made.
    int GetUserActionOption() const { return m_userActionOption; }

    /// A device point (physical pixels) in logical pixels: scaled by 96 over the scene's DPI,
    /// rounded half away from zero; unchanged while the scene has no DPI. Recorded as
    /// "QZSceneEditorWnd::DeviceToLogical(x,y)".
    PLTX::PltxPoint DeviceToLogical(const PLTX::PltxPoint& point) const;

    /// The 3D cursor shape the scene wants now; 0 when made.
    int Get3DCursorShape() const { return m_cursorShape; }
    /// Sets the 3D cursor shape, as the engine does when the user action changes.
    void Set3DCursorShape(int shape) { m_cursorShape = shape; }

    /// Installs the geometry-modified function (null for none); recorded in the call journal.
    void SetAfterGeometry3DModifiedFunc(QZGeometry3DModifiedFunc func, uint64_t userValue);
    QZGeometry3DModifiedFunc GetAfterGeometry3DModifiedFunc() const
    {
        return Installed(m_modified).func;
    }
    uint64_t GetAfterGeometry3DModifiedUserValue() const { return Installed(m_modified).userValue; }
    /// The user finished modifying geometry id of layer: calls the function on this thread.
    void FinishGeometryModification(int id, QZLayer3D* layer);

private:
    /// Records a mouse input call as "QZSceneEditorWnd::<call>(flags,x,y)".
    static void RecordInput(const char* call, unsigned int flags, const PLTX::PltxPoint& point);

    QZScene3D* m_scene;
    int m_width = 0;
    int m_height = 0;
    int m_cursorShape = 0;
    int m_userActionOption = 0;
    Callback<QZGeometry3DModifiedFunc> m_modified;
};

} // namespace QZR
