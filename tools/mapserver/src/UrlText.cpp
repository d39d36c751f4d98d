/*
 * Decodes percent escapes and splits request targets and query strings. parseQuery decodes each
 * name and value with "+" read as a space, falling back to the raw text when an escape is
 * malformed.
 */
#include "UrlText.h"

namespace gavrona
{
namespace
{
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string decodeOrKeep(std::string_view text)
{
    auto decoded = percentDecode(text, true);
    return decoded ? *decoded : std::string(text);
}
} // namespace

std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '%')
        {
            // Two characters must follow the "%", so "%4" at the end fails; a decoded "%00" puts a
            // NUL into the result.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // For example "%2F" gives 2*16+15 = 47, a slash; skipping the two digits means decoded
            // text is never decoded again.
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        }
        else if (c == '+' && plusAsSpace)
        {
            out.push_back(' ');
        }
        else
        {
            out.push_back(c);
        }
    }
    return out;
}

std::pair<std::string, std::string> splitTarget(std::string_view target)
{
    const auto mark = target.find('?');
    if (mark == std::string_view::npos)
        return {std::string(target), std::string()};
    return {std::string(target.substr(0, mark)), std::string(target.substr(mark + 1))};
}

std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query)
{
    std::vector<std::pair<std::string, std::string>> params;
    std::size_t start = 0;
    // Using <= runs one more pass after a trailing "&", whose empty part is skipped; an empty
    // query makes one empty pass and no parameters.
    while (start <= query.size())
    {
        auto end = query.find('&', start);
        if (end == std::string_view::npos)
            end = query.size();
        const auto part = query.substr(start, end - start);
        if (!part.empty())
        {
            // Only the first "=" splits, so "a=b=c" gives name "a" and value "b=c".
            const auto equals = part.find('=');
            if (equals == std::string_view::npos)
                params.emplace_back(decodeOrKeep(part), std::string());
            else
                params.emplace_back(decodeOrKeep(part.substr(0, equals)),
                                    decodeOrKeep(part.substr(equals + 1)));
        }
        start = end + 1;
    }
    return params;
}

} // namespace gavrona
