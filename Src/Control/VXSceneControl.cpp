/*
 * Hosts the engine's 3D scene in the plug-in window and connects it to the page, to the windowing
 * framework's input events and to the engine callbacks. AttachToWindow builds the scene, camera,
 * editor window and scripting objects in a fixed order, then registers the control under its
 * callback number. Static engine callbacks carry that number and use the registry to look up the
 * control, raising page events only while it lives. Button, wheel, move and key input goes to the
 * editor window, and most of it is also raised as page events with 16-bit signed positions.
 * shutdown tears everything down once and releases the shared engine root when no live scene
 * remains.
 */
#include "VXSceneControl.h"

#include "Services/ServerAccess.h"
#include "events/FetchLayer3DFinishEvent.h"
#include "events/FetchModelFinishEvent.h"
#include "events/FetchPicture3DFinishEvent.h"

#include <Base/EngineCodes.h>
#include <Base/EngineRoot.h>
#include <Base/InstanceRegistry.h>
#include <Base/MessageLog.h>
#include <Base/PageEvents.h>
#include <Bubbles/VXBubble.h>
#include <Bubbles/VXBubbles.h>
#include <Conversions.h>
#include <Factory/VXObjectManager.h>
#include <Geometry/VXPoint.h>
#include <Geometry/VXPoint3D.h>
#include <Geometry3D/VXGeoLine3D.h>
#include <Geometry3D/VXGeoModel.h>
#include <Geometry3D/VXGeoPicture3D.h>
#include <Geometry3D/VXGeoRegion3D.h>
#include <GlobalConstants.h>
#include <KoBase3D/QZMathEngine.h>
#include <KoBase3D/QZVector3d.h>
#include <KoGeometry/QZGeometry.h>
#include <KoGeometry/QZGeometryManager.h>
#include <KoGeometry3D/QZGeoGroundOverlay.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <KoGeometry3D/QZGeoRegion3D.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <KoRender/QZBubble.h>
#include <KoScene/PltxSystem.h>
#include <KoScene/QZCameraWorld.h>
#include <KoScene/QZGraphics3D.h>
#include <KoScene/QZLatLongGrid.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZRenderParam.h>
#include <KoScene/QZRenderTarget.h>
#include <KoScene/QZRoot3D.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZStatusBar.h>
#include <KoScene/QZTrackingLayer3D.h>
#include <KoSceneEditor/QZSceneEditorWnd.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZStringEx.h>
#include <KoToolkit/QZStyle.h>
#include <Layers/VXLayer3D.h>
#include <Layers/VXLayer3Ds.h>
#include <Lists/VXLayer3DServicesList.h>
#include <Lists/VXLayer3DWMTSServicesList.h>
#include <Lists/VXSceneServicesList.h>
#include <PluginIdentity.h>
#include <Scene/VXScene.h>
#include <Settings/PluginSettings.h>
#include <Settings/PluginVersionFile.h>
#include <algorithm>
#include <atomic>
#include <boost/make_shared.hpp>
#include <cmath>
#include <cstdint>
#include <firebreath/PluginEvents/KeyboardEvents.h>
#include <firebreath/PluginEvents/MouseEvents.h>
#include <firebreath/PluginEvents/WindowEvents.h>
#include <firebreath/PluginWindowWin.h>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

using PLTX::PltxUnicodeString;

namespace
{
// Controls by number, so engine callbacks reach only a control that is still alive.
using ControlRegistry = InstanceRegistry<OwnerControl>;

// The plug-in module's instance handle, from which its cursors are loaded.
HINSTANCE moduleInstance()
{
    // FROM_ADDRESS finds the module that contains this function's own code, which is the plug-in
    // library and not the host program. UNCHANGED_REFCOUNT means no matching free is needed. On
    // failure, module stays null.
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&moduleInstance),
                       &module);
    return module;
}

// The wheel delta truncated to 16 bits.
short wheelDelta(double delta)
{
    // NaN fails both comparisons and gives 0. Other values are truncated to int and then narrowed:
    // 120.7 gives 120, while 70000 keeps its low 16 bits on two's-complement targets and gives
    // 4464.
    if (!(delta > std::numeric_limits<int>::min() && delta < std::numeric_limits<int>::max()))
        return 0;
    return static_cast<short>(static_cast<int>(delta));
}

// What "PixelToGlobe" answers where no globe is seen.
constexpr double kNoGlobe = std::numeric_limits<double>::max();
using EngineCodes::kDegreesToRadians;
using EngineCodes::kEarthRadius;

// User actions under which "PixelToGlobe" reads the depth of the frame on screen as it is, even
// while a mouse button is held.
bool isQuietAction(int action)
{
    // Only these five action codes skip the depth refresh that PixelToGlobe otherwise does while a
    // button is held.
    return action == 1 || action == 2 || action == 3 || action == 4 || action == 105;
}

// A projected device coordinate rounded half away from zero; nothing when it is not finite or
// its integer leaves the range of int.
std::optional<int> roundToPixel(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Rounds half away from zero: 2.5 gives 3, -2.5 gives -3, and -0.4 gives trunc(-0.9), which is
    // 0.
    const double rounded = value > 0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
    // The range is checked on the double before the cast, because converting an out-of-range
    // double to int is undefined.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(rounded);
}

// A measured geometry for the page: a copy of the engine's drawing when it is of the expected
// type, owned by a new wrapper; null for any other geometry.
template <class Wrapper>
boost::shared_ptr<Wrapper> measuredGeometry(QZR::QZGeometry* geometry, int expectedType)
{
    // A missing geometry or one of another type gives null, and the page receives that null as the
    // event's last value.
    if (!geometry || geometry->GetType() != expectedType)
        return boost::shared_ptr<Wrapper>();
    // The copy is what the wrapper owns; the engine's own drawing is left with the engine.
    QZR::QZGeometry* copy = QZR::QZGeometryManager::CloneGeometry(geometry);
    if (!copy)
    {
        QZ_LOG(400, "the measured geometry cannot be copied");
        return boost::shared_ptr<Wrapper>();
    }
    auto wrapper = boost::make_shared<Wrapper>();
    // When the wrapper refuses the copy, nothing else holds it, so it is deleted here.
    if (!wrapper->SetQZGeometry(copy))
    {
        delete copy;
        return boost::shared_ptr<Wrapper>();
    }
    return wrapper;
}

// Raises a page event on the control of the number while it lives: how the engine callbacks
// reach their control.
void fireOnControl(uint64_t number, const char* event, const FB::VariantList& values)
{
    // A number whose control is gone finds nothing, and the event is dropped.
    if (auto control = VXSceneControl::FromInstanceNumber(number))
        control->FireEvent(event, values);
}

