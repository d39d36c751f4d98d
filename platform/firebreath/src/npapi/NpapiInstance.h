#pragma once

#include "NpapiBrowser.h"

#include <firebreath/APITypes.h>
#include <memory>
#include <string>

namespace FB
{
namespace Npapi
{

class NpapiPluginWindow;

/// One NPAPI instance (NPP_New to NPP_Destroy): the core the factory made for the element, its
/// browser host (the browser's user agent and the page's location.href), its windowless window
/// and the X events it is sent. Kept in the instance's pdata; used on the browser thread.
class NpapiInstance
{
public:
    /// An instance for npp of mimeType with the element's attributes; throws std::exception
    /// when the factory makes no core.
    NpapiInstance(NPP npp, const std::string& mimeType, const VariantMap& params);
    /// Shuts the core down, takes its window away and ends every object of the instance.
    ~NpapiInstance();
    NpapiInstance(const NpapiInstance&) = delete;
    NpapiInstance& operator=(const NpapiInstance&) = delete;

    /// The instance behind npp; null for a null, foreign or destroyed instance.
    static NpapiInstance* From(NPP npp);
    /// Number of instances alive.
    static std::size_t LiveCount();
    /// Asks the browser to run task on its thread through one of the live instances
    /// (NPN_PluginThreadAsyncCall); false when none lives. Callable from any thread.
    static bool CallOnBrowserThread(void (*task)(void*), void* data);

    /// Takes the browser's window: the first makes the plug-in window and attaches it, later
    /// ones move and resize it. NPERR_INVALID_PARAM for a window of no size.
    NPError setWindow(const NPWindow& window);
    /// Sends an X event to the window as the framework's event; false when it is not handled.
    bool handleEvent(const XEvent& event);
    /// The page's root scripting object as a new NPObject (the caller's reference); null when
    /// there is none.
    NPObject* scriptableObject();
    /// Passes the browser's timer expiry to the window.
    void onBrowserTimer(uint32_t browserTimer);

    /// The link the instance's objects share.
    const InstanceLinkPtr& link() const { return m_link; }

private:
    // The page's address: the window object's location.href, "" when the browser gives none.
    static std::string pageLocation(NPP npp);

    InstanceLinkPtr m_link;
    PluginCorePtr m_core;
    std::unique_ptr<NpapiPluginWindow> m_window;
    // Time and button of the last button press, for double clicks.
    unsigned long m_lastPressTime = 0;
    unsigned int m_lastPressButton = 0;
};

} // namespace Npapi
} // namespace FB
