/*
 * Holds one row of pixels in a byte array together with its format and width, and reads or writes
 * pixel x either as a raw int or as a number. Each accessor first checks x with Contains, which
 * also requires the pixel to lie inside the array, then lets VisitFormat pick the pixelAt,
 * setPixelAt, valueAt or setValueAt instantiation for the format. For the colour formats the raw
 * and numeric views use different byte orders, so a pixel written through one view generally reads
 * back differently through the other.
 */
#include "RasterPixels.h"

#include <KoElement/PltxRasterScanline.h>
#include <algorithm>
#include <limits>
#include <type_traits>

namespace PLTX
{
using namespace raster;

namespace
{
// Raw pixel x of a row: three bytes first byte highest, four bytes with the last one highest, the
// low 32 bits of a 64-bit integer, or the integer part of any other number. 0 for format 321 and
// the formats without numbers.
template <int Format> int pixelAt(const unsigned char* row, int64_t x)
{
    if constexpr (Format == PF_RGB24)
        return static_cast<int>(LoadHighFirst24(row + 3 * x));
    else if constexpr (Format == PF_RGB32)
        return static_cast<int>((static_cast<uint32_t>(row[4 * x + 3]) << 24) |
                                LoadHighFirst24(row + 4 * x));
    else if constexpr (Format == PF_Int64)
        return static_cast<int32_t>(static_cast<uint32_t>(LoadElement<Format>(row, x)));
    else if constexpr (std::is_floating_point_v<Element<Format>>)
        return TruncToInt32(LoadElement<Format>(row, x));
    else if constexpr (kIsNumber<Format> && Format != PF_UInt32)
        return static_cast<int>(LoadElement<Format>(row, x));
    else
        return 0;
}

// Writes raw pixel x of a row as `pixelAt` reads it, the fourth byte of format 32 cleared.
// False, and nothing written, for format 321 and the formats without numbers.
template <int Format> bool setPixelAt(unsigned char* row, int64_t x, int value)
{
    // The int's bits are reused unchanged, so -1 writes all-ones colour bytes.
    const uint32_t bits = static_cast<uint32_t>(value);
    if constexpr (Format == PF_RGB24)
    {
        StoreHighFirst24(row + 3 * x, bits);
        return true;
    }
    else if constexpr (Format == PF_RGB32)
    {
        StoreHighFirst24(row + 4 * x, bits);
        // The top byte is cleared, so pixelAt reads back the value without it, e.g. 0x7F010203
        // reads 0x00010203.
        row[4 * x + 3] = 0;
        return true;
    }
    else if constexpr (kIsNumber<Format> && Format != PF_UInt32)
    {
        StoreInteger<Format>(row, x, value);
        return true;
    }
    else
    {
        return false;
    }
}

// Pixel x of a row as a number: format 24 first byte lowest, format 32 a signed 32-bit integer.
template <int Format> double valueAt(const unsigned char* row, int64_t x)
{
    if constexpr (Format == PF_RGB24)
        return row[3 * x] + row[3 * x + 1] * 256.0 + row[3 * x + 2] * 65536.0;
    else if constexpr (Format == PF_RGB32)
        return LoadNumber<PF_Int32>(row, x);
    else
        return LoadNumber<Format>(row, x);
}

// Writes pixel x of a row as `valueAt` reads it.
template <int Format> bool setValueAt(unsigned char* row, int64_t x, double value)
{
    if constexpr (Format == PF_RGB24)
    {
        // Only the low 24 bits of the integer part are kept, e.g. 16777217 is stored as 1.
        const int64_t integer = TruncToInt64(value);
        unsigned char* p = row + 3 * x;
        p[0] = static_cast<unsigned char>(integer);
        p[1] = static_cast<unsigned char>(integer >> 8);
        p[2] = static_cast<unsigned char>(integer >> 16);
        return true;
    }
    else if constexpr (Format == PF_RGB32)
    {
        return StoreNumber<PF_Int32>(row, x, value);
    }
    else
    {
        return StoreNumber<Format>(row, x, value);
    }
}
} // namespace

PltxRasterScanline::PltxRasterScanline() = default;
PltxRasterScanline::PltxRasterScanline(const PltxRasterScanline& other) = default;
PltxRasterScanline::~PltxRasterScanline() = default;

PltxRasterScanline& PltxRasterScanline::operator=(const PltxRasterScanline& other)
{
    if (this != &other)
    {
        data = other.data;
        pixelFormat = other.pixelFormat;
        width = other.width;
    }
    return *this;
}

int PltxRasterScanline::GetBitCount(PixelFormat format)
{
    return BitCount(format);
}

int PltxRasterScanline::GetWidthBytes() const
{
    const int64_t bytes = RowBytes(pixelFormat, width);
    // Returns 0 rather than a truncated count when the row would need more than 2^31 - 1 bytes.
    return bytes > std::numeric_limits<int32_t>::max() ? 0 : static_cast<int>(bytes);
}

bool PltxRasterScanline::SetWidthBytes(int n)
{
    // Resizes the array only; width is unchanged, so Contains then rejects pixels that no longer
    // fit.
    return ResizeBuffer(data, n);
}

bool PltxRasterScanline::Contains(int x) const
{
    return x >= 0 && x < width && PixelInRow(pixelFormat, x, data.GetSize());
}

int PltxRasterScanline::GetPixel(int x) const
{
    if (!Contains(x))
        return 0;
    const unsigned char* row = data.GetData();
    return VisitFormat(pixelFormat, [row, x](auto format) { return pixelAt<format>(row, x); });
}

bool PltxRasterScanline::SetPixel(int x, int value)
{
    if (!Contains(x))
        return false;
    unsigned char* row = data.GetData();
    return VisitFormat(pixelFormat,
                       [row, x, value](auto format) { return setPixelAt<format>(row, x, value); });
}

double PltxRasterScanline::GetValue(int x) const
{
    if (!Contains(x))
        return 0.0;
    const unsigned char* row = data.GetData();
    return VisitFormat(pixelFormat, [row, x](auto format) { return valueAt<format>(row, x); });
}

bool PltxRasterScanline::SetValue(int x, double value)
{
    if (!Contains(x))
        return false;
    unsigned char* row = data.GetData();
    return VisitFormat(pixelFormat,
                       [row, x, value](auto format) { return setValueAt<format>(row, x, value); });
}

bool PltxRasterScanline::CalcuExtremum(double& maxValue, double& minValue, int noValue) const
{
    // Checking the last pixel once covers the end of the row before the loop reads every pixel.
    if (!HasValues(pixelFormat) || (width > 0 && !Contains(width - 1)))
        return false;
    // noValue is converted once to double, since TakeData takes a pointer to one.
    const double skipped = noValue;
    Extremum extremum;
    for (int x = 0; x < width; ++x)
        extremum.TakeData(GetValue(x), &skipped);
    return extremum.Give(maxValue, minValue);
}

void PltxRasterScanline::SwapBlueRed()
{
    raster::SwapBlueRed(data.GetData(), data.GetSize(), pixelFormat);
}

void PltxRasterScanline::SwapLeftRight()
{
    // Reversing bytes reverses pixels only when each pixel is one byte, so every other format
    // returns unchanged.
    if (pixelFormat != PF_UInt8 && pixelFormat != PF_Int8)
        return;
    if (width <= 0 || !Contains(width - 1))
        return;
    unsigned char* row = data.GetData();
    std::reverse(row, row + width);
}

} // namespace PLTX
