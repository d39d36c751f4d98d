/*
 * Tests the conversion helpers between the plug-in's own types and their standard or script-side
 * counterparts: strings, variants, number arrays and packed colours. Each case converts one way
 * and checks either the result or the round trip back.
 */
#include <Conversions.h>
#include <cstdint>
#include <gtest/gtest.h>

using PLTX::PltxVariant;

TEST(Conversions, StringsRoundTrip)
{
    const std::string texts[] = {"", "abc", "\xE5\x9C\xB0\xE7\x90\x83", "\xF0\x9F\x8C\x8D globe"};
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text);
        // Every UTF-8 text, including multi-byte sequences and a four-byte one, must come back
        // byte for byte after passing through the Unicode string.
        EXPECT_EQ(text, UnicodeToStdString(StdStringToUnicode(text)));
    }
    // GetLength counts units rather than characters: the single four-byte sequence counts as 2.
    EXPECT_EQ(2, StdStringToUnicode("\xF0\x9F\x8C\x8D").GetLength());
}

TEST(Conversions, VariantToScriptValueByType)
{
    struct Case
    {
        const char* name;
        PltxVariant in;
        FB::variant out;
    };
    // Codes 1 and 2 both wrap to a signed 16-bit value: 40000 - 65536 = -25536 and 70000 - 65536 =
    // 4464. Code 4 drops everything above bit 31, so 2^32 + 5 gives 5. Code 12 maps any nonzero
    // number to true. Codes 7, 8, 13 and -1, and a default variant, all give an empty script
    // value.
    const Case cases[] = {
        {"short cut to 16 bits", PltxVariant(2, int64_t(40000)), FB::variant(-25536)},
        {"byte cut to 16 bits", PltxVariant(1, int64_t(70000)), FB::variant(4464)},
        {"int", PltxVariant(3, int64_t(-7)), FB::variant(-7)},
        {"long keeps the low 32 bits", PltxVariant(4, int64_t((1LL << 32) + 5)), FB::variant(5)},
        {"float", PltxVariant(5, 1.5), FB::variant(1.5)},
        {"double", PltxVariant(6, -2.25), FB::variant(-2.25)},
        {"string",
         PltxVariant(PLTX::PltxUnicodeString("\xC3\xA9t\xC3\xA9")),
         FB::variant(std::string("\xC3\xA9t\xC3\xA9"))},
        {"boolean", PltxVariant(12, int64_t(2)), FB::variant(true)},
        {"boolean false", PltxVariant(12, int64_t(0)), FB::variant(false)},
        {"time", PltxVariant(7, 1.0), FB::variant()},
        {"binary", PltxVariant(8, int64_t(1)), FB::variant()},
        {"unknown", PltxVariant(13, int64_t(1)), FB::variant()},
        {"negative", PltxVariant(-1, int64_t(1)), FB::variant()},
        {"empty", PltxVariant(), FB::variant()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FB::variant v = VariantToScriptValue(c.in);
        // The type is asserted first, so a wrong kind stops the case before the values are
        // compared as text. An empty result has no value to compare.
        ASSERT_EQ(c.out.type(), v.type());
        if (!c.out.empty())
        {
            EXPECT_EQ(c.out.convert_cast<std::string>(), v.convert_cast<std::string>());
        }
    }
}

TEST(Conversions, NumberArrays)
{
    PLTX::PltxArray<double> doubles;
    doubles.Add(9.0);
    doubles.Add(8.0);
    doubles.Add(7.0);
    // The conversion replaces the array's contents rather than appending to them: the three
    // earlier values are gone, and the returned count is the new size.
    EXPECT_EQ(2, VectorToDoubleArray({1.5, -2.0}, doubles));
    EXPECT_EQ((std::vector<double>{1.5, -2.0}), DoubleArrayToVector(doubles));
    // An empty vector empties the array and returns 0.
    EXPECT_EQ(0, VectorToDoubleArray({}, doubles));
    EXPECT_EQ(0u, doubles.GetSize());

    PLTX::PltxArray<int> ints;
    VectorToIntArray({3, 1, 2}, ints);
    EXPECT_EQ((std::vector<int>{3, 1, 2}), IntArrayToVector(ints));
    // The int version also clears what the array held before.
    VectorToIntArray({}, ints);
    EXPECT_TRUE(IntArrayToVector(ints).empty());
}

// Red sits in the low byte and alpha in the high byte; a packed value reads back unchanged, as
// the signed 32-bit number a page sees, whatever bits above the low 32 it was given with.
TEST(Conversions, PackedColoursKeepTheirBytes)
{
    struct Case
    {
        const char* name;
        int64_t packed;
        float red, green, blue, alpha;
        int32_t readBack;
    };
    // 0xFF0000FF sets red and alpha to full and reads back as a negative int32. -16711936 is
    // 0xFF00FF00, which is full green and full alpha. In the last case the 7 above bit 31 is
    // dropped before unpacking.
    const Case cases[] = {
        {"opaque red", 0xFF0000FF, 1, 0, 0, 1, static_cast<int32_t>(0xFF0000FFu)},
        {"transparent blue", 0x00FF0000, 0, 0, 1, 0, 0x00FF0000},
        {"negative number", -16711936, 0, 1, 0, 1, -16711936},
        {"high bits ignored", (int64_t(7) << 32) | 0x0000FF00, 0, 1, 0, 0, 0x0000FF00},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QZR::QZColorValue3D color = PackedToColor(c.packed);
        EXPECT_EQ(QZR::QZColorValue3D(c.red, c.green, c.blue, c.alpha), color);
        EXPECT_EQ(c.readBack, ColorToPacked(color));
    }
}
