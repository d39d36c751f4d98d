/*
 * Looks up a recorded request's query parameter by exact name and a header by name ignoring case;
 * each returns the first match in recorded order, or nothing.
 */
#include <mapserver/RecordedRequest.h>
#include <strings.h>

namespace gavrona
{
std::optional<std::string> RecordedRequest::param(const std::string& name) const
{
    for (const auto& [key, value] : params)
    {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

std::optional<std::string> RecordedRequest::header(const std::string& name) const
{
    for (const auto& [key, value] : headers)
    {
        // Equal lengths are checked first, so strcasecmp only runs on same-size names.
        if (key.size() == name.size() && ::strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    }
    return std::nullopt;
}

} // namespace gavrona
