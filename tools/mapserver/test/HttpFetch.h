#pragma once

#include <chrono>
#include <curl/curl.h>
#include <string>
#include <utility>
#include <vector>

namespace gavrona::testsupport
{
/// A blocking libcurl client for the map server's tests.
class HttpFetch
{
public:
    /// What one request gave.
    struct Result
    {
        /// libcurl's result; CURLE_PARTIAL_FILE for a short transfer.
        CURLcode code = CURLE_OK;
        /// The HTTP status; 0 when none arrived.
        long status = 0;
        /// The bytes received.
        std::string body;
        /// The Content-Type answered; empty when none.
        std::string contentType;
        /// Time from the start of the request to its end.
        std::chrono::milliseconds elapsed{0};
    };

    /// Sends `method` to `url` as written (no "." or ".." folding), with `body` when not empty
    /// and the extra `headers` ("Name: value").
    static Result request(const std::string& method,
                          const std::string& url,
                          const std::string& body = std::string(),
                          const std::vector<std::string>& headers = {},
                          std::chrono::milliseconds timeout = std::chrono::seconds(10));
    /// A GET of `url`.
    static Result get(const std::string& url) { return request("GET", url); }
    /// A POST of `body` to `url`.
    static Result post(const std::string& url, const std::string& body)
    {
        return request("POST", url, body);
    }
};

} // namespace gavrona::testsupport
