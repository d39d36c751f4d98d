/*
 * Keeps page listeners per event in a mutex-guarded table shared by pointer, and fires events by
 * posting a task to the browser thread that calls each listener. Event names are normalised to an
 * "on" prefix before every add, remove, fire and count, so "load" and "onload" reach the same
 * listeners. Null listeners are ignored by add and remove.
 */
#include <algorithm>
#include <boost/make_shared.hpp>
#include <firebreath/BrowserThread.h>
#include <firebreath/JSAPIImpl.h>
#include <firebreath/JSObject.h>
#include <map>
#include <mutex>
#include <vector>

namespace FB
{

namespace detail
{

auto sameAs(const JSObjectPtr& listener)
{
    // Matches the same pointer, or two non-null objects that isSameObject calls one; listener is
    // captured by reference, so the lambda is only used while the caller's argument lives.
    return [&listener](const JSObjectPtr& other)
    { return other == listener || (other && listener && other->isSameObject(*listener)); };
}

// Listeners by event key; guarded because FireEvent may run on any thread.
class EventListenerTable
{
public:
    void add(const std::string& key, const JSObjectPtr& listener)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto& listeners = m_listeners[key];
        // Registering a listener that already matches is ignored, so it is called once per event.
        if (std::none_of(listeners.begin(), listeners.end(), sameAs(listener)))
        {
            listeners.push_back(listener);
        }
    }

    void remove(const std::string& key, const JSObjectPtr& listener)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_listeners.find(key);
        if (found != m_listeners.end())
        {
            auto& listeners = found->second;
            // Every matching entry is removed.
            listeners.erase(std::remove_if(listeners.begin(), listeners.end(), sameAs(listener)),
                            listeners.end());
        }
    }

    std::vector<JSObjectPtr> snapshot(const std::string& key) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_listeners.find(key);
        // Returns a copy, so callers iterate without the lock and listeners may add or remove
        // others during dispatch.
        return found == m_listeners.end() ? std::vector<JSObjectPtr>() : found->second;
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<JSObjectPtr>> m_listeners;
};

} // namespace detail

JSAPIImpl::JSAPIImpl() : m_listeners(boost::make_shared<detail::EventListenerTable>()) {}

JSAPIImpl::~JSAPIImpl() = default;

std::string JSAPIImpl::eventKey(const std::string& name)
{
    // "click" and "onclick" both give "onclick"; an empty name gives "on".
    return name.compare(0, 2, "on") == 0 ? name : "on" + name;
}

void JSAPIImpl::addEventListener(const std::string& name, const JSObjectPtr& listener)
{
    if (listener)
    {
        m_listeners->add(eventKey(name), listener);
    }
}

void JSAPIImpl::removeEventListener(const std::string& name, const JSObjectPtr& listener)
{
    if (listener)
    {
        m_listeners->remove(eventKey(name), listener);
    }
}

void JSAPIImpl::FireEvent(const std::string& name, const VariantList& args)
{
    // The table is captured by shared pointer and the key and arguments by value, so the posted
    // task stays valid after this object is gone; listeners are read when the task runs, not when
    // the event is fired.
    BrowserThread::Post(
        [table = m_listeners, key = eventKey(name), args]
        {
            for (const JSObjectPtr& listener : table->snapshot(key))
            {
                try
                {
                    // An empty method name calls the listener itself as a function.
                    listener->Invoke("", args);
                }
                catch (const std::exception&)
                {
                    // An error in one page listener does not keep the event from the others.
                }
            }
        });
}

std::size_t JSAPIImpl::getListenerCount(const std::string& name) const
{
    return m_listeners->snapshot(eventKey(name)).size();
}

} // namespace FB
