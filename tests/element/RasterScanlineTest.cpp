/*
 * Unit tests for PltxRasterScanline, a row of pixels in one of several formats, held in a byte
 * buffer whose size is set apart from the row width. The helpers build lines and read or write the
 * raw buffer through a temporary 8-bit view, so each test can check both the typed reading
 * (GetPixel, GetValue) and the exact bytes it lands on. The tests cover bit counts and row sizes,
 * round trips with wrap-around and clamping, refused access outside the row or buffer, extreme
 * search, byte swaps and deep copies.
 */
#include <KoElement/PltxRasterScanline.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace PLTX;

namespace
{
// Format and width are set before GetWidthBytes is asked because the row size depends on both; a
// negative bufferBytes takes that size, while any other value sizes the buffer on its own so a
// test can make it shorter or longer than the row.
PltxRasterScanline makeLine(PixelFormat format, int width, int bufferBytes = -1)
{
    PltxRasterScanline line;
    line.SetPixelFormat(format);
    line.SetWidth(width);
    EXPECT_TRUE(line.SetWidthBytes(bufferBytes < 0 ? line.GetWidthBytes() : bufferBytes));
    return line;
}

// The first `count` bytes of the line's buffer, read through an 8-bit view of it.
std::vector<int> bytesOf(PltxRasterScanline line, int count)
{
    // The line is taken by value, so switching this copy to an 8-bit view of count bytes leaves
    // the caller's format and width as they were.
    line.SetPixelFormat(PF_UInt8);
    line.SetWidth(count);
    std::vector<int> bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(line.GetPixel(i));
    return bytes;
}

// Writes bytes through an 8-bit view and restores the format and width.
void setBytes(PltxRasterScanline& line, const std::vector<int>& bytes)
{
    // Format and width are saved because the byte writes need an 8-bit view as wide as the byte
    // count; restoring them keeps later typed reads on the original layout. Each write must
    // succeed, so the bytes have to fit the buffer.
    const PixelFormat format = line.GetPixelFormat();
    const int width = line.GetWidth();
    line.SetPixelFormat(PF_UInt8);
    line.SetWidth(static_cast<int>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i)
        EXPECT_TRUE(line.SetPixel(static_cast<int>(i), bytes[i]));
    line.SetPixelFormat(format);
    line.SetWidth(width);
}

// Formats are printed as numbers because the tests also pass values with no named enumerator.
std::string label(PixelFormat format)
{
    return "format " + std::to_string(static_cast<int>(format));
}
} // namespace

// Width bytes round the bits up to whole bytes: width 9 at 1 bit is 9 bits, so 2 bytes; width 3 at
// 4 bits is 12 bits, so 2 bytes; width maxInt at 1 bit gives 268435456. Formats with bit count 0
// and negative widths give 0 bytes.
TEST(ElementRasterScanline, BitCountsAndRowSizes)
{
    struct Case
    {
        int format;
        int bits;
        int width;
        int widthBytes;
    };
    const int maxInt = std::numeric_limits<int>::max();
    // Formats 80, 160, 320, 321, 3200 and 6400 are expected to share the bit counts of 8, 16, 32,
    // 32, 32 and 64.
    const Case cases[] = {
        {1, 1, 9, 2},
        {4, 4, 3, 2},
        {8, 8, 5, 5},
        {80, 8, 5, 5},
        {16, 16, 3, 6},
        {160, 16, 3, 6},
        {24, 24, 5, 15},
        {32, 32, 2, 8},
        {48, 48, 2, 12},
        {64, 64, 2, 16},
        {320, 32, 2, 8},
        {321, 32, 2, 8},
        {3200, 32, 2, 8},
        {6400, 64, 2, 16},
        {0, 0, 10, 0},
        {7, 0, 10, 0},
        {100, 0, 10, 0},
        {8, 8, -5, 0},
        {8, 8, maxInt, maxInt},
        {6400, 64, maxInt, 0}, // 2^34 bytes do not fit an int
        {1, 1, maxInt, 268435456},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(label(PixelFormat(c.format)) + " width " + std::to_string(c.width));
        EXPECT_EQ(PltxRasterScanline::GetBitCount(PixelFormat(c.format)), c.bits);
        PltxRasterScanline line;
        line.SetPixelFormat(PixelFormat(c.format));
        line.SetWidth(c.width);
        EXPECT_EQ(line.GetWidthBytes(), c.widthBytes);
    }
}

