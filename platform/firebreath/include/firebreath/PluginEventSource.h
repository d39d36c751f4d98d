#pragma once

#include <boost/weak_ptr.hpp>
#include <cstddef>
#include <firebreath/PluginEventSink.h>
#include <mutex>
#include <vector>

namespace FB
{

class PluginEvent;

/// Sends events to the sinks that observe it, synchronously on the sending thread. Observers
/// may be attached, detached and sent to from any thread.
class PluginEventSource
{
public:
    PluginEventSource();
    PluginEventSource(const PluginEventSource&) = delete;
    PluginEventSource& operator=(const PluginEventSource&) = delete;
    virtual ~PluginEventSource();

    /// Adds sink as an observer (held weakly; attaching twice has no effect).
    void AttachObserver(const PluginEventSinkPtr& sink);
    /// Removes sink; unknown sinks are ignored.
    void DetachObserver(const PluginEventSink* sink);
    /// Number of live observers.
    std::size_t getObserverCount() const;

    /// Calls HandleEvent of each live observer in attach order until one handles evt, and
    /// returns whether one did.
    virtual bool SendEvent(PluginEvent* evt);

    /// The source as T, or null when it is of another type.
    template <class T> T* get_as() { return dynamic_cast<T*>(this); }

private:
    mutable std::mutex m_mutex;
    std::vector<boost::weak_ptr<PluginEventSink>> m_observers;
};

} // namespace FB
