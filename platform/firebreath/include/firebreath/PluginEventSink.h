#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

namespace FB
{

class PluginEvent;
class PluginEventSource;

/// Receives the events of the sources it observes. Sinks are held by shared pointer; a source
/// keeps only a weak reference to them.
class PluginEventSink : public boost::enable_shared_from_this<PluginEventSink>
{
public:
    virtual ~PluginEventSink();

    /// Handles evt sent by source on the sending thread; returns true when handled.
    virtual bool HandleEvent(PluginEvent* evt, PluginEventSource* source) = 0;
};

using PluginEventSinkPtr = boost::shared_ptr<PluginEventSink>;

} // namespace FB
