/*
 * Tests Base64Encode on exact output and '=' padding for short inputs, on empty results for a
 * negative length or a null pointer, and on the CR LF breaks it puts into long output after each
 * 76-character line.
 */
#include <Base64.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Passes the string's bytes, embedded zero bytes included, with the size narrowed to the int
// length Base64Encode takes.
std::string encode(const std::string& bytes)
{
    return Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size()));
}

// Strips the line breaks so the text can be compared with a plain encoding.
std::string joined(std::string text)
{
    // Copies every character except CR and LF, so the encoded length can be checked against the
    // plain formula.
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}
} // namespace

TEST(Base64, ShortInputsAndPadding)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    // Each 3 input bytes become 4 characters, and a last group of 1 or 2 bytes is padded to 4 with
    // two or one '='. For example, "a" gives "YQ==", "ab" gives "YWI=" and "abcd" gives a full
    // group followed by a padded one.
    const Case cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"abcd", "YWJjZA=="},
        {std::string("\0\xff\xfe", 3), "AP/+"},
        {"\xfb\xff", "+/8="},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(c.out, encode(c.in));
    }
    // A negative length and a null pointer both give an empty string, the same as an empty input.
    EXPECT_EQ("", Base64Encode(reinterpret_cast<const unsigned char*>("abc"), -3));
    EXPECT_EQ("", Base64Encode(nullptr, 5));
}

TEST(Base64, LineBreaksAfterEvery76Characters)
{
    struct Case
    {
        size_t length;
        size_t lines;       // CR LF count
        bool endsWithBreak; // after the last full group
        std::string tail;   // padding at the end
    };
    // 56 bytes make 76 characters but end in a padded group, so no break follows. 57 bytes fill
    // the first line exactly and the break comes after it. 58 bytes start a second line of 4
    // characters ending in "==".
    const Case cases[] = {
        {56, 0, false, "="},
        {57, 1, true, ""},
        {58, 1, false, "=="},
        {59, 1, false, "="},
        {114, 2, true, ""},
        {115, 2, false, "=="},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        std::string bytes;
        for (size_t i = 0; i < c.length; ++i)
            bytes += static_cast<char>(i * 7);
        const std::string text = encode(bytes);
        size_t breaks = 0;
        for (size_t pos = text.find("\r\n"); pos != std::string::npos;
             pos = text.find("\r\n", pos + 2))
        {
            ++breaks;
            // Subtracting the 2 characters of each earlier break gives the offset in the unbroken
            // text, and that offset must be a multiple of 76.
            EXPECT_EQ(0u, (pos - (breaks - 1) * 2) % 76) << "a line is not 76 characters";
        }
        EXPECT_EQ(c.lines, breaks);
        EXPECT_EQ(c.endsWithBreak,
                  text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0);
        // Breaks aside, the length follows the usual rule; for example, 58 bytes give (58 + 2) / 3
        // * 4 = 80 characters.
        EXPECT_EQ((c.length + 2) / 3 * 4, joined(text).size());
        if (!c.tail.empty())
        {
            EXPECT_EQ(c.tail, text.substr(text.size() - c.tail.size()));
        }
    }
}
