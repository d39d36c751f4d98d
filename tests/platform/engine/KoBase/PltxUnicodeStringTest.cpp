/*
 * Tests for PltxUnicodeString: conversion between UTF-8 and its UTF-16 storage, Latin-1 for other
 * charsets, search, substrings, edits, trimming, case folding, number parsing and formatting, and
 * splitting. Conversion tests build each text with one non-ASCII character at many positions and
 * lengths, so every place a unit can fall while the text is read is covered. Each check compares
 * the stored UTF-16 through str() or GetLength, or the UTF-8 given back by ToStd.
 */
#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <climits>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

using PLTX::PltxUnicodeString;

TEST(PltxUnicodeString, Utf8RoundTrips)
{
    struct Case
    {
        const char* name;
        std::string utf8;
        // A character outside the BMP counts as two units, so that case has length 3.
        int length; // UTF-16 code units
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"ascii", "abc", 3},
        {"latin-1",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         5},
        {"cjk", "\xE4\xB8\xAD\xE6\x96\x87", 2},
        {"outside the BMP", "\xF0\x9F\x8C\x8D!", 3},
        {"embedded NUL", std::string("a\0b", 3), 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PltxUnicodeString s;
        s.FromStd(c.utf8, 250);
        EXPECT_EQ(c.length, s.GetLength());
        EXPECT_EQ(c.utf8, s.ToStd(250));
    }
}

// Texts are read many units at a time: one character beyond ASCII is found wherever it stands in
// a longer text, at its start, inside a block of units or in the units left over after the
// blocks, and also when only the high byte of its UTF-16 unit is set.
TEST(PltxUnicodeString, LongTextsRoundTripWhereverTheirOneNonAsciiCharacterStands)
{
    struct Character
    {
        const char* utf8;
        int units;
    };
    const Character characters[] = {
        {"\xC3\xBC", 1},         // U+00FC
        {"\xC5\x81", 1},         // U+0141, its low byte an ASCII letter
        {"\xF0\x9F\x8C\x8D", 2}, // outside the BMP
    };
    for (const Character& character : characters)
    {
        // Positions sit on each side of multiples of 8 and 16. 0 and 40 put the character at the
        // very start and the very end.
        for (const size_t at : {0, 1, 7, 8, 15, 16, 17, 31, 32, 39, 40})
        {
            std::string utf8(40, 'a');
            utf8.insert(at, character.utf8);
            SCOPED_TRACE(utf8);
            PltxUnicodeString s;
            s.FromStd(utf8, 250);
            EXPECT_EQ(40 + character.units, s.GetLength());
            EXPECT_EQ(utf8, s.ToStd(250));
            // The const char* constructor must agree with FromStd.
            EXPECT_EQ(s, PltxUnicodeString(utf8.c_str()));
        }
    }
}

