/*
 * Buffer helpers shared by raster blocks and scanlines: bounded resizing that turns allocation
 * failure into false, swapping of red and blue units for the colour formats, and copying runs of
 * pixels between rows of one format.
 */
#include "RasterPixels.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace PLTX
{
namespace raster
{
namespace
{
// Swaps the units `first` and `third` (each `unit` bytes) of every complete group of
// `groupBytes` bytes.
void swapChannels(unsigned char* data, size_t size, size_t groupBytes, size_t unit)
{
    // Trailing bytes that do not fill a group stay as they are, e.g. 10 bytes in 3-byte groups
    // swap 3 groups and leave byte 9.
    const size_t groups = size / groupBytes;
    for (size_t g = 0; g < groups; ++g)
    {
        unsigned char* first = data + g * groupBytes;
        // The middle unit, at offset unit, is never moved.
        unsigned char* third = first + 2 * unit;
        std::swap_ranges(first, first + unit, third);
    }
}
} // namespace

bool ResizeBuffer(PltxArray<unsigned char>& buffer, int64_t n)
{
    // Sizes are limited to 0 through 2^31 - 1.
    if (n < 0 || n > std::numeric_limits<int32_t>::max())
        return false;
    try
    {
        // Allocation failures thrown by SetSize become a false result.
        buffer.SetSize(static_cast<uint32_t>(n));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    catch (const std::length_error&)
    {
        return false;
    }
    return true;
}

void SwapBlueRed(unsigned char* data, size_t size, int format)
{
    if (!data)
        return;
    switch (format)
    {
    case PF_RGB24:
        swapChannels(data, size, 3, 1);
        break;
    case PF_RGB32:
        swapChannels(data, size, 4, 1);
        break;
    case PF_RGB48:
        // The wider formats swap two-byte units in 6- and 8-byte groups.
        swapChannels(data, size, 6, 2);
        break;
    case PF_Int64:
        swapChannels(data, size, 8, 2);
        break;
    default:
        break;
    }
}

void CopyPixels(int format,
                const unsigned char* src,
                int64_t srcStart,
                unsigned char* dst,
                int64_t dstStart,
                int64_t count)
{
    switch (format)
    {
    case PF_Bit1:
        // Sub-byte formats copy pixel by pixel because a run may start inside a byte.
        for (int64_t k = 0; k < count; ++k)
            SetBit(dst, dstStart + k, GetBit(src, srcStart + k) != 0);
        break;
    case PF_Bit4:
        for (int64_t k = 0; k < count; ++k)
            SetNibble(dst, dstStart + k, GetNibble(src, srcStart + k));
        break;
    default:
    {
        // Whole-byte formats copy count times bytes-per-pixel bytes in one memcpy, so source and
        // destination must not overlap.
        const int64_t bytes = BitCount(format) / 8;
        std::memcpy(
            dst + dstStart * bytes, src + srcStart * bytes, static_cast<size_t>(count * bytes));
        break;
    }
    }
}

} // namespace raster
} // namespace PLTX