// Raises a measuring event on the control of the number while it lives: the drawing's values,
// then a copy of the drawing when it is an engine Drawing (null for any other geometry), owned by
// a new Wrapper.
template <class Wrapper, class Drawing>
void fireMeasured(uint64_t number,
                  const char* event,
                  FB::VariantList values,
                  QZR::QZGeometry* geometry)
{
    auto control = VXSceneControl::FromInstanceNumber(number);
    if (!control)
        return;
    // The geometry always comes last. For example, a distance event carries {d1, d3, line or
    // null}.
    values.emplace_back(measuredGeometry<Wrapper>(geometry, Drawing::kType));
    control->FireEvent(event, values);
}

// The kinds of mouse-button input the control passes on.
enum ButtonInput
{
    kButtonDown,
    kButtonUp,
    kDoubleClick
};

// Where one kind of input of one button goes: the editor window's handler and the page event,
// with the button's code in that event.
struct ButtonRoute
{
    ButtonInput input;
    FB::MouseButtonEvent::MouseButton button;
    // An editor member function, called with the modifier flags and the window point.
    void (QZR::QZSceneEditorWnd::*handler)(unsigned int, const PLTX::PltxPoint&);
    const char* event;
    // The button code sent to the page: 1 left, 2 right, 32 middle. Move events send 0 and the
    // wheel sends 64.
    int pageButton;
};

constexpr auto kLeft = FB::MouseButtonEvent::MouseButton_Left;
constexpr auto kRight = FB::MouseButtonEvent::MouseButton_Right;
constexpr auto kMiddle = FB::MouseButtonEvent::MouseButton_Middle;
using Editor = QZR::QZSceneEditorWnd;

// Every route, one line each; the middle button's double click has none and goes nowhere.
const ButtonRoute kButtonRoutes[] = {
    {kButtonDown, kLeft, &Editor::OnLButtonDown, "onLButtonDown", 1},
    {kButtonDown, kRight, &Editor::OnRButtonDown, "onRButtonDown", 2},
    {kButtonDown, kMiddle, &Editor::OnMButtonDown, "onMButtonDown", 32},
    {kButtonUp, kLeft, &Editor::OnLButtonUp, "onLButtonUp", 1},
    {kButtonUp, kRight, &Editor::OnRButtonUp, "onRButtonUp", 2},
    {kButtonUp, kMiddle, &Editor::OnMButtonUp, "onMButtonUp", 32},
    {kDoubleClick, kLeft, &Editor::OnLButtonDblClk, "onLButtonDblClick", 1},
    {kDoubleClick, kRight, &Editor::OnRButtonDblClk, "onRButtonDblClick", 2},
};

// Gives the event's button to the editor window with the modifier flags and, when fire is true,
// raises the route's page event at the page position; input without route is ignored.
void passButton(ButtonInput input,
                const FB::MouseButtonEvent& evt,
                unsigned int flags,
                bool fire,
                Editor& editor,
                VXSceneControl& control)
{
    // Searches the eight routes in order. A middle-button double click matches none, so neither
    // the editor nor the page gets it.
    const ButtonRoute* route = std::find_if(std::begin(kButtonRoutes),
                                            std::end(kButtonRoutes),
                                            [input, &evt](const ButtonRoute& r)
                                            { return r.input == input && r.button == evt.m_Btn; });
    if (route == std::end(kButtonRoutes))
        return;
    (editor.*route->handler)(flags, PLTX::PltxPoint(evt.m_x, evt.m_y));
    // The editor always gets the button; fire only decides whether the page event is raised as
    // well.
    if (fire)
        control.FireEvent(route->event,
                          FB::VariantList{VXSceneControl::PagePosition(evt.m_x),
                                          VXSceneControl::PagePosition(evt.m_y),
                                          route->pageButton});
}

// A fetched geometry for the page: a new Wrapper takes the event's payload over (clearing the
// event's pointer) and is raised with event; nothing without payload or when the wrapper refuses
// it.
template <class Wrapper, class Payload>
void fireFetched(VXSceneControl& control, Payload*& payload, const char* event)
{
    // payload is a reference to the event's own field. It is cleared only when the wrapper accepts
    // the geometry, so on refusal the event still points at it.
    if (!payload)
        return;
    auto wrapper = boost::make_shared<Wrapper>();
    if (wrapper->SetQZGeometry(payload))
    {
        payload = nullptr;
        control.FireEvent(event, FB::VariantList{wrapper});
    }
}

// The object of a made-on-first-read property: made now when there is none yet.
template <class T> const boost::shared_ptr<T>& madeOnFirstRead(boost::shared_ptr<T>& object)
{
    // The first read creates the object, and every later read returns the same one.
    if (!object)
        object = boost::make_shared<T>();
    return object;
}

// The page's name of a layer whose geometry was modified: its scripting object's name, else
// "TrackingLayer" for the scene's tracking layer, else the engine layer's own name.
std::string modifiedLayerName(const VXScene& sceneObject, QZR::QZLayer3D* layer)
{
    // The collection's wrapper list is searched under its lock: this runs on an engine thread.
    if (auto layers = sceneObject.GetLayer3Ds())
    {
        // The collection's scripting name wins over both fallbacks below.
        if (auto wrapper = layers->FindWrapperOfLayer(layer))
            return wrapper->GetName();
    }
    QZR::QZScene3D* scene = sceneObject.GetQZScene3D();
    // The tracking layer has no wrapper in the collection, so it gets a fixed name.
    if (scene && layer == scene->GetTrackingLayer3D())
        return "TrackingLayer";
    // A layer the page holds no object for: the engine layer's own name.
    return UnicodeToStdString(layer->GetName());
}

// Modifier flags of a key event from the framework's key code: Ctrl 2, Alt 4, Shift 1.
unsigned int keyCodeFlags(FB::FBKeyCode key)
{
    // Only the modifier key itself yields a flag: pressing Shift gives 1, and 'A' gives 0 even
    // while Shift is held.
    switch (key)
    {
    case FB::FBKEY_CONTROL:
        return 2;
    case FB::FBKEY_ALT:
        return 4;
    case FB::FBKEY_SHIFT:
        return 1;
    default:
        return 0;
    }
}
} // namespace

// Delegates with a default page origin.
VXSceneControl::VXSceneControl() : VXSceneControl(PageOrigin()) {}

