#pragma once

#include <Base/EngineHolder.h>
#include <KoBase/PltxUnicodeString.h>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>
#include <string>
#include <windows.h>

namespace FB
{
class CursorEvents;
class KeyDownEvent;
class KeyUpEvent;
class MouseDoubleClickEvent;
class MouseDownEvent;
class MouseMoveEvent;
class MouseScrollEvent;
class MouseUpEvent;
class PluginWindow;
} // namespace FB

namespace QZR
{
class QZLayer3D;
class QZRoot3D;
class QZScene3D;
class QZSceneEditorWnd;
} // namespace QZR

class VXObjectManager;
class VXScene;

/// The page's root object, one per embedded element. It brings the element's engine scene to
/// life on the plug-in window, renders the one engine root of the process on each timer tick,
/// turns window input into editor-window calls and page events, and shuts the scene down.
///
/// All elements of a process share one engine root; it is made by the first element that
/// attaches and deleted when the last engine scene of the process is gone. Used on the
/// browser's thread; the engine callbacks find their control through a process-wide registry
/// and may come on any thread.
class VXSceneControl : public FB::JSAPIAuto, public boost::enable_shared_from_this<VXSceneControl>
{
public:
    VXSceneControl();
    /// Shuts down first when that has not happened yet.
    ~VXSceneControl() override;

    /// Tears the element's engine scene down: detaches the scene object, deletes the editor
    /// window, destroys the engine scene and, when no element of the process has one left, the
    /// engine root. A second call does nothing.
    void shutdown() override;

    // Life cycle.
    /// The process-wide engine root, made and initialised (no window, graphics type 3) on first
    /// use.
    static QZR::QZRoot3D* GetRoot3D();
    /// Starts the element on the plug-in window (a Windows plug-in window): creates the engine
    /// scene, the editor window, the scene object and the object manager, settles the settings
    /// and fires "onSceneInitialized". False, with nothing else done, when the engine makes no
    /// scene on the window, and when the control is attached already or shut down.
    bool AttachToWindow(FB::PluginWindow* window);
    /// One frame: renders the engine root. Nothing while the control has no engine scene.
    void Render();
    /// Detaches the scene object from the engine, when there is one.
    void DetachScene();
    /// Makes this element's engine scene the active scene of the root; nothing without one.
    void ActivateScene();
    /// The plug-in window kept at attach; null before.
    FB::PluginWindow* GetPluginWindow() const { return m_pPluginWindow; }
    /// The scene object (script "Scene"); empty, with a log record, before attach.
    boost::shared_ptr<VXScene> GetScene() const;
    /// Writes the default user settings file to path.
    static bool WriteDefaultUserConfig(const PLTX::PltxUnicodeString& path);

    // Window input; each returns the "handled" flag.
    bool OnMouseButtonDown(FB::MouseDownEvent* evt, FB::PluginWindow* window);
    bool OnMouseDoubleClick(FB::MouseDoubleClickEvent* evt, FB::PluginWindow* window);
    bool OnMouseButtonUp(FB::MouseUpEvent* evt, FB::PluginWindow* window);
    bool OnMouseMove(FB::MouseMoveEvent* evt, FB::PluginWindow* window);
    bool OnMouseWheel(FB::MouseScrollEvent* evt, FB::PluginWindow* window);
    bool OnKeyDown(FB::KeyDownEvent* evt, FB::PluginWindow* window);
    bool OnKeyUp(FB::KeyUpEvent* evt, FB::PluginWindow* window);
    /// Gives the editor window the plug-in window's size.
    bool OnSize(FB::PluginWindow* window);
    /// Shows the 3D cursor the scene wants; false without editor window.
    bool OnSetCursor(FB::CursorEvents* evt, FB::PluginWindow* window);
    /// The window gained the focus: fires "onFocusChanged".
    bool OnFocusChanged();

    /// The cursor resource shown for an engine 3D cursor shape.
    static int CursorResourceForShape(int shape);

    // Engine callbacks; the user value is the control's registry number.
    static void OnFlownEnd(uint64_t userValue);
    static void OnObjectSelected(uint64_t userValue, int id);
    static void OnBubbleEvent(uint64_t userValue, int64_t bubble, int64_t eventType);
    static void OnGeometryModified(uint64_t userValue, int id, QZR::QZLayer3D* layer);

    // Page events.
    void FireOnSceneInitialized(const std::string& identifier);
    void FireOnSceneAntialiasFailed();
    void FireOnFocusChanged();
    void FireOnFlownEnd();
    void FireOnObjectSelected(int id);
    void FireOnLButtonDown(int x, int y, int button);
    void FireOnLButtonDblClick(int x, int y, int button);
    void FireOnLButtonUp(int x, int y, int button);
    void FireOnRButtonDown(int x, int y, int button);
    void FireOnRButtonDblClick(int x, int y, int button);
    void FireOnRButtonUp(int x, int y, int button);
    void FireOnMButtonDown(int x, int y, int button);
    void FireOnMButtonUp(int x, int y, int button);
    void FireOnMouseWheel(int x, int y, int button);
    void FireOnMouseMove(int x, int y, int button);

    // Script properties.
    /// "Identifier": a text that tells this element apart from the others of the process.
    std::string GetIdentifier() const;
    /// "ObjectManager": the object factory made at attach; empty before.
    boost::shared_ptr<VXObjectManager> GetObjectManager() const;
    /// "SceneAntialiasValue", initially -1.
    int GetSceneAntialiasValue() const { return m_nSceneAntialiasValue; }
    void SetSceneAntialiasValue(int value) { m_nSceneAntialiasValue = value; }
    /// "IsSceneAntialias", initially true.
    bool IsSceneAntialias() const { return m_bSceneAntialias; }
    void SetSceneAntialias(bool antialias) { m_bSceneAntialias = antialias; }
    /// "IsSceneAntialiasEffectNext": always false; setting stores the value for the next start.
    bool IsSceneAntialiasEffectNext() const;
    void SetSceneAntialiasEffectNext(bool antialias);
    /// "SceneAntialiasValueEffectNext": always 0; setting stores a value of 1 to 15 for the next
    /// start.
    int GetSceneAntialiasValueEffectNext() const;
    void SetSceneAntialiasValueEffectNext(int value);

    /// The control's number in the process: the user value of its engine callbacks, and what
    /// objects that must reach their control later keep in place of its address.
    uint64_t GetInstanceNumber() const { return m_nInstanceId; }
    /// The attached control of that number while it lives; empty for any other number.
    static boost::shared_ptr<VXSceneControl> FromInstanceNumber(uint64_t number);

private:
    /// Modifier flags of the editor window (Shift 1, Ctrl 2, Alt 4) from GetKeyState.
    static unsigned int KeyStateFlags();

    HWND m_hWnd = nullptr;
    EngineHolder<QZR::QZSceneEditorWnd> m_pSceneEditorWnd;
    bool m_bSceneAntialias = true;
    int m_nSceneAntialiasValue = -1;
    boost::shared_ptr<VXScene> m_VXScene;
    boost::shared_ptr<VXObjectManager> m_VXObjectManager;
    FB::PluginWindow* m_pPluginWindow = nullptr;
    bool m_bSized = false;

    /// This control's number in the process: its identifier and its callbacks' user value.
    uint64_t m_nInstanceId;
    /// The element's engine scene while it lives (owned by the root).
    QZR::QZScene3D* m_pQZScene3D = nullptr;
    /// True once attach has reached the engine root.
    bool m_bUsedRoot = false;
    bool m_bShutDown = false;
    int m_nWindowsMajorVersion = 0;
};
