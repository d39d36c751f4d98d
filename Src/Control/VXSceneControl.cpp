#include "VXSceneControl.h"

#include <Factory/VXObjectManager.h>
#include <KoScene/PltxSystem.h>
#include <KoScene/QZCameraWorld.h>
#include <KoScene/QZGraphics3D.h>
#include <KoScene/QZLatLongGrid.h>
#include <KoScene/QZRenderParam.h>
#include <KoScene/QZRenderTarget.h>
#include <KoScene/QZRoot3D.h>
#include <KoScene/QZScene3D.h>
#include <KoSceneEditor/QZSceneEditorWnd.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZStyle.h>
#include <PluginIdentity.h>
#include <Scene/VXScene.h>
#include <Settings/PluginSettings.h>
#include <algorithm>
#include <atomic>
#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <firebreath/PluginEvents/KeyboardEvents.h>
#include <firebreath/PluginEvents/MouseEvents.h>
#include <firebreath/PluginEvents/WindowEvents.h>
#include <firebreath/PluginWindowWin.h>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

using PLTX::PltxUnicodeString;

namespace
{
// The engine root of the process and the engine scenes of its elements; touched only on the
// browser's thread.
struct EngineRoot
{
    EngineHolder<QZR::QZRoot3D> root;
    std::vector<QZR::QZScene3D*> liveScenes; // in attach order
};

EngineRoot& engineRoot()
{
    // Normally emptied by the last shutdown; an element never shut down loses its root when the
    // library unloads.
    static EngineRoot state;
    return state;
}

// Controls by number, so engine callbacks reach only a control that is still alive.
struct ControlRegistry
{
    std::mutex mutex;
    std::map<uint64_t, boost::weak_ptr<VXSceneControl>> controls;
};

ControlRegistry& controlRegistry()
{
    static ControlRegistry registry;
    return registry;
}

std::atomic<uint64_t> g_nextInstanceId{1};

// The plug-in module's instance handle, from which its cursors are loaded.
HINSTANCE moduleInstance()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&moduleInstance),
                       &module);
    return module;
}

// A window coordinate as the page receives it: its low 16 bits, unsigned.
int pagePosition(int coordinate)
{
    return static_cast<int>(static_cast<uint16_t>(coordinate));
}

// The wheel delta truncated to 16 bits.
short wheelDelta(double delta)
{
    if (!(delta > std::numeric_limits<int>::min() && delta < std::numeric_limits<int>::max()))
        return 0;
    return static_cast<short>(static_cast<int>(delta));
}