// Reading pixel 0 of the empty line is expected to give 0 even though the buffer has no bytes.
TEST(ElementRasterScanline, NewLineIsAnEmptyOneBitLine)
{
    const PltxRasterScanline line;
    EXPECT_EQ(line.GetPixelFormat(), PF_Bit1);
    EXPECT_EQ(line.GetWidth(), 0);
    EXPECT_EQ(line.GetWidthBytes(), 0);
    EXPECT_EQ(line.GetPixel(0), 0);
}

// Pixel 1 of a line of three: what it reads back as a pixel and as a value, and where its bytes
// land in the buffer (the other pixels stay 0).
TEST(ElementRasterScanline, PixelsRoundTripInEveryFormat)
{
    struct Case
    {
        PixelFormat format;
        int written;
        int pixel;
        double value;
        std::vector<int> bytes;
    };
    // Each written value is wider than its format, so the test sees the cut: 5 at 1 bit keeps its
    // low bit 1, 0x1F at 4 bits keeps 0xF, and 0x18000 keeps 0x8000, read signed as -32768. Pixel
    // 1 of a 1-bit line sits in bit 0x40 and of a 4-bit line in the low nibble of byte 0, so pixel
    // 0 takes the high bits. Multi-byte integers land lowest byte first at offset x times the
    // element size.
    const Case cases[] = {
        {PF_Bit1, 5, 1, 1, {0x40}},
        {PF_Bit4, 0x1F, 0xF, 15, {0x0F, 0x00}},
        {PF_UInt8, 0x1FF, 255, 255, {0, 0xFF, 0}},
        {PF_Int8, 0x80, -128, -128, {0, 0x80, 0}},
        {PF_Int16, 0x18000, -32768, -32768, {0, 0, 0x00, 0x80, 0, 0}},
        {PF_UInt16, -1, 65535, 65535, {0, 0, 0xFF, 0xFF, 0, 0}},
        // Pixels put the first byte highest, values the first byte lowest.
        {PF_RGB24, 0x7F010203, 0x010203, 0x030201, {0, 0, 0, 1, 2, 3, 0, 0, 0}},
        {PF_RGB32,
         0x11223344,
         0x00223344,
         0x00443322,
         {0, 0, 0, 0, 0x22, 0x33, 0x44, 0, 0, 0, 0, 0}},
        {PF_Int64, -2, -2, -2, {0,    0,    0,    0,    0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF,
                                0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0,    0,    0,    0}},
        {PF_Int32, -3, -3, -3, {0, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {PF_Float32, 7, 7, 7, {0, 0, 0, 0, 0x00, 0x00, 0xE0, 0x40, 0, 0, 0, 0}},
        {PF_Float64, -9, -9, -9, {0, 0, 0,    0,    0, 0, 0, 0, 0, 0, 0, 0,
                                  0, 0, 0x22, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(label(c.format));
        PltxRasterScanline line = makeLine(c.format, 3);
        EXPECT_TRUE(line.SetPixel(1, c.written));
        EXPECT_EQ(line.GetPixel(1), c.pixel);
        EXPECT_EQ(line.GetValue(1), c.value);
        EXPECT_EQ(line.GetPixel(0), 0);
        EXPECT_EQ(line.GetPixel(2), 0);
        EXPECT_EQ(bytesOf(line, line.GetWidthBytes()), c.bytes);
    }
}

TEST(ElementRasterScanline, SetPixelRefusesFormatsItDoesNotWrite)
{
    // The buffer is filled with 0x5A first so a refused write that still touched memory would
    // change some byte. Format 321 is refused here although its bit count is 32.
    for (int format : {48, 321, 0, 7})
    {
        SCOPED_TRACE(format);
        PltxRasterScanline line = makeLine(PixelFormat(format), 2, 16);
        setBytes(line, std::vector<int>(16, 0x5A));
        EXPECT_FALSE(line.SetPixel(0, 1));
        EXPECT_EQ(line.GetPixel(0), 0);
        EXPECT_EQ(bytesOf(line, 16), std::vector<int>(16, 0x5A));
    }
}

// Pixel 1 of a line of three, written as a number; the neighbours stay 0.
TEST(ElementRasterScanline, ValuesRoundTripInEveryFormat)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        PixelFormat format;
        double written;
        double read;
    };
    // Integer formats wrap to their width: 300 at 8 bits is 300 - 256 = 44, 200 as signed 8 bits
    // is -56, and 40000 as signed 16 bits is 40000 - 65536 = -25536. Fractions drop toward zero
    // (RGB32 reads -5.9 as -5), Int32 and Int64 clamp, NaN in Int32 gives 0 and a double beyond
    // float range reads back as infinity.
    const Case cases[] = {
        {PF_Bit1, 0.7, 0}, // the integer part decides
        {PF_Bit1, -1.2, 1},
        {PF_Bit4, 20, 4}, // low 4 bits
        {PF_UInt8, 300, 44},
        {PF_UInt8, -1, 255},
        {PF_Int8, 200, -56},
        {PF_Int16, 40000, -25536},
        {PF_UInt16, -1, 65535},
        {PF_RGB24, 0x123456, 0x123456},
        {PF_RGB24, 0x7F123456, 0x123456},
        {PF_RGB32, -5.9, -5},
        {PF_Int32, 1e12, 2147483647}, // clamped, not wrapped
        {PF_Int32, -1e12, -2147483648.0},
        {PF_Int32, nan, 0},
        {PF_UInt32, 4294967295.0, 4294967295.0},
        {PF_UInt32, -1, 4294967295.0}, // low 32 bits of the 64-bit integer
        {PF_Int64, -1e18, -1e18},
        {PF_Int64, 1e30, 9223372036854775807.0},
        {PF_Int64, -inf, -9223372036854775808.0},
        {PF_Float32, 0.25, 0.25},
        {PF_Float32, 1e300, inf},
        {PF_Float64, 1e300, 1e300},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(label(c.format) + " value " + std::to_string(c.written));
        PltxRasterScanline line = makeLine(c.format, 3);
        EXPECT_TRUE(line.SetValue(1, c.written));
        EXPECT_EQ(line.GetValue(1), c.read);
        EXPECT_EQ(line.GetValue(0), 0);
        EXPECT_EQ(line.GetValue(2), 0);
    }

    // Values of format 24 go first byte lowest.
    PltxRasterScanline line = makeLine(PF_RGB24, 1);
    line.SetValue(0, 0x123456);
    EXPECT_EQ(bytesOf(line, 3), (std::vector<int>{0x56, 0x34, 0x12}));

    // A nibble write leaves the other nibble of its byte alone.
    PltxRasterScanline nibbles = makeLine(PF_Bit4, 2);
    // Pixels 0 and 1 share byte 0; 20 is cut to 4 while pixel 0 must still read 9.
    nibbles.SetValue(0, 9);
    nibbles.SetValue(1, 20);
    EXPECT_EQ(nibbles.GetValue(0), 9);
    EXPECT_EQ(nibbles.GetValue(1), 4);
}

TEST(ElementRasterScanline, ValuesOfFormatsWithoutNumbers)
{
    for (int format : {48, 0, 7})
    {
        SCOPED_TRACE(format);
        PltxRasterScanline line = makeLine(PixelFormat(format), 2, 16);
        setBytes(line, std::vector<int>(16, 0x5A));
        EXPECT_FALSE(line.SetValue(0, 1));
        EXPECT_EQ(line.GetValue(0), 0.0);
        EXPECT_EQ(bytesOf(line, 16), std::vector<int>(16, 0x5A));
    }
}

// Pixels outside the width or the buffer read 0, refuse writes and leave the buffer alone.
TEST(ElementRasterScanline, PixelsOutsideTheLineOrBufferAreRefused)
{
    const int maxInt = std::numeric_limits<int>::max();
    struct Case
    {
        const char* label;
        PixelFormat format;
        int width;
        int bufferBytes;
        int x;
    };
    // Each case points past the width or the buffer: a Float64 at x 1 needs bytes 8 to 15 of a
    // 12-byte buffer, bit 8 and nibble 2 both need byte 1 of a 1-byte buffer, and x maxInt-1 times
    // 8 bytes would overflow an int offset. A negative width allows no x at all.
    const Case cases[] = {
        {"before the line", PF_UInt8, 4, 4, -1},
        {"at the width", PF_UInt8, 4, 8, 4},
        {"past the buffer", PF_UInt8, 10, 4, 4},
        {"element straddling the end", PF_Float64, 2, 12, 1},
        {"bit past the buffer", PF_Bit1, 64, 1, 8},
        {"nibble past the buffer", PF_Bit4, 64, 1, 2},
        {"huge x", PF_Float64, maxInt, 16, maxInt - 1},
        {"negative width", PF_UInt8, -3, 4, 0},
        {"min x", PF_Int32, 4, 16, std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        PltxRasterScanline line = makeLine(c.format, c.width, c.bufferBytes);
        setBytes(line, std::vector<int>(c.bufferBytes, 0x5A));
        EXPECT_EQ(line.GetPixel(c.x), 0);
        EXPECT_EQ(line.GetValue(c.x), 0.0);
        EXPECT_FALSE(line.SetPixel(c.x, 1));
        EXPECT_FALSE(line.SetValue(c.x, 1));
        EXPECT_EQ(bytesOf(line, c.bufferBytes), std::vector<int>(c.bufferBytes, 0x5A));
    }
    PltxRasterScanline line;
    EXPECT_FALSE(line.SetWidthBytes(-1));
}

TEST(ElementRasterScanline, ExtremesSkipNoValueAndFillerValues)
{
    const double fltMax = 3.4028234663852886e38;
    const double dblMax = std::numeric_limits<double>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* label;
        PixelFormat format;
        std::vector<double> values;
        int noValue;
        bool found;
        double maxValue;
        double minValue;
    };
    // Found extremes skip the noValue, NaN and the float and double limits of either sign; the
    // noValue match allows a gap below 1e-10, so 7 + 5e-11 is skipped against 7. With noValue 0
    // the byte row skips its 0 and finds 255 and 9.
    const Case cases[] = {
        {"plain", PF_Int16, {3, -7, 12, 0}, -9999, true, 12, -7},
        {"all no-value", PF_Float32, {-9999, -9999}, -9999, false, 0, 0},
        {"float limit skipped", PF_Float32, {fltMax, 5}, -9999, true, 5, 5},
        {"negative float limit skipped", PF_Float64, {-fltMax, 2, -1}, -9999, true, 2, -1},
        {"double limit skipped", PF_Float64, {dblMax, -dblMax, 4}, -9999, true, 4, 4},
        {"NaN skipped", PF_Float64, {nan, 6, 1}, -9999, true, 6, 1},
        {"no-value within 1e-10", PF_Float64, {7 + 5e-11, 8}, 7, true, 8, 8},
        {"unsigned bytes", PF_UInt8, {255, 0, 9}, 0, true, 255, 9},
        {"empty row", PF_UInt8, {}, 0, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        PltxRasterScanline line = makeLine(c.format, static_cast<int>(c.values.size()));
        for (size_t i = 0; i < c.values.size(); ++i)
            line.SetValue(static_cast<int>(i), c.values[i]);
        // The outputs start at 111 and 222 so the test can see they stay untouched when nothing is
        // found.
        double maxValue = 111;
        double minValue = 222;
        EXPECT_EQ(line.CalcuExtremum(maxValue, minValue, c.noValue), c.found);
        EXPECT_EQ(maxValue, c.found ? c.maxValue : 111);
        EXPECT_EQ(minValue, c.found ? c.minValue : 222);
    }

    // A row longer than its buffer, or a format without numbers, finds nothing.
    for (PltxRasterScanline line : {makeLine(PF_UInt8, 8, 4), makeLine(PF_RGB48, 2)})
    {
        double maxValue = 111;
        double minValue = 222;
        EXPECT_FALSE(line.CalcuExtremum(maxValue, minValue, -9999));
        EXPECT_EQ(maxValue, 111);
        EXPECT_EQ(minValue, 222);
    }
}

TEST(ElementRasterScanline, SwapBlueRedSwapsWholePixelsOnly)
{
    struct Case
    {
        PixelFormat format;
        std::vector<int> before;
        std::vector<int> after;
    };
    // The swap walks whole pixels across the buffer, not just the width of 1: a 7-byte RGB24
    // buffer swaps bytes 0 and 2 of two pixels and keeps the seventh byte, a 9-byte RGB32 buffer
    // swaps two 4-byte pixels and keeps the ninth, and RGB48 swaps the first and third 16-bit
    // words. The UInt8 and Float32 buffers stay unchanged.
    const Case cases[] = {
        {PF_RGB24, {1, 2, 3, 4, 5, 6, 7}, {3, 2, 1, 6, 5, 4, 7}},
        {PF_RGB32, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 2, 1, 4, 7, 6, 5, 8, 9}},
        {PF_RGB48, {1, 2, 3, 4, 5, 6, 7, 8}, {5, 6, 3, 4, 1, 2, 7, 8}},
        {PF_Int64, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {5, 6, 3, 4, 1, 2, 7, 8, 9}},
        {PF_UInt8, {1, 2, 3}, {1, 2, 3}},
        {PF_Float32, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(label(c.format));
        PltxRasterScanline line = makeLine(c.format, 1, static_cast<int>(c.before.size()));
        setBytes(line, c.before);
        line.SwapBlueRed();
        EXPECT_EQ(bytesOf(line, static_cast<int>(c.before.size())), c.after);
    }
}

TEST(ElementRasterScanline, SwapLeftRightReversesTheRowOfByteLines)
{
    struct Case
    {
        PixelFormat format;
        int width;
        std::vector<int> after;
    };
    // Only 8-bit formats are reversed, and only over their width: width 4 reverses bytes 0 to 3 of
    // the 6-byte buffer, while Int16 and width 0 leave it as set.
    const Case cases[] = {
        {PF_UInt8, 4, {4, 3, 2, 1, 5, 6}}, // the bytes past the row stay
        {PF_Int8, 6, {6, 5, 4, 3, 2, 1}},
        {PF_UInt8, 7, {1, 2, 3, 4, 5, 6}}, // a row longer than the buffer is left alone
        {PF_Int16, 3, {1, 2, 3, 4, 5, 6}},
        {PF_UInt8, 0, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(label(c.format) + " width " + std::to_string(c.width));
        PltxRasterScanline line = makeLine(c.format, c.width, 6);
        setBytes(line, {1, 2, 3, 4, 5, 6});
        line.SwapLeftRight();
        EXPECT_EQ(bytesOf(line, 6), c.after);
    }
}

TEST(ElementRasterScanline, CopiesAreDeep)
{
    // The original is changed after both copies are made, so a copy sharing its buffer would read
    // 1 instead of 1234.
    PltxRasterScanline line = makeLine(PF_Int16, 2);
    line.SetPixel(0, 1234);
    PltxRasterScanline copy(line);
    PltxRasterScanline assigned;
    assigned = line;
    line.SetPixel(0, 1);
    for (const PltxRasterScanline* l : {&copy, &assigned})
    {
        EXPECT_EQ(l->GetPixelFormat(), PF_Int16);
        EXPECT_EQ(l->GetWidth(), 2);
        EXPECT_EQ(l->GetPixel(0), 1234);
    }
}
