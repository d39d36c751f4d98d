#pragma once

#include <cstdint>

namespace QZR
{
/// Where one level of a tile cache lies in its file: the level, the range of rows and columns
/// it holds and the offset of its first tile record, in bytes from the start of the file.
struct QZTileStorageLevelInfo
{
    int32_t m_nLevel = 0;
    int32_t m_nStartRow = 0;
    int32_t m_nEndRow = 0;
    int32_t m_nStartCol = 0;
    int32_t m_nEndCol = 0;
    uint64_t m_nOffset = 0;
};

} // namespace QZR