// Modifier flags of a key event from the framework's key code: Ctrl 2, Alt 4, Shift 1.
unsigned int keyCodeFlags(FB::FBKeyCode key)
{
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

VXSceneControl::VXSceneControl()
    : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>"), m_nInstanceId(g_nextInstanceId++)
{
    // Identity and the scene's objects.
    registerProperty("Identifier", FB::make_property(this, &VXSceneControl::GetIdentifier));
    registerProperty("Scene", FB::make_property(this, &VXSceneControl::GetScene));
    registerProperty("ObjectManager", FB::make_property(this, &VXSceneControl::GetObjectManager));
    // Scene antialiasing.
    registerProperty("SceneAntialiasValue",
                     FB::make_property(this,
                                       &VXSceneControl::GetSceneAntialiasValue,
                                       &VXSceneControl::SetSceneAntialiasValue));
    registerProperty("IsSceneAntialias",
                     FB::make_property(this,
                                       &VXSceneControl::IsSceneAntialias,
                                       &VXSceneControl::SetSceneAntialias));
    registerProperty("IsSceneAntialiasEffectNext",
                     FB::make_property(this,
                                       &VXSceneControl::IsSceneAntialiasEffectNext,
                                       &VXSceneControl::SetSceneAntialiasEffectNext));
    registerProperty("SceneAntialiasValueEffectNext",
                     FB::make_property(this,
                                       &VXSceneControl::GetSceneAntialiasValueEffectNext,
                                       &VXSceneControl::SetSceneAntialiasValueEffectNext));
}

VXSceneControl::~VXSceneControl()
{
    // A control that goes without being shut down takes its engine scene with it, so neither
    // the root nor a scene object the page still holds keeps pointing at it.
    shutdown();
    ControlRegistry& registry = controlRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.controls.erase(m_nInstanceId);
}

QZR::QZRoot3D* VXSceneControl::GetRoot3D()
{
    EngineRoot& state = engineRoot();
    if (!state.root)
    {
        state.root.Reset(new QZR::QZRoot3D());
        state.root->Initialize(nullptr);
        state.root->SetGraphics3DType(3);
    }
    return state.root.Get();
}

bool VXSceneControl::AttachToWindow(FB::PluginWindow* window)
{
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
    m_bUsedRoot = true;
    QZR::QZScene3D* scene = root->CreateScene(m_hWnd, nullptr);
    if (!scene)
    {
        QZ_LOG(400, "the engine made no scene on the plug-in window");
        return false;
    }
    m_pQZScene3D = scene;
    engineRoot().liveScenes.push_back(scene);
    {
        ControlRegistry& registry = controlRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.controls[m_nInstanceId] = weak_from_this();
    }

    // 6: the engine's XML parser library, beside the engine's base library.
    const PltxUnicodeString parserLibrary = QZR::QZFile::GetModulePath(u"KoBase") + "LIBEXPAT.DLL";
    LoadLibraryW(parserLibrary.c_str());

    // 7-8: the screen's DPI, and no latitude/longitude grid.
    HDC dc = GetDC(m_hWnd);
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(m_hWnd, dc);
    scene->InitializeScene(PltxUnicodeString(), dpiX, dpiY);
    if (QZR::QZLatLongGrid* grid = scene->GetLatLongGrid())
        grid->SetVisible(false);

    // 9-10: the camera, shown over the whole render target.
    QZR::QZCameraWorld* camera = scene->CreateCamera(u"Camera");
    if (camera)
        camera->SetEndFlyFunc(&VXSceneControl::OnFlownEnd, m_nInstanceId);
    if (QZR::QZRenderTarget* target = scene->GetRenderTarget())
        target->AddViewport(camera, 0, 0.0, 0.0, 1.0, 1.0);

    // 11-13: the editor window, the render parameters' icon, the engine callbacks.
    m_pSceneEditorWnd.Reset(new QZR::QZSceneEditorWnd(scene));
    if (QZR::QZRenderParam* param = scene->GetRenderParam())
        param->GetStyle()->SetIconName(PltxUnicodeString(PluginIdentity::MakerWebAddress));
    scene->SetGeometrySelected3DFunc(&VXSceneControl::OnObjectSelected, m_nInstanceId);
    scene->SetBubbleEventFunc(&VXSceneControl::OnBubbleEvent, m_nInstanceId);
    m_pSceneEditorWnd->SetAfterGeometry3DModifiedFunc(&VXSceneControl::OnGeometryModified,
                                                      m_nInstanceId);

    // 14-16: the scene object, the object factory, the active scene.
    m_VXScene = boost::make_shared<VXScene>();
    m_VXScene->SetQZScene3D(scene);
    m_VXScene->SetSceneEditorWnd(m_pSceneEditorWnd.Get());
    m_VXScene->Attach();
    m_VXObjectManager = boost::make_shared<VXObjectManager>();
    root->SetActiveScene(scene);

    // 17-20: settings, cache root, "temp.xml", supported data types.
    PluginSettings::SettleCacheRoot(m_nWindowsMajorVersion);
    m_VXScene->LoadSupportedDataTypes(PluginSettings::GetSysConfigPath());

    // 21-22.
    FireOnSceneInitialized(GetIdentifier());
    return true;
}

void VXSceneControl::Render()
{
    QZR::QZRoot3D* root = engineRoot().root.Get();
    if (m_pQZScene3D && root)
        root->Render();
}

void VXSceneControl::shutdown()
{
    if (m_bShutDown)
        return;
    m_bShutDown = true;
    DetachScene();
    m_pSceneEditorWnd.Reset(nullptr);

    EngineRoot& state = engineRoot();
    if (!m_bUsedRoot || !state.root)
        return;
    QZR::QZRoot3D* root = state.root.Get();
    if (m_pQZScene3D)
    {
        auto& live = state.liveScenes;
        live.erase(std::remove(live.begin(), live.end(), m_pQZScene3D), live.end());
        if (root->GetActiveScene() == m_pQZScene3D)
            root->SetActiveScene(live.empty() ? nullptr : live.back());
        root->DestoryScene(m_hWnd);
        m_pQZScene3D = nullptr;
    }
    if (!state.liveScenes.empty())
        return;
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
    QZR::QZRoot3D* root = engineRoot().root.Get();
    if (m_pQZScene3D && root)
        root->SetActiveScene(m_pQZScene3D);
}

boost::shared_ptr<VXScene> VXSceneControl::GetScene() const
{
    if (!m_VXScene)
        QZ_LOG(400, -100, "m_VXScene.get() == NULL");
    return m_VXScene;
}

bool VXSceneControl::WriteDefaultUserConfig(const PltxUnicodeString& path)
{
    return PluginSettings::WriteDefaultUserConfig(path);
}

unsigned int VXSceneControl::KeyStateFlags()
{
    unsigned int flags = 0;
    if (GetKeyState(VK_CONTROL) < 0)
        flags |= 2;
    if (GetKeyState(VK_SHIFT) < 0)
        flags |= 1;
    if (GetKeyState(VK_MENU) < 0)
        flags |= 4;
    return flags;
}

bool VXSceneControl::OnMouseButtonDown(FB::MouseDownEvent* evt, FB::PluginWindow* window)
{
    if (!m_pSceneEditorWnd)
        return false;
    if (!m_bSized && window)
    {
        m_pSceneEditorWnd->OnSize(window->getWindowWidth(), window->getWindowHeight());
        m_bSized = true;
    }
    const int shape = m_pSceneEditorWnd->Get3DCursorShape();
    const unsigned int flags = KeyStateFlags();
    const PLTX::PltxPoint point(evt->m_x, evt->m_y);
    const int x = pagePosition(evt->m_x);
    const int y = pagePosition(evt->m_y);
    switch (evt->m_Btn)
    {
    case FB::MouseButtonEvent::MouseButton_Left:
        m_pSceneEditorWnd->OnLButtonDown(flags, point);
        if (shape != 2)
            FireOnLButtonDown(x, y, 1);
        break;
    case FB::MouseButtonEvent::MouseButton_Right:
        m_pSceneEditorWnd->OnRButtonDown(flags, point);
        if (shape != 2)
            FireOnRButtonDown(x, y, 2);
        break;
    case FB::MouseButtonEvent::MouseButton_Middle:
        m_pSceneEditorWnd->OnMButtonDown(flags, point);
        if (shape != 2)
            FireOnMButtonDown(x, y, 32);
        break;
    }
    ActivateScene();
    return true;
}

bool VXSceneControl::OnMouseButtonUp(FB::MouseUpEvent* evt, FB::PluginWindow*)
{
    if (!m_pSceneEditorWnd)
        return false;
    const int shape = m_pSceneEditorWnd->Get3DCursorShape();
    const PLTX::PltxPoint point(evt->m_x, evt->m_y);
    const int x = pagePosition(evt->m_x);
    const int y = pagePosition(evt->m_y);
    switch (evt->m_Btn)
    {
    case FB::MouseButtonEvent::MouseButton_Left:
        m_pSceneEditorWnd->OnLButtonUp(0, point);
        if (shape != 2)
            FireOnLButtonUp(x, y, 1);
        break;
    case FB::MouseButtonEvent::MouseButton_Right:
        m_pSceneEditorWnd->OnRButtonUp(0, point);
        if (shape != 2)
            FireOnRButtonUp(x, y, 2);
        break;
    case FB::MouseButtonEvent::MouseButton_Middle:
        m_pSceneEditorWnd->OnMButtonUp(0, point);
        if (shape != 2)
            FireOnMButtonUp(x, y, 32);
        break;
    }
    return true;
}

bool VXSceneControl::OnMouseDoubleClick(FB::MouseDoubleClickEvent* evt, FB::PluginWindow*)
{
    if (!m_pSceneEditorWnd || m_pSceneEditorWnd->Get3DCursorShape() == 2)
        return false;
    const PLTX::PltxPoint point(evt->m_x, evt->m_y);
    const int x = pagePosition(evt->m_x);
    const int y = pagePosition(evt->m_y);
    if (evt->m_Btn == FB::MouseButtonEvent::MouseButton_Left)
    {
        m_pSceneEditorWnd->OnLButtonDblClk(0, point);
        FireOnLButtonDblClick(x, y, 1);
    }
    else if (evt->m_Btn == FB::MouseButtonEvent::MouseButton_Right)
    {
        m_pSceneEditorWnd->OnRButtonDblClk(0, point);
        FireOnRButtonDblClick(x, y, 2);
    }
    return true;
}

bool VXSceneControl::OnMouseMove(FB::MouseMoveEvent* evt, FB::PluginWindow*)
{
    unsigned int flags = 0;
    if (GetAsyncKeyState(VK_CONTROL) < 0)
        flags |= 2;
    if (GetAsyncKeyState(VK_SHIFT) < 0)
        flags |= 1;
    if (GetAsyncKeyState(VK_MENU) < 0)
        flags |= 4;
    if (m_pSceneEditorWnd)
    {
        m_pSceneEditorWnd->OnMouseMove(flags, PLTX::PltxPoint(evt->m_x, evt->m_y));
        FireOnMouseMove(pagePosition(evt->m_x), pagePosition(evt->m_y), 0);
    }
    return true;
}

bool VXSceneControl::OnMouseWheel(FB::MouseScrollEvent* evt, FB::PluginWindow*)
{
    if (m_pSceneEditorWnd)
    {
        m_pSceneEditorWnd->OnMouseWheel(
            0, wheelDelta(evt->m_dy), PLTX::PltxPoint(evt->m_x, evt->m_y));
        FireOnMouseWheel(pagePosition(evt->m_x), pagePosition(evt->m_y), 64);
    }
    return true;
}

bool VXSceneControl::OnKeyDown(FB::KeyDownEvent* evt, FB::PluginWindow*)
{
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
        m_bSized = true;
    }
    return true;
}

