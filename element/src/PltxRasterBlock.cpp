/*
 * Stores a rectangular raster block as rows of widthBytes bytes in one byte array, with a valid
 * area at the top left of a possibly larger buffer, and reads and writes its pixels in several
 * pixel formats. Create records the layout and, when asked, Init sizes the buffer through
 * PrepareBuffer and fills it with a per-format no-value element; InitGrid and InitImage fill it
 * from a given value instead. Single-pixel access goes through PixelRow, which bounds-checks the
 * coordinates and returns the row start, then through RawPixel for packed raw pixels or valueAt
 * and setValueAt for numbers. SetValue, SetPixel and SetScanline set the modified flag, which also
 * marks the cached minimum and maximum stale so that GetMaxValue and GetMinValue rescan the valid
 * area. Scanline copies move a span between a row and a scanline after ScanlineCopyCount has
 * clipped and checked it.
 */
#include "RasterPixels.h"

#include <KoBase/PltxColor.h>
#include <KoElement/PltxRasterBlock.h>
#include <KoElement/PltxRasterScanline.h>
#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace PLTX
{
using namespace raster;

namespace
{
// Byte repeated over the buffer for formats without their own no-value element, and for grid
// values outside a format's accepted range.
constexpr unsigned char kNoValueByte = 0xFF;
// The no-value number that Init stores in the Int16, Int32, Int64, Float32 and Float64 formats,
// converted to each element type.
constexpr int kNoValue = -9999;
// Cap on a block's buffer size, matching the largest size ResizeBuffer accepts.
constexpr int64_t kMaxBufferBytes = std::numeric_limits<int32_t>::max();

// True when a block of these sizes can have a buffer: rows wide enough for their pixels, at
// most 2^31 - 1 bytes in all, and a valid area inside the buffer.
bool layoutUsable(
    int format, int bufferWidth, int bufferHeight, int widthBytes, int validWidth, int validHeight)
{
    // bufferHeight may be 0, giving an empty buffer; bufferWidth may not.
    if (bufferWidth <= 0 || bufferHeight < 0 || widthBytes < 0)
        return false;
    // Rows may carry padding beyond the bytes RowBytes reports for bufferWidth pixels, but may not
    // be shorter.
    if (widthBytes < RowBytes(format, bufferWidth))
        return false;
    // Multiplied in 64 bits so that, e.g., 65536 bytes by 65536 rows is seen as 2^32 and rejected
    // instead of overflowing int.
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

// The bounds are compared as doubles, so unsigned and 64-bit limits need no integer conversion of
// v; a NaN fails both tests and counts as out of range.
template <class T> bool inRange(double v, T low, T high)
{
    return v >= static_cast<double>(low) && v <= static_cast<double>(high);
}

// True when `SetValue` takes v for a block of this format: a bit 0 to 1, a nibble 0 to 15, the
// colour formats 0 to 2^32 - 1, the other integers their element's range. The signed 32-bit and
// 64-bit integers and the floats take any value.
template <int Format> bool holdsValue(double v)
{
    if constexpr (Format == PF_Bit1)
        return inRange(v, 0, 1);
    else if constexpr (Format == PF_Bit4)
        return inRange(v, 0, 15);
    else if constexpr (Format == PF_RGB24 || Format == PF_RGB32)
        return inRange(v, 0u, 4294967295u);
    else if constexpr (Format == PF_Int32 || Format == PF_Int64 ||
                       !std::is_integral_v<Element<Format>>)
        return true;
    else
        return inRange(v,
                       std::numeric_limits<Element<Format>>::min(),
                       std::numeric_limits<Element<Format>>::max());
}

// The raw pixel of each format that has one, at pixel x of a row.
template <int Format> struct RawPixel;

template <> struct RawPixel<PF_Bit1>
{
    static unsigned Get(const unsigned char* row, int64_t x) { return GetBit(row, x); }
    // Any nonzero value sets the bit, e.g. 2 stores 1.
    static void Set(unsigned char* row, int64_t x, unsigned value) { SetBit(row, x, value != 0); }
};

template <> struct RawPixel<PF_Bit4>
{
    static unsigned Get(const unsigned char* row, int64_t x) { return GetNibble(row, x); }
    static void Set(unsigned char* row, int64_t x, unsigned value) { SetNibble(row, x, value); }
};

template <> struct RawPixel<PF_UInt8>
{
    static unsigned Get(const unsigned char* row, int64_t x) { return row[x]; }
    static void Set(unsigned char* row, int64_t x, unsigned value)
    {
        // Keeps only the low 8 bits, e.g. 300 is stored as 44.
        row[x] = static_cast<unsigned char>(value);
    }
};

// The byte sign-extended; written as an unsigned byte.
template <> struct RawPixel<PF_Int8> : RawPixel<PF_UInt8>
{
    static unsigned Get(const unsigned char* row, int64_t x)
    {
        // Sign-extends through int: the byte 0xFF reads as -1, returned as 4294967295.
        return static_cast<unsigned>(static_cast<int>(static_cast<int8_t>(row[x])));
    }
};

// A 5-6-5 element read as an opaque packed colour.
template <> struct RawPixel<PF_Int16>
{
    static unsigned Get(const unsigned char* row, int64_t x)
    {
        const uint32_t c = LoadAt<uint16_t>(row, x);
        // The top five bits become red's high bits, the middle six green's and the low five
        // blue's, with each channel's low bits 0; e.g. 0xFFFF gives red 0xF8, green 0xFC and blue
        // 0xF8.
        return PLTXRGB((c >> 8) & 0xF8u, (c >> 3) & 0xFCu, (c << 3) & 0xFFu);
    }
    static void Set(unsigned char* row, int64_t x, unsigned value)
    {
        // Inverse of Get: only the high 5, 6 and 5 bits of red, green and blue survive a write and
        // read back.
        const uint32_t packed = ((PLTXREDVAL(value) & 0xF8u) << 8) +
                                ((PLTXGREENVAL(value) & 0xFCu) << 3) + (PLTXBLUEVAL(value) >> 3);
        StoreAt<uint16_t>(row, x, static_cast<uint16_t>(packed));
    }
};

// UInt16 shares the 5-6-5 packing of Int16 for raw pixels.
template <> struct RawPixel<PF_UInt16> : RawPixel<PF_Int16>
{
};

// Three bytes first byte highest, read with an opaque alpha byte on top.
template <> struct RawPixel<PF_RGB24>
{
    static unsigned Get(const unsigned char* row, int64_t x)
    {
        return kOpaqueTop | LoadHighFirst24(row + 3 * x);
    }
    static void Set(unsigned char* row, int64_t x, unsigned value)
    {
        StoreHighFirst24(row + 3 * x, value);
    }
};

template <> struct RawPixel<PF_RGB32>
{
    static unsigned Get(const unsigned char* row, int64_t x)
    {
        // Set applies the same swap, and the swap is its own inverse, so a Get after a Set returns
        // the value written.
        return swapRedBlue(LoadAt<uint32_t>(row, x));
    }
    static void Set(unsigned char* row, int64_t x, unsigned value)
    {
        StoreAt<uint32_t>(row, x, swapRedBlue(value));
    }
};

// The 32 bits as stored.
template <> struct RawPixel<PF_Int32>
{
    static unsigned Get(const unsigned char* row, int64_t x) { return LoadAt<uint32_t>(row, x); }
    static void Set(unsigned char* row, int64_t x, unsigned value)
    {
        StoreAt<uint32_t>(row, x, value);
    }
};

// The double's integer part, low 32 bits; written from the value.
template <> struct RawPixel<PF_Float64>
{
    static unsigned Get(const unsigned char* row, int64_t x)
    {
        // Truncates to the integer part, e.g. a stored 3.9 reads as 3.
        return static_cast<uint32_t>(TruncToInt64(LoadAt<double>(row, x)));
    }
    static void Set(unsigned char* row, int64_t x, unsigned value)
    {
        // Every 32-bit unsigned value is exact in a double, so the write loses nothing.
        StoreAt<double>(row, x, static_cast<double>(value));
    }
};

// Pixel x of a row as a number: the colour formats as their raw pixel, the others as their
// number.
template <int Format> double valueAt(const unsigned char* row, int64_t x)
{
    // Colour formats report their packed colour, so the extremum scan compares colours as plain
    // numbers.
    if constexpr (Format == PF_RGB24 || Format == PF_RGB32)
        return RawPixel<Format>::Get(row, x);
    else
        return LoadNumber<Format>(row, x);
}

// Writes pixel x of a row from a number in the format's range (see `holdsValue`): a bit is set
// for anything but 0 (within 1e-10). False, and nothing written, outside the range and for the
// formats without values.
template <int Format> bool setValueAt(unsigned char* row, int64_t x, double value)
{
    // The range check comes first so that, e.g., 256 for UInt8 or -1 for Bit4 leaves the pixel
    // untouched and returns false.
    if (!holdsValue<Format>(value))
        return false;
    if constexpr (Format == PF_Bit1)
    {
        // IsNoValue tests closeness to 0, so 0.5 sets the bit and an exact 0 clears it.
        SetBit(row, x, !IsNoValue(value, 0.0));
        return true;
    }
    else if constexpr (Format == PF_RGB24 || Format == PF_RGB32)
    {
        // holdsValue has already bounded the value to [0, 2^32 - 1], so the conversion is defined;
        // any fraction is dropped.
        RawPixel<Format>::Set(row, x, static_cast<uint32_t>(value));
        return true;
    }
    else
    {
        // StoreNumber's result is passed on as the result of the write.
        return StoreNumber<Format>(row, x, value);
    }
}

// One element that a fill repeats over the buffer.
struct FillElement
{
    // Element bytes in memory order, up to the 8 of a 64-bit number.
    unsigned char bytes[8] = {};
    // Count of bytes in use; 1 to 8 for every element built by elementOf.
    int size = 0;
};

// `value` as an element of type T.
template <class T, class V> FillElement elementOf(V value)
{
    static_assert(sizeof(T) <= sizeof(FillElement::bytes), "an element has at most 8 bytes");
    // Converted with static_cast, so e.g. -1 as unsigned char becomes 0xFF.
    const T element = static_cast<T>(value);
    FillElement fill;
    // memcpy keeps the element's in-memory byte order, which FillElements then lays down
    // unchanged.
    std::memcpy(fill.bytes, &element, sizeof element);
    fill.size = sizeof element;
    return fill;
}

// The one-byte fallback element holding kNoValueByte.
const FillElement kNoValueFill = elementOf<unsigned char>(kNoValueByte);

// `value` as an element of type T when it lies in [low, high], else the no-value byte.
template <class T> FillElement elementWithin(int value, int64_t low, int64_t high)
{
    return value >= low && value <= high ? elementOf<T>(value) : kNoValueFill;
}

// What `Init` fills a block with.
FillElement noValueElement(int format)
{
    // Every format not listed here, the bit, byte, unsigned and colour formats included, gets
    // kNoValueByte in every byte.
    switch (format)
    {
    case PF_Int16:
        return elementOf<int16_t>(kNoValue);
    case PF_Int64:
        return elementOf<int64_t>(kNoValue);
    case PF_Int32:
        return elementOf<int32_t>(kNoValue);
    case PF_Float32:
        return elementOf<float>(kNoValue);
    case PF_Float64:
        return elementOf<double>(kNoValue);
    default:
        return kNoValueFill;
    }
}

// What `InitGrid` fills a block with; none where it writes the valid area pixel by pixel.
std::optional<FillElement> gridElement(int format, int value)
{
    // Formats written pixel by pixel when the value lies in [low, high].
    const auto pixelByPixelWithin = [value](int64_t low, int64_t high) -> std::optional<FillElement>
    {
        // Inside the range InitGrid writes each valid pixel through SetValue; outside it the whole
        // buffer gets the no-value byte. E.g. Bit4 with 7 goes pixel by pixel, while 0 or 16 fills
        // the buffer with kNoValueByte.
        if (value >= low && value <= high)
            return std::nullopt;
        return kNoValueFill;
    };
    constexpr int64_t kIntMax = std::numeric_limits<int>::max();
    switch (format)
    {
    case PF_Bit1:
        // A bit block fills whole bytes: 1 sets all eight bits of each byte, any other value
        // clears them.
        return elementOf<unsigned char>(value == 1 ? 0xFF : 0x00);
    case PF_Bit4:
        return pixelByPixelWithin(1, 15);
    case PF_UInt8:
        // E.g. 300 lies outside [1, 255], so the block gets the no-value byte.
        return elementWithin<unsigned char>(value, 1, 255);
    case PF_Int8:
        // The signed value lands in one byte, e.g. -1 is stored as 0xFF.
        return elementWithin<unsigned char>(value, -128, 127);
    case PF_Int16:
        return elementWithin<int16_t>(value, -32768, 32767);
    case PF_UInt16:
        return elementWithin<uint16_t>(value, 0, 65535);
    case PF_RGB24:
        return pixelByPixelWithin(1, 0xFFFFFF);
    case PF_RGB32:
        // Values from 1 up to INT_MAX are written pixel by pixel; 0 and negatives fill the
        // no-value byte.
        return pixelByPixelWithin(1, kIntMax);
    case PF_Int64:
        // The signed 64- and 32-bit formats and both float formats take any int, converted to
        // their element.
        return elementOf<int64_t>(value);
    case PF_Int32:
        return elementOf<int32_t>(value);
    case PF_UInt32:
        // Only non-negative ints are stored; negatives give the no-value byte.
        return elementWithin<uint32_t>(value, 0, kIntMax);
    case PF_Float32:
        return elementOf<float>(value);
    case PF_Float64:
        return elementOf<double>(value);
    default:
        return kNoValueFill;
    }
}

// What `InitImage` fills a block with: value cut to the format's element size.
FillElement imageElement(int format, int value)
{
    // No range check here: the value is converted to the element type, e.g. 300 for UInt8 fills
    // every byte with 44.
    switch (format)
    {
    case PF_Bit1:
    case PF_Bit4:
    case PF_UInt8:
    case PF_Int8:
        return elementOf<unsigned char>(value);
    case PF_Int16:
    case PF_UInt16:
        return elementOf<uint16_t>(value);
    case PF_RGB24:
    case PF_RGB32:
    case PF_Int32:
    case PF_UInt32:
        return elementOf<int32_t>(value);
    case PF_Float32:
        return elementOf<float>(value);
    case PF_Int64:
        return elementOf<int64_t>(value);
    case PF_Float64:
        return elementOf<double>(value);
    default:
        return kNoValueFill;
    }
}
} // namespace

PltxRasterBlock::PltxRasterBlock() = default;
PltxRasterBlock::PltxRasterBlock(const PltxRasterBlock& other) = default;
PltxRasterBlock& PltxRasterBlock::operator=(const PltxRasterBlock& other) = default;
PltxRasterBlock::~PltxRasterBlock() = default;

// Records the layout and colourset. When initialize is nonzero the layout is checked with
// layoutUsable before anything is stored and the buffer is then built by Init; failure of either
// returns false. When initialize is 0 the sizes are stored unchecked and no buffer is made.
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
    // A block starts with no references, whatever count it held before.
    refCount = 0;
    initialized = initialize;
    bool ok = true;
    // Init sets initialized to 1 on success; on failure it is cleared so that the flag does not
    // describe an unfilled buffer.
    if (initialize && !Init())
    {
        initialized = 0;
        ok = false;
    }
    // The aux integers are cleared whether or not Init succeeds.
    auxInt1 = 0;
    auxInt2 = 0;
    auxInt3 = 0;
    return ok;
}

// Resets the layout, format and cached extremum to an empty state, while refCount, versionId,
// auxInt1 and auxInt2 keep their values. The byte array is released only when freeData is nonzero;
// otherwise its bytes stay allocated while the sizes read 0.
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
    // Marked stale with the minimum above the maximum, so the next GetMaxValue or GetMinValue
    // rescans.
    extremumStale = 1;
    minValue = 1e21;
    maxValue = -1e21;
    bounds = PltxRect2D();
    if (freeData)
        data.RemoveAll();
}

