#pragma once

#include <cstdint>

namespace PLTX
{
/// Pixel formats of raster scan lines and raster blocks; the code also tells the bits per pixel
/// (see `PltxRasterScanline::GetBitCount`). Other codes are carried but have 0 bits and are
/// read and written by nothing.
///
/// Pixel x of a row: for 1 bit, bit 7 - x % 8 of byte x / 8 (the first pixel in the most
/// significant bit); for 4 bits, byte x / 2, even x in the high nibble; otherwise the element
/// at byte x * bits / 8. Multi-byte numbers are little-endian.
enum PixelFormat : int32_t
{
    PF_None = 0,
    /// 1 bit per pixel.
    PF_Bit1 = 1,
    /// 4 bits per pixel.
    PF_Bit4 = 4,
    /// Unsigned byte.
    PF_UInt8 = 8,
    /// Signed 16-bit integer (a 5-6-5 colour when read as a pixel of a block).
    PF_Int16 = 16,
    /// Three bytes.
    PF_RGB24 = 24,
    /// Four bytes: a colour in a block, a signed 32-bit integer in a scan line.
    PF_RGB32 = 32,
    /// Three 16-bit channels; only the channel swap handles it.
    PF_RGB48 = 48,
    /// Signed 64-bit integer.
    PF_Int64 = 64,
    /// Signed byte.
    PF_Int8 = 80,
    /// Unsigned 16-bit integer.
    PF_UInt16 = 160,
    /// Signed 32-bit integer.
    PF_Int32 = 320,
    /// Unsigned 32-bit integer.
    PF_UInt32 = 321,
    /// Single-precision float.
    PF_Float32 = 3200,
    /// Double-precision float.
    PF_Float64 = 6400
};

} // namespace PLTX
