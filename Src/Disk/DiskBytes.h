#pragma once

#include <algorithm>
#include <cstdint>
#include <sys/stat.h>

/// What a file, folder or link takes on the disk, in bytes: its blocks, and at least one block of
/// its file system, as the disk counts it rather than by its length.
inline uint64_t DiskBytes(const struct stat& status)
{
    return std::max<uint64_t>(static_cast<uint64_t>(status.st_blocks) * 512u,
                              static_cast<uint64_t>(status.st_blksize));
}