// Sizes the array to exactly widthBytes times bufferHeight bytes once layoutUsable has bounded
// that product; false when the layout is unusable or the resize fails.
bool PltxRasterBlock::PrepareBuffer()
{
    if (!layoutUsable(pixelFormat, bufferWidth, bufferHeight, widthBytes, validWidth, validHeight))
        return false;
    return ResizeBuffer(data, static_cast<int64_t>(widthBytes) * bufferHeight);
}

// Repeats an element over the buffer. When all of its bytes are equal a single memset covers the
// whole array; otherwise row 0 is built byte by byte and copied down, e.g. a two-byte element b0
// b1 with widthBytes 5 gives each row b0 b1 b0 b1 b0.
void PltxRasterBlock::FillElements(const void* element, int elementBytes)
{
    unsigned char* buffer = data.GetData();
    // Nothing to fill in an empty buffer or with zero-width rows.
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
    // Relies on the array holding bufferHeight rows of widthBytes bytes, as PrepareBuffer sizes
    // it.
    for (int y = 1; y < bufferHeight; ++y)
        std::memcpy(
            buffer + static_cast<int64_t>(y) * widthBytes, buffer, static_cast<size_t>(widthBytes));
}

// Sizes the buffer and fills it with the format's no-value element; unlike InitImage it leaves the
// modified flag as it was.
bool PltxRasterBlock::Init()
{
    if (!PrepareBuffer())
        return false;
    const FillElement element = noValueElement(pixelFormat);
    FillElements(element.bytes, element.size);
    initialized = 1;
    return true;
}

