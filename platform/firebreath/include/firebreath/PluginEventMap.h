#pragma once

#include <firebreath/PluginEvent.h>
#include <firebreath/PluginEventSource.h>
#include <functional>
#include <vector>

namespace FB
{

/// An ordered event map for a sink class: each entry is one handler
/// bool Sink::handler(EventType*, SourceType*) and matches when the event is an EventType and
/// the source a SourceType. Built once, one line per entry:
///     static const FB::PluginEventMap<Core> map =
///         FB::PluginEventMap<Core>().on(&Core::onMouseDown).on(&Core::onTimer);
template <class Sink> class PluginEventMap
{
public:
    /// Adds the entry for handler after the existing ones.
    template <class Event, class Source> PluginEventMap& on(bool (Sink::*handler)(Event*, Source*))
    {
        m_entries.push_back(
            [handler](Sink& sink, PluginEvent* evt, PluginEventSource* source, bool& handled)
            {
                Event* typedEvent = evt->get<Event>();
                Source* typedSource = source ? source->get_as<Source>() : nullptr;
                if (!typedEvent || !typedSource)
                {
                    return false;
                }
                handled = (sink.*handler)(typedEvent, typedSource);
                return true;
            });
        return *this;
    }

    /// Calls the first matching entry's handler and returns its result; false when none
    /// matches.
    bool dispatch(Sink& sink, PluginEvent* evt, PluginEventSource* source) const
    {
        for (const auto& entry : m_entries)
        {
            bool handled = false;
            if (entry(sink, evt, source, handled))
            {
                return handled;
            }
        }
        return false;
    }

private:
    std::vector<std::function<bool(Sink&, PluginEvent*, PluginEventSource*, bool&)>> m_entries;
};

} // namespace FB