// Texts of every length, ASCII but for one character wherever it stands (or none), convert
// alike each way in: made from UTF-8, read from it, appended from it; and back out to UTF-8.
TEST(PltxUnicodeString, TextsConvertWhereverTheirOneOtherCharacterStands)
{
    struct Other
    {
        const char* name;
        std::string utf8;
        std::u16string utf16;
        std::string back;
    };
    const Other others[] = {
        {"none", "", u"", ""},
        {"the last ASCII character", "\x7F", u"\x7F", "\x7F"},
        {"the first after ASCII", "\xC2\x80", u"\u0080", "\xC2\x80"},
        {"a Latin-1 letter", "\xC3\xA9", u"\u00E9", "\xC3\xA9"},
        {"outside the BMP", "\xF0\x9F\x8C\x8D", u"\U0001F30D", "\xF0\x9F\x8C\x8D"},
        {"a stray continuation byte", "\x80", u"\uFFFD", "\xEF\xBF\xBD"},
    };
    for (const Other& other : others)
    {
        SCOPED_TRACE(other.name);
        // Lengths fall on each side of 8, 16 and 32, plus longer texts.
        for (const size_t length : {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 64, 100})
        {
            for (const size_t at : {size_t(0), length / 2, length})
            {
                SCOPED_TRACE(std::to_string(length) + " units, the other at " + std::to_string(at));
                std::string ascii;
                for (size_t i = 0; i < length; ++i)
                    ascii.push_back(static_cast<char>(' ' + i % 95));
                const std::u16string wide(ascii.begin(), ascii.end());
                const std::string utf8 = ascii.substr(0, at) + other.utf8 + ascii.substr(at);
                const std::u16string utf16 = wide.substr(0, at) + other.utf16 + wide.substr(at);

                EXPECT_EQ(utf16, PltxUnicodeString(utf8.c_str()).str());
                // FromStd replaces the old text rather than appending, and returns the string so
                // that str() can be chained.
                PltxUnicodeString read(u"old text");
                EXPECT_EQ(utf16, read.FromStd(utf8, 250).str());
                PltxUnicodeString appended(u"<");
                // Both += and + with a const char* decode it as UTF-8, like the constructor.
                appended += utf8.c_str();
                EXPECT_EQ(u"<" + utf16, appended.str());
                EXPECT_EQ(u"<" + utf16, (PltxUnicodeString(u"<") + utf8.c_str()).str());
                EXPECT_EQ(ascii.substr(0, at) + other.back + ascii.substr(at),
                          PltxUnicodeString(utf16).ToStd(250));
            }
        }
    }
}

TEST(PltxUnicodeString, InvalidInputBecomesReplacementCharacters)
{
    PltxUnicodeString s;
    s.FromStd("a\xFF"
              "b\xC3",
              250);
    // The invalid byte and the truncated sequence at the end each become one replacement
    // character.
    EXPECT_EQ(u"a\uFFFDb\uFFFD", s.str());

    // An unpaired surrogate cannot be written as UTF-8.
    PltxUnicodeString lone(std::u16string{u'x', char16_t(0xD800), u'y'});
    EXPECT_EQ("x\xEF\xBF\xBDy", lone.ToStd(250));
}

TEST(PltxUnicodeString, OtherCharsetsAreLatin1)
{
    PltxUnicodeString s;
    // With ANSI, each byte maps to the code point of the same value. A character outside that
    // range is written back as "?".
    s.FromStd("\xE9t\xE9", PLTX::PLTXCharset::ANSI);
    EXPECT_EQ(u"\u00E9t\u00E9", s.str());
    EXPECT_EQ("\xE9t\xE9", s.ToStd(PLTX::PLTXCharset::ANSI));
    EXPECT_EQ("?", PltxUnicodeString(u"\u4E2D").ToStd(PLTX::PLTXCharset::ANSI));
}

TEST(PltxUnicodeString, SearchAndParts)
{
    PltxUnicodeString s("path/to/file.tar.gz");
    // Find gives the first index and ReverseFind the last, and both give -1 when the character is
    // absent.
    EXPECT_EQ(4, s.Find(u'/'));
    EXPECT_EQ(7, s.ReverseFind(u'/'));
    EXPECT_EQ(-1, s.Find(u'#'));
    EXPECT_EQ(-1, s.ReverseFind(u'#'));
    EXPECT_EQ(12, s.Find(PltxUnicodeString(".tar")));
    // A start index beyond the text gives -1 rather than an error.
    EXPECT_EQ(-1, s.Find(PltxUnicodeString("x"), 100));
    EXPECT_EQ(PltxUnicodeString("to"), s.Mid(5, 2));
    EXPECT_EQ(PltxUnicodeString("file.tar.gz"), s.Mid(8));
    // Mid from past the end gives an empty string, and Left with a count past the length gives the
    // whole text.
    EXPECT_EQ(PltxUnicodeString(), s.Mid(100));
    EXPECT_EQ(PltxUnicodeString("path"), s.Left(4));
    EXPECT_EQ(s, s.Left(1000));
    EXPECT_EQ(PltxUnicodeString(".gz"), s.Right(3));
    // A unit by its index; 0 for any index outside the text.
    for (const auto& [index, unit] : std::initializer_list<std::pair<int, char16_t>>{
             {0, u'p'}, {18, u'z'}, {-1, 0}, {19, 0}, {INT_MIN, 0}, {INT_MAX, 0}})
    {
        EXPECT_EQ(unit, s.GetAt(index)) << index;
        EXPECT_EQ(unit, s[index]) << index;
    }
}