// Fills with gridElement's element or, when that gives none, writes each valid-area pixel through
// SetValue, leaving padding and pixels outside the valid area unwritten. Only the pixel-by-pixel
// branch marks the block modified, as a side effect of SetValue.
bool PltxRasterBlock::InitGrid(int value)
{
    if (!PrepareBuffer())
        return false;
    if (const std::optional<FillElement> element = gridElement(pixelFormat, value))
    {
        FillElements(element->bytes, element->size);
    }
    else
    {
        for (int y = 0; y < validHeight; ++y)
            for (int x = 0; x < validWidth; ++x)
                SetValue(x, y, value);
    }
    initialized = 1;
    return true;
}

// Like Init but filled from imageElement(value); it also marks the block modified, which makes the
// cached extremum stale.
bool PltxRasterBlock::InitImage(int value)
{
    if (!PrepareBuffer())
        return false;
    const FillElement element = imageElement(pixelFormat, value);
    FillElements(element.bytes, element.size);
    initialized = 1;
    SetModifiedFlag(1);
    return true;
}

// Returns the start of row y only when x and y lie inside the buffer and pixel x of the given
// format fits in the bytes from that row start to the end of the array; otherwise null. Callers
// index pixel x themselves from the returned row.
const unsigned char* PltxRasterBlock::PixelRow(int x, int y, int format) const
{
    if (x < 0 || x >= bufferWidth || y < 0 || y >= bufferHeight || widthBytes < 0)
        return nullptr;
    // 64-bit so that y times widthBytes cannot overflow int, e.g. 40000 rows of 60000 bytes.
    const int64_t rowStart = static_cast<int64_t>(y) * widthBytes;
    const int64_t size = data.GetSize();
    // Measured against the bytes left in the array rather than against widthBytes, so an array
    // shorter than the layout is caught.
    if (!PixelInRow(format, x, size - rowStart))
        return nullptr;
    return data.GetData() + rowStart;
}

