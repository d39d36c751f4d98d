/*
 * Keeps event sinks by weak pointer under a mutex, so the source never keeps a sink alive, and
 * offers each event to them in attach order until one reports it handled. Expired entries are
 * skipped when sending, left out of the count and pruned on any detach. A null sink or one already
 * attached is ignored on attach.
 */
#include <algorithm>
#include <firebreath/PluginEventSource.h>

namespace FB
{

PluginEventSource::PluginEventSource() = default;

PluginEventSource::~PluginEventSource() = default;

void PluginEventSource::AttachObserver(const PluginEventSinkPtr& sink)
{
    if (!sink)
    {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only live entries can match, so a sink re-attached after expiring is added again.
    const bool known =
        std::any_of(m_observers.begin(),
                    m_observers.end(),
                    [&sink](const auto& observer) { return observer.lock() == sink; });
    if (!known)
    {
        m_observers.push_back(sink);
    }
}

void PluginEventSource::DetachObserver(const PluginEventSink* sink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Expired observers go too; a sink detaching from its destructor has already expired.
    m_observers.erase(std::remove_if(m_observers.begin(),
                                     m_observers.end(),
                                     [sink](const auto& observer)
                                     {
                                         const PluginEventSinkPtr live = observer.lock();
                                         return !live || live.get() == sink;
                                     }),
                      m_observers.end());
}

std::size_t PluginEventSource::getObserverCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<std::size_t>(std::count_if(m_observers.begin(),
                                                  m_observers.end(),
                                                  [](const auto& observer)
                                                  { return !observer.expired(); }));
}

bool PluginEventSource::SendEvent(PluginEvent* evt)
{
    std::vector<boost::weak_ptr<PluginEventSink>> observers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Sending works on a copy taken under the lock, so handlers may attach or detach without
        // deadlock; a sink detached during a send may still get that event.
        observers = m_observers;
    }
    for (const auto& observer : observers)
    {
        if (const PluginEventSinkPtr sink = observer.lock())
        {
            // The first sink that returns true stops the send; later sinks never see the event.
            if (sink->HandleEvent(evt, this))
            {
                return true;
            }
        }
    }
    return false;
}

} // namespace FB
