/*
 * Hosts one plug-in instance, either through the library's factory with a FireBreath core and a
 * PluginWindowWin (ActiveX) or through the library's NPAPI instance functions with an
 * NpapiInstanceData and an NPWindow. The constructor picks the path from options.hosting;
 * afterwards a non-null m_core marks ActiveX and m_window or m_functions mark the rest, and send,
 * advanceTime and windowInfo dispatch on them. m_embedded is set once an instance exists and
 * cleared by the first leave, so shutdown runs at most once. Page input arrives as InputEvent and
 * becomes FireBreath events or X events; NPAPI press times are spaced so the plug-in sees a double
 * click only when one is sent.
 */
#include <algorithm>
#include <boost/make_shared.hpp>
#include <browser/ElementHost.h>
#include <browser/InputEvent.h>
#include <browser/PluginLibrary.h>
#include <cmath>
#include <cstdlib>
#include <firebreath/BrowserHost.h>
#include <firebreath/FactoryBase.h>
#include <firebreath/PluginCore.h>
#include <firebreath/PluginEvents/KeyboardEvents.h>
#include <firebreath/PluginEvents/WindowEvents.h>
#include <npapi/npkeymap.h>
#include <stdexcept>

namespace gavrona::browser
{

ElementHost::ElementHost(const PluginLibrary& library,
                         const std::string& mimeType,
                         const EmbedOptions& options,
                         const std::string& pageAddress,
                         NpapiInstanceData::Evaluator evaluator)
    : m_hosting(options.hosting), m_dpi(options.dpi)
{
    if (m_hosting == EmbedOptions::Hosting::ActiveX)
    {
        embedActiveX(library, mimeType, options, pageAddress);
    }
    else
    {
        embedNpapi(library, mimeType, options, pageAddress, std::move(evaluator));
    }
}

void ElementHost::embedActiveX(const PluginLibrary& library,
                               const std::string& mimeType,
                               const EmbedOptions& options,
                               const std::string& pageAddress)
{
    // The factory is null when the library offers no factory entry.
    if (!library.factory())
    {
        throw std::runtime_error("the plug-in library has no factory for the ActiveX hosting");
    }
    m_core = library.factory()->createPlugin(mimeType);
    if (!m_core)
    {
        throw std::runtime_error("the plug-in made no instance for " + mimeType);
    }
    // Set before the window and root are requested, so the leave in the catch below shuts the new
    // core down.
    m_embedded = true;
    m_core->setHost(
        boost::make_shared<FB::ActiveX::ActiveXBrowserHost>(options.userAgent, pageAddress));
    m_window = std::make_unique<FB::PluginWindowWin>(options.width, options.height);
    m_window->setDpi(options.dpi, options.dpi);
    try
    {
        // Either order ends with the window set and the root held; options.windowFirst only
        // decides which the plug-in sees first.
        if (options.windowFirst)
        {
            m_core->SetWindow(m_window.get());
            m_root = m_core->getRootJSAPI();
        }
        else
        {
            m_root = m_core->getRootJSAPI();
            m_core->SetWindow(m_window.get());
        }
        if (!m_root)
        {
            throw std::runtime_error("the plug-in gave no root scripting object");
        }
        // Reached only with a window set and a root held.
        m_core->onPluginReady();
    }
    catch (...)
    {
        // leave's own failure text is dropped; the original exception goes on to the caller.
        leave();
        throw;
    }
}

void ElementHost::embedNpapi(const PluginLibrary& library,
                             const std::string& mimeType,
                             const EmbedOptions& options,
                             const std::string& pageAddress,
                             NpapiInstanceData::Evaluator evaluator)
{
    // A pointer into the library's table, so the library must outlive this element; Browser
    // destroys elements before libraries.
    m_functions = &library.functions();
    // Each of these five is called unconditionally later, so a library missing any of them is
    // refused before an instance is made.
    if (!m_functions->newp || !m_functions->destroy || !m_functions->setwindow ||
        !m_functions->event || !m_functions->getvalue)
    {
        throw std::runtime_error("the plug-in library has no NPAPI instance functions");
    }
    m_instance = std::make_unique<NpapiInstanceData>(options.userAgent, pageAddress);
    // Zoom is relative to 96 DPI: dpi 144 gives 1.5.
    m_instance->setZoom(options.dpi / 96.0);
    m_instance->setEvaluator(std::move(evaluator));
    // The embed's attributes, as the page's <embed> element would give them.
    const std::string width = std::to_string(options.width);
    const std::string height = std::to_string(options.height);
    const char* names[] = {"type", "width", "height"};
    const char* values[] = {mimeType.c_str(), width.c_str(), height.c_str()};
    // newp takes a non-const char*, so it gets a writable copy of the type.
    std::string type = mimeType;
    const NPError made = m_functions->newp(type.data(),
                                           m_instance->npp(),
                                           NP_EMBED,
                                           3,
                                           const_cast<char**>(names),
                                           const_cast<char**>(values),
                                           nullptr);
    if (made != NPERR_NO_ERROR)
    {
        throw std::runtime_error("the plug-in made no instance for " + mimeType + " (error " +
                                 std::to_string(made) + ")");
    }
    // Set only after newp succeeded, so leave calls destroy only for an instance that exists.
    m_embedded = true;
    m_npWindow.width = static_cast<uint32_t>(options.width);
    m_npWindow.height = static_cast<uint32_t>(options.height);
    m_npWindow.type = NPWindowTypeDrawable;
    // No X display: the plug-in reads key codes through the fixed key map and the DPI from
    // the page's zoom.
    m_npDisplay.type = 1; // NP_SETWINDOW
    m_npDisplay.depth = 24;
    m_npWindow.ws_info = &m_npDisplay;
    if (options.windowFirst)
    {
        setNpWindow();
    }
    // On failure leave destroys the new instance before the throw.
    NPObject* root = nullptr;
    if (m_functions->getvalue(m_instance->npp(), NPPVpluginScriptableNPObject, &root) !=
            NPERR_NO_ERROR ||
        !root)
    {
        leave();
        throw std::runtime_error("the plug-in gave no root scripting object");
    }
    // Held until the destructor releases it, after destroy.
    m_npRoot = root;
    if (!options.windowFirst)
    {
        setNpWindow();
    }
}

ElementHost::~ElementHost()
{
    // The root is released only after the instance is destroyed.
    leave();
    if (m_npRoot)
    {
        NpapiFunctions::Table()->releaseobject(m_npRoot);
    }
}

const void* ElementHost::rootIdentity() const
{
    // Browser finds elements by this pointer: the FireBreath root for ActiveX, the NPObject root
    // for NPAPI.
    return m_root ? static_cast<const void*>(m_root.get()) : static_cast<const void*>(m_npRoot);
}

std::optional<FB::VariantMap> ElementHost::windowInfo() const
{
    // No information once leave has run or before an instance existed.
    if (!m_embedded)
    {
        return std::nullopt;
    }
    FB::VariantMap info;
    FB::VariantMap timers;
    if (m_window)
    {
        // Only timer ids 0 to 63 are probed.
        for (unsigned int id = 0; id < 64; ++id)
        {
            if (m_window->hasTimer(id))
            {
                timers.emplace(std::to_string(id), m_window->getTimerPeriod(id));
            }
        }
        info.emplace("width", m_window->getWindowWidth());
        info.emplace("height", m_window->getWindowHeight());
        info.emplace("dpiX", m_window->getDpiX());
        info.emplace("dpiY", m_window->getDpiY());
        info.emplace("cursor", static_cast<std::int64_t>(m_window->getCursor()));
        info.emplace("time", static_cast<std::int64_t>(m_window->getTime()));
        info.emplace("eraseBackgroundSuppressed", m_window->getSuppressEraseBackground());
    }
    else
    {
        // The NPAPI path has no Windows window, so cursor and eraseBackgroundSuppressed are null
        // and the DPI is the embed option.
        for (const auto& [id, timer] : m_instance->timers())
        {
            timers.emplace(std::to_string(id), static_cast<int>(timer.interval));
        }
        info.emplace("width", static_cast<int>(m_npWindow.width));
        info.emplace("height", static_cast<int>(m_npWindow.height));
        info.emplace("dpiX", m_dpi);
        info.emplace("dpiY", m_dpi);
        info.emplace("cursor", FB::variant(nullptr));
        info.emplace("time", static_cast<std::int64_t>(m_instance->now()));
        info.emplace("eraseBackgroundSuppressed", FB::variant(nullptr));
    }
    info.emplace("timers", timers);
    return info;
}

std::size_t ElementHost::advanceTime(unsigned int ms)
{
    if (!m_embedded)
    {
        return 0;
    }
    return m_window ? m_window->advanceTime(ms) : m_instance->advanceTime(ms);
}

bool ElementHost::send(const InputEvent& event)
{
    if (!m_embedded)
    {
        return false;
    }
    return m_core ? sendActiveX(event) : sendNpapi(event);
}

bool ElementHost::setNpWindow()
{
    m_npWindow.clipRect.top = 0;
    m_npWindow.clipRect.left = 0;
    // NPRect fields are 16-bit: a width of 70000 gives a right edge of 65535.
    m_npWindow.clipRect.bottom =
        static_cast<uint16_t>(std::min<uint32_t>(m_npWindow.height, 0xFFFF));
    m_npWindow.clipRect.right = static_cast<uint16_t>(std::min<uint32_t>(m_npWindow.width, 0xFFFF));
    return m_functions->setwindow(m_instance->npp(), &m_npWindow) == NPERR_NO_ERROR;
}

bool ElementHost::handleXEvent(XEvent& event)
{
    // True when the plug-in reports it handled the event.
    return m_functions->event(m_instance->npp(), &event) != 0;
}

namespace
{
// Two presses of one button within this many milliseconds make a double click for the
// plug-in; a press the page means alone comes later than that.
constexpr unsigned long kDoubleClickMs = 500;
} // namespace

// Uses the same time pressTime would give, so the answer matches the next press. Example: last
// press of the button at 1000, now 1199, m_eventTime 900: time 1200, 200 ≤ 500, so pairable. A
// press already paired left m_lastPressTime at 0 and pairs with nothing.
bool ElementHost::pairable(unsigned int button) const
{
    const unsigned long time = std::max<unsigned long>(m_eventTime, m_instance->now() + 1);
    return button == m_lastPressButton && m_lastPressTime != 0 &&
           time - m_lastPressTime <= kDoubleClickMs;
}

// Times never go back: the result is at least m_eventTime and later than now. An unpaired press
// too close to the last press of its button is pushed past the interval: last press 1000, time
// 1200 gives 1501, so the plug-in sees two single clicks. A paired press clears m_lastPressTime,
// so a third quick press starts a new pair.
unsigned long ElementHost::pressTime(unsigned int button, bool paired)
{
    unsigned long time = std::max<unsigned long>(m_eventTime, m_instance->now() + 1);
    if (!paired && button == m_lastPressButton && m_lastPressTime != 0 &&
        time - m_lastPressTime <= kDoubleClickMs)
    {
        time = m_lastPressTime + kDoubleClickMs + 1;
    }
    m_eventTime = time;
    m_lastPressButton = button;
    m_lastPressTime = paired ? 0 : time;
    return time;
}

namespace
{

// Only Shift, Control and Menu (mapped to Mod1) reach the plug-in; other modifier bits are
// dropped.
unsigned int xState(unsigned int modifiers)
{
    unsigned int state = 0;
    if (modifiers & FB::MouseEvent::ModifierState_Shift)
        state |= ShiftMask;
    if (modifiers & FB::MouseEvent::ModifierState_Control)
        state |= ControlMask;
    if (modifiers & FB::MouseEvent::ModifierState_Menu)
        state |= Mod1Mask;
    return state;
}

unsigned int xButton(FB::MouseButtonEvent::MouseButton button)
{
    // The left button and any button not named here become Button1.
    switch (button)
    {
    case FB::MouseButtonEvent::MouseButton_Right:
        return Button3;
    case FB::MouseButtonEvent::MouseButton_Middle:
        return Button2;
    default:
        return Button1;
    }
}

XEvent buttonEvent(int type, unsigned int button, const InputEvent& input, unsigned long time)
{
    // Zeroed so that fields not set below, such as the window and root, reach the plug-in as 0.
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.x = input.x;
    event.xbutton.y = input.y;
    event.xbutton.state = xState(input.modifiers);
    event.xbutton.button = button;
    event.xbutton.time = time;
    event.xbutton.same_screen = 1;
    return event;
}

} // namespace

bool ElementHost::sendNpapi(const InputEvent& event)
{
    using Kind = InputEvent::Kind;
    switch (event.kind)
    {
    case Kind::MouseDown:
    case Kind::MouseUp:
    {
        const unsigned int button = xButton(event.button);
        const bool down = event.kind == Kind::MouseDown;
        XEvent x = buttonEvent(down ? ButtonPress : ButtonRelease,
                               button,
                               event,
                               down ? pressTime(button, false) : m_eventTime);
        return handleXEvent(x);
    }
    case Kind::DoubleClick:
    {
        // The second press of a double click, within the double click interval of the last
        // press of the button; without such a press a first press and release come before it.
        // Its release is the page's next "mouseup", as after a double click of Windows.
        const unsigned int button = xButton(event.button);
        // Without a pairable press, a press and release are sent first; their handled results are
        // ignored.
        if (!pairable(button))
        {
            XEvent first = buttonEvent(ButtonPress, button, event, pressTime(button, false));
            handleXEvent(first);
            XEvent up = buttonEvent(ButtonRelease, button, event, m_eventTime);
            handleXEvent(up);
        }
        XEvent second = buttonEvent(ButtonPress, button, event, pressTime(button, true));
        return handleXEvent(second);
    }
    case Kind::MouseMove:
    {
        XEvent x{};
        x.xmotion.type = MotionNotify;
        x.xmotion.x = event.x;
        x.xmotion.y = event.y;
        x.xmotion.state = xState(event.modifiers);
        // Motion and key events reuse the latest event time and never advance it.
        x.xmotion.time = m_eventTime;
        x.xmotion.same_screen = 1;
        return handleXEvent(x);
    }
    case Kind::Wheel:
    {
        // One press of a wheel button (4 up, 5 down, 6 left, 7 right) per notch of 120, at
        // least one for a turn of less.
        bool handled = false;
        // Rounds to the nearest notch with a minimum of one: 240 gives 2, 60 gives 1, 30 gives 1,
        // and 0 gives no presses.
        const auto notches = [](double delta) {
            return delta == 0 ? 0
                              : std::max(1, static_cast<int>(std::lround(std::abs(delta) / 120)));
        };
        const struct
        {
            double delta;
            unsigned int positive;
            unsigned int negative;
        } axes[] = {{event.delta, Button4, Button5}, {event.deltaX, 7, 6}};
        for (const auto& axis : axes)
        {
            for (int i = 0; i < notches(axis.delta); ++i)
            {
                const unsigned int button = axis.delta > 0 ? axis.positive : axis.negative;
                XEvent press = buttonEvent(ButtonPress, button, event, m_eventTime);
                // Only the presses decide the result; the release results are ignored.
                handled = handleXEvent(press) || handled;
                XEvent release = buttonEvent(ButtonRelease, button, event, m_eventTime);
                handleXEvent(release);
            }
        }
        return handled;
    }
    case Kind::KeyDown:
    case Kind::KeyUp:
    {
        const unsigned int keycode = NPKeyMap_KeycodeOf(event.osKey);
        // A key missing from the fixed key map is not sent and counts as unhandled.
        if (keycode == 0)
        {
            return false;
        }
        XEvent x{};
        x.xkey.type = event.kind == Kind::KeyDown ? KeyPress : KeyRelease;
        x.xkey.keycode = keycode;
        x.xkey.time = m_eventTime;
        x.xkey.same_screen = 1;
        return handleXEvent(x);
    }
    case Kind::Focus:
    case Kind::Blur:
    {
        XEvent x{};
        x.xfocus.type = event.kind == Kind::Focus ? FocusIn : FocusOut;
        x.xfocus.mode = NotifyNormal;
        return handleXEvent(x);
    }
    case Kind::SetCursor:
    {
        XEvent x{};
        // The plug-in learns of a cursor request as the pointer entering the window.
        x.xcrossing.type = EnterNotify;
        x.xcrossing.time = m_eventTime;
        x.xcrossing.mode = NotifyNormal;
        return handleXEvent(x);
    }
    case Kind::Resize:
    {
        // setwindow is called only for a new size, and the result says whether the size changed,
        // not whether the plug-in accepted it.
        const bool changed = static_cast<uint32_t>(event.width) != m_npWindow.width ||
                             static_cast<uint32_t>(event.height) != m_npWindow.height;
        if (changed)
        {
            m_npWindow.width = static_cast<uint32_t>(event.width);
            m_npWindow.height = static_cast<uint32_t>(event.height);
            setNpWindow();
        }
        return changed;
    }
    }
    return false;
}

bool ElementHost::sendActiveX(const InputEvent& event)
{
    using Kind = InputEvent::Kind;
    // FireBreath events carry the page's values unchanged; a double click goes as its own event,
    // with no press-time spacing.
    switch (event.kind)
    {
    case Kind::MouseDown:
    {
        FB::MouseDownEvent down(event.button, event.x, event.y, event.modifiers);
        return m_window->SendEvent(&down);
    }
    case Kind::MouseUp:
    {
        FB::MouseUpEvent up(event.button, event.x, event.y, event.modifiers);
        return m_window->SendEvent(&up);
    }
    case Kind::DoubleClick:
    {
        FB::MouseDoubleClickEvent click(event.button, event.x, event.y, event.modifiers);
        return m_window->SendEvent(&click);
    }
    case Kind::MouseMove:
    {
        FB::MouseMoveEvent move(event.x, event.y, event.modifiers);
        return m_window->SendEvent(&move);
    }
    case Kind::Wheel:
    {
        FB::MouseScrollEvent scroll(event.x, event.y, event.deltaX, event.delta, event.modifiers);
        return m_window->SendEvent(&scroll);
    }
    case Kind::KeyDown:
    {
        FB::KeyDownEvent down(event.key, event.osKey);
        return m_window->SendEvent(&down);
    }
    case Kind::KeyUp:
    {
        FB::KeyUpEvent up(event.key, event.osKey);
        return m_window->SendEvent(&up);
    }
    case Kind::Focus:
    case Kind::Blur:
    {
        FB::FocusChangedEvent focus(event.kind == Kind::Focus);
        return m_window->SendEvent(&focus);
    }
    case Kind::SetCursor:
    {
        FB::SetCursorEvent cursor;
        return m_window->SendEvent(&cursor);
    }
    case Kind::Resize:
    {
        // The window sends ResizedEvent itself when the size changes; report whether it did.
        const bool changed = event.width != m_window->getWindowWidth() ||
                             event.height != m_window->getWindowHeight();
        m_window->setWindowSize(event.width, event.height);
        return changed;
    }
    }
    return false;
}

// Returns the failure text, or nullopt on success and on every call after the first. NPAPI
// destroys the instance and frees any data the plug-in saved; ActiveX shuts the core down and
// detaches the window, each step caught on its own so a failing shutdown still detaches. When both
// steps fail, the detach message is the one returned.
std::optional<std::string> ElementHost::leave()
{
    if (!m_embedded)
    {
        return std::nullopt;
    }
    // Cleared before calling into the plug-in, so a leave reached again during shutdown returns
    // nullopt.
    m_embedded = false;
    if (m_functions)
    {
        NPSavedData* saved = nullptr;
        const NPError destroyed = m_functions->destroy(m_instance->npp(), &saved);
        if (saved)
        {
            // Both the saved buffer and its record are freed here with std::free.
            std::free(saved->buf);
            std::free(saved);
        }
        if (destroyed != NPERR_NO_ERROR)
        {
            return "the plug-in failed to destroy its instance (error " +
                   std::to_string(destroyed) + ")";
        }
        // m_instance stays alive after destroy, so its npp remains valid for anything that reads
        // it later.
        return std::nullopt;
    }
    std::optional<std::string> failure;
    try
    {
        m_core->shutdown();
    }
    catch (const std::exception& e)
    {
        failure = std::string("the plug-in failed to shut down: ") + e.what();
    }
    try
    {
        m_core->ClearWindow();
    }
    catch (const std::exception& e)
    {
        failure = std::string("the plug-in failed to detach its window: ") + e.what();
    }
    // The core and window are dropped even after a failure, so the element stays inert afterwards.
    m_core.reset();
    m_window.reset();
    return failure;
}

} // namespace gavrona::browser
