#pragma once

#include <Base/EngineHolder.h>
#include <Base/PageOrigin.h>
#include <Base/SceneLink.h>
#include <Factory/OwnerControl.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoSceneEditor/QZSceneWindow.h>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>
#include <string>
#include <type_traits>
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

class FetchLayer3DFinishEvent;
class FetchModelFinishEvent;
class FetchPicture3DFinishEvent;
class VXBubbles;
class VXLayer3DServicesList;
class VXLayer3DWMTSServicesList;
class VXObjectManager;
class VXPoint;
class VXPoint3D;
class VXScene;
class VXSceneServicesList;

/// The page's root object, one per embedded element. It brings the element's engine scene to
/// life on the plug-in window, renders the one engine root of the process on each timer tick,
/// turns window input into editor-window calls and page events, and shuts the scene down.
///
/// All elements of a process share one engine root; it is made by the first element that
/// attaches and deleted when the last engine scene of the process is gone. Used on the
/// browser's thread; the engine callbacks find their control through a process-wide registry
/// and may come on any thread.
///
/// Page events of the control (listened to with "addEventListener"; positions are the window's
/// pixel coordinates as unsigned 16-bit numbers):
/// Event "onSceneInitialized"(identifier: string): the element's scene started; the argument is
/// the control's "Identifier".
/// Event "onObjectSelected"(id: number): the engine selected a geometry; its id, always above 0.
/// Event "onFlownEnd"(): the camera ended a one-shot flight of the scene's "FlyingOperator"
/// ("FlyTo", "FlyToLookAt", "FlyToBounds", "FlyToGeometry", "FlyCircle"); a route tour fires
/// nothing at its stops (the flight manager's "IsArrivedNewStop" tells them).
/// Event "onMeasureDistance"(value1: number, value2: number, line: VXGeoLine3D): distance measuring
/// ("SceneUserAction" 31, 37 or 39) moved on: the engine's two measured values, in metres, and a
/// copy of the measured line (null when the engine drew no line).
/// Event "onMeasureArea"(area: number, region: VXGeoRegion3D): area measuring ("SceneUserAction"
/// 32 or 38) moved on: the area, in square metres, and a copy of the region (null without one).
/// Event "onMeasureHeight"(height: number, line: VXGeoLine3D): height measuring moved on: the
/// height, in metres, and a copy of the measured line (null without one).
/// Event "onMeasureDistanceFinished"(distance: number, line: VXGeoLine3D): distance measuring
/// ended: the distance, in metres, and a copy of the line (null when it is no line).
/// Event "onMeasureAreaFinished"(area: number, region: VXGeoRegion3D): area measuring ended: the
/// area, in square metres, and a copy of the region (null when it is no region).
/// Event "onMeasureHeightFinished"(height: number, line: VXGeoLine3D): height measuring ended:
/// the height, in metres, and a copy of the line (null when it is no line).
/// Event "onBubbleEvent"(type: number, bubble: VXBubble): the engine reports an event of a bubble
/// of the scene: the event type and a view of the bubble.
/// Event "onFetchModelFinished"(model: VXGeoModel): a model fetch of "ObjectManager"
/// ("AsyncFetchModel") arrived; the model's "DataName" is "" and nothing names its address. The
/// events of fetches that download, of all three kinds, come in the order the page asked for
/// them; a fetch served from the cache raises its event at once, ahead of earlier ones still
/// under way; a failed fetch fires nothing (the log tells why). A page that must know which
/// address an event answers asks for one fetch at a time and waits for it with a time-out.
/// Event "onFetchPicture3DFinished"(picture: VXGeoPicture3D): a picture fetch
/// ("AsyncFetchPicture3D") arrived; the picture's "DataName" is "". Matched to its request by
/// order, as "onFetchModelFinished"; a failed fetch fires nothing.
/// Event "onFetchLayer3DFinished"(layer: VXLayer3D): a layer fetch ("AsyncFetchLayer3D")
/// arrived; its "DataName" is the data name asked for and its "Name" the layer name. Comes in
/// order, as "onFetchModelFinished"; a failed fetch fires nothing.
/// Event "onLButtonDown"(x: number, y: number, button: number): the left button went down;
/// button is 1. Not fired while the engine shows its busy cursor.
/// Event "onLButtonUp"(x: number, y: number, button: number): the left button went up; button 1.
/// Event "onLButtonDblClick"(x: number, y: number, button: number): left double click; button 1.
/// Event "onRButtonDown"(x: number, y: number, button: number): the right button went down;
/// button 2.
/// Event "onRButtonUp"(x: number, y: number, button: number): the right button went up; button 2.
/// Event "onRButtonDblClick"(x: number, y: number, button: number): right double click; button 2.
/// Event "onMButtonDown"(x: number, y: number, button: number): the middle button went down;
/// button 32.
/// Event "onMButtonUp"(x: number, y: number, button: number): the middle button went up; button
/// 32. The middle button's double click fires nothing.
/// Event "onMouseWheel"(x: number, y: number, code: number): the wheel turned; code is always 64,
/// never the wheel's delta.
/// Event "onMouseMove"(x: number, y: number, code: number): the mouse moved; code is always 0.
/// Event "onFocusChanged"(): the element's window gained the focus.
/// Event "onSceneAntialiasFailed"(): saving an antialias setting ("IsSceneAntialiasEffectNext",
/// "SceneAntialiasValueEffectNext") to the settings store failed.
/// Event "onGeometryModified"(id: number, layer: string): the engine's editor finished changing a
/// geometry: its id and the name of its layer ("TrackingLayer" for the scene's tracking layer).
class VXSceneControl : public FB::JSAPIAuto,
                       public OwnerControl,
                       public SceneHost,
                       public boost::enable_shared_from_this<VXSceneControl>
{
public:
    /// A control of a page whose origin is not known: its scene and the objects its factory
    /// makes read and write no local file.
    VXSceneControl();
    /// A control of a page of the origin (the browser's address of the page, PageOrigin): the
    /// files its page writes and names for reading lie in that origin's folder of the exports
    /// folder, which the control gives its scene and its object factory at attach.
    explicit VXSceneControl(const PageOrigin& origin);
    /// Shuts down first when that has not happened yet.
    ~VXSceneControl() override;

    /// Tears the element's engine scene down: forgets the plug-in window, shuts the scene object
    /// down (which stops and joins its download worker), closes the object factory (stopping
    /// and joining its fetch worker), deletes the editor window, destroys the engine scene and,
    /// when no element of the process has one left, the engine root. A second call does nothing.
    void shutdown() override;
    /// Adds the page's listener of one of the events above; any other name, or one in another
    /// letter case, adds nothing (logged).
    void addEventListener(const std::string& name, const FB::JSObjectPtr& listener) override;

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
    /// The plug-in window is being taken away: the control forgets it, so that nothing (a
    /// fetch event above all) reaches it afterwards. Rendering goes on until shutdown.
    void DetachFromWindow() { m_pPluginWindow = nullptr; }
    /// Makes this element's engine scene the active scene of the root; nothing without one.
    void ActivateScene();
    /// The plug-in window kept at attach; null before, and once the window was detached or the
    /// control shut down. Read on the browser's thread, where windows are destroyed.
    FB::PluginWindow* GetPluginWindow() const override { return m_pPluginWindow; }
    /// The scene object (script "Scene"); empty, with a log record, before attach.
    boost::shared_ptr<VXScene> GetScene() const override;
    /// The engine scene from attach (once its editor window is made) until shutdown; null
    /// otherwise. The bubble collection reaches its scene through this.
    QZR::QZScene3D* GetQZScene3D() const override;
    /// The editor window from attach until shutdown; null otherwise.
    QZR::QZSceneEditorWnd* GetSceneEditorWnd() const override;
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
    /// The page's value of a window coordinate: its low 16 bits, signed, so a captured mouse
    /// left of or above the window gives a small negative number.
    static int PagePosition(int coordinate);

    // Fetch events of the object manager, on the thread that sends them. The wrapper made for
    // the payload takes it over (the event's pointer is cleared); a failed fetch (no payload)
    // fires nothing. Each returns true.
    bool OnFetchModelFinished(FetchModelFinishEvent* evt);
    bool OnFetchPicture3DFinished(FetchPicture3DFinishEvent* evt);
    /// Also deletes the event's name, layer or not.
    bool OnFetchLayer3DFinished(FetchLayer3DFinishEvent* evt);

    // Engine callbacks, on the engine's threads; the user value is the control's registry
    // number.
    static void OnFlownEnd(uint64_t userValue);
    static void OnObjectSelected(uint64_t userValue, int id);
    /// Fires "onBubbleEvent" with a view of the scene's bubble and the low 32 bits of the type.
    static void OnBubbleEvent(uint64_t userValue, int64_t bubble, int64_t eventType);
    /// Fires "onGeometryModified" with the name of the layer's scripting object, else
    /// "TrackingLayer" for the scene's tracking layer, else the engine layer's own name.
    static void OnGeometryModified(uint64_t userValue, int id, QZR::QZLayer3D* layer);
    // Measuring, while the user draws (tracking) and when the drawing is done (tracked): each
    // fires its event with the drawing's values and a copy of a drawn line (distance, height) or
    // region (area), or null for any other geometry.
    using MeasureTracking = std::remove_pointer_t<QZR::QZTracking3DFunc>;
    using MeasureTracked = std::remove_pointer_t<QZR::QZTracked3DFunc>;
    static MeasureTracking OnMeasureDistance;
    static MeasureTracking OnMeasureArea;
    static MeasureTracking OnMeasureHeight;
    static MeasureTracked OnMeasureDistanceFinished;
    static MeasureTracked OnMeasureAreaFinished;
    static MeasureTracked OnMeasureHeightFinished;

    // Script properties.
    /// "Identifier": a text that tells this element apart from the others of the process.
    std::string GetIdentifier() const;
    /// "IsAlwaysActive": the stored value (false until set); setting also tells the scene's
    /// render target to draw while the window is inactive.
    bool IsAlwaysActive() const { return m_bAlwaysActive; }
    void SetAlwaysActive(bool active);
    /// "IsAlwaysUpdate": the stored value (false until set); setting also makes this element's
    /// engine scene draw every frame anew.
    bool IsAlwaysUpdate() const { return m_bAlwaysUpdate; }
    void SetAlwaysUpdate(bool update);
    /// "IsDynamicSelection" of the engine scene; false, and setting does nothing, without
    /// editor window.
    bool IsDynamicSelection() const;
    void SetDynamicSelection(bool dynamic);
    /// "ObjectManager": the object factory made at attach; empty before.
    boost::shared_ptr<VXObjectManager> GetObjectManager() const;
    /// "IsRenderSystemSupported": the engine graphics' support test; false without editor
    /// window, engine scene or graphics.
    bool IsRenderSystemSupported() const;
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
    /// "IsFPSVisible": the frame-rate display of this element's scene; false, and setting does
    /// nothing, without engine scene.
    bool IsFPSVisible() const;
    void SetFPSVisible(bool visible);
    /// "ControlOffsetX" and "ControlOffsetY": the render target window's position within its
    /// parent window, in screen pixels; -1 without editor window, target window or parent.
    int GetControlOffsetX() const;
    int GetControlOffsetY() const;
    /// "SceneUserAction": the stored value (0 until set). Setting stores it and gives the
    /// engine the user action; the measuring actions (31, 37, 39 distance; 32, 38 area; 33
    /// height) first install their callbacks. Without editor window setting does nothing.
    int GetSceneUserAction() const { return m_nSceneUserAction; }
    void SetSceneUserAction(int action);
    /// "SceneServicesList", "Layer3DServicesList", "Layer3DWMTSServicesList" and "Bubbles":
    /// made on the first read, the same object afterwards.
    boost::shared_ptr<VXSceneServicesList> GetSceneServicesList();
    boost::shared_ptr<VXLayer3DServicesList> GetLayer3DServicesList();
    boost::shared_ptr<VXLayer3DWMTSServicesList> GetLayer3DWMTSServicesList();
    /// The collection is given this element's engine scene while there is an editor window.
    boost::shared_ptr<VXBubbles> GetBubbles();
    /// "SnapMode" of the engine scene; 0 without editor window. Setting a new mode stops the
    /// camera's motion, refreshes the layers that snapping reads and the scene; setting the
    /// current mode, or any mode without editor window, does nothing.
    int GetSnapMode() const;
    void SetSnapMode(int mode);

    // Script methods.
    /// "PixelToGlobe": the globe position under the window pixel, looked at on the terrain
    /// (mode 0) or the nearest object (any other mode); x, y and z of 1.7976931348623157e308
    /// where no globe is seen, without editor window or for a null point.
    boost::shared_ptr<VXPoint3D> PixelToGlobe(const boost::shared_ptr<VXPoint>& point, int mode);
    /// "GlobeToPixel": the logical window pixel of a position (longitude and latitude in
    /// degrees, height in metres); null without editor window, for a null point and where the
    /// position has no pixel (not finite, or beyond the integer range).
    boost::shared_ptr<VXPoint> GlobeToPixel(const boost::shared_ptr<VXPoint3D>& point);
    /// "CheckPluginUpdate": the update address the server's version file names when its package
    /// version is greater than the installed one; "" otherwise and on every failure (logged).
    /// The downloaded version file is deleted on every path.
    std::string CheckPluginUpdate(const std::string& address);
    /// "GetPluginVersion": the installed plug-in version ("ovl:Version" of
    /// "pluginversion.xml"); "" when the file or the element is missing.
    std::string GetPluginVersion();

    /// The origin of the control's page, given when it was made.
    const PageOrigin& GetPageOrigin() const { return m_pageOrigin; }

    /// The control's number in the process: the user value of its engine callbacks, and what
    /// objects that must reach their control later keep in place of its address.
    uint64_t GetInstanceNumber() const { return m_nCallbackNumber; }
    /// The attached control of that number while it lives; empty for any other number.
    static boost::shared_ptr<VXSceneControl> FromInstanceNumber(uint64_t number);

private:
    /// Modifier flags of the editor window (Shift 1, Ctrl 2, Alt 4) from readKey (GetKeyState or
    /// GetAsyncKeyState).
    static unsigned int KeyStateFlags(SHORT (*readKey)(int));
    /// The control's window offset within its parent (x or y); -1 when it cannot be had.
    int ControlOffset(bool horizontal) const;

    HWND m_hWnd = nullptr;
    EngineHolder<QZR::QZSceneEditorWnd> m_pSceneEditorWnd;
    bool m_bSceneAntialias = true;
    int m_nSceneAntialiasValue = -1;
    bool m_bAlwaysUpdate = false;
    bool m_bAlwaysActive = false;
    boost::shared_ptr<VXScene> m_VXScene;
    boost::shared_ptr<VXObjectManager> m_VXObjectManager;
    boost::shared_ptr<VXSceneServicesList> m_VXSceneServicesList;
    boost::shared_ptr<VXLayer3DServicesList> m_VXLayer3DServicesList;
    boost::shared_ptr<VXLayer3DWMTSServicesList> m_VXLayer3DWMTSServicesList;
    boost::shared_ptr<VXBubbles> m_VXBubbles;
    int m_nSceneUserAction = 0;
    FB::PluginWindow* m_pPluginWindow = nullptr;
    bool m_bSized = false;

    /// This control's number in the process: its identifier and its callbacks' user value.
    uint64_t m_nCallbackNumber;
    /// The element's engine scene while it lives (owned by the root).
    QZR::QZScene3D* m_pQZScene3D = nullptr;
    /// True once attach has reached the engine root.
    bool m_bUsedRoot = false;
    bool m_bShutDown = false;
    int m_nWindowsMajorVersion = 0;
    /// The origin of the element's page.
    PageOrigin m_pageOrigin;
};
