/*
 * Implements a string of UTF-16 code units over std::u16string with int indexes, converting to and
 * from UTF-8 and Latin-1 and parsing and printing numbers. Out-of-range indexes and counts are
 * clamped or ignored rather than thrown on, and searches answer -1 for not found. UTF-8 input goes
 * through utf8ToUtf16, which first tries a plain ASCII copy and otherwise replaces invalid bytes
 * before decoding. UTF-8 output goes through AppendUtf8, which joins surrogate pairs. Case folding
 * and white space use the local helpers, not the C locale.
 */
#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <utf8.h>
#include <vector>

namespace PLTX
{
namespace
{
// White space for trimming and number parsing: space and the five ASCII controls, plus the
// no-break space and the ideographic space.
bool isSpace(char16_t ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'\v' || ch == u'\f' ||
           ch == 0x00A0 || ch == 0x3000;
}

// Simple one-to-one case mapping of the scripts the engine meets in names and captions.
char16_t foldLower(char16_t ch)
{
    // Example: 'A' (0x41) becomes 'a' (0x61); other ASCII is returned as it is before the wider
    // ranges are tried.
    if (ch >= u'A' && ch <= u'Z')
        return ch + 32;
    if (ch < 0x80)
        return ch;
    // Latin-1 and Greek capitals sit 32 below their small letters; each range skips the one code
    // in it that has no small letter at +32.
    if ((ch >= 0x00C0 && ch <= 0x00DE && ch != 0x00D7) ||
        (ch >= 0x0391 && ch <= 0x03AB && ch != 0x03A2))
        return ch + 32;
    if (ch >= 0x0410 && ch <= 0x042F)
        return ch + 32;
    // The first sixteen Cyrillic capitals map 80 up, not 32 like the main block.
    if (ch >= 0x0400 && ch <= 0x040F)
        return ch + 80;
    return ch;
}

// Mirror of foldLower: each range here is the image of one there, with the matching codes skipped.
char16_t foldUpper(char16_t ch)
{
    if (ch >= u'a' && ch <= u'z')
        return ch - 32;
    if (ch < 0x80)
        return ch;
    if ((ch >= 0x00E0 && ch <= 0x00FE && ch != 0x00F7) ||
        (ch >= 0x03B1 && ch <= 0x03CB && ch != 0x03C2))
        return ch - 32;
    if (ch >= 0x0430 && ch <= 0x044F)
        return ch - 32;
    if (ch >= 0x0450 && ch <= 0x045F)
        return ch - 80;
    return ch;
}

// Copies the units of the text to `out` one for one; true when every unit was an ASCII
// character, which converts as it is (names, paths and markup mostly are), else what `out`
// holds is to be replaced. One pass without a branch per unit, which the compiler does many
// units at a time.
template <class From, class To> bool copyAscii(const From* from, size_t count, To* out)
{
    // Collects every bit set in any unit; it stays below 0x80 only when no unit reached 0x80.
    // Example: units 0x41, 0xE9 give 0xE9, so the copy fails.
    uint32_t seen = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // Made unsigned so a byte of 0x80 or more keeps that value instead of turning negative.
        const auto unit = static_cast<std::make_unsigned_t<From>>(from[i]);
        seen |= unit;
        out[i] = static_cast<To>(unit);
    }
    return seen < 0x80;
}

std::u16string utf8ToUtf16(std::string_view text)
{
    // One unit per byte is the most units UTF-8 can yield, and the ASCII copy fills exactly that.
    std::u16string result(text.size(), u'\0');
    if (copyAscii(text.data(), text.size(), result.data()))
        return result;
    result.clear();
    std::string valid;
    std::string_view source = text;
    // utf8to16 needs valid input, so bad sequences are first rewritten into a copy with the
    // library's replacement character, and decoding reads that copy.
    if (!utf8::is_valid(text.begin(), text.end()))
    {
        valid.reserve(text.size());
        utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
        source = valid;
    }
    utf8::utf8to16(source.begin(), source.end(), std::back_inserter(result));
    return result;
}

// Appends the UTF-8 text to `text` as `utf8ToUtf16` converts it, ASCII text without a
// temporary.
void appendUtf8(std::u16string& text, std::string_view utf8)
{
    // Grows `text` first so the ASCII copy writes straight into it; on failure the added room is
    // cut back and the full conversion appended.
    const size_t before = text.size();
    text.resize(before + utf8.size());
    if (copyAscii(utf8.data(), utf8.size(), text.data() + before))
        return;
    text.resize(before);
    text += utf8ToUtf16(utf8);
}

std::string utf16ToUtf8(const std::u16string& text)
{
    std::string result;
    AppendUtf8(result, text);
    return result;
}

// Reads an integer prefix: white space, sign, digits of the radix; the rest is ignored.
// Values out of the type's range clamp to its limits.
template <class T> T parseInteger(const std::u16string& text, int radix)
{
    // An unsupported radix falls back to decimal rather than failing.
    if (radix < 2 || radix > 36)
        radix = 10;
    size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
    {
        negative = text[i] == u'-';
        ++i;
    }
    using Wide = unsigned long long;
    Wide magnitude = 0;
    bool overflow = false;
    for (; i < text.size(); ++i)
    {
        char16_t ch = text[i];
        int digit = -1;
        if (ch >= u'0' && ch <= u'9')
            digit = ch - u'0';
        else if (ch >= u'a' && ch <= u'z')
            digit = ch - u'a' + 10;
        else if (ch >= u'A' && ch <= u'Z')
            digit = ch - u'A' + 10;
        // Stops at the first unit that is no digit of the radix: "12z" in radix 10 reads 12, "ff"
        // in radix 16 reads 255.
        if (digit < 0 || digit >= radix)
            break;
        if (!overflow)
        {
            // Tests whether magnitude * radix + digit would pass the 64-bit maximum; after that,
            // digits are still consumed but the value stays flagged.
            if (magnitude > (std::numeric_limits<Wide>::max() - Wide(digit)) / Wide(radix))
                overflow = true;
            else
                magnitude = magnitude * Wide(radix) + Wide(digit);
        }
    }
    if (std::numeric_limits<T>::is_signed)
    {
        const Wide maxPositive = Wide(std::numeric_limits<T>::max());
        if (negative)
        {
            // The negative limit is one past maxPositive. Example for int: "-2147483648" gives
            // magnitude 2147483648, equal to maxPositive + 1, so min is returned without negating.
            if (overflow || magnitude >= maxPositive + 1)
                return std::numeric_limits<T>::min();
            // Here magnitude is at most maxPositive, so the negation fits both long long and T.
            return static_cast<T>(-static_cast<long long>(magnitude));
        }
        if (overflow || magnitude > maxPositive)
            return std::numeric_limits<T>::max();
        return static_cast<T>(magnitude);
    }
    // Unsigned: a minus sign gives 0 rather than wrapping.
    if (negative)
        return 0;
    if (overflow || magnitude > Wide(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(magnitude);
}

std::u16string latin1ToUtf16(std::string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    // Each byte becomes the code point of the same value, which is exactly Latin-1.
    for (unsigned char ch : text)
        result.push_back(ch);
    return result;
}

std::string utf16ToLatin1(const std::u16string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char16_t ch : text)
        result.push_back(ch <= 0xFF ? static_cast<char>(ch) : '?');
    return result;
}
} // namespace

// A null pointer gives an empty string; otherwise reads up to the first zero unit.
PltxUnicodeString::PltxUnicodeString(const char16_t* text)
{
    if (text)
        m_text = text;
}

PltxUnicodeString::PltxUnicodeString(const char16_t* text, int length)
{
    // A null pointer or a length of zero or less gives an empty string; the length counts units,
    // zeros included.
    if (text && length > 0)
        m_text.assign(text, static_cast<size_t>(length));
}

PltxUnicodeString::PltxUnicodeString(const char* utf8)
{
    if (utf8)
        m_text = utf8ToUtf16(utf8);
}

PltxUnicodeString::PltxUnicodeString(char16_t ch, int repeat)
{
    if (repeat > 0)
        m_text.assign(static_cast<size_t>(repeat), ch);
}

void PltxUnicodeString::SetAt(int index, char16_t ch)
{
    // Indexes outside [0, length) are ignored; the length never changes.
    if (index >= 0 && index < GetLength())
        m_text[static_cast<size_t>(index)] = ch;
}

PltxUnicodeString& PltxUnicodeString::operator+=(const PltxUnicodeString& other)
{
    m_text += other.m_text;
    return *this;
}

PltxUnicodeString& PltxUnicodeString::operator+=(char16_t ch)
{
    m_text.push_back(ch);
    return *this;
}

PltxUnicodeString& PltxUnicodeString::operator+=(const char* utf8)
{
    if (utf8)
        appendUtf8(m_text, utf8);
    return *this;
}

int PltxUnicodeString::Compare(const PltxUnicodeString& other) const
{
    // compare may return any signed value; this narrows it to -1, 0 or 1, ordered by code unit
    // value.
    int c = m_text.compare(other.m_text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Compares unit by unit after foldLower; when one is a prefix of the other the shorter sorts
// first, so "ab" against "ABC" gives -1.
int PltxUnicodeString::CompareNoCase(const PltxUnicodeString& other) const
{
    const size_t n = std::min(m_text.size(), other.m_text.size());
    for (size_t i = 0; i < n; ++i)
    {
        char16_t a = foldLower(m_text[i]);
        char16_t b = foldLower(other.m_text[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (m_text.size() == other.m_text.size())
        return 0;
    return m_text.size() < other.m_text.size() ? -1 : 1;
}

int PltxUnicodeString::Find(const PltxUnicodeString& sub, int start) const
{
    if (start < 0)
        start = 0;
    // A start equal to the length is still searched, so an empty sub is found at the end; only a
    // start past it gives -1.
    if (start > GetLength())
        return -1;
    size_t pos = m_text.find(sub.m_text, static_cast<size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int PltxUnicodeString::Find(char16_t ch, int start) const
{
    if (start < 0)
        start = 0;
    // Unlike the substring overload, a start at the length already gives -1, as no character lies
    // there.
    if (start >= GetLength())
        return -1;
    size_t pos = m_text.find(ch, static_cast<size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int PltxUnicodeString::ReverseFind(char16_t ch) const
{
    size_t pos = m_text.rfind(ch);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int PltxUnicodeString::ReverseFind(const PltxUnicodeString& sub) const
{
    size_t pos = m_text.rfind(sub.m_text);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int PltxUnicodeString::FindOneOf(const PltxUnicodeString& chars) const
{
    // An empty set matches nothing.
    if (chars.IsEmpty())
        return -1;
    size_t pos = m_text.find_first_of(chars.m_text);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

// A negative start counts from 0, a negative count means the rest, and substr cuts a count past
// the end: "hello".Mid(3, 10) is "lo".
PltxUnicodeString PltxUnicodeString::Mid(int start, int count) const
{
    if (start < 0)
        start = 0;
    if (start >= GetLength())
        return PltxUnicodeString();
    size_t n = count < 0 ? std::u16string::npos : static_cast<size_t>(count);
    return PltxUnicodeString(m_text.substr(static_cast<size_t>(start), n));
}

PltxUnicodeString PltxUnicodeString::Left(int count) const
{
    if (count <= 0)
        return PltxUnicodeString();
    return PltxUnicodeString(m_text.substr(0, static_cast<size_t>(count)));
}

PltxUnicodeString PltxUnicodeString::Right(int count) const
{
    if (count <= 0)
        return PltxUnicodeString();
    if (count >= GetLength())
        return *this;
    return PltxUnicodeString(m_text.substr(m_text.size() - static_cast<size_t>(count)));
}

int PltxUnicodeString::Delete(int index, int count)
{
    // An index outside the string or a count of zero or less leaves it unchanged; a count past the
    // end removes to the end. Returns the new length.
    if (index >= 0 && index < GetLength() && count > 0)
        m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

int PltxUnicodeString::Insert(int index, const PltxUnicodeString& text)
{
    // Clamped into [0, length], so an index of -5 prepends and one past the end appends.
    index = std::clamp(index, 0, GetLength());
    m_text.insert(static_cast<size_t>(index), text.m_text);
    return GetLength();
}

int PltxUnicodeString::Insert(int index, char16_t ch)
{
    return Insert(index, PltxUnicodeString(ch));
}

// Scans left to right for non-overlapping matches into a new buffer: replacing "aa" with "b" in
// "aaa" gives "ba" and count 1. An empty `from` would match everywhere, so it returns 0.
int PltxUnicodeString::Replace(const PltxUnicodeString& from, const PltxUnicodeString& to)
{
    if (from.IsEmpty())
        return 0;
    int count = 0;
    std::u16string result;
    size_t pos = 0;
    for (;;)
    {
        size_t hit = m_text.find(from.m_text, pos);
        if (hit == std::u16string::npos)
            break;
        result.append(m_text, pos, hit - pos);
        result += to.m_text;
        pos = hit + from.m_text.size();
        ++count;
    }
    // With no hits m_text keeps its buffer, and the partial result is dropped.
    if (count)
    {
        result.append(m_text, pos, std::u16string::npos);
        m_text.swap(result);
    }
    return count;
}

int PltxUnicodeString::Replace(char16_t from, char16_t to)
{
    int count = 0;
    for (auto& ch : m_text)
    {
        if (ch == from)
        {
            ch = to;
            ++count;
        }
    }
    return count;
}

int PltxUnicodeString::Remove(char16_t ch)
{
    const size_t before = m_text.size();
    // std::remove packs the kept units forward and erase drops the tail; the count is the length
    // lost.
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

PltxUnicodeString& PltxUnicodeString::TrimLeft()
{
    size_t i = 0;
    while (i < m_text.size() && isSpace(m_text[i]))
        ++i;
    m_text.erase(0, i);
    return *this;
}

PltxUnicodeString& PltxUnicodeString::TrimLeft(const PltxUnicodeString& chars)
{
    // An empty set falls back to trimming white space rather than doing nothing.
    if (chars.IsEmpty())
        return TrimLeft();
    size_t pos = m_text.find_first_not_of(chars.m_text);
    // npos means every unit is in the set, so the whole string goes.
    m_text.erase(0, pos == std::u16string::npos ? m_text.size() : pos);
    return *this;
}

PltxUnicodeString& PltxUnicodeString::TrimLeft(char16_t ch)
{
    return TrimLeft(PltxUnicodeString(ch));
}

PltxUnicodeString& PltxUnicodeString::TrimRight()
{
    size_t n = m_text.size();
    while (n > 0 && isSpace(m_text[n - 1]))
        --n;
    m_text.resize(n);
    return *this;
}

PltxUnicodeString& PltxUnicodeString::TrimRight(const PltxUnicodeString& chars)
{
    if (chars.IsEmpty())
        return TrimRight();
    size_t pos = m_text.find_last_not_of(chars.m_text);
    // npos means no unit outside the set, giving an empty string; otherwise keeps up to the last
    // unit outside it.
    m_text.resize(pos == std::u16string::npos ? 0 : pos + 1);
    return *this;
}

PltxUnicodeString& PltxUnicodeString::TrimRight(char16_t ch)
{
    return TrimRight(PltxUnicodeString(ch));
}

PltxUnicodeString& PltxUnicodeString::Trim()
{
    // Trimming the right first leaves fewer units for the left erase to shift.
    TrimRight();
    return TrimLeft();
}

PltxUnicodeString& PltxUnicodeString::MakeUpper()
{
    for (auto& ch : m_text)
        ch = foldUpper(ch);
    return *this;
}

PltxUnicodeString& PltxUnicodeString::MakeLower()
{
    for (auto& ch : m_text)
        ch = foldLower(ch);
    return *this;
}

PltxUnicodeString& PltxUnicodeString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

// Clears `parts` first. Empty text yields no parts; an empty separator yields the whole text as
// one. Example: "a,,b," on "," gives "a", "", "b", "" with keepEmpty, else "a", "b".
int PltxUnicodeString::Split(const PltxUnicodeString& separator,
                             PltxArray<PltxUnicodeString>& parts,
                             bool keepEmpty) const
{
    parts.RemoveAll();
    if (m_text.empty())
        return 0;
    if (separator.IsEmpty())
    {
        parts.Add(*this);
        return 1;
    }
    size_t pos = 0;
    for (;;)
    {
        size_t hit = m_text.find(separator.m_text, pos);
        std::u16string part =
            m_text.substr(pos, hit == std::u16string::npos ? std::u16string::npos : hit - pos);
        if (keepEmpty || !part.empty())
            parts.Add(PltxUnicodeString(std::move(part)));
        if (hit == std::u16string::npos)
            break;
        pos = hit + separator.m_text.size();
    }
    return static_cast<int>(parts.GetSize());
}

// Formats with printf rules and reads the bytes as UTF-8; a null pattern or a formatting error
// leaves the string empty.
PltxUnicodeString& PltxUnicodeString::Format(const char* pattern, ...)
{
    if (!pattern)
    {
        m_text.clear();
        return *this;
    }
    va_list args;
    va_start(args, pattern);
    va_list copy;
    // A va_list is used up by vsnprintf, so a copy is kept for the second pass when the text does
    // not fit.
    va_copy(copy, args);
    char small[256];
    int needed = std::vsnprintf(small, sizeof small, pattern, args);
    va_end(args);
    if (needed < 0)
    {
        va_end(copy);
        m_text.clear();
        return *this;
    }
    // needed excludes the terminating zero, so the text fits only below 256.
    if (static_cast<size_t>(needed) < sizeof small)
    {
        va_end(copy);
        m_text = utf8ToUtf16(std::string_view(small, static_cast<size_t>(needed)));
        return *this;
    }
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), pattern, copy);
    va_end(copy);
    m_text = utf8ToUtf16(std::string_view(buffer.data(), static_cast<size_t>(needed)));
    return *this;
}

// Writes digits lowest first, then the sign, and reverses: -255 in radix 16 gives "ff", then
// "ff-", reversed to "-ff".
PltxUnicodeString PltxUnicodeString::From(long long value, int radix)
{
    if (radix < 2 || radix > 36)
        radix = 10;
    if (value == 0)
        return PltxUnicodeString(u"0");
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the minimum long long right, whose positive value has
    // no long long.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    std::u16string digits;
    while (magnitude)
    {
        unsigned d = static_cast<unsigned>(magnitude % static_cast<unsigned>(radix));
        digits.push_back(static_cast<char16_t>(d < 10 ? u'0' + d : u'a' + d - 10));
        magnitude /= static_cast<unsigned>(radix);
    }
    if (negative)
        digits.push_back(u'-');
    std::reverse(digits.begin(), digits.end());
    return PltxUnicodeString(std::move(digits));
}

PltxUnicodeString PltxUnicodeString::From(double value)
{
    char buffer[64];
    // Tries 15, 16 and 17 significant digits and stops at the first that reads back to the same
    // double; 17 stays when none did. Example: 0.1 prints "0.1" at 15. NaN never compares equal,
    // so it stops at once.
    for (int precision = 15; precision <= 17; ++precision)
    {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value || std::isnan(value))
            break;
    }
    return PltxUnicodeString(buffer);
}

int PltxUnicodeString::ToInt(int radix) const
{
    // Leading white space and a sign are accepted; text with no digits gives 0; out-of-range
    // values clamp to the int limits.
    return parseInteger<int>(m_text, radix);
}

unsigned int PltxUnicodeString::ToUInt(int radix) const
{
    // A leading minus gives 0 and too large a value the unsigned maximum.
    return parseInteger<unsigned int>(m_text, radix);
}

long long PltxUnicodeString::ToLong(int radix) const
{
    return parseInteger<long long>(m_text, radix);
}

double PltxUnicodeString::ToDouble() const
{
    // Numbers are ASCII; anything else ends the number.
    std::string ascii;
    ascii.reserve(m_text.size());
    for (char16_t ch : m_text)
    {
        // Unicode spaces become ' ' so strtod can skip them; any other non-ASCII unit ends the
        // copied text.
        if (ch >= 0x80 && !isSpace(ch))
            break;
        ascii.push_back(isSpace(ch) ? ' ' : static_cast<char>(ch));
    }
    const char* begin = ascii.c_str();
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(begin, &end);
    // No number at the start gives 0.0.
    if (end == begin)
        return 0.0;
    return value;
}

PltxUnicodeString& PltxUnicodeString::FromStd(std::string_view text, int charset)
{
    // Any charset other than UTF8 reads each byte as a Latin-1 code point.
    m_text = charset == PLTXCharset::UTF8 ? utf8ToUtf16(text) : latin1ToUtf16(text);
    return *this;
}

std::string PltxUnicodeString::ToStd(int charset) const
{
    // Any charset other than UTF8 writes Latin-1, with '?' for units above 0xFF.
    return charset == PLTXCharset::UTF8 ? utf16ToUtf8(m_text) : utf16ToLatin1(m_text);
}

void AppendUtf8(std::string& utf8, std::u16string_view text)
{
    const size_t before = utf8.size();
    utf8.resize(before + text.size());
    if (copyAscii(text.data(), text.size(), utf8.data() + before))
        return;
    utf8.resize(before);
    auto out = std::back_inserter(utf8);
    for (size_t i = 0; i < text.size(); ++i)
    {
        uint32_t cp = text[i];
        // A high surrogate followed by a low one forms one code point: 0xD83D, 0xDE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, using both units.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
        {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        else if (cp >= 0xD800 && cp <= 0xDFFF)
        {
            // A lone surrogate has no UTF-8 form, so it becomes U+FFFD and the unchecked append
            // sees only valid code points.
            cp = 0xFFFD;
        }
        utf8::unchecked::append(cp, out);
    }
}

} // namespace PLTX