// The callback number is taken at construction, so GetIdentifier works before attach. The control
// joins the registry only in AttachToWindow.
VXSceneControl::VXSceneControl(const PageOrigin& origin)
    : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>"),
      m_nCallbackNumber(ControlRegistry::NextNumber()), m_pageOrigin(origin)
{
    // Each name here is the page's property or method name, bound to the member that serves it.
    registerClassMembers<VXSceneControl>(
        [](auto& r)
        {
            // Identity, activity and selection.
            r.Get("Identifier", &VXSceneControl::GetIdentifier);
            r.GetSet("IsAlwaysActive",
                     &VXSceneControl::IsAlwaysActive,
                     &VXSceneControl::SetAlwaysActive);
            r.GetSet("IsAlwaysUpdate",
                     &VXSceneControl::IsAlwaysUpdate,
                     &VXSceneControl::SetAlwaysUpdate);
            r.GetSet("IsDynamicSelection",
                     &VXSceneControl::IsDynamicSelection,
                     &VXSceneControl::SetDynamicSelection);
            // The scene's objects and the render system.
            r.Get("Scene", &VXSceneControl::GetScene);
            r.Get("ObjectManager", &VXSceneControl::GetObjectManager);
            r.Get("IsRenderSystemSupported", &VXSceneControl::IsRenderSystemSupported);
            // Scene antialiasing.
            r.GetSet("SceneAntialiasValue",
                     &VXSceneControl::GetSceneAntialiasValue,
                     &VXSceneControl::SetSceneAntialiasValue);
            r.GetSet("IsSceneAntialias",
                     &VXSceneControl::IsSceneAntialias,
                     &VXSceneControl::SetSceneAntialias);
            r.GetSet("IsSceneAntialiasEffectNext",
                     &VXSceneControl::IsSceneAntialiasEffectNext,
                     &VXSceneControl::SetSceneAntialiasEffectNext);
            r.GetSet("SceneAntialiasValueEffectNext",
                     &VXSceneControl::GetSceneAntialiasValueEffectNext,
                     &VXSceneControl::SetSceneAntialiasValueEffectNext);
            // Display, window and user action.
            r.GetSet("IsFPSVisible", &VXSceneControl::IsFPSVisible, &VXSceneControl::SetFPSVisible);
            r.Get("ControlOffsetX", &VXSceneControl::GetControlOffsetX);
            r.Get("ControlOffsetY", &VXSceneControl::GetControlOffsetY);
            r.GetSet("SceneUserAction",
                     &VXSceneControl::GetSceneUserAction,
                     &VXSceneControl::SetSceneUserAction);
            // Service lists and bubbles, made on first read.
            r.Get("SceneServicesList", &VXSceneControl::GetSceneServicesList);
            r.Get("Layer3DServicesList", &VXSceneControl::GetLayer3DServicesList);
            r.Get("Layer3DWMTSServicesList", &VXSceneControl::GetLayer3DWMTSServicesList);
            r.Get("Bubbles", &VXSceneControl::GetBubbles);
            r.GetSet("SnapMode", &VXSceneControl::GetSnapMode, &VXSceneControl::SetSnapMode);
            // Methods.
            r.Method("PixelToGlobe", &VXSceneControl::PixelToGlobe);
            r.Method("GlobeToPixel", &VXSceneControl::GlobeToPixel);
            r.Method("CheckPluginUpdate", &VXSceneControl::CheckPluginUpdate);
            r.Method("GetPluginVersion", &VXSceneControl::GetPluginVersion);
        });
}

VXSceneControl::~VXSceneControl()
{
    // A control that goes without being shut down takes its engine scene with it, so neither
    // the root nor a scene object the page still holds keeps pointing at it.
    shutdown();
    // The registry entry for this number goes after shutdown has run.
    ControlRegistry::Remove(m_nCallbackNumber);
}

QZR::QZRoot3D* VXSceneControl::GetRoot3D()
{
    return EngineRoot3D();
}

bool VXSceneControl::AttachToWindow(FB::PluginWindow* window)
{
    // Attaching happens at most once: a control that is shut down or already has a scene is
    // refused.
    if (m_bShutDown || m_pQZScene3D)
    {
        QZ_LOG(400, "the scene control is shut down or attached already");
        return false;
    }
    auto* windowWin = dynamic_cast<FB::PluginWindowWin*>(window);
    if (!windowWin)
    {
        QZ_LOG(400, "the plug-in window is no Windows window");
        return false;
    }

    // 1-4: Windows version, plug-in window, engine switches, window handle.
    m_nWindowsMajorVersion = LOBYTE(LOWORD(GetVersion()));
    m_pPluginWindow = window;
    PLTX::PltxSystem::ms_bNeedResetCurrentDirectory = 1;
    m_hWnd = windowWin->getHWND();

    // 5: the engine scene on the window.
    QZR::QZRoot3D* root = GetRoot3D();
    // Set before CreateScene, so that a later shutdown still considers releasing the root when
    // scene creation fails and no other live scene exists.
    m_bUsedRoot = true;
    QZR::QZScene3D* scene = root->CreateScene(m_hWnd, nullptr);
    if (!scene)
    {
        QZ_LOG(400, "the engine made no scene on the plug-in window");
        return false;
    }
    m_pQZScene3D = scene;
    // The scene joins the shared live list, which shutdown uses to pick the next active scene and
    // to decide when the root goes.
    TheEngineRoot().liveScenes.push_back(scene);
    // Registered only now, so engine callbacks carrying this number find the control once it has a
    // scene; the weak reference does not keep the control alive.
    ControlRegistry::Add(m_nCallbackNumber, weak_from_this());

    // 6: the engine's XML parser library, beside the engine's base library.
    const PltxUnicodeString parserLibrary = QZR::QZFile::GetModulePath(u"KoBase") + "LIBEXPAT.DLL";
    // The returned handle is not kept, and nothing here frees the library.
    LoadLibraryW(parserLibrary.c_str());

    // 7-8: the screen's DPI, and no latitude/longitude grid.
    HDC dc = GetDC(m_hWnd);
    // The device context is released right after the two DPI reads.
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(m_hWnd, dc);
    scene->InitializeScene(PltxUnicodeString(), dpiX, dpiY);
    if (QZR::QZLatLongGrid* grid = scene->GetLatLongGrid())
        grid->SetVisible(false);

    // 9-10: the camera, shown over the whole render target.
    QZR::QZCameraWorld* camera = scene->CreateCamera(u"Camera");
    if (camera)
        camera->SetEndFlyFunc(&VXSceneControl::OnFlownEnd, m_nCallbackNumber);
    if (QZR::QZRenderTarget* target = scene->GetRenderTarget())
        target->AddViewport(camera, 0, 0.0, 0.0, 1.0, 1.0);

    // 11-13: the editor window, the render parameters' icon, the engine callbacks.
    m_pSceneEditorWnd.Reset(new QZR::QZSceneEditorWnd(scene));
    if (QZR::QZRenderParam* param = scene->GetRenderParam())
        param->GetStyle()->SetIconName(PltxUnicodeString(PluginIdentity::MakerWebAddress));
    // Every engine callback gets m_nCallbackNumber and finds the control through
    // FromInstanceNumber.
    scene->SetGeometrySelected3DFunc(&VXSceneControl::OnObjectSelected, m_nCallbackNumber);
    scene->SetBubbleEventFunc(&VXSceneControl::OnBubbleEvent, m_nCallbackNumber);
    m_pSceneEditorWnd->SetAfterGeometry3DModifiedFunc(&VXSceneControl::OnGeometryModified,
                                                      m_nCallbackNumber);

    // 14-16: the scene object, the object factory, the active scene.
    m_VXScene = boost::make_shared<VXScene>();
    m_VXScene->SetPageOrigin(m_pageOrigin);
    m_VXScene->SetQZScene3D(scene);
    m_VXScene->SetSceneEditorWnd(m_pSceneEditorWnd.Get());
    // Attach runs only after the origin, the engine scene and the editor are set on the scene
    // object.
    m_VXScene->Attach();
    m_VXObjectManager = boost::make_shared<VXObjectManager>();
    // The object manager gets the number, not a pointer, so it reaches the control only while the
    // control is registered.
    m_VXObjectManager->SetOwnerControl(m_nCallbackNumber);
    m_VXObjectManager->SetPageOrigin(m_pageOrigin);
    root->SetActiveScene(scene);

    // 17-20: settings, cache root, "temp.xml", supported data types.
    PluginSettings::SettleCacheRoot(m_nWindowsMajorVersion);
    m_VXScene->LoadSupportedDataTypes(PluginSettings::GetSysConfigPath());

    // 21-22.
    FireEvent("onSceneInitialized", FB::VariantList{GetIdentifier()});
    return true;
}

