#include "RasterPixels.h"

#include <KoElement/PltxRasterScanline.h>
#include <algorithm>
#include <limits>

namespace PLTX
{
using namespace raster;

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
    return bytes > std::numeric_limits<int32_t>::max() ? 0 : static_cast<int>(bytes);
}

bool PltxRasterScanline::SetWidthBytes(int n)
{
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
    switch (pixelFormat)
    {
    case PF_Bit1:
        return static_cast<int>(GetBit(row, x));
    case PF_Bit4:
        return static_cast<int>(GetNibble(row, x));
    case PF_UInt8:
        return row[x];
    case PF_Int8:
        return static_cast<int8_t>(row[x]);
    case PF_Int16:
        return LoadAt<int16_t>(row, x);
    case PF_UInt16:
        return LoadAt<uint16_t>(row, x);
    case PF_RGB24:
        return static_cast<int>(LoadHighFirst24(row + 3 * static_cast<int64_t>(x)));
    case PF_RGB32:
    {
        const unsigned char* p = row + 4 * static_cast<int64_t>(x);
        return static_cast<int>((static_cast<uint32_t>(p[3]) << 24) | LoadHighFirst24(p));
    }
    case PF_Int64:
        return static_cast<int32_t>(static_cast<uint32_t>(LoadAt<int64_t>(row, x)));
    case PF_Int32:
        return LoadAt<int32_t>(row, x);
    case PF_Float32:
        return TruncToInt32(LoadAt<float>(row, x));
    case PF_Float64:
        return TruncToInt32(LoadAt<double>(row, x));
    default:
        return 0;
    }
}

bool PltxRasterScanline::SetPixel(int x, int value)
{
    if (!Contains(x))
        return false;
    unsigned char* row = data.GetData();
    const uint32_t bits = static_cast<uint32_t>(value);
    switch (pixelFormat)
    {
    case PF_Bit1:
        SetBit(row, x, value != 0);
        return true;
    case PF_Bit4:
        SetNibble(row, x, bits);
        return true;
    case PF_UInt8:
    case PF_Int8:
        row[x] = static_cast<unsigned char>(bits);
        return true;
    case PF_Int16:
    case PF_UInt16:
        StoreAt<uint16_t>(row, x, static_cast<uint16_t>(bits));
        return true;
    case PF_RGB24:
        StoreHighFirst24(row + 3 * static_cast<int64_t>(x), bits);
        return true;
    case PF_RGB32:
    {
        unsigned char* p = row + 4 * static_cast<int64_t>(x);
        StoreHighFirst24(p, bits);
        p[3] = 0;
        return true;
    }
    case PF_Int64:
        StoreAt<int64_t>(row, x, value);
        return true;
    case PF_Int32:
        StoreAt<int32_t>(row, x, value);
        return true;
    case PF_Float32:
        StoreAt<float>(row, x, static_cast<float>(value));
        return true;
    case PF_Float64:
        StoreAt<double>(row, x, value);
        return true;
    default:
        return false;
    }
}

double PltxRasterScanline::GetValue(int x) const
{
    if (!Contains(x))
        return 0.0;
    const unsigned char* row = data.GetData();
    switch (pixelFormat)
    {
    case PF_Bit1:
        return GetBit(row, x);
    case PF_Bit4:
        return GetNibble(row, x);
    case PF_UInt8:
        return row[x];
    case PF_Int8:
        return static_cast<int8_t>(row[x]);
    case PF_Int16:
        return LoadAt<int16_t>(row, x);
    case PF_UInt16:
        return LoadAt<uint16_t>(row, x);
    case PF_RGB24:
    {
        const unsigned char* p = row + 3 * static_cast<int64_t>(x);
        return p[0] + p[1] * 256.0 + p[2] * 65536.0;
    }
    case PF_RGB32:
    case PF_Int32:
        return LoadAt<int32_t>(row, x);
    case PF_UInt32:
        return LoadAt<uint32_t>(row, x);
    case PF_Int64:
        return static_cast<double>(LoadAt<int64_t>(row, x));
    case PF_Float32:
        return LoadAt<float>(row, x);
    case PF_Float64:
        return LoadAt<double>(row, x);
    default:
        return 0.0;
    }
}

bool PltxRasterScanline::SetValue(int x, double value)
{
    if (!Contains(x))
        return false;
    unsigned char* row = data.GetData();
    const int64_t integer = TruncToInt64(value);
    switch (pixelFormat)
    {
    case PF_Bit1:
        SetBit(row, x, integer != 0);
        return true;
    case PF_Bit4:
        SetNibble(row, x, static_cast<unsigned>(integer));
        return true;
    case PF_UInt8:
    case PF_Int8:
        row[x] = static_cast<unsigned char>(integer);
        return true;
    case PF_Int16:
    case PF_UInt16:
        StoreAt<uint16_t>(row, x, static_cast<uint16_t>(integer));
        return true;
    case PF_RGB24:
    {
        unsigned char* p = row + 3 * static_cast<int64_t>(x);
        p[0] = static_cast<unsigned char>(integer);
        p[1] = static_cast<unsigned char>(integer >> 8);
        p[2] = static_cast<unsigned char>(integer >> 16);
        return true;
    }
    case PF_RGB32:
    case PF_Int32:
        StoreAt<int32_t>(row, x, TruncToInt32(value));
        return true;
    case PF_UInt32:
        StoreAt<uint32_t>(row, x, static_cast<uint32_t>(integer));
        return true;
    case PF_Int64:
        StoreAt<int64_t>(row, x, integer);
        return true;
    case PF_Float32:
        StoreAt<float>(row, x, ToFloat(value));
        return true;
    case PF_Float64:
        StoreAt<double>(row, x, value);
        return true;
    default:
        return false;
    }
}

bool PltxRasterScanline::CalcuExtremum(double& maxValue, double& minValue, int noValue) const
{
    if (!HasValues(pixelFormat) || (width > 0 && !Contains(width - 1)))
        return false;
    Extremum extremum;
    for (int x = 0; x < width; ++x)
    {
        const double v = GetValue(x);
        if (!IsNoValue(v, noValue) && !IsFillerValue(v))
            extremum.Take(v);
    }
    if (!extremum.taken)
        return false;
    maxValue = extremum.maxValue;
    minValue = extremum.minValue;
    return true;
}

void PltxRasterScanline::SwapBlueRed()
{
    raster::SwapBlueRed(data.GetData(), data.GetSize(), pixelFormat);
}

void PltxRasterScanline::SwapLeftRight()
{
    if (pixelFormat != PF_UInt8 && pixelFormat != PF_Int8)
        return;
    if (width <= 0 || !Contains(width - 1))
        return;
    unsigned char* row = data.GetData();
    std::reverse(row, row + width);
}

} // namespace PLTX
