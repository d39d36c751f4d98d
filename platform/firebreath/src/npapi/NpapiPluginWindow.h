#pragma once

#include "NpapiBrowser.h"

#include <firebreath/PluginWindowWin.h>
#include <map>

namespace FB
{
namespace Npapi
{

/// The window of a windowless NPAPI instance: a PluginWindowWin whose size and position follow
/// NPP_SetWindow and whose timers are the browser's (NPN_ScheduleTimer): each expiry of a
/// browser timer sends the window's TimerEvent. Used on the browser thread.
class NpapiPluginWindow : public PluginWindowWin
{
public:
    /// A window for instance npp of the size the browser gives.
    NpapiPluginWindow(NPP npp, int width, int height);
    /// Unschedules the browser timers still running.
    ~NpapiPluginWindow() override;

    /// Sends the TimerEvent of the window timer behind the browser's timer browserTimer;
    /// false when no such timer runs.
    bool onBrowserTimer(uint32_t browserTimer);

protected:
    void timerStarted(unsigned int id, unsigned int periodMs) override;
    void timerStopped(unsigned int id) override;

private:
    NPP m_npp;
    // Window timer id to the browser's timer id.
    std::map<unsigned int, uint32_t> m_browserTimers;
};

} // namespace Npapi
} // namespace FB
