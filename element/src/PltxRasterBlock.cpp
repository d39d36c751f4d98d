#include "RasterPixels.h"

#include <KoBase/PltxColor.h>
#include <KoElement/PltxRasterBlock.h>
#include <KoElement/PltxRasterScanline.h>
#include <algorithm>
#include <limits>
#include <utility>

namespace PLTX
{
using namespace raster;

namespace
{
constexpr unsigned char kNoValueByte = 0xFF;
constexpr int kNoValue = -9999;
constexpr int64_t kMaxBufferBytes = std::numeric_limits<int32_t>::max();

// True when a block of these sizes can have a buffer: rows wide enough for their pixels, at
// most 2^31 - 1 bytes in all, and a valid area inside the buffer.
bool layoutUsable(
    int format, int bufferWidth, int bufferHeight, int widthBytes, int validWidth, int validHeight)
{
    if (bufferWidth <= 0 || bufferHeight < 0 || widthBytes < 0)
        return false;
    if (widthBytes < RowBytes(format, bufferWidth))
        return false;
    if (static_cast<int64_t>(widthBytes) * bufferHeight > kMaxBufferBytes)
        return false;
    return validWidth >= 0 && validWidth <= bufferWidth && validHeight >= 0 &&
           validHeight <= bufferHeight;
}

// The stored colour with red and blue exchanged; the exchange is its own inverse.
uint32_t swapRedBlue(uint32_t color)
{
    return PLTXRGBA(
        PLTXBLUEVAL(color), PLTXGREENVAL(color), PLTXREDVAL(color), PLTXALPHAVAL(color));
}

// The top byte that packed colours read from three bytes carry: that of an opaque colour.
constexpr uint32_t kOpaqueTop = PLTXRGB(0, 0, 0) & 0xFF000000u;

template <class T> bool inRange(double v, T low, T high)
{
    return v >= static_cast<double>(low) && v <= static_cast<double>(high);
}
} // namespace

PltxRasterBlock::PltxRasterBlock() = default;
PltxRasterBlock::PltxRasterBlock(const PltxRasterBlock& other) = default;
PltxRasterBlock& PltxRasterBlock::operator=(const PltxRasterBlock& other) = default;
PltxRasterBlock::~PltxRasterBlock() = default;

bool PltxRasterBlock::Create(PixelFormat format,
                             int blockIntA,
                             int blockIntB,
                             int blockIntD,
                             int blockIntC,
                             int bufferWidth,
                             int bufferHeight,
                             int validWidth,
                             int validHeight,
                             PltxColorset* colorset,
                             unsigned char initialize,
                             int widthBytes)
{
    if (initialize &&
        !layoutUsable(format, bufferWidth, bufferHeight, widthBytes, validWidth, validHeight))
        return false;

    pixelFormat = format;
    this->blockIntA = blockIntA;
    this->blockIntB = blockIntB;
    this->blockIntD = blockIntD;
    this->blockIntC = blockIntC;
    this->bufferWidth = bufferWidth;
    this->bufferHeight = bufferHeight;
    this->validWidth = validWidth;
    this->validHeight = validHeight;
    this->colorset = colorset;
    this->widthBytes = widthBytes;
    refCount = 0;
    initialized = initialize;
    bool ok = true;
    if (initialize && !Init())
    {
        initialized = 0;
        ok = false;
    }
    auxInt1 = 0;
    auxInt2 = 0;
    auxInt3 = 0;
    return ok;
}

void PltxRasterBlock::Empty(unsigned char freeData)
{
    pixelFormat = PF_None;
    initialized = 0;
    auxByte = 0;
    modified = 0;
    blockIntA = 0;
    blockIntB = 0;
    blockIntC = 0;
    blockIntD = 0;
    bufferWidth = 0;
    bufferHeight = 0;
    widthBytes = 0;
    validWidth = 0;
    validHeight = 0;
    auxInt3 = 0;
    colorset = nullptr;
    extremumStale = 1;
    minValue = 1e21;
    maxValue = -1e21;
    bounds = PltxRect2D();
    if (freeData)
        data.RemoveAll();
}

bool PltxRasterBlock::PrepareBuffer()
{
    if (!layoutUsable(pixelFormat, bufferWidth, bufferHeight, widthBytes, validWidth, validHeight))
        return false;
    return ResizeBuffer(data, static_cast<int64_t>(widthBytes) * bufferHeight);
}

void PltxRasterBlock::FillElements(const void* element, int elementBytes)
{
    unsigned char* buffer = data.GetData();
    if (!buffer || widthBytes <= 0)
        return;
    const auto* bytes = static_cast<const unsigned char*>(element);
    bool uniform = true;
    for (int i = 1; i < elementBytes; ++i)
        uniform = uniform && bytes[i] == bytes[0];
    if (uniform)
    {
        std::memset(buffer, bytes[0], data.GetSize());
        return;
    }
    // Row 0 repeats the element from its first byte; the other rows copy row 0, so that every
    // row starts with a whole element whatever its padding.
    for (int i = 0; i < widthBytes; ++i)
        buffer[i] = bytes[i % elementBytes];
    for (int y = 1; y < bufferHeight; ++y)
        std::memcpy(
            buffer + static_cast<int64_t>(y) * widthBytes, buffer, static_cast<size_t>(widthBytes));
}

bool PltxRasterBlock::Init()
{
    if (!PrepareBuffer())
        return false;
    switch (pixelFormat)
    {
    case PF_Int16:
    {
        const int16_t element = kNoValue;
        FillElements(&element, sizeof element);
        break;
    }
    case PF_Int64:
    {
        const int64_t element = kNoValue;
        FillElements(&element, sizeof element);
        break;
    }
    case PF_Int32:
    {
        const int32_t element = kNoValue;
        FillElements(&element, sizeof element);
        break;
    }
    case PF_Float32:
    {
        const float element = kNoValue;
        FillElements(&element, sizeof element);
        break;
    }
    case PF_Float64:
    {
        const double element = kNoValue;
        FillElements(&element, sizeof element);
        break;
    }
    default:
        FillElements(&kNoValueByte, 1);
        break;
    }
    initialized = 1;
    return true;
}

bool PltxRasterBlock::InitGrid(int value)
{
    if (!PrepareBuffer())
        return false;

    // Formats whose fill goes pixel by pixel over the valid area.
    const auto setValidArea = [this, value]()
    {
        for (int y = 0; y < validHeight; ++y)
            for (int x = 0; x < validWidth; ++x)
                SetValue(x, y, value);
    };
    const auto fillByte = [this](unsigned char byte) { FillElements(&byte, 1); };

    switch (pixelFormat)
    {
    case PF_Bit1:
        fillByte(value == 1 ? 0xFF : 0x00);
        break;
    case PF_Bit4:
        if (value >= 1 && value <= 15)
            setValidArea();
        else
            fillByte(kNoValueByte);
        break;
    case PF_UInt8:
        fillByte(value >= 1 && value <= 255 ? static_cast<unsigned char>(value) : kNoValueByte);
        break;
    case PF_Int8:
        fillByte(value >= -128 && value <= 127 ? static_cast<unsigned char>(value) : kNoValueByte);
        break;
    case PF_Int16:
        if (value >= -32768 && value <= 32767)
        {
            const int16_t element = static_cast<int16_t>(value);
            FillElements(&element, sizeof element);
        }
        else
        {
            fillByte(kNoValueByte);
        }
        break;
    case PF_UInt16:
        if (value >= 0 && value <= 65535)
        {
            const uint16_t element = static_cast<uint16_t>(value);
            FillElements(&element, sizeof element);
        }
        else
        {
            fillByte(kNoValueByte);
        }
        break;
    case PF_RGB24:
        if (value >= 1 && value <= 0xFFFFFF)
            setValidArea();
        else
            fillByte(kNoValueByte);
        break;
    case PF_RGB32:
        if (value >= 1)
            setValidArea();
        else
            fillByte(kNoValueByte);
        break;
    case PF_Int64:
    {
        const int64_t element = value;
        FillElements(&element, sizeof element);
        break;
    }
    case PF_Int32:
    {
        const int32_t element = value;
        FillElements(&element, sizeof element);
        break;
    }
    case PF_UInt32:
        if (value >= 0)
        {
            const uint32_t element = static_cast<uint32_t>(value);
            FillElements(&element, sizeof element);
        }
        else
        {
            fillByte(kNoValueByte);
        }
        break;
    case PF_Float32:
    {
        const float element = static_cast<float>(value);
        FillElements(&element, sizeof element);
        break;
    }
    case PF_Float64:
    {
        const double element = value;
        FillElements(&element, sizeof element);
        break;
    }
    default:
        fillByte(kNoValueByte);
        break;
    }
    initialized = 1;
    return true;
}

bool PltxRasterBlock::InitImage(int value)
{
    if (!PrepareBuffer())
        return false;
    switch (pixelFormat)
    {
    case PF_Bit1:
    case PF_Bit4:
    case PF_UInt8:
    case PF_Int8:
    {
        const unsigned char element = static_cast<unsigned char>(value);
        FillElements(&element, sizeof element);
        break;
    }
    case PF_Int16:
    case PF_UInt16:
    {
        const uint16_t element = static_cast<uint16_t>(value);
        FillElements(&element, sizeof element);
        break;
    }
    case PF_RGB24:
    case PF_RGB32:
    case PF_Int32:
    case PF_UInt32:
    {
        const int32_t element = value;
        FillElements(&element, sizeof element);
        break;
    }
    case PF_Float32:
    {
        const float element = static_cast<float>(value);
        FillElements(&element, sizeof element);
        break;
    }
    case PF_Int64:
    {
        const int64_t element = value;
        FillElements(&element, sizeof element);
        break;
    }
    case PF_Float64:
    {
        const double element = value;
        FillElements(&element, sizeof element);
        break;
    }
    default:
        FillElements(&kNoValueByte, 1);
        break;
    }
    initialized = 1;
    SetModifiedFlag(1);
    return true;
}

const unsigned char* PltxRasterBlock::PixelRow(int x, int y, int format) const
{
    if (x < 0 || x >= bufferWidth || y < 0 || y >= bufferHeight || widthBytes < 0)
        return nullptr;
    const int64_t rowStart = static_cast<int64_t>(y) * widthBytes;
    const int64_t size = data.GetSize();
    if (!PixelInRow(format, x, size - rowStart))
        return nullptr;
    return data.GetData() + rowStart;
}

unsigned char* PltxRasterBlock::PixelRow(int x, int y, int format)
{
    return const_cast<unsigned char*>(std::as_const(*this).PixelRow(x, y, format));
}

double PltxRasterBlock::ValueAt(const unsigned char* row, int x) const
{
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
        return kOpaqueTop + LoadHighFirst24(row + 3 * static_cast<int64_t>(x));
    case PF_RGB32:
        return swapRedBlue(LoadAt<uint32_t>(row, x));
    case PF_Int64:
        return static_cast<double>(LoadAt<int64_t>(row, x));
    case PF_Int32:
        return LoadAt<int32_t>(row, x);
    case PF_UInt32:
        return LoadAt<uint32_t>(row, x);
    case PF_Float32:
        return LoadAt<float>(row, x);
    case PF_Float64:
        return LoadAt<double>(row, x);
    default:
        return 0.0;
    }
}