unsigned char* PltxRasterBlock::PixelRow(int x, int y, int format)
{
    // Shares the checks of the const overload; casting away const only returns access that this
    // non-const object already has.
    return const_cast<unsigned char*>(std::as_const(*this).PixelRow(x, y, format));
}

// Reads with the layout of Format whatever the block's own format; pixels outside the buffer read
// 0.
template <PixelFormat Format> unsigned PltxRasterBlock::ReadRaw(int x, int y) const
{
    const unsigned char* row = PixelRow(x, y, Format);
    return row ? RawPixel<Format>::Get(row, x) : 0;
}

// Does not touch the modified flag; SetPixel sets it before dispatching here.
template <PixelFormat Format> bool PltxRasterBlock::WriteRaw(int x, int y, unsigned value)
{
    unsigned char* row = PixelRow(x, y, Format);
    if (!row)
        return false;
    RawPixel<Format>::Set(row, x, value);
    return true;
}

double PltxRasterBlock::ValueAt(const unsigned char* row, int x) const
{
    // The lambda receives the format as a compile-time constant, so each format uses its own
    // valueAt instantiation.
    return VisitFormat(pixelFormat, [row, x](auto format) { return valueAt<format>(row, x); });
}

double PltxRasterBlock::GetValue(int x, int y) const
{
    const unsigned char* row = PixelRow(x, y, pixelFormat);
    // Pixels outside the buffer read 0.0, which cannot be told apart from a stored 0.
    return row ? ValueAt(row, x) : 0.0;
}

