/*
 * Tests PltxRasterBlock, a pixel buffer described by a pixel format, buffer and valid sizes, a row
 * byte count and a colorset. The tests drive the block's public calls and, through TestBlock, its
 * protected per-format pixel operations and fields. Create records the description and, when
 * asked, fills the buffer with the format's no-value. InitGrid and InitImage fill it with a given
 * value, SetValue and GetValue convert doubles for each format, GetScanline and SetScanline copy
 * rows to and from a PltxRasterScanline, and the extreme calls search the valid area behind a
 * stale flag. The tests also pin down how each call refuses bad sizes, places and values while
 * leaving the block as it was.
 */
#include <KoBase/PltxColor.h>
#include <KoBase/PltxColorset.h>
#include <KoElement/PltxRasterBlock.h>
#include <KoElement/PltxRasterScanline.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace PLTX;

namespace
{
// Opens the block's per-format pixel operations and its state to the tests, as derived raster
// code reaches them.
class TestBlock : public PltxRasterBlock
{
public:
    using PltxRasterBlock::GetPixel1;
    using PltxRasterBlock::GetPixel16;
    using PltxRasterBlock::GetPixel24;
    using PltxRasterBlock::GetPixel32;
    using PltxRasterBlock::GetPixel32UGint;
    using PltxRasterBlock::GetPixel4;
    using PltxRasterBlock::GetPixel8;
    using PltxRasterBlock::GetPixelDouble;
    using PltxRasterBlock::GetPixelU16;
    using PltxRasterBlock::GetPixelU8;
    using PltxRasterBlock::SetPixel1;
    using PltxRasterBlock::SetPixel16;
    using PltxRasterBlock::SetPixel24;
    using PltxRasterBlock::SetPixel32;
    using PltxRasterBlock::SetPixel32UGint;
    using PltxRasterBlock::SetPixel4;
    using PltxRasterBlock::SetPixel8;
    using PltxRasterBlock::SetPixelDouble;
    using PltxRasterBlock::SetPixelU16;
    using PltxRasterBlock::SetPixelU8;

    using PltxRasterBlock::auxByte;
    using PltxRasterBlock::auxInt1;
    using PltxRasterBlock::auxInt2;
    using PltxRasterBlock::auxInt3;
    using PltxRasterBlock::blockIntA;
    using PltxRasterBlock::blockIntB;
    using PltxRasterBlock::blockIntC;
    using PltxRasterBlock::blockIntD;
    using PltxRasterBlock::blockIntE;
    using PltxRasterBlock::bounds;
    using PltxRasterBlock::bufferHeight;
    using PltxRasterBlock::bufferWidth;
    using PltxRasterBlock::colorset;
    using PltxRasterBlock::extremumStale;
    using PltxRasterBlock::initialized;
    using PltxRasterBlock::maxValue;
    using PltxRasterBlock::minValue;
    using PltxRasterBlock::pixelFormat;
    using PltxRasterBlock::refCount;
    using PltxRasterBlock::validHeight;
    using PltxRasterBlock::validWidth;
    using PltxRasterBlock::versionId;

    // Copies GetByteSize bytes from the block's data so a test can compare whole buffers, and
    // gives an empty vector when the block has no buffer.
    std::vector<unsigned char> Bytes() const
    {
        const unsigned char* p = GetBlockData();
        return p ? std::vector<unsigned char>(p, p + GetByteSize()) : std::vector<unsigned char>();
    }

    // Whether derived code reaches the block's choice of pixel operation by format.
    template <class T>
    static auto ReachesGetPixel(int)
        -> decltype(std::declval<const T&>().GetPixel(0, 0), std::true_type());
    // When the call in the int overload does not compile, overload resolution falls back to this
    // ellipsis overload, which reports false.
    template <class T> static std::false_type ReachesGetPixel(...);
    template <class T>
    static auto ReachesSetPixel(int)
        -> decltype(std::declval<T&>().SetPixel(0, 0, 0u), std::true_type());
    template <class T> static std::false_type ReachesSetPixel(...);
};

// `GetPixel` and `SetPixel` are the block's own; derived code reaches the per-format operations.
static_assert(!decltype(TestBlock::ReachesGetPixel<TestBlock>(0))::value);
static_assert(!decltype(TestBlock::ReachesSetPixel<TestBlock>(0))::value);

// Bytes of one unpadded row, with the bits rounded up to whole bytes: for example, 4 bits per
// pixel and width 3 give (12 + 7) / 8 = 2.
int rowBytes(PixelFormat format, int width)
{
    return (PltxRasterScanline::GetBitCount(format) * width + 7) / 8;
}

// A block of the given sizes, valid area the whole buffer, rows without padding unless given.
TestBlock makeBlock(
    PixelFormat format, int width, int height, unsigned char initialize = 1, int widthBytes = -1)
{
    TestBlock block;
    const int bytes = widthBytes < 0 ? rowBytes(format, width) : widthBytes;
    EXPECT_TRUE(
        block.Create(format, 0, 0, 0, 0, width, height, width, height, nullptr, initialize, bytes));
    return block;
}

PltxRasterScanline makeLine(PixelFormat format, int width, int bufferBytes = -1)
{
    PltxRasterScanline line;
    line.SetPixelFormat(format);
    line.SetWidth(width);
    // Without a given size the line keeps its own computed byte count; a given size may be shorter
    // than its width needs.
    line.SetWidthBytes(bufferBytes < 0 ? line.GetWidthBytes() : bufferBytes);
    return line;
}

std::string label(PixelFormat format)
{
    // Prints the format as its integer so SCOPED_TRACE can tell the cases apart.
    return "format " + std::to_string(static_cast<int>(format));
}

std::vector<double> valuesOf(const PltxRasterBlock& block, int width, int height)
{
    // Values of the top-left width by height pixels in row-major order, ready to compare against a
    // vector of expected readings.
    std::vector<double> values;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            values.push_back(block.GetValue(x, y));
    return values;
}

// 2^32 - 1 as a double: how a 32-bit pixel with every bit set reads through GetValue.
const double kAllOnes32 = 4294967295.0;
} // namespace