double PltxRasterBlock::GetValue(int x, int y) const
{
    const unsigned char* row = PixelRow(x, y, pixelFormat);
    return row ? ValueAt(row, x) : 0.0;
}

bool PltxRasterBlock::SetValue(int x, int y, double value)
{
    SetModifiedFlag(1);
    unsigned char* row = PixelRow(x, y, pixelFormat);
    if (!row)
        return false;
    switch (pixelFormat)
    {
    case PF_Bit1:
        if (!inRange(value, 0, 1))
            return false;
        SetBit(row, x, !IsNoValue(value, 0.0));
        return true;
    case PF_Bit4:
        if (!inRange(value, 0, 15))
            return false;
        SetNibble(row, x, static_cast<unsigned>(value));
        return true;
    case PF_UInt8:
        if (!inRange(value, 0, 255))
            return false;
        row[x] = static_cast<unsigned char>(value);
        return true;
    case PF_Int8:
        if (!inRange(value, -128, 127))
            return false;
        row[x] = static_cast<unsigned char>(static_cast<int8_t>(value));
        return true;
    case PF_Int16:
        if (!inRange(value, -32768, 32767))
            return false;
        StoreAt<int16_t>(row, x, static_cast<int16_t>(value));
        return true;
    case PF_UInt16:
        if (!inRange(value, 0, 65535))
            return false;
        StoreAt<uint16_t>(row, x, static_cast<uint16_t>(value));
        return true;
    case PF_RGB24:
        if (!inRange(value, 0u, 4294967295u))
            return false;
        StoreHighFirst24(row + 3 * static_cast<int64_t>(x), static_cast<uint32_t>(value));
        return true;
    case PF_RGB32:
        if (!inRange(value, 0u, 4294967295u))
            return false;
        StoreAt<uint32_t>(row, x, swapRedBlue(static_cast<uint32_t>(value)));
        return true;
    case PF_Int64:
        StoreAt<int64_t>(row, x, TruncToInt64(value));
        return true;
    case PF_Int32:
        StoreAt<int32_t>(row, x, TruncToInt32(value));
        return true;
    case PF_UInt32:
        if (!inRange(value, 0u, 4294967295u))
            return false;
        StoreAt<uint32_t>(row, x, static_cast<uint32_t>(value));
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

unsigned PltxRasterBlock::GetPixel(int x, int y) const
{
    switch (pixelFormat)
    {
    case PF_Bit1:
        return GetPixel1(x, y);
    case PF_Bit4:
        return GetPixel4(x, y);
    case PF_UInt8:
        return GetPixelU8(x, y);
    case PF_Int8:
        return GetPixel8(x, y);
    case PF_Int16:
        return GetPixel16(x, y);
    case PF_UInt16:
        return GetPixelU16(x, y);
    case PF_RGB24:
        return GetPixel24(x, y);
    case PF_RGB32:
        return GetPixel32(x, y);
    case PF_Int32:
    case PF_Float32:
        return GetPixel32UGint(x, y);
    case PF_Float64:
        return GetPixelDouble(x, y);
    default:
        return 0;
    }
}

bool PltxRasterBlock::SetPixel(int x, int y, unsigned value)
{
    SetModifiedFlag(1);
    switch (pixelFormat)
    {
    case PF_Bit1:
        return SetPixel1(x, y, value);
    case PF_Bit4:
        return SetPixel4(x, y, value);
    case PF_UInt8:
        return SetPixelU8(x, y, value);
    case PF_Int8:
        return SetPixel8(x, y, value);
    case PF_Int16:
        return SetPixel16(x, y, value);
    case PF_UInt16:
        return SetPixelU16(x, y, value);
    case PF_RGB24:
        return SetPixel24(x, y, value);
    case PF_RGB32:
        return SetPixel32(x, y, value);
    case PF_Int32:
    case PF_Float32:
        return SetPixel32UGint(x, y, value);
    case PF_Float64:
        return SetPixelDouble(x, y, value);
    default:
        return false;
    }
}

unsigned PltxRasterBlock::GetPixel1(int x, int y) const
{
    const unsigned char* row = PixelRow(x, y, PF_Bit1);
    return row ? GetBit(row, x) : 0;
}

bool PltxRasterBlock::SetPixel1(int x, int y, unsigned value)
{
    unsigned char* row = PixelRow(x, y, PF_Bit1);
    if (!row)
        return false;
    SetBit(row, x, value != 0);
    return true;
}

unsigned PltxRasterBlock::GetPixel4(int x, int y) const
{
    const unsigned char* row = PixelRow(x, y, PF_Bit4);
    return row ? GetNibble(row, x) : 0;
}

bool PltxRasterBlock::SetPixel4(int x, int y, unsigned value)
{
    unsigned char* row = PixelRow(x, y, PF_Bit4);
    if (!row)
        return false;
    SetNibble(row, x, value);
    return true;
}

unsigned PltxRasterBlock::GetPixelU8(int x, int y) const
{
    const unsigned char* row = PixelRow(x, y, PF_UInt8);
    return row ? row[x] : 0;
}

bool PltxRasterBlock::SetPixelU8(int x, int y, unsigned value)
{
    unsigned char* row = PixelRow(x, y, PF_UInt8);
    if (!row)
        return false;
    row[x] = static_cast<unsigned char>(value);
    return true;
}

unsigned PltxRasterBlock::GetPixel8(int x, int y) const
{
    const unsigned char* row = PixelRow(x, y, PF_Int8);
    return row ? static_cast<unsigned>(static_cast<int>(static_cast<int8_t>(row[x]))) : 0;
}

bool PltxRasterBlock::SetPixel8(int x, int y, unsigned value)
{
    return SetPixelU8(x, y, value);
}

unsigned PltxRasterBlock::GetPixel16(int x, int y) const
{
    const unsigned char* row = PixelRow(x, y, PF_Int16);
    if (!row)
        return 0;
    const uint32_t c = LoadAt<uint16_t>(row, x);
    return PLTXRGB((c >> 8) & 0xF8u, (c >> 3) & 0xFCu, (c << 3) & 0xFFu);
}

bool PltxRasterBlock::SetPixel16(int x, int y, unsigned value)
{
    unsigned char* row = PixelRow(x, y, PF_Int16);
    if (!row)
        return false;
    const uint32_t packed = ((PLTXREDVAL(value) & 0xF8u) << 8) +
                            ((PLTXGREENVAL(value) & 0xFCu) << 3) + (PLTXBLUEVAL(value) >> 3);
    StoreAt<uint16_t>(row, x, static_cast<uint16_t>(packed));
    return true;
}

unsigned PltxRasterBlock::GetPixelU16(int x, int y) const
{
    return GetPixel16(x, y);
}

bool PltxRasterBlock::SetPixelU16(int x, int y, unsigned value)
{
    return SetPixel16(x, y, value);
}

unsigned PltxRasterBlock::GetPixel24(int x, int y) const
{
    const unsigned char* row = PixelRow(x, y, PF_RGB24);
    return row ? kOpaqueTop | LoadHighFirst24(row + 3 * static_cast<int64_t>(x)) : 0;
}

bool PltxRasterBlock::SetPixel24(int x, int y, unsigned value)
{
    unsigned char* row = PixelRow(x, y, PF_RGB24);
    if (!row)
        return false;
    StoreHighFirst24(row + 3 * static_cast<int64_t>(x), value);
    return true;
}

unsigned PltxRasterBlock::GetPixel32(int x, int y) const
{
    const unsigned char* row = PixelRow(x, y, PF_RGB32);
    return row ? swapRedBlue(LoadAt<uint32_t>(row, x)) : 0;
}

bool PltxRasterBlock::SetPixel32(int x, int y, unsigned value)
{
    unsigned char* row = PixelRow(x, y, PF_RGB32);
    if (!row)
        return false;
    StoreAt<uint32_t>(row, x, swapRedBlue(value));
    return true;
}

unsigned PltxRasterBlock::GetPixel32UGint(int x, int y) const
{
    const unsigned char* row = PixelRow(x, y, PF_Int32);
    return row ? LoadAt<uint32_t>(row, x) : 0;
}

bool PltxRasterBlock::SetPixel32UGint(int x, int y, unsigned value)
{
    unsigned char* row = PixelRow(x, y, PF_Int32);
    if (!row)
        return false;
    StoreAt<uint32_t>(row, x, value);
    return true;
}

unsigned PltxRasterBlock::GetPixelDouble(int x, int y) const
{
    const unsigned char* row = PixelRow(x, y, PF_Float64);
    return row ? static_cast<uint32_t>(TruncToInt64(LoadAt<double>(row, x))) : 0;
}

bool PltxRasterBlock::SetPixelDouble(int x, int y, unsigned value)
{
    unsigned char* row = PixelRow(x, y, PF_Float64);
    if (!row)
        return false;
    StoreAt<double>(row, x, static_cast<double>(value));
    return true;
}

int64_t PltxRasterBlock::ScanlineCopyCount(int row,
                                           const PltxRasterScanline& line,
                                           int lineStart,
                                           int blockStart) const
{
    if (!HasValues(pixelFormat))
        return -1;
    if (row < 0 || row >= bufferHeight || lineStart < 0 || blockStart < 0 || widthBytes < 0)
        return -1;
    const int64_t count = std::min<int64_t>(static_cast<int64_t>(validWidth) - blockStart,
                                            static_cast<int64_t>(line.width) - lineStart);
    if (count <= 0)
        return 0;
    const int64_t blockEnd = blockStart + count;
    const int64_t rowStart = static_cast<int64_t>(row) * widthBytes;
    if (blockEnd > bufferWidth || RowBytes(pixelFormat, blockEnd) > widthBytes ||
        rowStart + RowBytes(pixelFormat, blockEnd) > data.GetSize())
        return -1;
    if (RowBytes(pixelFormat, lineStart + count) > line.data.GetSize())
        return -1;
    return count;
}

bool PltxRasterBlock::GetScanline(int row,
                                  PltxRasterScanline& line,
                                  int lineStart,
                                  int blockStart) const
{
    const int64_t count = ScanlineCopyCount(row, line, lineStart, blockStart);
    if (count < 0)
        return false;
    if (count > 0)
        CopyPixels(pixelFormat,
                   data.GetData() + static_cast<int64_t>(row) * widthBytes,
                   blockStart,
                   line.data.GetData(),
                   lineStart,
                   count);
    return true;
}

bool PltxRasterBlock::SetScanline(int row,
                                  const PltxRasterScanline& line,
                                  int lineStart,
                                  int blockStart)
{
    SetModifiedFlag(1);
    const int64_t count = ScanlineCopyCount(row, line, lineStart, blockStart);
    if (count < 0)
        return false;
    if (count > 0)
        CopyPixels(pixelFormat,
                   line.data.GetData(),
                   lineStart,
                   data.GetData() + static_cast<int64_t>(row) * widthBytes,
                   blockStart,
                   count);
    return true;
}

bool PltxRasterBlock::ValidAreaFits() const
{
    if (validWidth <= 0 || validHeight <= 0)
        return false;
    if (validWidth > bufferWidth || validHeight > bufferHeight || widthBytes < 0)
        return false;
    const int64_t rowBytes = RowBytes(pixelFormat, validWidth);
    return rowBytes <= widthBytes &&
           static_cast<int64_t>(validHeight - 1) * widthBytes + rowBytes <= data.GetSize();
}

bool PltxRasterBlock::SearchExtremum(double& maxOut, double& minOut, const double* noValue) const
{
    if (!HasValues(pixelFormat) || !ValidAreaFits())
        return false;
    Extremum extremum;
    const unsigned char* buffer = data.GetData();
    for (int y = 0; y < validHeight; ++y)
    {
        const unsigned char* row = buffer + static_cast<int64_t>(y) * widthBytes;
        for (int x = 0; x < validWidth; ++x)
        {
            const double v = ValueAt(row, x);
            if ((noValue && IsNoValue(v, *noValue)) || IsFillerValue(v))
                continue;
            extremum.Take(v);
        }
    }
    if (!extremum.taken)
        return false;
    maxOut = extremum.maxValue;
    minOut = extremum.minValue;
    return true;
}

bool PltxRasterBlock::CalcuExtremum(double& maxOut, double& minOut, double noValue) const
{
    if (SearchExtremum(maxOut, minOut, &noValue))
        return true;
    maxOut = noValue;
    minOut = noValue;
    return false;
}

bool PltxRasterBlock::CalcuExtremumWithNoValue(double& maxOut, double& minOut) const
{
    return SearchExtremum(maxOut, minOut, nullptr);
}

double PltxRasterBlock::GetMaxValue(double noValue)
{
    if (extremumStale)
        extremumStale = CalcuExtremum(maxValue, minValue, noValue) ? 0 : 1;
    return maxValue;
}

double PltxRasterBlock::GetMinValue(double noValue)
{
    if (extremumStale)
        extremumStale = CalcuExtremum(maxValue, minValue, noValue) ? 0 : 1;
    return minValue;
}

void PltxRasterBlock::SwapBlueRed()
{
    raster::SwapBlueRed(data.GetData(), data.GetSize(), pixelFormat);
}

unsigned char* PltxRasterBlock::GetBlockData()
{
    return data.GetData();
}

const unsigned char* PltxRasterBlock::GetBlockData() const
{
    return data.GetData();
}

int PltxRasterBlock::GetByteSize() const
{
    return static_cast<int>(data.GetSize());
}

bool PltxRasterBlock::SetByteSize(int n)
{
    return ResizeBuffer(data, n);
}

int PltxRasterBlock::GetWidthBytes() const
{
    return widthBytes;
}

bool PltxRasterBlock::IsValid() const
{
    return data.GetSize() > 0;
}

bool PltxRasterBlock::IsModified() const
{
    return modified != 0;
}

void PltxRasterBlock::SetModifiedFlag(unsigned char flag)
{
    modified = flag;
    extremumStale = 1;
}

int PltxRasterBlock::GetVersionID() const
{
    return versionId;
}

void PltxRasterBlock::SetVersionID(int id)
{
    versionId = id;
}

void PltxRasterBlock::AddRefCount()
{
    if (refCount < std::numeric_limits<int32_t>::max())
        ++refCount;
}

void PltxRasterBlock::ReduceRefCount()
{
    if (refCount > std::numeric_limits<int32_t>::min())
        --refCount;
}

void PltxRasterBlock::ResetRefCount()
{
    refCount = 0;
}

int PltxRasterBlock::GetRefCount() const
{
    return refCount;
}

} // namespace PLTX