void VXSceneControl::Render()
{
    QZR::QZRoot3D* root = TheEngineRoot().root.Get();
    // Nothing is drawn before attach or after the shared root has been reset.
    if (m_pQZScene3D && root)
        root->Render();
}

void VXSceneControl::addEventListener(const std::string& name, const FB::JSObjectPtr& listener)
{
    // A name outside this list is not passed to the framework, so no listener is registered for
    // it.
    if (IsPageEvent({"onSceneInitialized",
                     "onObjectSelected",
                     "onFlownEnd",
                     "onMeasureDistance",
                     "onMeasureArea",
                     "onMeasureHeight",
                     "onMeasureDistanceFinished",
                     "onMeasureAreaFinished",
                     "onMeasureHeightFinished",
                     "onBubbleEvent",
                     "onFetchModelFinished",
                     "onFetchPicture3DFinished",
                     "onFetchLayer3DFinished",
                     "onLButtonDown",
                     "onLButtonDblClick",
                     "onLButtonUp",
                     "onRButtonDown",
                     "onRButtonDblClick",
                     "onRButtonUp",
                     "onMButtonDown",
                     "onMButtonUp",
                     "onMouseWheel",
                     "onMouseMove",
                     "onFocusChanged",
                     "onSceneAntialiasFailed",
                     "onGeometryModified"},
                    name,
                    "the control"))
        FB::JSAPIAuto::addEventListener(name, listener);
}

void VXSceneControl::shutdown()
{
    // The flag makes shutdown idempotent, so the destructor's call after an explicit shutdown does
    // nothing.
    if (m_bShutDown)
        return;
    m_bShutDown = true;
    // The window goes first.
    DetachFromWindow();
    // The workers go before the engine scene their completions could still reach.
    if (m_VXScene)
        m_VXScene->shutdown();
    if (m_VXObjectManager)
        m_VXObjectManager->Close();
    // The editor window goes before the engine scene it was built on.
    m_pSceneEditorWnd.Reset(nullptr);

    EngineRoot& state = TheEngineRoot();
    // A control that never used the root, or one that outlived the root, leaves the shared root
    // alone.
    if (!m_bUsedRoot || !state.root)
        return;
    QZR::QZRoot3D* root = state.root.Get();
    if (m_pQZScene3D)
    {
        auto& live = state.liveScenes;
        // Erase-remove drops this scene from the live list. If it was active, the last remaining
        // scene becomes active, or none: with live scenes {A, B, C} and C active, removing C makes
        // B active.
        live.erase(std::remove(live.begin(), live.end(), m_pQZScene3D), live.end());
        if (root->GetActiveScene() == m_pQZScene3D)
            root->SetActiveScene(live.empty() ? nullptr : live.back());
        // The engine scene is destroyed by its window handle.
        root->DestoryScene(m_hWnd);
        m_pQZScene3D = nullptr;
    }
    // Other controls' scenes still need the root.
    if (!state.liveScenes.empty())
        return;
    // This was the last live scene, so the active graphics object is released and the shared root
    // is reset.
    if (QZR::QZGraphics3D* graphics = root->GetActiveGraphics3D())
        graphics->Release();
    state.root.Reset(nullptr);
}

void VXSceneControl::DetachScene()
{
    if (m_VXScene)
        m_VXScene->Detach();
}

void VXSceneControl::ActivateScene()
{
    QZR::QZRoot3D* root = TheEngineRoot().root.Get();
    if (m_pQZScene3D && root)
        root->SetActiveScene(m_pQZScene3D);
}

QZR::QZScene3D* VXSceneControl::GetQZScene3D() const
{
    // Gives null after shutdown, and also before the editor exists, even though m_pQZScene3D may
    // already be set partway through attach.
    return m_pSceneEditorWnd && !m_bShutDown ? m_pQZScene3D : nullptr;
}

QZR::QZSceneEditorWnd* VXSceneControl::GetSceneEditorWnd() const
{
    return m_bShutDown ? nullptr : m_pSceneEditorWnd.Get();
}

boost::shared_ptr<VXScene> VXSceneControl::GetScene() const
{
    // Logs and still returns the null pointer.
    if (!m_VXScene)
        QZ_LOG(400, -100, "m_VXScene.get() == NULL");
    return m_VXScene;
}

bool VXSceneControl::WriteDefaultUserConfig(const PltxUnicodeString& path)
{
    return PluginSettings::WriteDefaultUserConfig(path);
}

unsigned int VXSceneControl::KeyStateFlags(SHORT (*readKey)(int))
{
    unsigned int flags = 0;
    // A negative SHORT means the key's high bit is set, which means it is down. For example, Ctrl
    // and Shift held together give 2|1 = 3.
    if (readKey(VK_CONTROL) < 0)
        flags |= 2;
    if (readKey(VK_SHIFT) < 0)
        flags |= 1;
    if (readKey(VK_MENU) < 0)
        flags |= 4;
    return flags;
}

