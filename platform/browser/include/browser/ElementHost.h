#pragma once

#include <firebreath/APITypes.h>
#include <firebreath/PluginWindowWin.h>
#include <memory>
#include <optional>
#include <string>

namespace gavrona::browser
{

class InputEvent;

/// How an element is embedded.
struct EmbedOptions
{
    /// Which hosting the browser plays.
    enum class Hosting
    {
        Npapi,
        ActiveX
    };

    /// Window size in pixels.
    int width = 800;
    int height = 600;
    /// Logical DPI of the window, both directions.
    int dpi = 96;
    /// The browser's user-agent text.
    std::string userAgent = "Mozilla/5.0 (Windows NT 6.1; WOW64) StandInBrowser/1.0";
    Hosting hosting = Hosting::Npapi;
    /// When true the window is attached before the page asks for the root object.
    bool windowFirst = false;
};

/// One embedded element: the plug-in instance (core) made for it, its browser host and its
/// window. Used on the browser thread only.
class ElementHost
{
public:
    /// Embeds an element of mimeType on the page of the address: makes the instance, gives it
    /// its host (whose window's location is the address), then asks for the root scripting
    /// object and attaches the window (in the other order with windowFirst).
    /// Throws std::runtime_error when the plug-in makes no instance or no root object; a
    /// plug-in's own exception passes through after the instance is shut down again.
    ElementHost(const FB::FactoryBasePtr& factory,
                const std::string& mimeType,
                const EmbedOptions& options,
                const std::string& pageAddress);
    ElementHost(const ElementHost&) = delete;
    ElementHost& operator=(const ElementHost&) = delete;
    /// Shuts the instance down when that has not happened yet.
    ~ElementHost();

    /// The page's root scripting object of the element (kept after the element leaves).
    const FB::JSAPIPtr& root() const { return m_root; }
    /// True until the element leaves the page.
    bool isEmbedded() const { return static_cast<bool>(m_core); }
    /// The element's window; null once the element has left the page.
    const FB::PluginWindowWin* window() const { return m_window.get(); }

    /// Lets ms of the window's clock pass, sending its timer events; returns how many were sent
    /// (0 once the element has left).
    std::size_t advanceTime(unsigned int ms);

    /// Sends event to the window; returns whether the plug-in handled it (false once the
    /// element has left). A resize to the current size sends nothing.
    bool send(const InputEvent& event);

    /// Takes the element off the page: the instance's shutdown, the window's detach, then the
    /// instance and the window are dropped. Returns the message of a failing shutdown, if any;
    /// the element is gone either way.
    std::optional<std::string> leave();

private:
    FB::PluginCorePtr m_core;
    std::unique_ptr<FB::PluginWindowWin> m_window;
    FB::JSAPIPtr m_root;
};

} // namespace gavrona::browser
