/*
 * Implements the plug-in core for one embedded element. It makes the scene control lazily through
 * Control(), either when the page asks for the root scripting object or when the window attaches,
 * and it keeps that one control for the core's life. A static event map routes FireBreath window
 * events and the plug-in's fetch-finished events to handlers, and each handler forwards to the
 * control if one exists. Attaching starts a window timer, and each timer event renders a frame.
 * Destruction releases the root object, then the host's retained objects, then the control;
 * StaticDeinitialize stops download workers and then fetch processors for the whole library.
 */
#include "GavronaOrvalon.h"

#include "events/FetchLayer3DFinishEvent.h"
#include "events/FetchModelFinishEvent.h"
#include "events/FetchPicture3DFinishEvent.h"

#include <Base/PageOrigin.h>
#include <Control/VXSceneControl.h>
#include <Factory/FetchProcessor.h>
#include <KoNetToolkit/QZDownloadQueue.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>
#include <firebreath/BrowserHost.h>
#include <firebreath/PluginEventMap.h>
#include <firebreath/PluginEvents/KeyboardEvents.h>
#include <firebreath/PluginEvents/MouseEvents.h>
#include <firebreath/PluginEvents/WindowEvents.h>
#include <firebreath/PluginWindowWin.h>
#include <windows.h>

// No control is made here; Control() makes it when first needed.
GavronaOrvalon::GavronaOrvalon() = default;

GavronaOrvalon::~GavronaOrvalon()
{
    releaseRootJSAPI();
    if (m_host)
        m_host->freeRetainedObjects();
    // Drops only this core's reference; the control dies here only if nothing else holds it.
    m_VXSceneControl.reset();
}

void GavronaOrvalon::StaticInitialize() {}

void GavronaOrvalon::StaticDeinitialize()
{
    // Download workers are stopped before the fetch processors.
    QZR::QZDownloadQueue::StopAllWorkers();
    FetchProcessor::StopAll();
}

bool GavronaOrvalon::HandleEvent(FB::PluginEvent* evt, FB::PluginEventSource* source)
{
    // Built once, on the first event of any core, and shared by all of them; dispatch binds the
    // member pointers to *this.
    static const FB::PluginEventMap<GavronaOrvalon> map =
        FB::PluginEventMap<GavronaOrvalon>()
            .on(&GavronaOrvalon::onSetCursor)
            .on(&GavronaOrvalon::onMouseDown)
            .on(&GavronaOrvalon::onMouseDoubleClick)
            .on(&GavronaOrvalon::onMouseUp)
            .on(&GavronaOrvalon::onMouseMove)
            .on(&GavronaOrvalon::onMouseScroll)
            .on(&GavronaOrvalon::onWindowAttached)
            .on(&GavronaOrvalon::onWindowDetached)
            .on(&GavronaOrvalon::onTimer)
            .on(&GavronaOrvalon::onWindowResized)
            .on(&GavronaOrvalon::onKeyDown)
            .on(&GavronaOrvalon::onKeyUp)
            .on(&GavronaOrvalon::onFocusChanged)
            .on(&GavronaOrvalon::onFetchModelFinished)
            .on(&GavronaOrvalon::onFetchLayer3DFinished)
            .on(&GavronaOrvalon::onFetchPicture3DFinished);
    return map.dispatch(*this, evt, source);
}

void GavronaOrvalon::onPluginReady() {}

// No control is created just to shut it down.
void GavronaOrvalon::shutdown()
{
    if (m_VXSceneControl)
        m_VXSceneControl->shutdown();
}

FB::JSAPIPtr GavronaOrvalon::createJSAPI()
{
    // The root object and the target of window events are the same control, so script calls and
    // input reach one scene.
    return Control();
}

const boost::shared_ptr<VXSceneControl>& GavronaOrvalon::Control()
{
    // The page's origin comes from the window's location, as the browser gives it; without a
    // host the page has none.
    if (!m_VXSceneControl)
        m_VXSceneControl = boost::make_shared<VXSceneControl>(
            PageOrigin::FromAddress(m_host ? m_host->getDOMWindow()->getLocation() : ""));
    // Later calls return the first control, even if the host's location has since changed.
    return m_VXSceneControl;
}

unsigned int GavronaOrvalon::GetTimerPeriod() const
{
    // A null or non-NPAPI host fails the dynamic_cast and gets 15 ms; an NPAPI host whose user
    // agent contains "Firefox" gets 20 ms.
    if (dynamic_cast<FB::Npapi::NpapiBrowserHost*>(m_host.get()) &&
        m_host->getUserAgent().find("Firefox") != std::string::npos)
        return 20;
    return 15;
}