bool VXSceneControl::OnMouseButtonDown(FB::MouseDownEvent* evt, FB::PluginWindow* window)
{
    if (!m_pSceneEditorWnd)
        return false;
    // The first button press sizes the editor when no size event has arrived yet.
    if (!m_bSized && window)
    {
        m_pSceneEditorWnd->OnSize(window->getWindowWidth(), window->getWindowHeight());
        m_bSized = true;
    }
    // At cursor shape 2 the editor still gets the press, but the page event is held back.
    const bool fire = m_pSceneEditorWnd->Get3DCursorShape() != 2;
    passButton(
        kButtonDown, *evt, KeyStateFlags(&GetKeyState), fire, *m_pSceneEditorWnd.Get(), *this);
    // The pressed control's scene becomes the root's active scene.
    ActivateScene();
    return true;
}

bool VXSceneControl::OnMouseButtonUp(FB::MouseUpEvent* evt, FB::PluginWindow*)
{
    if (!m_pSceneEditorWnd)
        return false;
    const bool fire = m_pSceneEditorWnd->Get3DCursorShape() != 2;
    // Button-up passes no modifier flags.
    passButton(kButtonUp, *evt, 0, fire, *m_pSceneEditorWnd.Get(), *this);
    return true;
}

bool VXSceneControl::OnMouseDoubleClick(FB::MouseDoubleClickEvent* evt, FB::PluginWindow*)
{
    // A double click at cursor shape 2 is reported as unhandled and reaches neither the editor nor
    // the page.
    if (!m_pSceneEditorWnd || m_pSceneEditorWnd->Get3DCursorShape() == 2)
        return false;
    passButton(kDoubleClick, *evt, 0, true, *m_pSceneEditorWnd.Get(), *this);
    return true;
}

bool VXSceneControl::OnMouseMove(FB::MouseMoveEvent* evt, FB::PluginWindow*)
{
    // The asynchronous read gives the keys' state right now, not the state of the message queue.
    const unsigned int flags = KeyStateFlags(&GetAsyncKeyState);
    if (m_pSceneEditorWnd)
    {
        m_pSceneEditorWnd->OnMouseMove(flags, PLTX::PltxPoint(evt->m_x, evt->m_y));
        FireEvent("onMouseMove",
                  FB::VariantList{PagePosition(evt->m_x), PagePosition(evt->m_y), 0});
    }
    return true;
}

bool VXSceneControl::OnMouseWheel(FB::MouseScrollEvent* evt, FB::PluginWindow*)
{
    if (m_pSceneEditorWnd)
    {
        // The vertical scroll amount reaches the editor truncated to 16 bits, with no modifier
        // flags.
        m_pSceneEditorWnd->OnMouseWheel(
            0, wheelDelta(evt->m_dy), PLTX::PltxPoint(evt->m_x, evt->m_y));
        FireEvent("onMouseWheel",
                  FB::VariantList{PagePosition(evt->m_x), PagePosition(evt->m_y), 64});
    }
    return true;
}

bool VXSceneControl::OnKeyDown(FB::KeyDownEvent* evt, FB::PluginWindow*)
{
    // The editor gets the OS key code plus flags taken from the framework key, so only a modifier
    // key's own press carries a flag.
    if (m_pSceneEditorWnd)
        m_pSceneEditorWnd->OnKeyDown(evt->m_os_key_code, 0, keyCodeFlags(evt->m_key_code));
    return true;
}

bool VXSceneControl::OnKeyUp(FB::KeyUpEvent* evt, FB::PluginWindow*)
{
    if (m_pSceneEditorWnd)
        m_pSceneEditorWnd->OnKeyUp(evt->m_os_key_code, 0, keyCodeFlags(evt->m_key_code));
    return true;
}

bool VXSceneControl::OnSize(FB::PluginWindow* window)
{
    if (m_pSceneEditorWnd && window)
    {
        m_pSceneEditorWnd->OnSize(window->getWindowWidth(), window->getWindowHeight());
        // Marks the editor as sized, so the next button press does not size it again.
        m_bSized = true;
    }
    return true;
}

bool VXSceneControl::OnSetCursor(FB::CursorEvents*, FB::PluginWindow*)
{
    if (!m_pSceneEditorWnd)
        return false;
    const int resource = CursorResourceForShape(m_pSceneEditorWnd->Get3DCursorShape());
    // The cursor is loaded from this module's resources on every call.
    HCURSOR cursor = LoadCursorW(moduleInstance(), MAKEINTRESOURCEW(resource));
    if (cursor)
    {
        SetCursor(cursor);
    }
    else
    {
        static std::atomic<bool> logged{false};
        // The atomic exchange lets only the first failure in the process write the log record.
        if (!logged.exchange(true))
            QZ_LOG(400, resource, "the cursor resource cannot be loaded");
    }
    return true;
}

bool VXSceneControl::OnFocusChanged()
{
    // After shutdown, focus changes raise nothing.
    if (!m_bShutDown)
        FireEvent("onFocusChanged", FB::VariantList{});
    return true;
}

int VXSceneControl::CursorResourceForShape(int shape)
{
    switch (shape)
    {
    case 1:
        return 122;
    case 2:
        return 110;
    case 5:
    case 29:
        return 111;
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
        return 121;
    case 21:
        return 120;
    case 23:
        return 115;
    case 25:
    case 48:
        return 117;
    case 26:
    case 49:
        return 123;
    case 27:
        return 118;
    case 28:
        return 116;
    case 30:
        return 112;
    case 31:
        return 113;
    case 32:
        return 114;
    case 38:
        return 124;
    case 39:
        return 125;
    case 40:
        return 126;
    default:
        // Any shape not listed gets this resource.
        return 119;
    }
}

int VXSceneControl::PagePosition(int coordinate)
{
    // Keeps the low 16 bits and reads them as signed: 100 gives 100, 65535 gives -1, and 32768
    // gives -32768.
    return static_cast<int>(static_cast<int16_t>(static_cast<uint16_t>(coordinate)));
}

// Callers treat a null result as a control that is gone.
boost::shared_ptr<VXSceneControl> VXSceneControl::FromInstanceNumber(uint64_t number)
{
    // Every control registered is a scene control.
    return boost::static_pointer_cast<VXSceneControl>(ControlRegistry::Find(number));
}

void VXSceneControl::OnFlownEnd(uint64_t userValue)
{
    fireOnControl(userValue, "onFlownEnd", FB::VariantList{});
}

