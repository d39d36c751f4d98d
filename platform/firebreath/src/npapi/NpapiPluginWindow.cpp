/*
 * Backs the window's timers with browser timers. timerStarted schedules a repeating browser timer
 * and records its id against the window's timer id. On each expiry, expired finds the instance
 * from npp and passes the browser id on; onBrowserTimer maps it back and sends a TimerEvent.
 * Stopping a timer or destroying the window unschedules it.
 */
#include "NpapiPluginWindow.h"

#include "NpapiInstance.h"

#include <firebreath/PluginEvents/WindowEvents.h>

namespace FB
{
namespace Npapi
{

namespace
{

// From gives null for an instance already destroyed, so a late expiry is dropped.
void expired(NPP npp, uint32_t browserTimer)
{
    if (NpapiInstance* instance = NpapiInstance::From(npp))
    {
        instance->onBrowserTimer(browserTimer);
    }
}

} // namespace

NpapiPluginWindow::NpapiPluginWindow(NPP npp, int width, int height)
    : PluginWindowWin(width, height), m_npp(npp)
{
}

NpapiPluginWindow::~NpapiPluginWindow()
{
    const NPNetscapeFuncs& browser = Browser::Funcs();
    for (const auto& timer : m_browserTimers)
    {
        if (browser.unscheduletimer)
        {
            browser.unscheduletimer(m_npp, timer.second);
        }
    }
}

bool NpapiPluginWindow::onBrowserTimer(uint32_t browserTimer)
{
    // Searched by value because the map is keyed by the window's timer id.
    for (const auto& timer : m_browserTimers)
    {
        if (timer.second == browserTimer)
        {
            TimerEvent event(timer.first);
            SendEvent(&event);
            return true;
        }
    }
    return false;
}

void NpapiPluginWindow::timerStarted(unsigned int id, unsigned int periodMs)
{
    // Restarting an id first cancels its old browser timer, so only one runs per id.
    timerStopped(id);
    const NPNetscapeFuncs& browser = Browser::Funcs();
    if (browser.scheduletimer)
    {
        // Without scheduletimer no entry is made, and the timer never fires.
        m_browserTimers[id] = browser.scheduletimer(m_npp, periodMs, true, expired);
    }
}

void NpapiPluginWindow::timerStopped(unsigned int id)
{
    auto found = m_browserTimers.find(id);
    if (found == m_browserTimers.end())
    {
        return;
    }
    if (Browser::Funcs().unscheduletimer)
    {
        Browser::Funcs().unscheduletimer(m_npp, found->second);
    }
    m_browserTimers.erase(found);
}

} // namespace Npapi
} // namespace FB