bool GavronaOrvalon::onSetCursor(FB::CursorEvents* evt, FB::PluginWindow* window)
{
    // With no control yet, this and the other forwarding handlers return false, so the event goes
    // unhandled.
    return m_VXSceneControl && m_VXSceneControl->OnSetCursor(evt, window);
}

bool GavronaOrvalon::onMouseDown(FB::MouseDownEvent* evt, FB::PluginWindow* window)
{
    return m_VXSceneControl && m_VXSceneControl->OnMouseButtonDown(evt, window);
}

bool GavronaOrvalon::onMouseDoubleClick(FB::MouseDoubleClickEvent* evt, FB::PluginWindow* window)
{
    return m_VXSceneControl && m_VXSceneControl->OnMouseDoubleClick(evt, window);
}

bool GavronaOrvalon::onMouseUp(FB::MouseUpEvent* evt, FB::PluginWindow* window)
{
    return m_VXSceneControl && m_VXSceneControl->OnMouseButtonUp(evt, window);
}

bool GavronaOrvalon::onMouseMove(FB::MouseMoveEvent* evt, FB::PluginWindow* window)
{
    return m_VXSceneControl && m_VXSceneControl->OnMouseMove(evt, window);
}

bool GavronaOrvalon::onMouseScroll(FB::MouseScrollEvent* evt, FB::PluginWindow* window)
{
    return m_VXSceneControl && m_VXSceneControl->OnMouseWheel(evt, window);
}

bool GavronaOrvalon::onWindowAttached(FB::AttachedEvent*, FB::PluginWindow* window)
{
    // The window is kept even when it turns out not to be a Win32 window.
    m_pPluginWindow = window;
    auto* windowWin = dynamic_cast<FB::PluginWindowWin*>(window);
    if (!windowWin)
    {
        QZ_LOG(400, "the plug-in window is no Windows window");
        // No timer is started and no control is made for a window that is not a Win32 window.
        return false;
    }
    windowWin->setSuppressEraseBackground(true);
    // Timer id 0 with no callback procedure; the timer starts before the control is attached.
    SetTimer(windowWin->getHWND(), 0, GetTimerPeriod(), nullptr);
    // Makes the control if createJSAPI has not already done so; the attach result is the handled
    // flag.
    return Control()->AttachToWindow(window);
}

bool GavronaOrvalon::onWindowDetached(FB::DetachedEvent*, FB::PluginWindow*)
{
    m_pPluginWindow = nullptr;
    if (m_VXSceneControl)
        m_VXSceneControl->DetachFromWindow();
    // Reported as unhandled even when a control was detached.
    return false;
}

bool GavronaOrvalon::onTimer(FB::TimerEvent*, FB::PluginWindow*)
{
    if (m_VXSceneControl)
        m_VXSceneControl->Render();
    // Counts as handled even with no control, so the ticks are consumed.
    return true;
}

bool GavronaOrvalon::onWindowResized(FB::ResizedEvent*, FB::PluginWindow* window)
{
    return m_VXSceneControl && m_VXSceneControl->OnSize(window);
}

bool GavronaOrvalon::onKeyDown(FB::KeyDownEvent* evt, FB::PluginWindow* window)
{
    return m_VXSceneControl && m_VXSceneControl->OnKeyDown(evt, window);
}

bool GavronaOrvalon::onKeyUp(FB::KeyUpEvent* evt, FB::PluginWindow* window)
{
    return m_VXSceneControl && m_VXSceneControl->OnKeyUp(evt, window);
}

bool GavronaOrvalon::onFocusChanged(FB::FocusChangedEvent* evt, FB::PluginWindow*)
{
    if (!m_VXSceneControl)
        return false;
    // Losing focus counts as handled, and the control is told nothing.
    if (!evt->hasFocus())
        return true;
    // The scene becomes the active one before the control reports the focus change.
    m_VXSceneControl->ActivateScene();
    return m_VXSceneControl->OnFocusChanged();
}

bool GavronaOrvalon::onFetchModelFinished(FetchModelFinishEvent* evt, FB::PluginWindow*)
{
    // Without a control the payload stays in the event and is deleted with it; the event still
    // counts as handled.
    if (m_VXSceneControl)
        m_VXSceneControl->OnFetchModelFinished(evt);
    return true;
}

bool GavronaOrvalon::onFetchLayer3DFinished(FetchLayer3DFinishEvent* evt, FB::PluginWindow*)
{
    if (m_VXSceneControl)
        m_VXSceneControl->OnFetchLayer3DFinished(evt);
    return true;
}

bool GavronaOrvalon::onFetchPicture3DFinished(FetchPicture3DFinishEvent* evt, FB::PluginWindow*)
{
    if (m_VXSceneControl)
        m_VXSceneControl->OnFetchPicture3DFinished(evt);
    return true;
}