bool PltxRasterBlock::SetValue(int x, int y, double value)
{
    // The flag is set before the bounds check, so even a rejected write marks the block modified
    // and the extremum stale.
    SetModifiedFlag(1);
    unsigned char* row = PixelRow(x, y, pixelFormat);
    if (!row)
        return false;
    return VisitFormat(pixelFormat,
                       [row, x, value](auto format) { return setValueAt<format>(row, x, value); });
}

// Dispatches on the block's format: Float32 blocks read their 32 bits in the Int32 layout, and
// formats with no case, such as UInt32 and Int64, read 0.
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

// Marks the block modified first, even when the format has no case and false is returned.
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
    return ReadRaw<PF_Bit1>(x, y);
}

bool PltxRasterBlock::SetPixel1(int x, int y, unsigned value)
{
    return WriteRaw<PF_Bit1>(x, y, value);
}

unsigned PltxRasterBlock::GetPixel4(int x, int y) const
{
    return ReadRaw<PF_Bit4>(x, y);
}

bool PltxRasterBlock::SetPixel4(int x, int y, unsigned value)
{
    return WriteRaw<PF_Bit4>(x, y, value);
}

unsigned PltxRasterBlock::GetPixelU8(int x, int y) const
{
    return ReadRaw<PF_UInt8>(x, y);
}