TEST(ElementRasterBlock, NewBlockIsEmptyWithAStaleCache)
{
    const TestBlock block;
    EXPECT_EQ(block.pixelFormat, PF_None);
    EXPECT_EQ(block.blockIntE, 1);
    // The cache starts inverted, with min 1e21 above max -1e21, and is marked stale.
    EXPECT_EQ(block.minValue, 1e21);
    EXPECT_EQ(block.maxValue, -1e21);
    EXPECT_EQ(block.extremumStale, 1);
    EXPECT_EQ(block.colorset, nullptr);
    EXPECT_EQ(block.initialized, 0);
    EXPECT_EQ(block.GetVersionID(), 0);
    EXPECT_EQ(block.GetRefCount(), 0);
    EXPECT_FALSE(block.IsValid());
    EXPECT_FALSE(block.IsModified());
    EXPECT_EQ(block.GetBlockData(), nullptr);
    // Reading a block that has no buffer gives 0 rather than failing.
    EXPECT_EQ(block.GetValue(0, 0), 0.0);
}

TEST(ElementRasterBlock, CreateStoresItsArguments)
{
    PltxColorset palette;
    TestBlock block;
    block.AddRefCount();
    block.auxInt1 = block.auxInt2 = block.auxInt3 = 5;
    ASSERT_TRUE(block.SetByteSize(3));
    // State set before Create, to show what Create resets: the reference count and the aux ints go
    // back to zero, while the buffer's bytes stay.
    block.GetBlockData()[1] = 0x42;

    // The fourth argument goes to blockIntD, the fifth to blockIntC.
    EXPECT_TRUE(block.Create(PF_UInt8, 11, 12, 13, 14, 4, 2, 3, 1, &palette, 0, 4));
    EXPECT_EQ(block.pixelFormat, PF_UInt8);
    EXPECT_EQ(block.blockIntA, 11);
    EXPECT_EQ(block.blockIntB, 12);
    EXPECT_EQ(block.blockIntD, 13);
    EXPECT_EQ(block.blockIntC, 14);
    EXPECT_EQ(block.bufferWidth, 4);
    EXPECT_EQ(block.bufferHeight, 2);
    EXPECT_EQ(block.validWidth, 3);
    EXPECT_EQ(block.validHeight, 1);
    EXPECT_EQ(block.colorset, &palette);
    // The row byte count is stored as given, here 4 for a valid width of 3.
    EXPECT_EQ(block.GetWidthBytes(), 4);
    EXPECT_EQ(block.GetRefCount(), 0);
    EXPECT_EQ(block.auxInt1 + block.auxInt2 + block.auxInt3, 0);
    EXPECT_EQ(block.initialized, 0);
    // Without initialisation the buffer is not touched.
    EXPECT_EQ(block.Bytes(), (std::vector<unsigned char>{0, 0x42, 0}));

    // With initialisation the buffer grows to 4 by 2 bytes, and every byte becomes 0xFF.
    EXPECT_TRUE(block.Create(PF_UInt8, 0, 0, 0, 0, 4, 2, 4, 2, nullptr, 1, 4));
    EXPECT_EQ(block.initialized, 1);
    EXPECT_EQ(block.Bytes(), std::vector<unsigned char>(8, 0xFF));
}

TEST(ElementRasterBlock, InitFillsTheNoValueOfEachFormat)
{
    struct Case
    {
        PixelFormat format;
        int width;
        int widthBytes; // -1: no padding
        double value;   // what every pixel reads
    };
    // Unsigned and colour formats read with every bit set (255, 65535, kAllOnes32), the signed
    // 8-bit format reads -1, and the wider signed and floating formats read -9999.
    const Case cases[] = {
        {PF_Bit1, 10, -1, 1},
        {PF_Bit4, 3, -1, 15},
        {PF_UInt8, 5, -1, 255},
        {PF_Int8, 5, -1, -1},
        {PF_Int16, 3, -1, -9999},
        {PF_UInt16, 3, -1, 65535},
        {PF_RGB24, 3, -1, kAllOnes32},
        {PF_RGB32, 3, -1, kAllOnes32},
        {PF_Int64, 3, -1, -9999},
        {PF_Int32, 3, -1, -9999},
        {PF_UInt32, 3, -1, kAllOnes32},
        {PF_Float32, 3, -1, -9999},
        {PF_Float64, 3, -1, -9999},
        // Padded rows: every pixel of every row still holds the no-value.
        {PF_Int16, 3, 8, -9999},
        {PF_Int16, 3, 10, -9999},
        {PF_Float32, 2, 9, -9999},
        {PF_Float64, 1, 12, -9999},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(label(c.format) + " widthBytes " + std::to_string(c.widthBytes));
        TestBlock block = makeBlock(c.format, c.width, 3, 1, c.widthBytes);
        // The row byte count includes any padding, so the byte size is three rows of it; for
        // example, a stride of 10 for three 2-byte pixels gives 30.
        const int widthBytes = c.widthBytes < 0 ? rowBytes(c.format, c.width) : c.widthBytes;
        EXPECT_EQ(block.GetByteSize(), widthBytes * 3);
        EXPECT_EQ(block.initialized, 1);
        // Filling through Create's initialisation does not mark the block modified.
        EXPECT_FALSE(block.IsModified());
        EXPECT_EQ(valuesOf(block, c.width, 3), std::vector<double>(c.width * 3, c.value));
    }

    // A format given only by its number also gets 0xFF in every byte.
    TestBlock bytes = makeBlock(PixelFormat(7), 4, 2, 1, 4);
    EXPECT_EQ(bytes.Bytes(), std::vector<unsigned char>(8, 0xFF));
}

