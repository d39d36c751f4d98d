#pragma once

#include <cstdint>

namespace QZR
{
struct QZMapDownloadRequest;

/// Called when a requested map tile has arrived or failed, with the user value it was
/// registered with, the tile's request and whether the tile arrived.
using QZTileDownloadedFunc = void (*)(uint64_t userValue,
                                      const QZMapDownloadRequest& request,
                                      bool succeeded);

} // namespace QZR
