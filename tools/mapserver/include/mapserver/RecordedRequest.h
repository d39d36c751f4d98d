#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gavrona
{
/// One request as the map server received and answered it.
struct RecordedRequest
{
    /// The request method as sent ("GET", "POST", ...).
    std::string method;
    /// The request target as sent, still percent-encoded, with its query string.
    std::string target;
    /// The target's path, percent-decoded once; the raw path when it cannot be decoded.
    std::string path;
    /// The raw query string without the "?"; empty when there is none.
    std::string query;
    /// The query's parameters in the order sent, decoded ("+" as a space).
    std::vector<std::pair<std::string, std::string>> params;
    /// The request headers as name and value.
    std::vector<std::pair<std::string, std::string>> headers;
    /// The request body; empty for a request without one.
    std::string body;
    /// The status the server answered (or declared, for a truncated answer).
    int status = 0;

    /// The first value of the query parameter `name`, or nothing when it was not sent.
    std::optional<std::string> param(const std::string& name) const;
    /// The first value of the header `name` (compared ignoring case), or nothing.
    std::optional<std::string> header(const std::string& name) const;
};

} // namespace gavrona
