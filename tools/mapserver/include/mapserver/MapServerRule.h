#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace gavrona
{
/// How the map server answers the requests one rule matches instead of serving its fixture folder.
/// Parts left at their defaults keep the normal answer; a rule with only a delay serves the
/// normal answer late.
struct MapServerRule
{
    /// The decoded request path matched, beginning with "/" (the query string is not part of it).
    std::string path;
    /// True to match every path that begins with `path`; an exact rule wins over a prefix rule
    /// and a longer prefix over a shorter one.
    bool prefix = false;
    /// The request method matched ("GET", "POST", ...), compared ignoring case; empty matches
    /// every method, and a rule naming the method wins over one that does not.
    std::string method;
    /// The status answered, 100 to 599; 0 keeps the status of the normal answer. A status that is
    /// not 2xx without `body` answers an empty body.
    int status = 0;
    /// Time waited before the answer is sent, 0 to MapServer::kMaxDelay; a stopping server ends
    /// the wait early.
    std::chrono::milliseconds delay{0};
    /// The body answered instead of the fixture file; unset keeps the normal body.
    std::optional<std::string> body;
    /// Content type answered with `body`; empty gives the type of the path's extension.
    std::string contentType;
    /// When set, only this many bytes of the body are sent (at most its length less one) under
    /// the Content-Length of the whole body (at least one byte more than sent), and the
    /// connection is then closed, so the client sees a short transfer.
    std::optional<std::size_t> truncateAfter;
    /// When above 0, the body is sent one byte per this interval (0 to MapServer::kMaxDelay)
    /// under the Content-Length of the whole body, a stalled server as a client sees it; a
    /// client that gives up or a stopping server ends the answer early.
    std::chrono::milliseconds trickleInterval{0};
    /// How many more requests the rule applies to before it is dropped; -1 applies it forever.
    int count = -1;
};

} // namespace gavrona