bool PltxRasterBlock::SetPixelU8(int x, int y, unsigned value)
{
    return WriteRaw<PF_UInt8>(x, y, value);
}

unsigned PltxRasterBlock::GetPixel8(int x, int y) const
{
    return ReadRaw<PF_Int8>(x, y);
}

bool PltxRasterBlock::SetPixel8(int x, int y, unsigned value)
{
    return WriteRaw<PF_Int8>(x, y, value);
}

unsigned PltxRasterBlock::GetPixel16(int x, int y) const
{
    return ReadRaw<PF_Int16>(x, y);
}

bool PltxRasterBlock::SetPixel16(int x, int y, unsigned value)
{
    return WriteRaw<PF_Int16>(x, y, value);
}

unsigned PltxRasterBlock::GetPixelU16(int x, int y) const
{
    return ReadRaw<PF_UInt16>(x, y);
}

bool PltxRasterBlock::SetPixelU16(int x, int y, unsigned value)
{
    return WriteRaw<PF_UInt16>(x, y, value);
}

unsigned PltxRasterBlock::GetPixel24(int x, int y) const
{
    return ReadRaw<PF_RGB24>(x, y);
}

bool PltxRasterBlock::SetPixel24(int x, int y, unsigned value)
{
    return WriteRaw<PF_RGB24>(x, y, value);
}