void VXSceneControl::OnObjectSelected(uint64_t userValue, int id)
{
    // Ids of zero or below raise nothing.
    if (id <= 0)
        return;
    fireOnControl(userValue, "onObjectSelected", FB::VariantList{id});
}

void VXSceneControl::OnBubbleEvent(uint64_t userValue, int64_t bubble, int64_t eventType)
{
    // A zero control number or a zero bubble value raises nothing.
    if (userValue == 0 || bubble == 0)
        return;
    auto control = FromInstanceNumber(userValue);
    if (!control)
        return;
    // A view of the scene's bubble, looked up among the scene's bubbles rather than trusted.
    QZR::QZScene3D* scene = control->m_pQZScene3D;
    QZR::QZBubble* found = nullptr;
    // The engine's integer is compared with each live bubble's address. A value that matches no
    // bubble of this scene raises no event.
    for (int i = 0; scene && !found && i < scene->GetBubbleCount(); ++i)
    {
        if (reinterpret_cast<intptr_t>(scene->GetBubble(i)) == static_cast<intptr_t>(bubble))
            found = scene->GetBubble(i);
    }
    if (!found)
        return;
    auto wrapper = VXBubbles::ViewOf(found);
    // The event type is cut to its low 32 bits before reaching the page, so 0x100000002 gives 2.
    control->FireEvent(
        "onBubbleEvent",
        FB::VariantList{static_cast<int>(static_cast<uint32_t>(eventType)), wrapper});
}

void VXSceneControl::OnGeometryModified(uint64_t userValue, int id, QZR::QZLayer3D* layer)
{
    // A zero id or a missing layer raises nothing.
    if (id == 0 || !layer)
        return;
    auto control = FromInstanceNumber(userValue);
    // Without a scene object there is no way to name the layer, so no event is raised.
    if (!control || !control->m_VXScene)
        return;
    control->FireEvent("onGeometryModified",
                       FB::VariantList{id, modifiedLayerName(*control->m_VXScene, layer)});
}

void VXSceneControl::OnMeasureDistance(uint64_t userValue,
                                       double&,
                                       double&,
                                       double&,
                                       int,
                                       double d1,
                                       double,
                                       double d3,
                                       double,
                                       double,
                                       double,
                                       double,
                                       QZR::QZGeometry* geometry)
{
    // Of all the engine values, only d1 and d3 reach the page; the reference parameters are left
    // untouched.
    fireMeasured<VXGeoLine3D, QZR::QZGeoLine3D>(
        userValue, "onMeasureDistance", FB::VariantList{d1, d3}, geometry);
}

void VXSceneControl::OnMeasureArea(uint64_t userValue,
                                   double&,
                                   double&,
                                   double&,
                                   int,
                                   double,
                                   double,
                                   double,
                                   double d4,
                                   double,
                                   double,
                                   double,
                                   QZR::QZGeometry* geometry)
{
    // Only d4 reaches the page, with a region copy.
    fireMeasured<VXGeoRegion3D, QZR::QZGeoRegion3D>(
        userValue, "onMeasureArea", FB::VariantList{d4}, geometry);
}

void VXSceneControl::OnMeasureHeight(uint64_t userValue,
                                     double&,
                                     double&,
                                     double&,
                                     int,
                                     double,
                                     double,
                                     double,
                                     double,
                                     double d5,
                                     double,
                                     double,
                                     QZR::QZGeometry* geometry)
{
    // Only d5 reaches the page; the drawing is copied as a line.
    fireMeasured<VXGeoLine3D, QZR::QZGeoLine3D>(
        userValue, "onMeasureHeight", FB::VariantList{d5}, geometry);
}

void VXSceneControl::OnMeasureDistanceFinished(
    uint64_t userValue, QZR::QZGeometry* geometry, double e1, double, double, double, double)
{
    // Only e1 reaches the page, followed by the line copy.
    fireMeasured<VXGeoLine3D, QZR::QZGeoLine3D>(
        userValue, "onMeasureDistanceFinished", FB::VariantList{e1}, geometry);
}

void VXSceneControl::OnMeasureAreaFinished(
    uint64_t userValue, QZR::QZGeometry* geometry, double, double e2, double, double, double)
{
    // Only e2 reaches the page, followed by the region copy.
    fireMeasured<VXGeoRegion3D, QZR::QZGeoRegion3D>(
        userValue, "onMeasureAreaFinished", FB::VariantList{e2}, geometry);
}

void VXSceneControl::OnMeasureHeightFinished(
    uint64_t userValue, QZR::QZGeometry* geometry, double, double, double e3, double, double)
{
    // Only e3 reaches the page, followed by the line copy.
    fireMeasured<VXGeoLine3D, QZR::QZGeoLine3D>(
        userValue, "onMeasureHeightFinished", FB::VariantList{e3}, geometry);
}

bool VXSceneControl::OnFetchModelFinished(FetchModelFinishEvent* evt)
{
    if (evt)
        fireFetched<VXGeoModel>(*this, evt->m_pModel, "onFetchModelFinished");
    return true;
}

bool VXSceneControl::OnFetchPicture3DFinished(FetchPicture3DFinishEvent* evt)
{
    if (evt)
        fireFetched<VXGeoPicture3D>(*this, evt->m_pPicture, "onFetchPicture3DFinished");
    return true;
}

bool VXSceneControl::OnFetchLayer3DFinished(FetchLayer3DFinishEvent* evt)
{
    if (!evt)
        return true;
    if (evt->m_pLayer)
    {
        // The wrapper keeps its default ownership: the layer is in no scene yet.
        auto layer = boost::make_shared<VXLayer3D>();
        layer->SetQZLayer3D(evt->m_pLayer);
        // The wrapper now holds the layer, so the event's pointer is cleared.
        evt->m_pLayer = nullptr;
        if (evt->m_pName)
            layer->SetDataName(UnicodeToStdString(*evt->m_pName));
        FireEvent("onFetchLayer3DFinished", FB::VariantList{layer});
    }
    // The name is deleted whether or not a layer came with it, and deleting null does nothing.
    delete evt->m_pName;
    evt->m_pName = nullptr;
    return true;
}

std::string VXSceneControl::GetIdentifier() const
{
    PltxUnicodeString identifier;
    // The number in uppercase hex, padded to at least eight digits: 26 gives "0000001A". Longer
    // numbers are not cut.
    identifier.Format("%08llX", static_cast<unsigned long long>(m_nCallbackNumber));
    return identifier.ToStd();
}

boost::shared_ptr<VXObjectManager> VXSceneControl::GetObjectManager() const
{
    return m_VXObjectManager;
}

