#pragma once

#include <firebreath/APITypes.h>
#include <firebreath/PluginEventSink.h>
#include <firebreath/variant.h>

namespace FB
{

class PluginWindow;

/// One plug-in instance as the framework drives it: it gets its browser host, gives the page
/// its root scripting object, receives its window and the window's events, and shuts down.
/// Made by the factory with boost::make_shared (SetWindow needs the shared owner); used on the
/// browser thread, except that HandleEvent runs on whichever thread sends an event.
class PluginCore : public PluginEventSink
{
public:
    PluginCore();
    ~PluginCore() override;

    /// Gives the instance its browser host.
    void setHost(const BrowserHostPtr& host) { m_host = host; }
    /// The browser host; empty until set.
    const BrowserHostPtr& getHost() const { return m_host; }

    /// Gives the instance the attributes of its element (name to value, as the page wrote them).
    void setParams(const VariantMap& params) { m_params = params; }
    /// The attributes of the instance's element; empty unless given.
    const VariantMap& getParams() const { return m_params; }

    /// The page's root scripting object: made by createJSAPI on the first call (and again
    /// only after releaseRootJSAPI), the same object afterwards.
    JSAPIPtr getRootJSAPI();

    /// Gives the instance its window: observes it, then sends it AttachedEvent.
    virtual void SetWindow(PluginWindow* window);
    /// Takes the window away: sends DetachedEvent, then stops observing it.
    virtual void ClearWindow();
    /// The current window, null when none.
    PluginWindow* GetWindow() const { return m_window; }

    /// Called once the instance is fully set up.
    virtual void onPluginReady();
    /// Called before the instance is destroyed.
    virtual void shutdown();
    /// Handles an event of the window (or any source the core observes); false by default.
    bool HandleEvent(PluginEvent* evt, PluginEventSource* source) override;

protected:
    /// Makes the page's root scripting object.
    virtual JSAPIPtr createJSAPI() = 0;
    /// Drops the core's reference to the root scripting object.
    void releaseRootJSAPI();

    BrowserHostPtr m_host;

private:
    VariantMap m_params;
    JSAPIPtr m_api;
    PluginWindow* m_window = nullptr;
};

} // namespace FB
