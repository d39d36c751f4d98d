/*
 * Tracks a plug-in window's rectangle, DPI, cursor and timers under one mutex, and drives timers
 * from a simulated clock that moves only in advanceTime. Size changes and due timers turn into
 * Resized and Timer events sent to the attached observers, always after the lock is released so
 * handlers may call back into the window. SendEvent records which window is dispatching on the
 * current thread, so code running inside a handler can find it through getDispatchingWindow.
 */
#include <algorithm>
#include <firebreath/PluginEvents/WindowEvents.h>
#include <firebreath/PluginWindow.h>

namespace FB
{

namespace
{

// Shorter requested periods are raised to this: setTimer(id, 0) fires every 10.
constexpr unsigned int minimumTimerPeriodMs = 10;

// Innermost window sending an event on this thread, or null.
thread_local PluginWindow* dispatchingWindow = nullptr;

} // namespace

PluginWindow::PluginWindow(int width, int height) : m_rect{0, 0, width, height} {}

PluginWindow::~PluginWindow() = default;

int PluginWindow::getWindowWidth() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rect.right - m_rect.left;
}

int PluginWindow::getWindowHeight() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rect.bottom - m_rect.top;
}

WindowRect PluginWindow::getWindowPosition() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rect;
}

void PluginWindow::setWindowPosition(int left, int top)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Moving keeps the width and height.
    m_rect = {left, top, left + m_rect.right - m_rect.left, top + m_rect.bottom - m_rect.top};
}

void PluginWindow::setWindowSize(int width, int height)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An unchanged size sends no Resized event.
        if (m_rect.right - m_rect.left == width && m_rect.bottom - m_rect.top == height)
        {
            return;
        }
        m_rect.right = m_rect.left + width;
        m_rect.bottom = m_rect.top + height;
    }
    ResizedEvent resized;
    SendEvent(&resized);
}

int PluginWindow::getDpiX() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dpiX;
}

int PluginWindow::getDpiY() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dpiY;
}

void PluginWindow::setDpi(int dpiX, int dpiY)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dpiX = dpiX;
    m_dpiY = dpiY;
}

std::uintptr_t PluginWindow::getCursor() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cursor;
}

void PluginWindow::setCursor(std::uintptr_t cursor)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cursor = cursor;
}

void PluginWindow::setTimer(unsigned int id, unsigned int periodMs)
{
    const unsigned int period = std::max(periodMs, minimumTimerPeriodMs);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The first firing is one period after the current simulated time; setting an existing id
        // replaces it and restarts its countdown.
        m_timers[id] = Timer{period, m_time + period};
    }
    // The hook receives the raised period and runs outside the lock.
    timerStarted(id, period);
}

bool PluginWindow::killTimer(unsigned int id)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An unknown id returns false and does not call timerStopped.
        if (m_timers.erase(id) == 0)
        {
            return false;
        }
    }
    timerStopped(id);
    return true;
}

void PluginWindow::timerStarted(unsigned int, unsigned int) {}

void PluginWindow::timerStopped(unsigned int) {}

bool PluginWindow::hasTimer(unsigned int id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_timers.count(id) != 0;
}

unsigned int PluginWindow::getTimerPeriod(unsigned int id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_timers.find(id);
    return found == m_timers.end() ? 0 : found->second.period;
}

std::uint64_t PluginWindow::getTime() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_time;
}

std::size_t PluginWindow::advanceTime(unsigned int ms)
{
    std::size_t sent = 0;
    std::uint64_t target = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The target is fixed before any handler runs, so a timer set by a handler fires within
        // this call only if it falls due by the target.
        target = m_time + ms;
    }
    for (;;)
    {
        // Take the earliest due timer under the lock, send its event without it: the handler
        // may set or kill timers.
        unsigned int dueId = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto due = m_timers.end();
            for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
            {
                // The strict less-than keeps the first timer found among equal due times.
                if (it->second.due <= target &&
                    (due == m_timers.end() || it->second.due < due->second.due))
                {
                    due = it;
                }
            }
            if (due == m_timers.end())
            {
                m_time = target;
                return sent;
            }
            dueId = due->first;
            // The clock stops at each firing; with period 10 set at time 0, advanceTime(25) fires
            // at 10 and 20, leaves due at 30, ends at time 25 and returns 2.
            m_time = due->second.due;
            // Rescheduled before the event is sent, so a handler that kills or resets this timer
            // acts on its next due time.
            due->second.due += due->second.period;
        }
        TimerEvent expired(dueId);
        SendEvent(&expired);
        ++sent;
    }
}

bool PluginWindow::SendEvent(PluginEvent* evt)
{
    PluginWindow* const outer = dispatchingWindow;
    // The previous value is put back by Restore's destructor, on return or throw, so nested sends
    // from inside a handler unwind correctly.
    dispatchingWindow = this;
    struct Restore
    {
        PluginWindow* window;
        ~Restore() { dispatchingWindow = window; }
    } restore{outer};
    return PluginEventSource::SendEvent(evt);
}

PluginWindow* PluginWindow::getDispatchingWindow()
{
    return dispatchingWindow;
}

} // namespace FB
