#pragma once

#include <browser/NpapiFunctions.h>
#include <firebreath/APITypes.h>
#include <firebreath/PluginWindowWin.h>
#include <memory>
#include <optional>
#include <string>

namespace gavrona::browser
{

class InputEvent;
class PluginLibrary;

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

/// One embedded element. In the NPAPI hosting it is an instance of the library made through
/// its NPAPI functions alone (NPP_New with the element's attributes, NPP_SetWindow of a
/// windowless window, NPP_HandleEvent with X events, the scriptable NPObject, NPP_Destroy), its
/// timers the browser's (NPN_ScheduleTimer). In the ActiveX hosting it is a core made through
/// the library's private factory entry with its browser host and a window of the framework's.
/// Used on the browser thread only.
class ElementHost
{
public:
    /// Embeds an element of mimeType from library on the page of the address: makes the
    /// instance, then asks for the root scripting object and gives it its window (in the other
    /// order with windowFirst). evaluator runs the plug-in's scripts in the page (NPAPI).
    /// Throws std::runtime_error when the plug-in makes no instance or no root object; a
    /// plug-in's own exception passes through after the instance is shut down again.
    ElementHost(const PluginLibrary& library,
                const std::string& mimeType,
                const EmbedOptions& options,
                const std::string& pageAddress,
                NpapiInstanceData::Evaluator evaluator = {});
    ElementHost(const ElementHost&) = delete;
    ElementHost& operator=(const ElementHost&) = delete;
    /// Shuts the instance down when that has not happened yet, then lets the root object go.
    ~ElementHost();

    /// The hosting the element was embedded with.
    EmbedOptions::Hosting hosting() const { return m_hosting; }
    /// The page's root scripting object of an element of the ActiveX hosting (kept after the
    /// element leaves).
    const FB::JSAPIPtr& root() const { return m_root; }
    /// The root NPObject of an element of the NPAPI hosting (the element's reference, kept
    /// after the element leaves).
    NPObject* npRoot() const { return m_npRoot; }
    /// What the page's root object stands for, whichever the hosting: the scripting object or
    /// the NPObject.
    const void* rootIdentity() const;
    /// True until the element leaves the page.
    bool isEmbedded() const { return m_embedded; }

    /// The element's window as the browser sees it: {width, height, dpiX, dpiY, cursor, time,
    /// timers: {id: period}, eraseBackgroundSuppressed}; the NPAPI hosting sees no cursor and
    /// no background flag (null) and names its own timers. Empty once the element has left.
    std::optional<FB::VariantMap> windowInfo() const;

    /// Lets ms of the window's clock pass, firing its timers; returns how many fired (0 once
    /// the element has left).
    std::size_t advanceTime(unsigned int ms);

    /// Sends event to the window; returns whether the plug-in handled it (false once the
    /// element has left). A resize to the current size sends nothing.
    bool send(const InputEvent& event);

    /// Takes the element off the page: the instance's shutdown and the window's detach
    /// (NPP_Destroy), then the instance and the window are dropped. Returns the message of a
    /// failing shutdown, if any; the element is gone either way.
    std::optional<std::string> leave();

private:
    void embedNpapi(const PluginLibrary& library,
                    const std::string& mimeType,
                    const EmbedOptions& options,
                    const std::string& pageAddress,
                    NpapiInstanceData::Evaluator evaluator);
    void embedActiveX(const PluginLibrary& library,
                      const std::string& mimeType,
                      const EmbedOptions& options,
                      const std::string& pageAddress);
    bool sendActiveX(const InputEvent& event);
    bool sendNpapi(const InputEvent& event);
    // NPP_SetWindow with the window's size; false when the plug-in refuses it.
    bool setNpWindow();
    // One X event through NPP_HandleEvent.
    bool handleXEvent(XEvent& event);
    // The time of an X button press of button: the browser's time, moved past the double
    // click interval after the last press unless paired.
    unsigned long pressTime(unsigned int button, bool paired);
    // True when a press of button now would pair with the last press into a double click.
    bool pairable(unsigned int button) const;

    EmbedOptions::Hosting m_hosting;
    bool m_embedded = false;
    int m_dpi = 96;
    // ActiveX hosting.
    FB::PluginCorePtr m_core;
    std::unique_ptr<FB::PluginWindowWin> m_window;
    FB::JSAPIPtr m_root;
    // NPAPI hosting.
    const NPPluginFuncs* m_functions = nullptr;
    std::unique_ptr<NpapiInstanceData> m_instance;
    NPWindow m_npWindow{};
    NPSetWindowCallbackStruct m_npDisplay{};
    NPObject* m_npRoot = nullptr;
    unsigned long m_eventTime = 1;
    unsigned long m_lastPressTime = 0;
    unsigned int m_lastPressButton = 0;
};

} // namespace gavrona::browser
