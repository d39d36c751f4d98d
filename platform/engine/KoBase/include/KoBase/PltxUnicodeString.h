#pragma once

#include <KoBase/PltxCharset.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace PLTX
{
template <class T> class PltxArray;

/// The engine's UTF-16 string.
///
/// Indexes and lengths count UTF-16 code units. Positions out of range are clamped, never
/// undefined. Every member is reentrant: two threads may use two strings at once, and a string
/// that nobody writes may be read from several threads.
///
/// Decisions of the base library that callers rely on:
/// - Case folding (`CompareNoCase`, `MakeUpper`, `MakeLower`) folds ASCII, Latin-1, Greek and
///   Cyrillic letters; other characters compare by code unit.
/// - Trimming with no argument, or with an empty set of characters, removes white space
///   (space, tab, CR, LF, vertical tab, form feed, U+00A0, U+3000); with a non-empty set it
///   removes the characters of that set.
/// - Number parsing (`ToInt`, `ToUInt`, `ToLong`, `ToDouble`) skips leading white space, reads
///   an optional sign and as many digits as follow, and ignores the rest ("12ab" gives 12);
///   text without digits gives 0; values out of range clamp to the type's limits.
/// - Ordering (`operator<`) compares code units, so it is stable and locale-free.
class PltxUnicodeString
{
public:
    PltxUnicodeString() = default;
    PltxUnicodeString(const char16_t* text);
    PltxUnicodeString(const char16_t* text, int length);
    /// UTF-8 text; invalid sequences become U+FFFD.
    PltxUnicodeString(const char* utf8);
    PltxUnicodeString(const std::u16string& text) : m_text(text) {}
    PltxUnicodeString(std::u16string&& text) : m_text(std::move(text)) {}
    PltxUnicodeString(char16_t ch, int repeat = 1);

    // Size and access.
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    /// Code unit at index; 0 out of range. Written here, as walks over names read every unit.
    char16_t GetAt(int index) const
    {
        return index >= 0 && index < GetLength() ? m_text[static_cast<size_t>(index)] : u'\0';
    }
    /// Replaces the code unit at index; nothing out of range.
    void SetAt(int index, char16_t ch);
    char16_t operator[](int index) const { return GetAt(index); }
    const char16_t* c_str() const { return m_text.c_str(); }
    const std::u16string& str() const { return m_text; }

    // Concatenation.
    PltxUnicodeString& operator+=(const PltxUnicodeString& other);
    PltxUnicodeString& operator+=(char16_t ch);
    PltxUnicodeString& operator+=(const char* utf8);
    PltxUnicodeString& Append(const PltxUnicodeString& other) { return *this += other; }
    friend PltxUnicodeString operator+(PltxUnicodeString left, const PltxUnicodeString& right)
    {
        left += right;
        return left;
    }
    friend PltxUnicodeString operator+(PltxUnicodeString left, const char* right)
    {
        left += right;
        return left;
    }
    friend PltxUnicodeString operator+(const char* left, const PltxUnicodeString& right)
    {
        PltxUnicodeString result(left);
        result += right;
        return result;
    }
    friend PltxUnicodeString operator+(PltxUnicodeString left, char16_t right)
    {
        left += right;
        return left;
    }

    // Comparison.
    // Equality compares the units as bytes: the character-wise comparison of UTF-16 strings
    // costs more than the rest of a path built per layer.
    friend bool operator==(const PltxUnicodeString& a, const PltxUnicodeString& b)
    {
        return a.m_text.size() == b.m_text.size() &&
               std::memcmp(a.m_text.data(), b.m_text.data(), a.m_text.size() * sizeof(char16_t)) ==
                   0;
    }
    friend bool operator!=(const PltxUnicodeString& a, const PltxUnicodeString& b)
    {
        return !(a == b);
    }
    friend bool operator<(const PltxUnicodeString& a, const PltxUnicodeString& b)
    {
        return a.m_text < b.m_text;
    }
    /// Exact comparison: negative, 0 or positive.
    int Compare(const PltxUnicodeString& other) const;
    /// Comparison ignoring case: 0 when equal ignoring case, else negative or positive.
    int CompareNoCase(const PltxUnicodeString& other) const;

    // Search: every search gives -1 when absent.
    int Find(const PltxUnicodeString& sub, int start = 0) const;
    int Find(char16_t ch, int start = 0) const;
    /// Last position of the character.
    int ReverseFind(char16_t ch) const;
    /// Last position of the text.
    int ReverseFind(const PltxUnicodeString& sub) const;
    int FindOneOf(const PltxUnicodeString& chars) const;

    // Parts.
    /// Count code units from start; a negative count takes the rest.
    PltxUnicodeString Mid(int start, int count = -1) const;
    PltxUnicodeString Left(int count) const;
    PltxUnicodeString Right(int count) const;

    // Edits; each returns the new length where a count is useful.
    int Delete(int index, int count = 1);
    int Insert(int index, const PltxUnicodeString& text);
    int Insert(int index, char16_t ch);
    /// Replaces every occurrence of `from` (not empty) by `to`; returns the number replaced.
    int Replace(const PltxUnicodeString& from, const PltxUnicodeString& to);
    int Replace(char16_t from, char16_t to);
    /// Removes every occurrence of the character; returns the number removed.
    int Remove(char16_t ch);
    PltxUnicodeString& TrimLeft();
    PltxUnicodeString& TrimLeft(const PltxUnicodeString& chars);
    PltxUnicodeString& TrimLeft(char16_t ch);
    PltxUnicodeString& TrimRight();
    PltxUnicodeString& TrimRight(const PltxUnicodeString& chars);
    PltxUnicodeString& TrimRight(char16_t ch);
    PltxUnicodeString& Trim();
    PltxUnicodeString& MakeUpper();
    PltxUnicodeString& MakeLower();
    PltxUnicodeString& MakeReverse();

    /// Splits at every occurrence of the separator into parts; `keepEmpty` keeps empty parts.
    /// Returns the number of parts. An empty text gives no part.
    int Split(const PltxUnicodeString& separator,
              PltxArray<PltxUnicodeString>& parts,
              bool keepEmpty = false) const;

    // Formatting and numbers.
    /// printf-style formatting of a UTF-8 pattern with C arguments ("%d", "%s" with UTF-8
    /// text, "%p", "%f", "%X"...). Returns this string.
    PltxUnicodeString& Format(const char* pattern, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    /// Decimal (or other radix, 2 to 36) text of an integer.
    static PltxUnicodeString From(long long value, int radix = 10);
    /// Shortest text that reads back as the same double ("%.17g" trimmed).
    static PltxUnicodeString From(double value);
    int ToInt(int radix = 10) const;
    unsigned int ToUInt(int radix = 10) const;
    long long ToLong(int radix = 10) const;
    double ToDouble() const;

    // Narrow text.
    /// Replaces this string by the narrow text read in the charset; returns this string.
    PltxUnicodeString& FromStd(std::string_view text, int charset = PLTXCharset::UTF8);
    /// Narrow text in the charset (UTF-8 for 250; unpaired surrogates become U+FFFD).
    std::string ToStd(int charset = PLTXCharset::UTF8) const;

private:
    std::u16string m_text;
};

/// Appends UTF-16 text to `utf8` as `PltxUnicodeString::ToStd` converts it (unpaired surrogates
/// become U+FFFD), ASCII text without a temporary: for paths built a part at a time.
void AppendUtf8(std::string& utf8, std::u16string_view text);

} // namespace PLTX

namespace std
{
template <> struct hash<PLTX::PltxUnicodeString>
{
    size_t operator()(const PLTX::PltxUnicodeString& s) const noexcept
    {
        return hash<u16string>()(s.str());
    }
};
} // namespace std