TEST(PltxUnicodeString, Edits)
{
    PltxUnicodeString s("a-b-c");
    // Replace returns the number of replacements made. An empty pattern replaces nothing.
    EXPECT_EQ(2, s.Replace(PltxUnicodeString("-"), PltxUnicodeString("--")));
    EXPECT_EQ(PltxUnicodeString("a--b--c"), s);
    EXPECT_EQ(0, s.Replace(PltxUnicodeString(), PltxUnicodeString("x")));
    // Delete returns the new length: "a--b--c" has 7 units, and removing 2 from index 1 leaves 5.
    EXPECT_EQ(5, s.Delete(1, 2));
    EXPECT_EQ(PltxUnicodeString("ab--c"), s);
    EXPECT_EQ(5, s.Delete(-1, 3)); // out of range: nothing
    // An index past the end appends, and Insert returns the new length.
    EXPECT_EQ(7, s.Insert(100, PltxUnicodeString("!!")));
    EXPECT_EQ(PltxUnicodeString("ab--c!!"), s);
}

TEST(PltxUnicodeString, Trimming)
{
    struct Case
    {
        const char* text;
        const char* chars; // null: no argument
        const char* left;
        const char* right;
    };
    // The cases cover the default white-space set and an explicit set. With the set "xy", "xyx"
    // trims away completely from either side.
    const Case cases[] = {
        {"  a b \t\r\n", nullptr, "a b \t\r\n", "  a b"},
        {"  a b  ", "", "a b  ", "  a b"}, // an empty set trims white space
        {"xxaxx", "x", "axx", "xxa"},
        {"xyx", "xy", "", ""},
        {"", nullptr, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        PltxUnicodeString left(c.text), right(c.text);
        if (c.chars)
        {
            left.TrimLeft(PltxUnicodeString(c.chars));
            right.TrimRight(PltxUnicodeString(c.chars));
        }
        else
        {
            left.TrimLeft();
            right.TrimRight();
        }
        EXPECT_EQ(PltxUnicodeString(c.left), left);
        EXPECT_EQ(PltxUnicodeString(c.right), right);
    }
}

TEST(PltxUnicodeString, CaseFolding)
{
    EXPECT_EQ(0, PltxUnicodeString("ImageCache").CompareNoCase(PltxUnicodeString("IMAGECACHE")));
    // Letters outside ASCII fold as well.
    EXPECT_EQ(0,
              PltxUnicodeString("\xC3\x84rger").CompareNoCase(PltxUnicodeString("\xC3\xA4RGER")));
    EXPECT_EQ(0,
              PltxUnicodeString("\xD0\x9C\xD0\xB8\xD1\x80")
                  .CompareNoCase(PltxUnicodeString("\xD0\xBC\xD0\x98\xD0\xA0")));
    EXPECT_NE(0, PltxUnicodeString("abc").CompareNoCase(PltxUnicodeString("abd")));
    // A text that is a prefix of the other compares as less.
    EXPECT_LT(PltxUnicodeString("ab").CompareNoCase(PltxUnicodeString("ABC")), 0);
    // Compare, unlike CompareNoCase, is case sensitive.
    EXPECT_NE(0, PltxUnicodeString("a").Compare(PltxUnicodeString("A")));
    PltxUnicodeString s("Mixed \xC3\x9F");
    // The last character stays the same in both directions.
    EXPECT_EQ(PltxUnicodeString("MIXED \xC3\x9F"), PltxUnicodeString(s).MakeUpper());
    EXPECT_EQ(PltxUnicodeString("mixed \xC3\x9F"), PltxUnicodeString(s).MakeLower());
}

TEST(PltxUnicodeString, NumberParsing)
{
    struct Case
    {
        const char* text;
        int asInt;
        unsigned asUInt;
        long long asLong;
        double asDouble;
    };
    // Leading spaces are skipped and reading stops at the first character that does not fit.
    // Out-of-range values clamp to the type's limits, a negative text gives 0 as unsigned, and
    // "+3.75" gives 3 to every integer form.
    const Case cases[] = {
        {"42", 42, 42, 42, 42.0},
        {"  -17xyz", -17, 0, -17, -17.0},
        {"12ab", 12, 12, 12, 12.0},
        {"", 0, 0, 0, 0.0},
        {"abc", 0, 0, 0, 0.0},
        {"+3.75", 3, 3, 3, 3.75},
        {"99999999999",
         std::numeric_limits<int>::max(),
         std::numeric_limits<unsigned>::max(),
         99999999999LL,
         99999999999.0},
        {"-99999999999", std::numeric_limits<int>::min(), 0, -99999999999LL, -99999999999.0},
        {"-2147483648", std::numeric_limits<int>::min(), 0, -2147483648LL, -2147483648.0},
        {"99999999999999999999999",
         std::numeric_limits<int>::max(),
         std::numeric_limits<unsigned>::max(),
         std::numeric_limits<long long>::max(),
         1e23},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        PltxUnicodeString s(c.text);
        EXPECT_EQ(c.asInt, s.ToInt(10));
        EXPECT_EQ(c.asUInt, s.ToUInt(10));
        EXPECT_EQ(c.asLong, s.ToLong(10));
        EXPECT_DOUBLE_EQ(c.asDouble, s.ToDouble());
    }
    EXPECT_EQ(255, PltxUnicodeString("ff").ToInt(16));
}

TEST(PltxUnicodeString, FormattingAndFrom)
{
    // The most negative 32-bit value formats without loss. Base 16 gives lowercase digits.
    EXPECT_EQ(PltxUnicodeString("-2147483648"), PltxUnicodeString::From(-2147483648LL));
    EXPECT_EQ(PltxUnicodeString("0"), PltxUnicodeString::From(0LL));
    EXPECT_EQ(PltxUnicodeString("ff"), PltxUnicodeString::From(255LL, 16));
    EXPECT_EQ(PltxUnicodeString("0.1"), PltxUnicodeString::From(0.1));
    PltxUnicodeString s;
    // The %s argument is taken as UTF-8.
    s.Format("%s_%d", "name\xE2\x82\xAC", 7);
    EXPECT_EQ(PltxUnicodeString("name\xE2\x82\xAC_7"), s);
    std::string longText(1000, 'x');
    // A result of 1000 characters is kept whole.
    s.Format("%s", longText.c_str());
    EXPECT_EQ(1000, s.GetLength());
}

TEST(PltxUnicodeString, Split)
{
    PLTX::PltxArray<PltxUnicodeString> parts;
    // "a;;b;c" gives 3 pieces when empty pieces are dropped and 4 when they are kept. A split of
    // an empty text gives 0 and clears parts, which held 4 before.
    EXPECT_EQ(3, PltxUnicodeString("a;;b;c").Split(PltxUnicodeString(";"), parts, false));
    EXPECT_EQ(PltxUnicodeString("b"), parts.GetAt(1));
    EXPECT_EQ(4, PltxUnicodeString("a;;b;c").Split(PltxUnicodeString(";"), parts, true));
    EXPECT_EQ(PltxUnicodeString(), parts.GetAt(1));
    EXPECT_EQ(0, PltxUnicodeString().Split(PltxUnicodeString(";"), parts, false));
    EXPECT_EQ(0u, parts.GetSize());
}
