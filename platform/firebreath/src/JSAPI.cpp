/*
 * Out-of-line destructor, and a shutdown hook that does nothing here.
 */
#include <firebreath/JSAPI.h>

namespace FB
{

JSAPI::~JSAPI() = default;

void JSAPI::shutdown() {}

} // namespace FB
