#pragma once

#include <cstdint>
#include <firebreath/PluginEventSource.h>
#include <map>
#include <mutex>

namespace FB
{

/// A rectangle in screen pixels; right and bottom are exclusive.
struct WindowRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// The plug-in's window, independent of any real GUI: a rectangle on a virtual screen, its DPI,
/// its current cursor and its timers, which run on a virtual clock that the browser advances.
/// It sends its events (input, resize, focus, timers) to its observers, normally the core.
/// Used on the browser thread, except SendEvent, which any thread may call.
class PluginWindow : public PluginEventSource
{
public:
    /// A window of width x height pixels at the top left of the screen, 96 DPI, cursor 0.
    PluginWindow(int width, int height);
    ~PluginWindow() override;

    /// Width in pixels.
    int getWindowWidth() const;
    /// Height in pixels.
    int getWindowHeight() const;
    /// Position and size on the screen.
    WindowRect getWindowPosition() const;
    /// Moves the window's top left corner to (left, top) on the screen.
    void setWindowPosition(int left, int top);
    /// Changes the size and sends ResizedEvent when it differs from the current one.
    void setWindowSize(int width, int height);

    /// Horizontal logical DPI (96 unless set).
    int getDpiX() const;
    /// Vertical logical DPI (96 unless set).
    int getDpiY() const;
    /// Sets both logical DPI values.
    void setDpi(int dpiX, int dpiY);

    /// The cursor shown over the window (an opaque value the platform stand-in chooses; 0 is
    /// the default arrow).
    std::uintptr_t getCursor() const;
    /// Makes cursor the one shown over the window.
    void setCursor(std::uintptr_t cursor);

    /// Starts, or restarts with a new period, the periodic timer id; periods under 10 ms count
    /// as 10 ms, as on Windows. The first expiry is one period from now.
    void setTimer(unsigned int id, unsigned int periodMs);
    /// Stops timer id; false when there is no such timer.
    bool killTimer(unsigned int id);
    /// True when timer id runs.
    bool hasTimer(unsigned int id) const;
    /// Period of timer id in milliseconds; 0 when there is no such timer.
    unsigned int getTimerPeriod(unsigned int id) const;
    /// The virtual clock in milliseconds since the window was made.
    std::uint64_t getTime() const;
    /// Advances the virtual clock by ms and sends one TimerEvent for every expiry in that span,
    /// in time order (timers due together in id order). Returns the number of events sent.
    std::size_t advanceTime(unsigned int ms);

    /// Sends evt to the observers, with this window as the one dispatching on this thread.
    bool SendEvent(PluginEvent* evt) override;
    /// The window whose SendEvent is running on the calling thread (innermost), or null.
    static PluginWindow* getDispatchingWindow();

protected:
    /// Called after timer id started or got a new period (ms), outside the window's lock; a
    /// hosting whose browser runs the timers starts the browser's timer here.
    virtual void timerStarted(unsigned int id, unsigned int periodMs);
    /// Called after timer id stopped, outside the window's lock.
    virtual void timerStopped(unsigned int id);

private:
    struct Timer
    {
        unsigned int period;
        std::uint64_t due;
    };

    mutable std::mutex m_mutex;
    WindowRect m_rect;
    int m_dpiX = 96;
    int m_dpiY = 96;
    std::uintptr_t m_cursor = 0;
    std::uint64_t m_time = 0;
    std::map<unsigned int, Timer> m_timers;
};

} // namespace FB
