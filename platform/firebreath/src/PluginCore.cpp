/*
 * Owns the root script object, created lazily, and links the core to one plug-in window at a time.
 * Attaching registers the core as a weak observer and sends an Attached event; clearing sends
 * Detached and then unregisters. The event handler here handles nothing.
 */
#include <firebreath/JSAPI.h>
#include <firebreath/PluginCore.h>
#include <firebreath/PluginEvents/WindowEvents.h>
#include <firebreath/PluginWindow.h>

namespace FB
{

PluginCore::PluginCore() = default;

// The window holds the core weakly and may already be gone: the core does not touch it here.
PluginCore::~PluginCore() = default;

JSAPIPtr PluginCore::getRootJSAPI()
{
    // Created once and reused until releaseRootJSAPI clears it; the next call then creates a new
    // one.
    if (!m_api)
    {
        m_api = createJSAPI();
    }
    return m_api;
}

void PluginCore::releaseRootJSAPI()
{
    m_api.reset();
}

void PluginCore::SetWindow(PluginWindow* window)
{
    // Setting the same window again sends no duplicate Attached event.
    if (m_window == window)
    {
        return;
    }
    if (m_window)
    {
        ClearWindow();
    }
    m_window = window;
    if (m_window)
    {
        // shared_from_this needs the core to be owned by a shared pointer; the observer is added
        // before Attached is sent, so the core receives its own Attached event.
        m_window->AttachObserver(shared_from_this());
        AttachedEvent attached;
        m_window->SendEvent(&attached);
    }
}

void PluginCore::ClearWindow()
{
    if (!m_window)
    {
        return;
    }
    DetachedEvent detached;
    // Detached is sent while the core is still an observer, so it receives it too.
    m_window->SendEvent(&detached);
    m_window->DetachObserver(this);
    m_window = nullptr;
}

void PluginCore::onPluginReady() {}

void PluginCore::shutdown() {}

bool PluginCore::HandleEvent(PluginEvent*, PluginEventSource*)
{
    return false;
}

} // namespace FB
