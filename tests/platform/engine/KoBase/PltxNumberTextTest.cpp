/*
 * Tests for PLTX::ReadWholeNumber and PLTX::ReadWholeInteger, which give a value only when the
 * entire text is one number and an empty optional otherwise. A case table covers signs, fractions,
 * exponents, hexadecimal forms, overflow and stray characters. Each case is read from UTF-8 and
 * from the same text widened to UTF-16, and both readings must match. A second test covers the
 * spellings of not-a-number and infinity, and characters outside ASCII.
 */
#include <KoBase/PltxNumberText.h>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

// Every text is read both as UTF-8 and as UTF-16, which must agree.
TEST(PltxNumberText, ReadsOnlyTextsThatAreWhollyOneNumber)
{
    struct Case
    {
        const char* text;
        std::optional<double> number;     // none: no number
        std::optional<long long> integer; // none: no integer
    };
    // 9007199254740993 is 2^53 + 1, which stays exact as an integer. 9223372036854775808 is one
    // past the largest long long, so it reads as a number but not as an integer. "1e999" overflows
    // a double and gives nothing. Hexadecimal texts read as numbers but never as integers.
    const Case cases[] = {
        {"0", 0.0, 0},
        {"42", 42.0, 42},
        {"-7", -7.0, -7},
        {"+7", 7.0, 7},
        {"3.25", 3.25, std::nullopt},
        {"-1.5e3", -1500.0, std::nullopt},
        {".5", 0.5, std::nullopt},
        {"-.5", -0.5, std::nullopt},
        {"1.", 1.0, std::nullopt},
        {"007.50", 7.5, std::nullopt},
        {"0.30000000000000004", 0.30000000000000004, std::nullopt},
        {"9007199254740993", 9007199254740993.0, 9007199254740993LL},
        {"12345678901234567890", 12345678901234567890.0, std::nullopt},
        {"0.0000000000000000001", 1e-19, std::nullopt},
        {"1.5.3", std::nullopt, std::nullopt},
        {"-.", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"9223372036854775807", 9223372036854775807.0, 9223372036854775807LL},
        {"9223372036854775808", 9223372036854775808.0, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"+", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
        {"++1", std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt},
        {"1 ", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"0x10", 16.0, std::nullopt},
        {"-0X1.8p1", -3.0, std::nullopt},
        {"0x", std::nullopt, std::nullopt},
        {"0x-1", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string utf8 = c.text;
        // Widening byte by byte is exact here because every text in the table is ASCII.
        const std::u16string utf16(utf8.begin(), utf8.end());
        EXPECT_EQ(PLTX::ReadWholeNumber(utf8), c.number);
        EXPECT_EQ(PLTX::ReadWholeNumber(utf16), c.number);
        EXPECT_EQ(PLTX::ReadWholeInteger(utf8), c.integer);
        EXPECT_EQ(PLTX::ReadWholeInteger(utf16), c.integer);
    }
}

TEST(PltxNumberText, ReadsNotANumberAndInfinitiesButNoCharacterBeyondAscii)
{
    EXPECT_TRUE(std::isnan(PLTX::ReadWholeNumber(std::string("nan")).value_or(0.0)));
    EXPECT_EQ(PLTX::ReadWholeNumber(std::u16string(u"-inf")), -HUGE_VAL);
    EXPECT_EQ(PLTX::ReadWholeNumber(std::string("Infinity")), HUGE_VAL);
    // A full-width digit, and an ASCII digit whose low byte a narrowing cast would find.
    EXPECT_EQ(PLTX::ReadWholeNumber(std::u16string(u"\uFF11")), std::nullopt);
    EXPECT_EQ(PLTX::ReadWholeInteger(std::u16string(u"1\u0131")), std::nullopt);
    // Texts longer than any number written out are read whole too.
    const std::string longZeros = std::string(200, '0') + "5";
    // The text is 201 characters long, and its leading zeros do not change the integer, which is
    // 5.
    EXPECT_EQ(PLTX::ReadWholeInteger(std::u16string(longZeros.begin(), longZeros.end())), 5);
}