bool VXSceneControl::IsSceneAntialiasEffectNext() const
{
    return false;
}

void VXSceneControl::SetSceneAntialiasEffectNext(bool antialias)
{
    // The value goes only to the plug-in settings, not to the running scene; a failed save raises
    // onSceneAntialiasFailed.
    if (!PluginSettings::SaveSceneAntialias(antialias))
        FireEvent("onSceneAntialiasFailed", FB::VariantList{});
}

int VXSceneControl::GetSceneAntialiasValueEffectNext() const
{
    return 0;
}

void VXSceneControl::SetSceneAntialiasValueEffectNext(int value)
{
    // The value goes only to the plug-in settings; a failed save raises onSceneAntialiasFailed.
    if (!PluginSettings::SaveSceneAntialiasValue(value))
        FireEvent("onSceneAntialiasFailed", FB::VariantList{});
}

void VXSceneControl::SetAlwaysActive(bool active)
{
    // The flag is kept even when there is no scene or render target to apply it to.
    m_bAlwaysActive = active;
    QZR::QZScene3D* scene = m_VXScene ? m_VXScene->GetQZScene3D() : nullptr;
    if (scene && scene->GetRenderTarget())
        scene->GetRenderTarget()->SetAlwaysActive(active);
}

void VXSceneControl::SetAlwaysUpdate(bool update)
{
    m_bAlwaysUpdate = update;
    // This element's own scene, not whichever scene another element made active last.
    if (m_pQZScene3D)
        m_pQZScene3D->m_bAlwaysUpdate.store(update);
}

bool VXSceneControl::IsDynamicSelection() const
{
    // False before attach, after the editor is gone, or when the engine says no.
    return m_pSceneEditorWnd && m_pQZScene3D && m_pQZScene3D->IsDynamicSelection();
}

void VXSceneControl::SetDynamicSelection(bool dynamic)
{
    if (m_pSceneEditorWnd && m_pQZScene3D)
        m_pQZScene3D->SetDynamicSelection(dynamic);
}

bool VXSceneControl::IsRenderSystemSupported() const
{
    if (!m_pSceneEditorWnd || !m_pQZScene3D)
        return false;
    QZR::QZGraphics3D* graphics = m_pQZScene3D->GetGraphics3D();
    // False when the scene has no graphics object.
    return graphics && graphics->IsRenderSystemSupported();
}

bool VXSceneControl::IsFPSVisible() const
{
    // This element's own scene, not whichever scene another element made active last.
    return m_pQZScene3D && m_pQZScene3D->GetStatusBar() &&
           m_pQZScene3D->GetStatusBar()->IsFPSVisible();
}

void VXSceneControl::SetFPSVisible(bool visible)
{
    if (m_pQZScene3D && m_pQZScene3D->GetStatusBar())
        m_pQZScene3D->GetStatusBar()->SetFPSVisible(visible);
}

int VXSceneControl::ControlOffset(bool horizontal) const
{
    // Gives -1 whenever the editor, the scene, the render target, the window or its parent is
    // missing, or a rectangle cannot be read.
    if (!m_pSceneEditorWnd || !m_pQZScene3D || !m_pQZScene3D->GetRenderTarget())
        return -1;
    HWND window = m_pQZScene3D->GetRenderTarget()->GetWindow();
    if (!window)
        return -1;
    HWND parent = GetParent(window);
    RECT windowRect{};
    RECT parentRect{};
    if (!parent || !GetWindowRect(window, &windowRect) || !GetWindowRect(parent, &parentRect))
        return -1;
    // Both rectangles are in screen coordinates, so a window left of 310 under a parent left of
    // 300 gives 10.
    return horizontal ? windowRect.left - parentRect.left : windowRect.top - parentRect.top;
}

int VXSceneControl::GetControlOffsetX() const
{
    return ControlOffset(true);
}

int VXSceneControl::GetControlOffsetY() const
{
    return ControlOffset(false);
}

void VXSceneControl::SetSceneUserAction(int action)
{
    QZR::QZSceneEditorWnd* editor = m_pSceneEditorWnd.Get();
    if (!editor)
        return;
    // The action is stored as given, even for codes that fall to the default case, where the
    // editor is set to action 1 instead. Action 57, for example, is stored as 57 while the editor
    // gets 1.
    m_nSceneUserAction = action;
    QZR::QZTracking3DFunc tracking = nullptr;
    QZR::QZTracked3DFunc tracked = nullptr;
    // Actions 31, 37 and 39 measure with the distance callbacks, 32 and 38 with the area ones, and
    // 33 with the height ones. Every other code returns without changing the measuring callbacks.
    switch (action)
    {
    case 31:
    case 37:
    case 39:
        tracking = &VXSceneControl::OnMeasureDistance;
        tracked = &VXSceneControl::OnMeasureDistanceFinished;
        break;
    case 32:
    case 38:
        tracking = &VXSceneControl::OnMeasureArea;
        tracked = &VXSceneControl::OnMeasureAreaFinished;
        break;
    case 33:
        tracking = &VXSceneControl::OnMeasureHeight;
        tracked = &VXSceneControl::OnMeasureHeightFinished;
        break;
    case 10:
        // Action 10 is the only one set with a second argument of 1.
        editor->SetUserAction(10, 1);
        return;
    case 105:
        editor->SetUserAction(105, 0);
        return;
    default:
        editor->SetUserAction(1, 0);
        return;
    }
    // Measuring: callbacks installed earlier stay until others replace them.
    editor->SetTracking3DFunc(tracking, m_nCallbackNumber);
    editor->SetTracked3DFunc(tracked, m_nCallbackNumber);
    editor->SetUserAction(action, 0);
}

boost::shared_ptr<VXSceneServicesList> VXSceneControl::GetSceneServicesList()
{
    // Created on first read and shared by every later read.
    return madeOnFirstRead(m_VXSceneServicesList);
}

boost::shared_ptr<VXLayer3DServicesList> VXSceneControl::GetLayer3DServicesList()
{
    return madeOnFirstRead(m_VXLayer3DServicesList);
}

boost::shared_ptr<VXLayer3DWMTSServicesList> VXSceneControl::GetLayer3DWMTSServicesList()
{
    return madeOnFirstRead(m_VXLayer3DWMTSServicesList);
}

boost::shared_ptr<VXBubbles> VXSceneControl::GetBubbles()
{
    if (!m_VXBubbles)
    {
        // It fronts the scene from attach until shutdown, also when read before attach.
        m_VXBubbles = boost::make_shared<VXBubbles>();
        // shared_from_this requires the control to be held by a boost::shared_ptr when Bubbles is
        // first read.
        m_VXBubbles->SetScene(SceneLink(shared_from_this()));
    }
    return m_VXBubbles;
}

