#include <KoBase/PltxNumberText.h>
#include <charconv>
#include <string>

namespace PLTX
{
namespace
{
/// Where the digits start: after one "+", which `std::from_chars` does not take; a "+" before
/// another sign is left for the parse to refuse.
const char* AfterPlus(const char* begin, const char* end)
{
    return end - begin > 1 && *begin == '+' && begin[1] != '-' && begin[1] != '+' ? begin + 1
                                                                                  : begin;
}

template <class T> std::optional<T> ReadWhole(std::string_view text)
{
    const char* const end = text.data() + text.size();
    const char* const begin = AfterPlus(text.data(), end);
    T value{};
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

/// A number also in the C library's hexadecimal form ("0x1.8p3", "-0X10"), which files written
/// by C programs may hold.
template <> std::optional<double> ReadWhole<double>(std::string_view text)
{
    const char* const end = text.data() + text.size();
    const char* digits = AfterPlus(text.data(), end);
    const bool negative = digits != end && *digits == '-';
    const char* const afterSign = negative ? digits + 1 : digits;
    const bool hex = end - afterSign > 2 && afterSign[0] == '0' &&
                     (afterSign[1] == 'x' || afterSign[1] == 'X') && afterSign[2] != '-' &&
                     afterSign[2] != '+';
    double value = 0.0;
    const auto [stop, error] =
        hex ? std::from_chars(afterSign + 2, end, value, std::chars_format::hex)
            : std::from_chars(digits, end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return negative && hex ? -value : value;
}

/// The text narrowed into `buffer`; false when a character is beyond ASCII (no number holds one)
/// or the text is longer than any number written out.
template <size_t N> bool Narrow(std::u16string_view text, char (&buffer)[N], std::string& longer)
{
    char* out = buffer;
    if (text.size() > N)
    {
        longer.resize(text.size());
        out = longer.data();
    }
    for (const char16_t unit : text)
    {
        if (unit > 0x7F)
            return false;
        *out++ = static_cast<char>(unit);
    }
    return true;
}

template <class T> std::optional<T> ReadWhole(std::u16string_view text)
{
    char buffer[64];
    std::string longer;
    if (!Narrow(text, buffer, longer))
        return std::nullopt;
    return ReadWhole<T>(std::string_view(longer.empty() ? buffer : longer.data(), text.size()));
}
} // namespace

std::optional<double> ReadWholeNumber(std::string_view text)
{
    // Most numbers of a document are plain decimals, read here in one pass.
    const char* const end = text.data() + text.size();
    double value = 0.0;
    if (ReadPlainDecimal(text.data(), end, value) == end)
        return value;
    return ReadWhole<double>(text);
}

std::optional<double> ReadWholeNumber(std::u16string_view text)
{
    return ReadWhole<double>(text);
}

std::optional<long long> ReadWholeInteger(std::string_view text)
{
    return ReadWhole<long long>(text);
}

std::optional<long long> ReadWholeInteger(std::u16string_view text)
{
    return ReadWhole<long long>(text);
}
} // namespace PLTX
