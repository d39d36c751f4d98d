#pragma once

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <firebreath/JSAPI.h>
#include <string>

namespace FB
{

namespace detail
{
class EventListenerTable;
}

/// A JSAPI with the page's event listeners and asynchronous FireEvent; the members are left to
/// subclasses (JSAPIAuto).
class JSAPIImpl : public JSAPI
{
public:
    JSAPIImpl();
    ~JSAPIImpl() override;

    void addEventListener(const std::string& name, const JSObjectPtr& listener) override;
    void removeEventListener(const std::string& name, const JSObjectPtr& listener) override;
    void FireEvent(const std::string& name, const VariantList& args) override;

    /// Number of listeners of the event name.
    std::size_t getListenerCount(const std::string& name) const;

    /// The key under which an event is kept: name with "on" put in front when it lacks it.
    static std::string eventKey(const std::string& name);

private:
    // Shared with the queued deliveries, so an event fired just before the object dies still
    // reaches the listeners registered when the browser thread delivers it.
    boost::shared_ptr<detail::EventListenerTable> m_listeners;
};

} // namespace FB
