/*
 * Converts between UTF-8 and the engine's text form, in which a character above U+FFFF is stored
 * as two three-byte surrogate sequences. fromUtf8 splits each valid four-byte sequence into such a
 * pair and copies every other byte unchanged. toUtf8 joins a high-then-low pair back into four
 * bytes and writes U+FFFD for a lone surrogate. fromBytes reads each byte as the code point of the
 * same value, and isUtf8 checks validity with the utf8 library.
 */
#include <browser/ScriptText.h>
#include <cstdint>
#include <utf8.h>

namespace gavrona::browser
{

namespace
{

// Three-byte form of a 16-bit unit. For example 0xD83D gives ED A0 BD.
void appendThreeBytes(std::string& out, std::uint32_t unit)
{
    out += static_cast<char>(0xE0 | (unit >> 12));
    out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The surrogate encoded by the three bytes at text[i], or 0 when there is none.
std::uint32_t surrogateAt(const std::string& text, std::size_t i)
{
    // A surrogate is ED followed by A0 to BF and a continuation byte. The test on i + 2 rejects
    // positions with fewer than three bytes left.
    if (i + 2 >= text.size() || static_cast<unsigned char>(text[i]) != 0xED)
    {
        return 0;
    }
    const auto second = static_cast<unsigned char>(text[i + 1]);
    const auto third = static_cast<unsigned char>(text[i + 2]);
    if (second < 0xA0 || second > 0xBF || !isContinuation(third))
    {
        return 0;
    }
    // A second byte from A0 to BF sets the 0x800 bit, so the result lies in D800 to DFFF. ED A0 BD
    // gives 0xD83D. 0 can never be a surrogate, so it means none.
    return 0xD000 | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
}

} // namespace

std::string ScriptText::fromUtf8(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 2);
    for (std::size_t i = 0; i < utf8.size();)
    {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // U+1F600 has offset 0xF600, which gives high 0xD83D and low 0xDE00.
        if (lead >= 0xF0 && lead <= 0xF4 && i + 3 < utf8.size() &&
            isContinuation(static_cast<unsigned char>(utf8[i + 1])) &&
            isContinuation(static_cast<unsigned char>(utf8[i + 2])) &&
            isContinuation(static_cast<unsigned char>(utf8[i + 3])))
        {
            const std::uint32_t code = ((lead & 0x07u) << 18) |
                                       ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 12) |
                                       ((static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu) << 6) |
                                       (static_cast<unsigned char>(utf8[i + 3]) & 0x3Fu);
            // Overlong forms below U+10000 and values above U+10FFFF fall through and are copied
            // byte by byte.
            if (code >= 0x10000 && code <= 0x10FFFF)
            {
                const std::uint32_t offset = code - 0x10000;
                appendThreeBytes(out, 0xD800 | (offset >> 10));
                appendThreeBytes(out, 0xDC00 | (offset & 0x3FF));
                i += 4;
                continue;
            }
        }
        out += utf8[i];
        ++i;
    }
    return out;
}

// A byte of 0x80 or more becomes two bytes, so E9 becomes C3 A9.
std::string ScriptText::fromBytes(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
        {
            out += c;
            continue;
        }
        out += static_cast<char>(0xC0 | (byte >> 6));
        out += static_cast<char>(0x80 | (byte & 0x3F));
    }
    return out;
}

bool ScriptText::isUtf8(const std::string& bytes)
{
    return utf8::is_valid(bytes.begin(), bytes.end());
}

// ED A0 BD ED B8 80 holds 0xD83D and 0xDE00. These give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
// written as F0 9F 98 80.
std::string ScriptText::toUtf8(const std::string& scriptText)
{
    std::string out;
    out.reserve(scriptText.size());
    for (std::size_t i = 0; i < scriptText.size();)
    {
        const std::uint32_t high = surrogateAt(scriptText, i);
        if (high == 0)
        {
            out += scriptText[i];
            ++i;
            continue;
        }
        const std::uint32_t low = surrogateAt(scriptText, i + 3);
        // The pair must be a high surrogate followed directly by a low one. A low of 0 means no
        // surrogate follows.
        if (high < 0xDC00 && low >= 0xDC00)
        {
            const std::uint32_t code = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
            i += 6;
        }
        else
        {
            // A lone or misordered surrogate becomes EF BF BD and uses only its own three bytes.
            appendThreeBytes(out, 0xFFFD);
            i += 3;
        }
    }
    return out;
}

} // namespace gavrona::browser
