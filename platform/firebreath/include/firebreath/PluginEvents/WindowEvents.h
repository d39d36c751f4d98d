#pragma once

#include <firebreath/PluginEvent.h>

namespace FB
{

/// The plug-in window was given to the plug-in (sent once, when the core gets its window).
class AttachedEvent : public PluginEvent
{
};

/// The plug-in window is being taken from the plug-in.
class DetachedEvent : public PluginEvent
{
};

/// The plug-in window changed size; the window holds the new size.
class ResizedEvent : public PluginEvent
{
};

/// The plug-in window gained or lost the keyboard focus.
class FocusChangedEvent : public PluginEvent
{
public:
    explicit FocusChangedEvent(bool gained) : m_hasFocus(gained) {}

    /// True when the focus was gained, false when it was lost.
    bool hasFocus() const { return m_hasFocus; }

private:
    bool m_hasFocus;
};

/// A timer of the plug-in window expired.
class TimerEvent : public PluginEvent
{
public:
    explicit TimerEvent(unsigned int timerId) : m_timerId(timerId) {}

    unsigned int m_timerId;
};

/// Cursor events: the window asks the plug-in to set its cursor.
class CursorEvents : public PluginEvent
{
};

/// The mouse is over the window and the cursor must be set (WM_SETCURSOR).
class SetCursorEvent : public CursorEvents
{
};

} // namespace FB
