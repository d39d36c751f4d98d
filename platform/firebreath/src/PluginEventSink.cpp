/*
 * Out-of-line defaulted destructor for event sinks.
 */
#include <firebreath/PluginEventSink.h>

namespace FB
{

PluginEventSink::~PluginEventSink() = default;

} // namespace FB