bool VXSceneControl::OnSetCursor(FB::CursorEvents*, FB::PluginWindow*)
{
    if (!m_pSceneEditorWnd)
        return false;
    const int resource = CursorResourceForShape(m_pSceneEditorWnd->Get3DCursorShape());
    HCURSOR cursor = LoadCursorW(moduleInstance(), MAKEINTRESOURCEW(resource));
    if (cursor)
    {
        SetCursor(cursor);
    }
    else
    {
        static std::atomic<bool> logged{false};
        if (!logged.exchange(true))
            QZ_LOG(400, resource, "the cursor resource cannot be loaded");
    }
    return true;
}

bool VXSceneControl::OnFocusChanged()
{
    if (!m_bShutDown)
        FireOnFocusChanged();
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
        return 119;
    }
}

boost::shared_ptr<VXSceneControl> VXSceneControl::FromInstanceNumber(uint64_t number)
{
    if (number == 0)
        return boost::shared_ptr<VXSceneControl>();
    ControlRegistry& registry = controlRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto it = registry.controls.find(number);
    return it == registry.controls.end() ? boost::shared_ptr<VXSceneControl>() : it->second.lock();
}

void VXSceneControl::OnFlownEnd(uint64_t userValue)
{
    if (auto control = FromInstanceNumber(userValue))
        control->FireOnFlownEnd();
}

