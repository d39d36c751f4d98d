#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace PLTX
{
/// The number the whole text spells: an optional sign ("+" or "-"), then digits with an optional
/// fraction and exponent, the same in hexadecimal after "0x" ("0x1.8p3"), or "nan", "inf" or
/// "infinity" in any case, as the C library reads numbers. None for an empty
/// text, one with anything before or after the number (blanks included), or a number beyond the
/// range of a double.
std::optional<double> ReadWholeNumber(std::string_view text);
/// The same for text in UTF-16; a character above U+007F makes it no number.
std::optional<double> ReadWholeNumber(std::u16string_view text);
/// Reads the number written as plain decimals at the start of [`at`, `end`) ("-1234.56": a minus
/// sign or none, then digits with a point or none) where its value is exact to work out: at most
/// 19 digits whose integer is at most 2^53. The value is then the digits' integer over a power of
/// ten, both exact doubles, so the quotient is the correctly rounded value `std::from_chars`
/// gives. Where the number stops, or null (`value` untouched) for any other text, which the
/// general reader takes; the caller tells whether what follows may end a number. Inline, as
/// readers of many numbers call it for each.
inline const char* ReadPlainDecimal(const char* at, const char* end, double& value)
{
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                              1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                              1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
    const char* next = at;
    const bool negative = next < end && *next == '-';
    next += negative ? 1 : 0;
    // Wraps past 19 digits, which are refused below.
    uint64_t digits = 0;
    const char* const whole = next;
    while (next < end && static_cast<unsigned char>(*next - '0') < 10)
        digits = digits * 10 + static_cast<unsigned char>(*next++ - '0');
    const std::ptrdiff_t integer = next - whole;
    std::ptrdiff_t places = 0;
    if (next < end && *next == '.')
    {
        const char* const fraction = ++next;
        while (next < end && static_cast<unsigned char>(*next - '0') < 10)
            digits = digits * 10 + static_cast<unsigned char>(*next++ - '0');
        places = next - fraction;
    }
    if (integer + places == 0 || integer + places > 19 || digits > (uint64_t{1} << 53))
        return nullptr;
    const double magnitude = static_cast<double>(digits) / kPowersOfTen[places];
    value = negative ? -magnitude : magnitude;
    return next;
}
/// The whole decimal integer the text spells, with an optional sign; none for an empty text,
/// anything else in it (blanks included), or a value outside `long long`.
std::optional<long long> ReadWholeInteger(std::string_view text);
/// The same for text in UTF-16.
std::optional<long long> ReadWholeInteger(std::u16string_view text);
} // namespace PLTX