unsigned PltxRasterBlock::GetPixel32(int x, int y) const
{
    return ReadRaw<PF_RGB32>(x, y);
}

bool PltxRasterBlock::SetPixel32(int x, int y, unsigned value)
{
    return WriteRaw<PF_RGB32>(x, y, value);
}

// Returns the 32 stored bits unconverted, so for a Float32 block the result is the float's bit
// pattern.
unsigned PltxRasterBlock::GetPixel32UGint(int x, int y) const
{
    return ReadRaw<PF_Int32>(x, y);
}

bool PltxRasterBlock::SetPixel32UGint(int x, int y, unsigned value)
{
    return WriteRaw<PF_Int32>(x, y, value);
}

// Reads the pixel as a double and returns the low 32 bits of its integer part, whatever the
// block's format.
unsigned PltxRasterBlock::GetPixelDouble(int x, int y) const
{
    return ReadRaw<PF_Float64>(x, y);
}

bool PltxRasterBlock::SetPixelDouble(int x, int y, unsigned value)
{
    return WriteRaw<PF_Float64>(x, y, value);
}

// Pixels to copy between row `row` and the scanline: the smaller of what remains of the valid
// width after blockStart and of the scanline after lineStart. -1 rejects formats without values,
// bad coordinates, or spans running past bufferWidth, widthBytes, the block's array or the
// scanline's array; 0 means nothing to copy. E.g. validWidth 100, blockStart 90, line.width 50,
// lineStart 0 give 10.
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
    // Checking the span's end covers the whole span inside the row and the array.
    const int64_t blockEnd = blockStart + count;
    const int64_t rowStart = static_cast<int64_t>(row) * widthBytes;
    if (blockEnd > bufferWidth || RowBytes(pixelFormat, blockEnd) > widthBytes ||
        rowStart + RowBytes(pixelFormat, blockEnd) > data.GetSize())
        return -1;
    // The scanline's byte need is measured in the block's format.
    if (RowBytes(pixelFormat, lineStart + count) > line.data.GetSize())
        return -1;
    return count;
}

// Copies the span from the block row into the scanline; a zero count succeeds without copying.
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
    // Marked modified even when the copy is rejected.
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

// True when the valid area is non-empty and its rows fit widthBytes and the array; the last row
// needs only its valid bytes, not a full stride. E.g. validHeight 3, widthBytes 16 and 10 valid
// bytes per row need 2 times 16 plus 10, or 42 bytes.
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

// Feeds every valid pixel's ValueAt to Extremum, passing noValue to each TakeData call, and
// returns Give's result; false without scanning for formats without values or a valid area that
// does not fit.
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
            extremum.TakeData(ValueAt(row, x), noValue);
    }
    return extremum.Give(maxOut, minOut);
}

// On failure both outputs are set to noValue, so a failed search still leaves them set.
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

// Rescans only while the cache is stale. A failed scan stores noValue in both cached values and
// stays stale, so each later call scans again; the noValue of the call that fills the cache
// decides the result until the block is next modified.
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

// Passes the whole array, padding bytes included, to raster::SwapBlueRed.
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
    // Narrowed to int, which holds any size ResizeBuffer accepts.
    return static_cast<int>(data.GetSize());
}

// Changes the array size only; widthBytes and the other layout fields stay as they were.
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
    // Depends only on the array being non-empty, not on the initialized flag.
    return data.GetSize() > 0;
}

bool PltxRasterBlock::IsModified() const
{
    return modified != 0;
}

// Any change of the flag, clearing included, marks the cached extremum stale.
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
    // Saturates at the int32 maximum instead of overflowing.
    if (refCount < std::numeric_limits<int32_t>::max())
        ++refCount;
}

void PltxRasterBlock::ReduceRefCount()
{
    // The count may go below zero and saturates at the int32 minimum.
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
