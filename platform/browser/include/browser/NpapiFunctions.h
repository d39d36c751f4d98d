#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <npapi/npfunctions.h>
#include <string>
#include <vector>

// Xlib's macros that would rename names of the browser and the framework.
#undef Bool
#undef None
#undef Status
#undef True
#undef False

namespace gavrona::browser
{

/// The browser's side of NPAPI: the function table a plug-in library gets in NP_Initialize.
/// Identifiers are the process's own and live as long as it; objects are counted from
/// NPN_CreateObject to their last NPN_ReleaseObject; memory is malloc's. Every function but
/// NPN_PluginThreadAsyncCall and the identifier functions is called on the browser thread.
class NpapiFunctions
{
public:
    NpapiFunctions() = delete;

    /// The table for NP_Initialize (the same one every time).
    static NPNetscapeFuncs* Table();

    /// Objects made by NPN_CreateObject and not yet deallocated.
    static std::size_t LiveObjects();

    /// Runs the calls NPN_PluginThreadAsyncCall queued, in order, on the browser thread;
    /// returns how many ran.
    static std::size_t RunAsyncCalls();

    /// Drops the queued calls without running them (before their libraries go); returns how
    /// many were dropped.
    static std::size_t DiscardAsyncCalls();

    /// The message of the last NPN_SetException since the last call, or "" when none; cleared.
    static std::string TakeException();

    /// A new object of the browser holding named values (the caller's reference): the page's
    /// window and its location are such objects. values are copied.
    static NPObject* NewRecord(const std::map<std::string, std::string>& strings);

    /// The name of a string identifier ("" for an integer one).
    static std::string NameOf(NPIdentifier identifier);
};

/// What the browser keeps of one instance: the NPP the plug-in gets (its ndata leads here),
/// the user agent, the page's window object whose location.href is the page's address, whether
/// the plug-in asked to run windowless, the page's zoom and script evaluation, and the timers
/// it scheduled. On the browser thread.
class NpapiInstanceData
{
public:
    /// A scheduled timer: its interval, whether it repeats, and when it fires next.
    struct Timer
    {
        std::uint32_t interval = 0;
        bool repeat = false;
        std::uint64_t due = 0;
        void (*func)(NPP, std::uint32_t) = nullptr;
    };

    NpapiInstanceData(std::string userAgent, const std::string& pageAddress);
    /// Releases the window object.
    ~NpapiInstanceData();
    NpapiInstanceData(const NpapiInstanceData&) = delete;
    NpapiInstanceData& operator=(const NpapiInstanceData&) = delete;

    /// The instance handle the plug-in gets.
    NPP npp() { return &m_npp; }
    /// The browser's data of npp; null for an instance not made by this browser.
    static NpapiInstanceData* Of(NPP npp);

    const std::string& userAgent() const { return m_userAgent; }
    /// The page's window object (the instance's reference).
    NPObject* window() const { return m_window; }
    /// True once the plug-in said it has no window of its own.
    bool windowless() const { return m_windowless; }
    void setWindowless(bool windowless) { m_windowless = windowless; }

    /// Schedules a timer; returns its id (never 0).
    std::uint32_t schedule(std::uint32_t interval, bool repeat, void (*func)(NPP, std::uint32_t));
    /// Stops timer id; nothing happens for an unknown one.
    void unschedule(std::uint32_t id);
    /// The page's zoom (its logical DPI over 96), which the plug-in reads as the CSS zoom.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom) { m_zoom = zoom; }
    /// What evaluates the plug-in's script text in the page (NPN_Evaluate): true with the
    /// result (the caller's) when it ran. Without one the instance evaluates nothing.
    using Evaluator = std::function<bool(const std::string& script, NPVariant& result)>;
    const Evaluator& evaluator() const { return m_evaluator; }
    void setEvaluator(Evaluator evaluator) { m_evaluator = std::move(evaluator); }
    /// The instance's clock: the milliseconds advanceTime let pass.
    std::uint64_t now() const { return m_now; }

    /// The live timers by id.
    const std::map<std::uint32_t, Timer>& timers() const { return m_timers; }
    /// Lets ms pass on the instance's clock and fires each due timer once per interval that
    /// elapsed, earliest first; returns how many fired. A timer may stop or start timers.
    std::size_t advanceTime(unsigned int ms);

private:
    NPP_t m_npp{};
    std::string m_userAgent;
    NPObject* m_window = nullptr;
    bool m_windowless = false;
    double m_zoom = 1;
    Evaluator m_evaluator;
    std::map<std::uint32_t, Timer> m_timers;
    std::uint32_t m_nextTimer = 1;
    std::uint64_t m_now = 0;
};

} // namespace gavrona::browser