TEST(ElementRasterBlock, InitGridFillsWhatTheFormatHolds)
{
    struct Case
    {
        PixelFormat format;
        int value;
        double read; // every pixel of the 3 x 2 block, or of its 2 x 1 valid area
        bool validAreaOnly;
    };
    // InitGrid refuses a value the format cannot hold and fills the no-value instead: 0 and 256 in
    // 8 bits read 255, 16 in 4 bits reads 15, and too-large signed values read -1. In 1 bit, the
    // value 7 reads 0. Only in-range cases of the 4-bit and colour formats fill just the valid
    // area.
    const Case cases[] = {
        {PF_Bit1, 1, 1, false},
        {PF_Bit1, 0, 0, false},
        {PF_Bit1, 7, 0, false},
        {PF_Bit4, 5, 5, true},
        {PF_Bit4, 0, 15, false},
        {PF_Bit4, 16, 15, false},
        {PF_UInt8, 7, 7, false},
        {PF_UInt8, 0, 255, false}, // 0 is no fill value of an 8-bit block
        {PF_UInt8, 256, 255, false},
        {PF_Int8, -5, -5, false},
        {PF_Int8, 128, -1, false},
        {PF_Int16, -300, -300, false},
        {PF_Int16, 40000, -1, false},
        {PF_UInt16, 40000, 40000, false},
        {PF_UInt16, -1, 65535, false},
        {PF_RGB24, 0x123456, 4278190080.0 + 0x123456, true},
        {PF_RGB24, 0x1000000, kAllOnes32, false},
        {PF_RGB32, 0x00112233, 0x00112233, true},
        {PF_RGB32, 0, kAllOnes32, false},
        {PF_Int64, -2, -2, false},
        {PF_Int32, -2, -2, false},
        {PF_UInt32, 9, 9, false},
        {PF_UInt32, -1, kAllOnes32, false},
        {PF_Float32, 3, 3, false},
        {PF_Float64, -4, -4, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(label(c.format) + " value " + std::to_string(c.value));
        TestBlock block;
        // A 3 by 2 buffer with a 2 by 1 valid area and no initialisation, so InitGrid does all the
        // filling.
        ASSERT_TRUE(
            block.Create(c.format, 0, 0, 0, 0, 3, 2, 2, 1, nullptr, 0, rowBytes(c.format, 3)));
        EXPECT_TRUE(block.InitGrid(c.value));
        EXPECT_EQ(block.initialized, 1);
        if (c.validAreaOnly)
        {
            EXPECT_EQ(valuesOf(block, 2, 1), std::vector<double>(2, c.read));
            // Outside the valid area the new buffer keeps its zero bytes.
            EXPECT_EQ(static_cast<uint32_t>(block.GetValue(2, 0)) & 0x00FFFFFFu, 0u);
            EXPECT_EQ(static_cast<uint32_t>(block.GetValue(0, 1)) & 0x00FFFFFFu, 0u);
        }
        else
        {
            EXPECT_EQ(valuesOf(block, 3, 2), std::vector<double>(6, c.read));
        }
    }

    TestBlock block = makeBlock(PF_UInt32, 2, 2, 0);
    EXPECT_TRUE(block.InitGrid(-1));
    // On a 32-bit unsigned block, -1 yields the same bytes as the no-value: all 0xFF.
    EXPECT_EQ(block.Bytes(), std::vector<unsigned char>(16, 0xFF));
}

TEST(ElementRasterBlock, InitImageFillsWhateverTheRange)
{
    struct Case
    {
        PixelFormat format;
        int value;
        std::vector<unsigned char> firstBytes; // the first pixel's bytes; every pixel is alike
        double read;
    };
    // InitImage keeps only what fits the pixel instead of refusing: 0x1234 keeps 0x34 in 8 bits,
    // 0x12345 keeps 0x2345 in 16 bits, and -2 becomes 65534 in unsigned 16 bits. Bytes are stored
    // lowest first. In 4 bits, 0x122 keeps 0x22, so both nibbles read 2. The floating formats
    // store the converted number.
    const Case cases[] = {
        {PF_UInt8, 0x1234, {0x34}, 0x34},
        {PF_Int8, -1, {0xFF}, -1},
        {PF_Bit4, 0x122, {0x22}, 2},
        {PF_Int16, 0x12345, {0x45, 0x23}, 0x2345},
        {PF_UInt16, -2, {0xFE, 0xFF}, 65534},
        {PF_Int32, -7, {0xF9, 0xFF, 0xFF, 0xFF}, -7},
        {PF_UInt32, 0x01020304, {4, 3, 2, 1}, 0x01020304},
        {PF_Int64, -7, {0xF9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -7},
        {PF_Float32, 2, {0, 0, 0, 0x40}, 2},
        {PF_Float64, 2, {0, 0, 0, 0, 0, 0, 0, 0x40}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(label(c.format));
        TestBlock block = makeBlock(c.format, 4, 2, 0);
        EXPECT_TRUE(block.InitImage(c.value));
        // Unlike the initialisation that Create runs, InitImage marks the block modified.
        EXPECT_TRUE(block.IsModified());
        const std::vector<unsigned char> bytes = block.Bytes();
        // Checks the size before the prefix comparison so that it never reads past the vector.
        ASSERT_EQ(bytes.size(), static_cast<size_t>(rowBytes(c.format, 4) * 2));
        EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + c.firstBytes.size()),
                  c.firstBytes);
        EXPECT_EQ(valuesOf(block, 4, 2), std::vector<double>(8, c.read));
    }

    // Format 24 repeats the four bytes of the value.
    TestBlock rgb = makeBlock(PF_RGB24, 4, 1, 0);
    EXPECT_TRUE(rgb.InitImage(0x01020304));
    EXPECT_EQ(rgb.Bytes(), (std::vector<unsigned char>{4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1}));
}

// Sizes the initialisations cannot honour are refused, and the block stays as it was.
TEST(ElementRasterBlock, HostileSizesAreRefused)
{
    const int maxInt = std::numeric_limits<int>::max();
    struct Case
    {
        const char* label;
        PixelFormat format;
        int width;
        int height;
        int validWidth;
        int validHeight;
        int widthBytes;
    };
    // 65536 times 32768 bytes is 2^31, one past the int range. A Float64 row of 4 pixels needs 32
    // bytes, not 31. The three valid-size cases fall outside the 4 by 4 buffer.
    const Case cases[] = {
        {"2^31 bytes", PF_UInt8, 65536, 32768, 1, 1, 65536},
        {"product overflowing 32 bits", PF_UInt8, maxInt, maxInt, 1, 1, maxInt},
        {"zero width", PF_Float32, 0, 4, 0, 0, 0},
        {"negative width", PF_UInt8, -4, 4, 0, 0, 4},
        {"negative height", PF_UInt8, 4, -4, 0, 0, 4},
        {"negative row bytes", PF_UInt8, 4, 4, 0, 0, -4},
        {"rows too short", PF_Float64, 4, 4, 4, 4, 31},
        {"step of zero", PF_Int16, 8, 4, 8, 4, 4},
        {"valid width past the buffer", PF_UInt8, 4, 4, 5, 4, 4},
        {"valid height past the buffer", PF_UInt8, 4, 4, 4, 5, 4},
        {"negative valid width", PF_UInt8, 4, 4, -1, 4, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // A fresh 2 by 2 8-bit block filled with its no-value, so any change a refused call makes
        // would show in its bytes.
        TestBlock block = makeBlock(PF_UInt8, 2, 2);
        const std::vector<unsigned char> before = block.Bytes();
        EXPECT_FALSE(block.Create(c.format,
                                  1,
                                  2,
                                  3,
                                  4,
                                  c.width,
                                  c.height,
                                  c.validWidth,
                                  c.validHeight,
                                  nullptr,
                                  1,
                                  c.widthBytes));
        // After a refusal the old format, width and bytes remain, so Create checks before it
        // stores anything.
        EXPECT_EQ(block.pixelFormat, PF_UInt8);
        EXPECT_EQ(block.bufferWidth, 2);
        EXPECT_EQ(block.Bytes(), before);

        // Described without initialisation, the block still refuses to initialise.
        EXPECT_TRUE(block.Create(c.format,
                                 1,
                                 2,
                                 3,
                                 4,
                                 c.width,
                                 c.height,
                                 c.validWidth,
                                 c.validHeight,
                                 nullptr,
                                 0,
                                 c.widthBytes));
        EXPECT_FALSE(block.Init());
        EXPECT_FALSE(block.InitGrid(1));
        EXPECT_FALSE(block.InitImage(1));
        EXPECT_EQ(block.initialized, 0);
        EXPECT_EQ(block.Bytes(), before);
    }
}

TEST(ElementRasterBlock, SetValueChecksPlaceAndRange)
{
    struct Case
    {
        PixelFormat format;
        double written;
        bool accepted;
        double read;
    };
    // In 1 bit, 0.5 reads 1 and 5e-11 reads 0, while 14.9 reads 14 in 4 bits. Out-of-range values
    // and NaN are refused in the small formats, but the signed 32- and 64-bit formats clamp: 1e12
    // reads 2147483647, and 1e30 reads the int64 maximum.
    const Case cases[] = {
        {PF_Bit1, 1.5, false, 0},
        {PF_Bit1, 0.5, true, 1},
        {PF_Bit1, 5e-11, true, 0},
        {PF_Bit1, -0.1, false, 0},
        {PF_Bit4, 14.9, true, 14},
        {PF_Bit4, 16, false, 0},
        {PF_UInt8, 255, true, 255},
        {PF_UInt8, 256, false, 0},
        {PF_UInt8, -1, false, 0},
        {PF_Int8, -128, true, -128},
        {PF_Int8, 128, false, 0},
        {PF_Int16, -32768, true, -32768},
        {PF_Int16, 32768, false, 0},
        {PF_UInt16, 65535, true, 65535},
        {PF_UInt16, 65535.5, false, 0},
        {PF_UInt16, -0.5, false, 0},
        {PF_RGB24, 0x123456, true, 4278190080.0 + 0x123456},
        {PF_RGB24, 4294967296.0, false, 0},
        {PF_RGB24, -1, false, 0},
        {PF_RGB32, 0x11223344, true, 0x11223344},
        {PF_RGB32, -1, false, 0},
        {PF_Int64, -1e18, true, -1e18},
        {PF_Int64, 1e30, true, 9223372036854775807.0},
        {PF_Int32, 1e12, true, 2147483647},
        {PF_Int32, -1e12, true, -2147483648.0},
        {PF_UInt32, kAllOnes32, true, kAllOnes32},
        {PF_UInt32, -1, false, 0},
        {PF_Float32, 0.25, true, 0.25},
        {PF_Float64, 1e300, true, 1e300},
        {PF_Bit4, std::nan(""), false, 0},
        {PixelFormat(7), 1, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(label(c.format) + " value " + std::to_string(c.written));
        TestBlock block = makeBlock(c.format, 3, 2, 0);
        // Gives the block a buffer of exactly the described size; makeBlock was asked not to
        // initialise, so the block has no buffer until this call.
        EXPECT_TRUE(block.SetByteSize(rowBytes(c.format, 3) * 2));
        const double zero = block.GetValue(1, 1); // what zero bytes read as
        EXPECT_EQ(block.SetValue(1, 1, c.written), c.accepted);
        // The block is marked modified even when the value is refused.
        EXPECT_TRUE(block.IsModified());
        EXPECT_EQ(block.GetValue(1, 1), c.accepted ? c.read : zero);
        // Every neighbour of (1, 1) keeps what its bytes held before.
        EXPECT_EQ(block.GetValue(0, 1), zero);
        EXPECT_EQ(block.GetValue(2, 1), zero);
        EXPECT_EQ(block.GetValue(1, 0), zero);
    }
}

TEST(ElementRasterBlock, ValueBytesOfColourFormats)
{
    // Format 24 stores its three bytes highest first.
    TestBlock rgb = makeBlock(PF_RGB24, 1, 1, 0);
    rgb.SetByteSize(3);
    EXPECT_TRUE(rgb.SetValue(0, 0, 0x123456));
    EXPECT_EQ(rgb.Bytes(), (std::vector<unsigned char>{0x12, 0x34, 0x56}));

    // Format 32 stores the colour with red and blue exchanged.
    TestBlock rgba = makeBlock(PF_RGB32, 1, 1, 0);
    rgba.SetByteSize(4);
    EXPECT_TRUE(rgba.SetValue(0, 0, PLTXRGBA(0x44, 0x33, 0x22, 0x11)));
    EXPECT_EQ(rgba.Bytes(), (std::vector<unsigned char>{0x22, 0x33, 0x44, 0x11}));
    // Reading through GetPixel32 undoes the exchange and returns the colour as written.
    EXPECT_EQ(rgba.GetPixel32(0, 0), PLTXRGBA(0x44, 0x33, 0x22, 0x11));
}

TEST(ElementRasterBlock, PixelsOutsideTheBufferAreRefused)
{
    const int maxInt = std::numeric_limits<int>::max();
    struct Case
    {
        int x;
        int y;
    };
    // The extreme ints are refused like any other place outside the 3 by 2 buffer.
    const Case cases[] = {{-1, 0},
                          {0, -1},
                          {3, 0},
                          {0, 2},
                          {maxInt, 0},
                          {0, maxInt},
                          {std::numeric_limits<int>::min(), 0}};
    TestBlock block = makeBlock(PF_Float64, 3, 2);
    const std::vector<unsigned char> before = block.Bytes();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(block.GetValue(c.x, c.y), 0.0);
        EXPECT_FALSE(block.SetValue(c.x, c.y, 1));
        // The per-format operations also refuse these places: reading gives 0 and writing fails.
        EXPECT_EQ(block.GetPixelDouble(c.x, c.y), 0u);
        EXPECT_FALSE(block.SetPixelDouble(c.x, c.y, 1));
    }
    // None of the refused writes touched the buffer.
    EXPECT_EQ(block.Bytes(), before);

    // A buffer smaller than the block describes: pixels past its end are refused.
    TestBlock shortBuffer = makeBlock(PF_Int32, 4, 4, 0);
    // 10 bytes hold two 4-byte pixels of row 0 plus half of a third, so x = 1 is the last writable
    // pixel; x = 2 would need bytes 8 to 11.
    shortBuffer.SetByteSize(10);
    EXPECT_TRUE(shortBuffer.SetValue(1, 0, 5));
    EXPECT_FALSE(shortBuffer.SetValue(2, 0, 5));
    // With 16-byte rows, row 1 starts at byte 16, past the 10-byte buffer.
    EXPECT_FALSE(shortBuffer.SetValue(0, 1, 5));
    EXPECT_EQ(shortBuffer.GetValue(2, 0), 0.0);

    // The per-format operations size the pixel by their own format: an 8-byte read on a block
    // of 1-byte pixels stops at the buffer's end.
    TestBlock bytes = makeBlock(PF_UInt8, 4, 1);
    EXPECT_EQ(bytes.GetPixelDouble(3, 0), 0u);
    EXPECT_FALSE(bytes.SetPixelDouble(3, 0, 1));
    // This 4-byte buffer leaves room for a 4-byte pixel only at x = 0.
    EXPECT_EQ(bytes.GetPixel32(1, 0), 0u);
    EXPECT_FALSE(bytes.SetPixel32UGint(1, 0, 1));
    EXPECT_TRUE(bytes.SetPixel32UGint(0, 0, 0x01020304));
    // The 32-bit pattern is stored lowest byte first.
    EXPECT_EQ(bytes.Bytes(), (std::vector<unsigned char>{4, 3, 2, 1}));
}

// Each format's pixel operations write and read the element at the pixel's own place and leave
// their neighbours alone.
TEST(ElementRasterBlock, PixelsRoundTripInEveryFormat)
{
    using Get = unsigned (PltxRasterBlock::*)(int, int) const;
    using Put = bool (PltxRasterBlock::*)(int, int, unsigned);
    struct Case
    {
        PixelFormat format;
        Get get;
        Put set;
        unsigned written;
        unsigned read;
    };
    // Writes keep only what the pixel holds: 5 keeps its low bit in 1 bit, 0x1F keeps 0xF in 4
    // bits, and 0x1FF keeps 0xFF in 8 bits. The signed 8-bit read extends 0x80 to 0xFFFFFF80. The
    // 24-bit read comes back with its top byte set, and the Float32 case moves raw bit patterns
    // through the 32-bit operation.
    const Case cases[] = {
        {PF_Bit1, &TestBlock::GetPixel1, &TestBlock::SetPixel1, 5, 1},
        {PF_Bit4, &TestBlock::GetPixel4, &TestBlock::SetPixel4, 0x1F, 0xF},
        {PF_UInt8, &TestBlock::GetPixelU8, &TestBlock::SetPixelU8, 0x1FF, 0xFF},
        {PF_Int8, &TestBlock::GetPixel8, &TestBlock::SetPixel8, 0x80, 0xFFFFFF80u},
        // 16-bit pixels keep the top 5, 6 and 5 bits of red, green and blue and read opaque.
        {PF_Int16,
         &TestBlock::GetPixel16,
         &TestBlock::SetPixel16,
         PLTXRGB(0x12, 0x34, 0x56),
         PLTXRGB(0x10, 0x34, 0x50)},
        {PF_UInt16,
         &TestBlock::GetPixelU16,
         &TestBlock::SetPixelU16,
         PLTXRGBA(0xFF, 0xFF, 0xFF, 0),
         PLTXRGB(0xF8, 0xFC, 0xF8)},
        {PF_RGB24, &TestBlock::GetPixel24, &TestBlock::SetPixel24, 0x00123456, 0xFF123456u},
        {PF_RGB32, &TestBlock::GetPixel32, &TestBlock::SetPixel32, 0x11223344, 0x11223344},
        {PF_Int32,
         &TestBlock::GetPixel32UGint,
         &TestBlock::SetPixel32UGint,
         0xDEADBEEF,
         0xDEADBEEF},
        {PF_Float32,
         &TestBlock::GetPixel32UGint,
         &TestBlock::SetPixel32UGint,
         0x3F800000,
         0x3F800000},
        {PF_Float64,
         &TestBlock::GetPixelDouble,
         &TestBlock::SetPixelDouble,
         0xFFFFFFFF,
         0xFFFFFFFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(label(c.format));
        TestBlock block = makeBlock(c.format, 3, 2, 0);
        block.SetByteSize(rowBytes(c.format, 3) * 2);
        EXPECT_TRUE((block.*c.set)(1, 1, c.written));
        EXPECT_EQ((block.*c.get)(1, 1), c.read);
        // Neighbours are masked to their low 24 bits, because colour formats read the top byte set
        // even on zero bytes.
        EXPECT_EQ((block.*c.get)(0, 1) & 0x00FFFFFFu, 0u);
        EXPECT_EQ((block.*c.get)(2, 1) & 0x00FFFFFFu, 0u);
        EXPECT_EQ((block.*c.get)(1, 0) & 0x00FFFFFFu, 0u);
    }

    // Pixel and value views of the same element.
    TestBlock real = makeBlock(PF_Float64, 1, 1, 0);
    real.SetByteSize(8);
    real.SetValue(0, 0, -5.7);
    // GetPixelDouble truncates the stored double to an integer, so -5.7 reads as -5. 1e20 is
    // clamped to the int64 maximum, and the result is then narrowed to unsigned.
    EXPECT_EQ(real.GetPixelDouble(0, 0), static_cast<unsigned>(-5));
    real.SetValue(0, 0, 1e20);
    EXPECT_EQ(real.GetPixelDouble(0, 0),
              static_cast<unsigned>(std::numeric_limits<int64_t>::max()));
    TestBlock bits = makeBlock(PF_Bit1, 9, 1, 0);
    bits.SetByteSize(2);
    bits.SetPixel1(0, 0, 1);
    bits.SetPixel1(8, 0, 1);
    // 1-bit pixels fill a byte from its highest bit: pixels 0 and 8 are each the top bit of their
    // own byte.
    EXPECT_EQ(bits.Bytes(), (std::vector<unsigned char>{0x80, 0x80}));
    TestBlock nibbles = makeBlock(PF_Bit4, 2, 1, 0);
    nibbles.SetByteSize(1);
    nibbles.SetPixel4(0, 0, 0xA);
    nibbles.SetPixel4(1, 0, 0x3);
    // 4-bit pixels: pixel 0 takes the high nibble and pixel 1 the low one.
    EXPECT_EQ(nibbles.Bytes(), (std::vector<unsigned char>{0xA3}));
}

TEST(ElementRasterBlock, ScanlinesCopyRowsInBothDirections)
{
    struct Case
    {
        PixelFormat format;
        double value; // a value the format holds exactly
    };
    const Case cases[] = {
        {PF_Bit1, 1},
        {PF_Bit4, 9},
        {PF_UInt8, 200},
        {PF_Int8, -3},
        {PF_Int16, -300},
        {PF_UInt16, 300},
        {PF_RGB24, 0xFF010203u},
        {PF_RGB32, 0x01020304},
        {PF_Int64, -7e15},
        {PF_Int32, -7},
        {PF_UInt32, 3e9},
        {PF_Float32, 0.5},
        {PF_Float64, 1e-300},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(label(c.format));
        // Row 1 of a 10 x 3 block whose valid width is 7; pixel x holds the value when x is odd.
        TestBlock source;
        // Rows are 10 pixels wide, but the valid width of 7 bounds what GetScanline reads.
        ASSERT_TRUE(
            source.Create(c.format, 0, 0, 0, 0, 10, 3, 7, 3, nullptr, 0, rowBytes(c.format, 10)));
        source.SetByteSize(rowBytes(c.format, 10) * 3);
        // Sets pixels 1, 3, 5, 7 and 9, including two beyond the valid width.
        for (int x = 1; x < 10; x += 2)
            ASSERT_TRUE(source.SetValue(x, 1, c.value));

        // Block pixels 3..6 (up to the valid width) land at line pixels 2..5.
        PltxRasterScanline line = makeLine(c.format, 8);
        // The arguments are the row, the line, the line start 2 and the block start 3. The copy
        // runs for min(7 - 3, 8 - 2) = 4 pixels.
        EXPECT_TRUE(source.GetScanline(1, line, 2, 3));
        TestBlock target;
        ASSERT_TRUE(
            target.Create(c.format, 0, 0, 0, 0, 10, 3, 10, 3, nullptr, 0, rowBytes(c.format, 10)));
        target.SetByteSize(rowBytes(c.format, 10) * 3);
        const double zero = target.GetValue(0, 0); // what zero bytes read as
        // Line pixels 2..7 land at block pixels 0..5 of row 2.
        EXPECT_TRUE(target.SetScanline(2, line, 2, 0));
        EXPECT_TRUE(target.IsModified());
        for (int x = 0; x < 10; ++x)
        {
            SCOPED_TRACE(x);
            // Target x < 4 came from source pixel x + 3, so it holds the value where x + 3 is odd:
            // x = 0 and x = 2. x = 4 and 5 came from line pixels 6 and 7, which GetScanline never
            // wrote.
            const bool copied = x < 4 && (x + 3) % 2 == 1;
            EXPECT_EQ(target.GetValue(x, 2), copied ? c.value : zero);
            // Row 1 of the target is never written and must still read as zero bytes.
            EXPECT_EQ(target.GetValue(x, 1), zero);
        }
    }
}

TEST(ElementRasterBlock, ScanlineCopiesCheckTheirArguments)
{
    TestBlock block = makeBlock(PF_Int16, 8, 2);
    PltxRasterScanline line = makeLine(PF_Int16, 8);
    // The value 77 at line pixel 0 exposes any write by the calls that should copy nothing.
    line.SetValue(0, 77);

    // Nothing to copy is success.
    EXPECT_TRUE(block.GetScanline(0, line, 0, 8)); // blockStart at the valid width
    // A block start beyond the valid width also copies nothing and succeeds.
    EXPECT_TRUE(block.GetScanline(0, line, 0, 20));
    EXPECT_TRUE(block.GetScanline(0, line, 8, 0)); // lineStart at the line's width
    EXPECT_EQ(line.GetValue(0), 77);

    struct Case
    {
        const char* label;
        int row;
        int lineStart;
        int blockStart;
    };
    // Rows outside 0 to 1 and negative starts, including the lowest int, are refused in both
    // directions.
    const Case cases[] = {
        {"row before the block", -1, 0, 0},
        {"row past the block", 2, 0, 0},
        {"negative line start", 0, -1, 0},
        {"negative block start", 0, 0, -1},
        {"lowest block start", 0, 0, std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(block.GetScanline(c.row, line, c.lineStart, c.blockStart));
        EXPECT_FALSE(block.SetScanline(c.row, line, c.lineStart, c.blockStart));
    }
    EXPECT_EQ(line.GetValue(0), 77);

    // A line whose buffer is shorter than its width.
    PltxRasterScanline shortLine = makeLine(PF_Int16, 8, 6);
    // Eight 2-byte pixels need 16 bytes, but the line's buffer has only 6.
    EXPECT_FALSE(block.GetScanline(0, shortLine, 0, 0));
    EXPECT_FALSE(block.SetScanline(0, shortLine, 0, 0));

    // A valid width beyond the buffer, and a buffer shorter than the block describes.
    TestBlock wide;
    // Create accepts a valid width of 12 in an 8-pixel buffer, but scanline copies in either
    // direction then fail.
    ASSERT_TRUE(wide.Create(PF_Int16, 0, 0, 0, 0, 8, 2, 12, 2, nullptr, 0, 16));
    wide.SetByteSize(32);
    PltxRasterScanline longLine = makeLine(PF_Int16, 12);
    EXPECT_FALSE(wide.GetScanline(0, longLine, 0, 0));
    EXPECT_FALSE(wide.SetScanline(1, longLine, 0, 0));
    TestBlock truncated = makeBlock(PF_Int16, 8, 2, 0);
    truncated.SetByteSize(20);
    // 20 bytes hold all of row 0 (bytes 0 to 15), but row 1 would need bytes 16 to 31.
    EXPECT_TRUE(truncated.GetScanline(0, line, 0, 0));
    EXPECT_FALSE(truncated.GetScanline(1, line, 0, 0));

    // Formats without a pixel size copy nothing.
    for (int format : {48, 7})
    {
        SCOPED_TRACE(format);
        // The row byte count is given as 32 instead of being computed from the format.
        TestBlock other = makeBlock(PixelFormat(format), 4, 1, 0, 32);
        other.SetByteSize(32);
        PltxRasterScanline otherLine = makeLine(PixelFormat(format), 4, 32);
        EXPECT_FALSE(other.GetScanline(0, otherLine, 0, 0));
        EXPECT_FALSE(other.SetScanline(0, otherLine, 0, 0));
    }
}

TEST(ElementRasterBlock, ExtremesOfTheValidArea)
{
    TestBlock block;
    // A 4 by 3 Float32 block with a 3 by 2 valid area, filled with -9999.
    ASSERT_TRUE(block.Create(PF_Float32, 0, 0, 0, 0, 4, 3, 3, 2, nullptr, 1, 16));
    double maxValue = 1;
    double minValue = 2;
    // Every value is the no-value: nothing found, outputs set to it, the cache stays stale.
    EXPECT_FALSE(block.CalcuExtremum(maxValue, minValue, -9999));
    EXPECT_EQ(maxValue, -9999);
    EXPECT_EQ(minValue, -9999);
    EXPECT_EQ(block.GetMaxValue(-9999), -9999);
    EXPECT_EQ(block.extremumStale, 1);

    // SetValue marks the cache stale; GetMaxValue recomputes it and clears the flag, so
    // GetMinValue then reads the cached 42.
    block.SetValue(2, 1, 42);
    EXPECT_EQ(block.GetMaxValue(-9999), 42);
    EXPECT_EQ(block.extremumStale, 0);
    EXPECT_EQ(block.GetMinValue(-9999), 42);

    block.SetValue(0, 0, -3);
    block.SetValue(3, 0, 1000);                   // outside the valid width
    block.SetValue(1, 2, -1000);                  // outside the valid height
    block.SetValue(1, 1, 3.4028234663852886e38f); // the float limit is skipped
    // The writes marked the cache stale again, so the next reads recompute: -3 and 42, ignoring
    // pixels outside the valid area and the float limit.
    EXPECT_EQ(block.extremumStale, 1);
    EXPECT_EQ(block.GetMinValue(-9999), -3);
    EXPECT_EQ(block.GetMaxValue(-9999), 42);
    // This call counts the unwritten -9999 pixels as values, so they set the minimum, while the
    // float limit is still skipped for the maximum.
    EXPECT_TRUE(block.CalcuExtremumWithNoValue(maxValue, minValue));
    EXPECT_EQ(maxValue, 42);
    EXPECT_EQ(minValue, -9999);

    // Nothing to search: CalcuExtremum gives the no-value, the other leaves its outputs.
    struct Case
    {
        const char* label;
        PixelFormat format;
        int validWidth;
        int validHeight;
        int bufferBytes;
    };
    // The valid area is empty or extends past the buffer, the 7-byte buffer is short of the 8
    // bytes described, or the format is one for which no extremes are found.
    const Case cases[] = {
        {"empty valid area", PF_UInt8, 0, 2, 8},
        {"valid area past the buffer", PF_UInt8, 5, 2, 8},
        {"short buffer", PF_UInt8, 4, 2, 7},
        {"no numbers", PF_RGB48, 4, 2, 48},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestBlock empty;
        ASSERT_TRUE(empty.Create(c.format,
                                 0,
                                 0,
                                 0,
                                 0,
                                 4,
                                 2,
                                 c.validWidth,
                                 c.validHeight,
                                 nullptr,
                                 0,
                                 rowBytes(c.format, 4)));
        // Overrides the buffer size with the case's own byte count after Create.
        empty.SetByteSize(c.bufferBytes);
        maxValue = 1;
        minValue = 2;
        EXPECT_FALSE(empty.CalcuExtremumWithNoValue(maxValue, minValue));
        EXPECT_EQ(maxValue, 1);
        EXPECT_EQ(minValue, 2);
        EXPECT_FALSE(empty.CalcuExtremum(maxValue, minValue, -1));
        EXPECT_EQ(maxValue, -1);
        EXPECT_EQ(minValue, -1);
    }
}

TEST(ElementRasterBlock, EmptyKeepsCountersAndOptionallyTheBuffer)
{
    PltxColorset palette;
    TestBlock block;
    ASSERT_TRUE(block.Create(PF_UInt8, 1, 2, 3, 4, 4, 2, 4, 2, &palette, 1, 4));
    block.SetVersionID(9);
    block.AddRefCount();
    block.auxInt1 = 5;
    block.auxInt2 = 6;
    block.auxInt3 = 7;
    block.auxByte = 8;
    block.blockIntE = 10;
    block.bounds = PltxRect2D(1, 2, 3, 4);
    block.SetValue(0, 0, 3);
    // Brings the extremes cache up to date, so the checks below show that Empty marks it stale
    // again.
    block.GetMaxValue(-9999);

    // With 0, Empty clears the description, cache, colorset, bounds, auxInt3 and auxByte, but
    // keeps the 8-byte buffer.
    block.Empty(0);
    EXPECT_TRUE(block.IsValid());
    EXPECT_EQ(block.GetByteSize(), 8);
    EXPECT_EQ(block.pixelFormat, PF_None);
    EXPECT_EQ(block.blockIntA + block.blockIntB + block.blockIntC + block.blockIntD, 0);
    EXPECT_EQ(block.bufferWidth + block.bufferHeight + block.GetWidthBytes(), 0);
    EXPECT_EQ(block.validWidth + block.validHeight + block.auxInt3 + block.auxByte, 0);
    EXPECT_EQ(block.initialized, 0);
    EXPECT_FALSE(block.IsModified());
    EXPECT_EQ(block.colorset, nullptr);
    EXPECT_EQ(block.extremumStale, 1);
    EXPECT_EQ(block.minValue, 1e21);
    EXPECT_EQ(block.maxValue, -1e21);
    EXPECT_TRUE(block.bounds == PltxRect2D());
    // Kept.
    EXPECT_EQ(block.blockIntE, 10);
    EXPECT_EQ(block.auxInt1, 5);
    EXPECT_EQ(block.auxInt2, 6);
    EXPECT_EQ(block.GetVersionID(), 9);
    EXPECT_EQ(block.GetRefCount(), 1);
    // The described-nothing block reads nothing from the buffer it kept.
    EXPECT_EQ(block.GetValue(0, 0), 0.0);

    // With 1, Empty also releases the buffer.
    block.Empty(1);
    EXPECT_FALSE(block.IsValid());
    EXPECT_EQ(block.GetBlockData(), nullptr);
}

TEST(ElementRasterBlock, CopiesShareTheColorsetAndCopyTheRest)
{
    PltxColorset palette;
    TestBlock block;
    // A 2 by 2 Int16 block filled with -9999, which is what pixel (0, 0) of each copy still reads.
    ASSERT_TRUE(block.Create(PF_Int16, 1, 2, 3, 4, 2, 2, 2, 2, &palette, 1, 4));
    block.SetValue(1, 1, 123);
    block.SetVersionID(4);
    block.AddRefCount();
    block.AddRefCount();

    TestBlock copy(block);
    TestBlock assigned;
    assigned = block;
    // Changing the original after copying shows that each copy has a buffer of its own, since both
    // still read 123.
    block.SetValue(1, 1, 5);
    for (const TestBlock* b : {&copy, &assigned})
    {
        EXPECT_EQ(b->GetValue(1, 1), 123);
        EXPECT_EQ(b->GetValue(0, 0), -9999);
        // The colorset pointer is copied as is, so all three blocks refer to the same palette.
        EXPECT_EQ(b->colorset, &palette);
        EXPECT_EQ(b->GetVersionID(), 4);
        // The reference count, version and modified flag are copied along with the pixels.
        EXPECT_EQ(b->GetRefCount(), 2);
        EXPECT_EQ(b->blockIntD, 3);
        EXPECT_TRUE(b->IsModified());
    }
}

TEST(ElementRasterBlock, CountersAndBufferAccessors)
{
    TestBlock block;
    block.AddRefCount();
    block.AddRefCount();
    block.ReduceRefCount();
    EXPECT_EQ(block.GetRefCount(), 1);
    block.ResetRefCount();
    EXPECT_EQ(block.GetRefCount(), 0);
    block.ReduceRefCount();
    EXPECT_EQ(block.GetRefCount(), -1); // only counted, never acted on

    // The count stops at the ends of its range instead of overflowing.
    block.refCount = std::numeric_limits<int32_t>::max();
    block.AddRefCount();
    EXPECT_EQ(block.GetRefCount(), std::numeric_limits<int32_t>::max());
    block.refCount = std::numeric_limits<int32_t>::min();
    block.ReduceRefCount();
    EXPECT_EQ(block.GetRefCount(), std::numeric_limits<int32_t>::min());

    block.SetModifiedFlag(0);
    EXPECT_FALSE(block.IsModified());
    EXPECT_EQ(block.extremumStale, 1);

    // A negative size is refused; a buffer alone, with no format set, is enough to make the block
    // valid.
    EXPECT_FALSE(block.SetByteSize(-1));
    EXPECT_TRUE(block.SetByteSize(5));
    EXPECT_EQ(block.GetByteSize(), 5);
    EXPECT_TRUE(block.IsValid());
}

TEST(ElementRasterBlock, SwapBlueRedCoversTheBuffer)
{
    TestBlock block = makeBlock(PF_RGB24, 2, 1, 0);
    // 7 bytes hold two whole 3-byte pixels and one leftover byte.
    block.SetByteSize(7);
    for (int i = 0; i < 7; ++i)
        block.GetBlockData()[i] = static_cast<unsigned char>(i + 1);
    block.SwapBlueRed();
    // The first and third bytes of each whole 3-byte group are exchanged, and the leftover byte 7
    // stays in place.
    EXPECT_EQ(block.Bytes(), (std::vector<unsigned char>{3, 2, 1, 6, 5, 4, 7}));
}