int VXSceneControl::GetSnapMode() const
{
    return m_pSceneEditorWnd && m_pQZScene3D ? m_pQZScene3D->GetSnapMode() : 0;
}

void VXSceneControl::SetSnapMode(int mode)
{
    // Setting the current mode again does nothing, so the camera is not reset.
    if (!m_pSceneEditorWnd || !m_pQZScene3D || mode == m_pQZScene3D->GetSnapMode())
        return;
    if (m_VXScene)
    {
        // Camera motion is stopped before the snap mode changes.
        if (QZR::QZCameraWorld* camera = m_pQZScene3D->GetCamera(u"Camera"))
            camera->ResetMotion();
    }
    m_pQZScene3D->SetSnapMode(mode);
    if (m_VXScene)
    {
        // The snap layers are refreshed for the new mode first, then the scene.
        if (auto layers = m_VXScene->GetLayer3Ds())
            layers->RefreshSnapLayers();
        m_VXScene->Refresh();
    }
}

boost::shared_ptr<VXPoint3D> VXSceneControl::PixelToGlobe(const boost::shared_ptr<VXPoint>& point,
                                                          int mode)
{
    // All three values start at kNoGlobe, so a failed pick shows up in the result itself rather
    // than as null.
    auto result = boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(kNoGlobe, kNoGlobe, kNoGlobe));
    QZR::QZSceneEditorWnd* editor = m_pSceneEditorWnd.Get();
    if (!editor || !point)
        return result;
    const PLTX::PltxPoint pixel = point->GetValue();
    // Any non-zero mode becomes pick mode 1.
    const int pickMode = mode != 0 ? 1 : 0;
    // While a button drags the view the depth of the frame on screen is read anew first.
    if (pickMode == 0 && editor->GetMouseButtonID() != 0 && !isQuietAction(editor->GetUserAction()))
    {
        // The depth buffer is refreshed only in pick mode 0, while a button is held and the action
        // is not one of the quiet ones.
        if (m_pQZScene3D && m_pQZScene3D->GetRenderTarget())
            m_pQZScene3D->GetRenderTarget()->UpdateDepthBuffer();
    }
    QZR::QZVector3d position;
    // When the pick fails, the result keeps its kNoGlobe values.
    if (editor->PixelToGlobal(position, pixel, pickMode))
        result->SetValue(PLTX::PltxPoint3D(position.x, position.y, position.z));
    return result;
}

boost::shared_ptr<VXPoint> VXSceneControl::GlobeToPixel(const boost::shared_ptr<VXPoint3D>& point)
{
    QZR::QZSceneEditorWnd* editor = m_pSceneEditorWnd.Get();
    if (!editor || !m_pQZScene3D || !point)
        return boost::shared_ptr<VXPoint>();
    const PLTX::PltxPoint3D& place = point->GetValue();
    // The x and y degrees become radians, and z is added to kEarthRadius as the distance from the
    // centre.
    const QZR::QZVector3d cartesian = QZR::QZMathEngine::SphericalToCartesian(
        place.x * kDegreesToRadians, place.y * kDegreesToRadians, kEarthRadius + place.z);
    QZR::QZVector3d screen;
    // Without a graphics object, screen keeps the value it was constructed with.
    if (QZR::QZGraphics3D* graphics = m_pQZScene3D->GetGraphics3D())
        graphics->Project(cartesian, screen);
    const std::optional<int> x = roundToPixel(screen.x);
    const std::optional<int> y = roundToPixel(screen.y);
    // If either coordinate is non-finite or outside int, the result is null.
    if (!x || !y)
    {
        QZ_LOG(400, "the position has no window pixel");
        return boost::shared_ptr<VXPoint>();
    }
    // The window pixel is converted from device to logical units before it reaches the page.
    return boost::make_shared<VXPoint>(editor->DeviceToLogical(PLTX::PltxPoint(*x, *y)));
}

std::string VXSceneControl::CheckPluginUpdate(const std::string& address)
{
    if (m_bShutDown)
        return std::string();
    // A version file left by an earlier check goes, whichever way this one ends: the fetch deletes
    // it, and the paths that stop before the fetch discard it.
    const PltxUnicodeString server = StdStringToUnicode(address);
    // An empty address is logged here, and the condition below then discards the file and returns
    // empty.
    if (server.IsEmpty())
        LOG_MESSAGE_CODE(
            300, u"EAf013", PltxUnicodeString("CheckPluginUpdate: no server address is given"));
    // Answers is consulted only when the address is not empty.
    if (server.IsEmpty() || !ServerAccess::Answers(server, "CheckPluginUpdate"))
    {
        PluginVersionFile::Discard();
        return std::string();
    }
    const PltxUnicodeString localFile = PluginVersionFile::InstalledPath();
    // With no installed version file there is nothing to compare against, so the old file is
    // discarded and the path logged.
    if (!QZR::QZFile::IsExist(localFile))
    {
        PluginVersionFile::Discard();
        LOG_MESSAGE_CODE(500, u"ELe014", localFile);
        return std::string();
    }
    // A failed download is logged by the fetch ("EAg034" with the address).
    const auto fetched = PluginVersionFile::Fetch(server);
    // A failed fetch returns an empty string.
    if (!fetched)
        return std::string();
    const PltxUnicodeString localVersion =
        PluginVersionFile::Read(QZR::QZFile::GetActualPath(localFile)).packageVersion;
    // If either version is empty, the comparison is skipped with a log record.
    if (fetched->packageVersion.IsEmpty() || localVersion.IsEmpty())
    {
        LOG_MESSAGE_CODE(400, u"EAf016", PltxUnicodeString());
        return std::string();
    }
    // Compares the versions as numbers, not as strings: a fetched "120" against a local "119"
    // gives the update address, while an equal or lower version gives an empty string.
    return fetched->packageVersion.ToLong() > localVersion.ToLong()
               ? UnicodeToStdString(fetched->updateUrl)
               : std::string();
}

std::string VXSceneControl::GetPluginVersion()
{
    if (m_bShutDown)
        return std::string();
    const PltxUnicodeString file = PluginVersionFile::InstalledPath();
    if (!QZR::QZFile::IsExist(file))
    {
        // Named by its path, where the installation lacks it.
        LOG_MESSAGE_CODE(500, u"ELe014", file);
        return std::string();
    }
    // Reads the version field of the installed file, resolved to its actual path.
    return UnicodeToStdString(PluginVersionFile::Read(QZR::QZFile::GetActualPath(file)).version);
}
