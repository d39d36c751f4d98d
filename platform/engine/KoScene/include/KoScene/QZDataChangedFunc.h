#pragma once

#include <cstdint>

namespace QZR
{
class QZLayer3D;

/// Called when the data behind a layer has changed, with the user value it was registered with
/// and the layer.
using QZDataChangedFunc = void (*)(uint64_t userValue, QZLayer3D* layer);

} // namespace QZR
