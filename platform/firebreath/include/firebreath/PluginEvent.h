#pragma once

namespace FB
{

/// Base of every event a plug-in window (or the plug-in itself) sends to its sinks. Sinks tell
/// the kinds apart by type; the plug-in derives its own event types from it.
class PluginEvent
{
public:
    virtual ~PluginEvent();

    /// True when the event is of type T (or derived from it).
    template <class T> bool validType() const { return dynamic_cast<const T*>(this) != nullptr; }

    /// The event as T, or null when it is of another type.
    template <class T> T* get() { return dynamic_cast<T*>(this); }
};

} // namespace FB