void VXSceneControl::OnObjectSelected(uint64_t userValue, int id)
{
    if (id <= 0)
        return;
    if (auto control = FromInstanceNumber(userValue))
        control->FireOnObjectSelected(id);
}

void VXSceneControl::OnBubbleEvent(uint64_t, int64_t, int64_t)
{
    // Bubbles reach the page through their scripting object; as long as bubbles have none,
    // their events are not passed on.
}

void VXSceneControl::OnGeometryModified(uint64_t, int, QZR::QZLayer3D*)
{
    // An edit reaches the page under the name of the layer's scripting object; as long as the
    // scene's layers have none, edits are not passed on.
}

void VXSceneControl::FireOnSceneInitialized(const std::string& identifier)
{
    FireEvent("onSceneInitialized", FB::VariantList{identifier});
}

void VXSceneControl::FireOnSceneAntialiasFailed()
{
    FireEvent("onSceneAntialiasFailed", FB::VariantList{});
}

void VXSceneControl::FireOnFocusChanged()
{
    FireEvent("onFocusChanged", FB::VariantList{});
}

void VXSceneControl::FireOnFlownEnd()
{
    FireEvent("onFlownEnd", FB::VariantList{});
}

void VXSceneControl::FireOnObjectSelected(int id)
{
    FireEvent("onObjectSelected", FB::VariantList{id});
}

