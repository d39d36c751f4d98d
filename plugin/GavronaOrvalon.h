#pragma once

#include <boost/shared_ptr.hpp>
#include <firebreath/PluginCore.h>

namespace FB
{
class AttachedEvent;
class CursorEvents;
class DetachedEvent;
class FocusChangedEvent;
class KeyDownEvent;
class KeyUpEvent;
class MouseDoubleClickEvent;
class MouseDownEvent;
class MouseMoveEvent;
class MouseScrollEvent;
class MouseUpEvent;
class PluginWindow;
class ResizedEvent;
class TimerEvent;
} // namespace FB

class FetchLayer3DFinishEvent;
class FetchModelFinishEvent;
class FetchPicture3DFinishEvent;
class VXSceneControl;

/// The plug-in core of one embedded element: it keeps the element's root scripting object,
/// starts the render timer when the window arrives and passes every window event on to the
/// control. Used on the browser's thread.
class GavronaOrvalon : public FB::PluginCore
{
public:
    GavronaOrvalon();
    /// Releases the root object, lets the host free what it keeps for the page, then releases
    /// the control (which lives on while the page holds it).
    ~GavronaOrvalon() override;

    /// Hook run when the library is set up; nothing to do.
    static void StaticInitialize();
    /// Hook run before the library is taken down: stops and joins every download worker and
    /// every thread reading fetched files the plug-in still has, so that none outlives the code
    /// and the values it reads.
    static void StaticDeinitialize();

    /// The event map: the first entry whose event type and window source match handles the
    /// event; false when none does.
    bool HandleEvent(FB::PluginEvent* evt, FB::PluginEventSource* source) override;
    void onPluginReady() override;
    /// Shuts the control down, when there is one.
    void shutdown() override;

    // Window handlers; each returns the "handled" flag.
    virtual bool onSetCursor(FB::CursorEvents* evt, FB::PluginWindow* window);
    virtual bool onMouseDown(FB::MouseDownEvent* evt, FB::PluginWindow* window);
    virtual bool onMouseDoubleClick(FB::MouseDoubleClickEvent* evt, FB::PluginWindow* window);
    virtual bool onMouseUp(FB::MouseUpEvent* evt, FB::PluginWindow* window);
    virtual bool onMouseMove(FB::MouseMoveEvent* evt, FB::PluginWindow* window);
    virtual bool onMouseScroll(FB::MouseScrollEvent* evt, FB::PluginWindow* window);
    /// Keeps the window, starts the render timer (15 ms; 20 ms under an NPAPI host whose user
    /// agent names Firefox), makes the control if needed and attaches it to the window.
    virtual bool onWindowAttached(FB::AttachedEvent* evt, FB::PluginWindow* window);
    /// Forgets the window, and so does the control; rendering goes on until shutdown. Not
    /// handled.
    virtual bool onWindowDetached(FB::DetachedEvent* evt, FB::PluginWindow* window);
    /// Renders a frame; always handled.
    virtual bool onTimer(FB::TimerEvent* evt, FB::PluginWindow* window);
    virtual bool onWindowResized(FB::ResizedEvent* evt, FB::PluginWindow* window);
    virtual bool onKeyDown(FB::KeyDownEvent* evt, FB::PluginWindow* window);
    virtual bool onKeyUp(FB::KeyUpEvent* evt, FB::PluginWindow* window);
    /// Focus gained makes this element's scene the active one and fires "onFocusChanged".
    virtual bool onFocusChanged(FB::FocusChangedEvent* evt, FB::PluginWindow* window);

    // The plug-in's own fetch events, sent by the object manager on its thread; each passes the
    // event to the control and is handled.
    bool onFetchModelFinished(FetchModelFinishEvent* evt, FB::PluginWindow* window);
    bool onFetchLayer3DFinished(FetchLayer3DFinishEvent* evt, FB::PluginWindow* window);
    bool onFetchPicture3DFinished(FetchPicture3DFinishEvent* evt, FB::PluginWindow* window);

    /// The render timer's period in ms for the core's browser host.
    unsigned int GetTimerPeriod() const;

protected:
    /// The page's root object: the control, made on the first call.
    FB::JSAPIPtr createJSAPI() override;

private:
    /// The control, made when first needed, of the origin of the page the host's window shows.
    const boost::shared_ptr<VXSceneControl>& Control();

    boost::shared_ptr<VXSceneControl> m_VXSceneControl;
    FB::PluginWindow* m_pPluginWindow = nullptr;
};
