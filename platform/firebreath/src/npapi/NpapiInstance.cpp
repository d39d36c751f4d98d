/*
 * Ties one browser plug-in instance (an NPP) to the framework's PluginCore and turns the browser's
 * calls on it into framework calls. The constructor gets a core from the factory, gives it the
 * page's parameters and a host built from the user agent and the page address, then enters the
 * instance in a live set. The NPP functions find the instance through From, which checks that set.
 * setWindow makes the NpapiPluginWindow on its first call and hands it to the core. handleEvent
 * turns X events into framework events sent through that window. The destructor clears the npp in
 * the link it shares with scripting objects.
 */
#include "NpapiInstance.h"

#include "NpapiPluginWindow.h"
#include "NpapiScriptableObject.h"

#include <X11/keysym.h>
#include <boost/make_shared.hpp>
#include <firebreath/BrowserHost.h>
#include <firebreath/FactoryBase.h>
#include <firebreath/PluginCore.h>
#include <firebreath/PluginEvents/KeyboardEvents.h>
#include <firebreath/PluginEvents/MouseEvents.h>
#include <firebreath/PluginEvents/WindowEvents.h>
#include <mutex>
#include <npapi/npkeymap.h>
#include <set>
#include <stdexcept>

namespace FB
{
namespace Npapi
{

namespace
{

// Holds each NpapiInstance from the end of its constructor to the start of its destructor; From,
// LiveCount and CallOnBrowserThread read it under g_liveMutex.
std::mutex g_liveMutex;
std::set<const NpapiInstance*> g_live;

// Two presses of one button within this many milliseconds make a double click.
constexpr unsigned long kDoubleClickMs = 500;

// Mod1 is taken as the menu (Alt) modifier; other X modifier bits, such as Lock, are dropped.
unsigned int modifiersOf(unsigned int state)
{
    unsigned int modifiers = MouseEvent::ModifierState_None;
    if (state & ShiftMask)
        modifiers |= MouseEvent::ModifierState_Shift;
    if (state & ControlMask)
        modifiers |= MouseEvent::ModifierState_Control;
    if (state & Mod1Mask)
        modifiers |= MouseEvent::ModifierState_Menu;
    return modifiers;
}

struct KeyRow
{
    KeySym keysym;
    FBKeyCode key;
};

// X keys and their framework codes.
constexpr KeyRow kKeys[] = {
    {XK_BackSpace, FBKEY_BACKSPACE},
    {XK_Tab, FBKEY_TAB},
    {XK_Return, FBKEY_RETURN},
    {XK_KP_Enter, FBKEY_RETURN},
    {XK_Shift_L, FBKEY_SHIFT},
    {XK_Shift_R, FBKEY_SHIFT},
    {XK_Control_L, FBKEY_CONTROL},
    {XK_Control_R, FBKEY_CONTROL},
    {XK_Alt_L, FBKEY_ALT},
    {XK_Alt_R, FBKEY_ALT},
    {XK_Pause, FBKEY_PAUSE},
    {XK_Caps_Lock, FBKEY_CAPSLOCK},
    {XK_Escape, FBKEY_ESCAPE},
    {XK_space, FBKEY_SPACE},
    {XK_Page_Up, FBKEY_PAGEUP},
    {XK_Page_Down, FBKEY_PAGEDOWN},
    {XK_End, FBKEY_END},
    {XK_Home, FBKEY_HOME},
    {XK_Left, FBKEY_LEFT},
    {XK_Up, FBKEY_UP},
    {XK_Right, FBKEY_RIGHT},
    {XK_Down, FBKEY_DOWN},
    {XK_Insert, FBKEY_INSERT},
    {XK_Delete, FBKEY_DELETE},
    {XK_KP_0, FBKEY_NUMPAD0},
    {XK_KP_1, FBKEY_NUMPAD1},
    {XK_KP_2, FBKEY_NUMPAD2},
    {XK_KP_3, FBKEY_NUMPAD3},
    {XK_KP_4, FBKEY_NUMPAD4},
    {XK_KP_5, FBKEY_NUMPAD5},
    {XK_KP_6, FBKEY_NUMPAD6},
    {XK_KP_7, FBKEY_NUMPAD7},
    {XK_KP_8, FBKEY_NUMPAD8},
    {XK_KP_9, FBKEY_NUMPAD9},
    {XK_KP_Multiply, FBKEY_MULTIPLY},
    {XK_KP_Add, FBKEY_ADD},
    {XK_KP_Subtract, FBKEY_SUBTRACT},
    {XK_KP_Decimal, FBKEY_DECIMAL},
    {XK_KP_Divide, FBKEY_DIVIDE},
    {XK_F1, FBKEY_F1},
    {XK_F2, FBKEY_F2},
    {XK_F3, FBKEY_F3},
    {XK_F4, FBKEY_F4},
    {XK_F5, FBKEY_F5},
    {XK_F6, FBKEY_F6},
    {XK_F7, FBKEY_F7},
    {XK_F8, FBKEY_F8},
    {XK_F9, FBKEY_F9},
    {XK_F10, FBKEY_F10},
    {XK_F11, FBKEY_F11},
    {XK_F12, FBKEY_F12},
    {XK_Num_Lock, FBKEY_NUMLOCK},
    {XK_Scroll_Lock, FBKEY_SCROLL},
};

// The framework's and the Windows codes of an X key; false for a key without one.
bool keyOf(KeySym keysym, FBKeyCode& key, unsigned int& osKey)
{
    // A keysym missing from kKeys keeps FBKEY_UNKNOWN, yet still passes when the key map gives it
    // a nonzero Windows code; a keysym is refused only when it has no Windows code.
    key = FBKEY_UNKNOWN;
    for (const KeyRow& row : kKeys)
    {
        if (row.keysym == keysym)
        {
            key = row.key;
        }
    }
    osKey = NPKeyMap_WindowsKeyOf(keysym);
    return osKey != 0;
}

MouseButtonEvent::MouseButton buttonOf(unsigned int button)
{
    switch (button)
    {
    case Button2:
        return MouseButtonEvent::MouseButton_Middle;
    case Button3:
        return MouseButtonEvent::MouseButton_Right;
    // Button1, and any number other than 2 and 3 that reaches here, counts as the left button.
    default:
        return MouseButtonEvent::MouseButton_Left;
    }
}

} // namespace

NpapiInstance::NpapiInstance(NPP npp, const std::string& mimeType, const VariantMap& params)
    : m_link(std::make_shared<InstanceLink>())
{
    m_link->npp = npp;
    m_core = getFactoryInstance()->createPlugin(mimeType);
    if (!m_core)
    {
        // newInstance catches this and answers NPERR_GENERIC_ERROR; the instance was never entered
        // in the live set.
        throw std::runtime_error("the plug-in made no instance for " + mimeType);
    }
    const NPNetscapeFuncs& browser = Browser::Funcs();
    // A browser with no NPN_UserAgent, or one that gives null, leaves the user agent empty.
    const char* userAgent = browser.uagent ? browser.uagent(npp) : nullptr;
    m_core->setParams(params);
    m_core->setHost(
        boost::make_shared<NpapiBrowserHost>(userAgent ? userAgent : "", pageLocation(npp)));
    std::lock_guard<std::mutex> lock(g_liveMutex);
    // Registering last means a constructor that throws never appears in g_live.
    g_live.insert(this);
}

NpapiInstance::~NpapiInstance()
{
    {
        std::lock_guard<std::mutex> lock(g_liveMutex);
        // Leaving the live set first makes From return null for this NPP during the rest of
        // teardown, and keeps CallOnBrowserThread from choosing this instance.
        g_live.erase(this);
    }
    try
    {
        m_core->shutdown();
        m_core->ClearWindow();
    }
    catch (const std::exception&)
    {
        // The instance goes whatever its shutdown says.
    }
    // The window goes before the core, and npp is cleared last in the shared link, so scripting
    // objects that outlive the instance through the link see a null npp.
    m_window.reset();
    m_core.reset();
    m_link->npp = nullptr;
}

NpapiInstance* NpapiInstance::From(NPP npp)
{
    if (!npp || !npp->pdata)
    {
        return nullptr;
    }
    auto* instance = static_cast<NpapiInstance*>(npp->pdata);
    std::lock_guard<std::mutex> lock(g_liveMutex);
    // Both tests are needed: pdata must point at a live NpapiInstance, and that instance must
    // belong to this very NPP. Any other pdata gives null rather than a cast that is used.
    return g_live.count(instance) && instance->m_link->npp == npp ? instance : nullptr;
}

std::size_t NpapiInstance::LiveCount()
{
    std::lock_guard<std::mutex> lock(g_liveMutex);
    return g_live.size();
}

bool NpapiInstance::CallOnBrowserThread(void (*task)(void*), void* data)
{
    // The lock keeps the chosen instance alive while the browser queues the call.
    std::lock_guard<std::mutex> lock(g_liveMutex);
    const NPNetscapeFuncs& browser = Browser::Funcs();
    if (g_live.empty() || !browser.pluginthreadasynccall)
    {
        return false;
    }
    // Any live instance's NPP serves for the call; the first one in the set's pointer order is
    // used, and the browser runs task on its thread later.
    browser.pluginthreadasynccall((*g_live.begin())->m_link->npp, task, data);
    return true;
}

std::string NpapiInstance::pageLocation(NPP npp)
{
    const NPNetscapeFuncs& browser = Browser::Funcs();
    // Reads window.location.href through NPRuntime; a step that fails, or an href that is not a
    // string, leaves the address empty.
    NPObject* window = nullptr;
    if (!browser.getvalue || browser.getvalue(npp, NPNVWindowNPObject, &window) != NPERR_NO_ERROR ||
        !window)
    {
        return std::string();
    }
    std::string address;
    NPVariant location;
    VOID_TO_NPVARIANT(location);
    if (browser.getproperty(npp, window, Browser::Identifier("location"), &location) &&
        NPVARIANT_IS_OBJECT(location))
    {
        NPVariant href;
        VOID_TO_NPVARIANT(href);
        if (browser.getproperty(
                npp, NPVARIANT_TO_OBJECT(location), Browser::Identifier("href"), &href) &&
            NPVARIANT_IS_STRING(href) && NPVARIANT_TO_STRING(href).UTF8Characters)
        {
            address.assign(NPVARIANT_TO_STRING(href).UTF8Characters,
                           NPVARIANT_TO_STRING(href).UTF8Length);
        }
        // Each variant starts void, so it can be released whether or not getproperty filled it.
        Browser::Release(href);
    }
    Browser::Release(location);
    // The object from NPNVWindowNPObject comes retained, so this releases it.
    browser.releaseobject(window);
    return address;
}

NPError NpapiInstance::setWindow(const NPWindow& window)
{
    // A zero width or height is refused before any window is made, so the core never gets an empty
    // window.
    if (window.width == 0 || window.height == 0)
    {
        return NPERR_INVALID_PARAM;
    }
    const int width = static_cast<int>(window.width);
    const int height = static_cast<int>(window.height);
    // Only the first call makes the window, sets its DPI and hands it to the core; later calls
    // only move and resize it.
    if (m_window)
    {
        m_window->setWindowPosition(window.x, window.y);
        m_window->setWindowSize(width, height);
        return NPERR_NO_ERROR;
    }
    m_window = std::make_unique<NpapiPluginWindow>(m_link->npp, width, height);
    m_window->setWindowPosition(window.x, window.y);
    const auto* display = static_cast<const NPSetWindowCallbackStruct*>(window.ws_info);
    if (display && display->display)
    {
        // Logical DPI of the screen the browser shows the page on.
        Screen* screen = DefaultScreenOfDisplay(display->display);
        if (screen && screen->mwidth > 0 && screen->mheight > 0)
        {
            // The DPI is pixels per inch, found from the screen's size in millimetres: 1920 pixels
            // over 508 mm gives 1920 × 25.4 / 508 = 96. Adding 0.5 before truncating rounds the
            // result.
            m_window->setDpi(static_cast<int>(screen->width * 25.4 / screen->mwidth + 0.5),
                             static_cast<int>(screen->height * 25.4 / screen->mheight + 0.5));
        }
    }
    else if (const NPNetscapeFuncs& browser = Browser::Funcs(); browser.getvalue)
    {
        // Without a display, the page's zoom scales the logical DPI of 96.
        double zoom = 0;
        if (browser.getvalue(m_link->npp, NPNVCSSZoomFactor, &zoom) == NPERR_NO_ERROR && zoom > 0 &&
            zoom <= 16)
        {
            // Zoom 1.25 gives 96 × 1.25 + 0.5 = 120.5, truncated to 120; zoom 1.3 gives 125. A
            // zoom outside (0, 16] leaves the window's DPI as it was made.
            const int dpi = static_cast<int>(96 * zoom + 0.5);
            m_window->setDpi(dpi, dpi);
        }
    }
    m_core->SetWindow(m_window.get());
    return NPERR_NO_ERROR;
}

bool NpapiInstance::handleEvent(const XEvent& event)
{
    if (!m_window)
    {
        return false;
    }
    switch (event.type)
    {
    case ButtonPress:
    {
        const XButtonEvent& press = event.xbutton;
        const unsigned int modifiers = modifiersOf(press.state);
        // Buttons 4 to 7 are the wheel, one notch of 120 each. Buttons 4 and 5 give dy +120 and
        // -120; buttons 6 and 7 give dx -120 and +120.
        if (press.button >= Button4 && press.button <= 7)
        {
            const double notch = 120;
            const double dy = press.button == Button4   ? notch
                              : press.button == Button5 ? -notch
                                                        : 0;
            const double dx = press.button == 6 ? -notch : press.button == 7 ? notch : 0;
            MouseScrollEvent scroll(press.x, press.y, dx, dy, modifiers);
            return m_window->SendEvent(&scroll);
        }
        // A second press of the same button within kDoubleClickMs gives a double click and resets
        // the time to 0, so the next quick press is a plain press. After a press at 1000 ms,
        // presses at 1300 and 1400 ms give a double click and then a down.
        const bool twice = m_lastPressButton == press.button && m_lastPressTime != 0 &&
                           press.time - m_lastPressTime <= kDoubleClickMs;
        m_lastPressButton = press.button;
        m_lastPressTime = twice ? 0 : press.time;
        if (twice)
        {
            MouseDoubleClickEvent click(buttonOf(press.button), press.x, press.y, modifiers);
            return m_window->SendEvent(&click);
        }
        MouseDownEvent down(buttonOf(press.button), press.x, press.y, modifiers);
        return m_window->SendEvent(&down);
    }
    case ButtonRelease:
    {
        const XButtonEvent& release = event.xbutton;
        // Wheel releases count as handled but send nothing.
        if (release.button >= Button4 && release.button <= 7)
        {
            // The wheel's turn came with its press.
            return true;
        }
        MouseUpEvent up(buttonOf(release.button), release.x, release.y, modifiersOf(release.state));
        return m_window->SendEvent(&up);
    }
    case MotionNotify:
    {
        MouseMoveEvent move(event.xmotion.x, event.xmotion.y, modifiersOf(event.xmotion.state));
        return m_window->SendEvent(&move);
    }
    case KeyPress:
    case KeyRelease:
    {
        // Key codes are the browser's display's, or the fixed key map's without a display.
        XKeyEvent key = event.xkey;
        // Index 0 looks up the unshifted keysym, so Shift does not change which key is reported.
        const KeySym keysym = key.display ? XLookupKeysym(&key, 0) : NPKeyMap_KeysymOf(key.keycode);
        FBKeyCode code = FBKEY_UNKNOWN;
        unsigned int osKey = 0;
        if (!keyOf(keysym, code, osKey))
        {
            // A key without a Windows code goes back to the browser as not taken.
            return false;
        }
        if (event.type == KeyPress)
        {
            KeyDownEvent down(code, osKey);
            return m_window->SendEvent(&down);
        }
        KeyUpEvent up(code, osKey);
        return m_window->SendEvent(&up);
    }
    case FocusIn:
    case FocusOut:
    {
        FocusChangedEvent focus(event.type == FocusIn);
        return m_window->SendEvent(&focus);
    }
    case EnterNotify:
    {
        SetCursorEvent cursor;
        return m_window->SendEvent(&cursor);
    }
    // Leave events, among others, are not forwarded.
    default:
        // GraphicsExpose among them: the plug-in draws nothing into the browser's drawable.
        return false;
    }
}

NPObject* NpapiInstance::scriptableObject()
{
    const JSAPIPtr root = m_core->getRootJSAPI();
    // With no root JSAPI, the page gets null and getValue answers NPERR_GENERIC_ERROR.
    return root ? ScriptableObject::Create(m_link, root) : nullptr;
}

void NpapiInstance::onBrowserTimer(uint32_t browserTimer)
{
    // Timers that arrive before the first setWindow are dropped.
    if (m_window)
    {
        m_window->onBrowserTimer(browserTimer);
    }
}

} // namespace Npapi
} // namespace FB