void VXSceneControl::FireOnLButtonDown(int x, int y, int button)
{
    FireEvent("onLButtonDown", FB::VariantList{x, y, button});
}

void VXSceneControl::FireOnLButtonDblClick(int x, int y, int button)
{
    FireEvent("onLButtonDblClick", FB::VariantList{x, y, button});
}

void VXSceneControl::FireOnLButtonUp(int x, int y, int button)
{
    FireEvent("onLButtonUp", FB::VariantList{x, y, button});
}

void VXSceneControl::FireOnRButtonDown(int x, int y, int button)
{
    FireEvent("onRButtonDown", FB::VariantList{x, y, button});
}

void VXSceneControl::FireOnRButtonDblClick(int x, int y, int button)
{
    FireEvent("onRButtonDblClick", FB::VariantList{x, y, button});
}

void VXSceneControl::FireOnRButtonUp(int x, int y, int button)
{
    FireEvent("onRButtonUp", FB::VariantList{x, y, button});
}

void VXSceneControl::FireOnMButtonDown(int x, int y, int button)
{
    FireEvent("onMButtonDown", FB::VariantList{x, y, button});
}

void VXSceneControl::FireOnMButtonUp(int x, int y, int button)
{
    FireEvent("onMButtonUp", FB::VariantList{x, y, button});
}

void VXSceneControl::FireOnMouseWheel(int x, int y, int button)
{
    FireEvent("onMouseWheel", FB::VariantList{x, y, button});
}

void VXSceneControl::FireOnMouseMove(int x, int y, int button)
{
    FireEvent("onMouseMove", FB::VariantList{x, y, button});
}

std::string VXSceneControl::GetIdentifier() const
{
    PltxUnicodeString identifier;
    identifier.Format("%08llX", static_cast<unsigned long long>(m_nInstanceId));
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
    if (!PluginSettings::SaveSceneAntialias(antialias))
        FireOnSceneAntialiasFailed();
}

int VXSceneControl::GetSceneAntialiasValueEffectNext() const
{
    return 0;
}

void VXSceneControl::SetSceneAntialiasValueEffectNext(int value)
{
    if (!PluginSettings::SaveSceneAntialiasValue(value))
        FireOnSceneAntialiasFailed();
}
