#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gavrona
{
/// Decodes each "%XX" escape once; with `plusAsSpace` a "+" becomes a space (query parts).
/// Nothing when an escape is not "%" and two hexadecimal digits.
std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace);

/// Splits a request target at its first "?" into the raw path and the raw query string.
std::pair<std::string, std::string> splitTarget(std::string_view target);

/// The parameters of a query or form text "a=1&b=2" in order, decoded; a part without "=" has an
/// empty value, empty parts are skipped and a part that cannot be decoded is kept as sent.
std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query);

} // namespace gavrona
