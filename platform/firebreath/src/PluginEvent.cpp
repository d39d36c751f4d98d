#include <firebreath/PluginEvent.h>

namespace FB
{

PluginEvent::~PluginEvent() = default;

} // namespace FB
