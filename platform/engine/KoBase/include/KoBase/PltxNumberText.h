#pragma once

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
/// The whole decimal integer the text spells, with an optional sign; none for an empty text,
/// anything else in it (blanks included), or a value outside `long long`.
std::optional<long long> ReadWholeInteger(std::string_view text);
/// The same for text in UTF-16.
std::optional<long long> ReadWholeInteger(std::u16string_view text);
} // namespace PLTX
