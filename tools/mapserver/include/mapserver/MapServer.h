#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <mapserver/MapServerRule.h>
#include <mapserver/RecordedRequest.h>
#include <memory>
#include <string>
#include <vector>

namespace gavrona
{
/// A loopback HTTP server on 127.0.0.1 that serves a folder of fixture files, records every
/// request and misbehaves on request (see MapServerRule).
///
/// Serving: GET and HEAD of a path answer the file at that path under the root with a content
/// type by extension; a path naming a folder answers the folder's "index.xml", or 404 when there
/// is none. POST of a path answers the file named for the path with ".post" appended ("/login"
/// answers "login.post"), or 404; when a file named for the path with ".expect" appended is
/// there, only a body equal to its bytes is answered so, any other body 403 with an empty body.
/// Other methods answer 405. A path that cannot be decoded or
/// would leave the root ("..", a NUL, a backslash, a control character, a link leading out)
/// answers 404 and reads nothing. The query string is not part of the file name. A body sent as
/// application/x-www-form-urlencoded and larger than 8 KiB is refused by the HTTP library with
/// 413 before it is recorded.
///
/// Control API (only with Options::controlApi): requests under kControlPrefix are not recorded
/// and drive the server; ControlApi.h lists them.
class MapServer
{
public:
    /// What the server serves and where it listens.
    struct Options
    {
        /// The fixture folder served; it must exist.
        std::filesystem::path root;
        /// The port to listen on; 0 takes a free port.
        unsigned short port = 0;
        /// True to answer the control API under kControlPrefix.
        bool controlApi = false;
    };

    /// The longest delay a rule may ask for.
    static constexpr std::chrono::milliseconds kMaxDelay{10000};
    /// The path prefix of the control API.
    static constexpr const char* kControlPrefix = "/__control/";

    explicit MapServer(Options options);
    /// Stops the server and joins its threads.
    ~MapServer();
    MapServer(const MapServer&) = delete;
    MapServer& operator=(const MapServer&) = delete;

    /// Binds 127.0.0.1 and starts serving on a thread of its own; false when the root is not a
    /// folder, the port cannot be bound or the server is already running (see lastError).
    bool start();
    /// Stops serving, cuts short delayed answers and joins the threads; does nothing when stopped.
    /// The log and the rules are kept, and the server may be started again.
    void stop();
    /// True between a successful start and stop.
    bool running() const;
    /// The port listened on; 0 when not running.
    int port() const;
    /// "http://127.0.0.1:PORT" without a trailing "/"; empty when not running.
    std::string baseUrl() const;
    /// The base URL followed by `path` (which should begin with "/"); empty when not running.
    std::string url(const std::string& path) const;
    /// The fixture folder as made absolute by start; the path given before that.
    std::filesystem::path root() const;
    /// Why the last start failed; empty after a successful one.
    std::string lastError() const;

    /// Adds a rule, replacing one with the same path, prefix flag and method; false (and nothing
    /// changed) when the rule is malformed: a path not beginning with "/", a status outside 100
    /// to 599 other than 0, a delay or trickle interval outside 0 to kMaxDelay, or a count of 0 or
    /// below -1.
    bool setRule(const MapServerRule& rule);
    /// Drops every rule.
    void clearRules();
    /// The number of rules in force (rules whose count ran out are gone).
    std::size_t ruleCount() const;

    /// A copy of the request log, oldest first.
    std::vector<RecordedRequest> requests() const;
    /// The number of logged requests of the decoded path `path` (exact match), any method.
    std::size_t requestCount(const std::string& path) const;
    /// The number of logged requests.
    std::size_t requestCount() const;
    /// Waits until at least `count` requests of `path` are logged; false when `timeout` passed
    /// first.
    bool waitForRequests(const std::string& path,
                         std::size_t count,
                         std::chrono::milliseconds timeout) const;
    /// Empties the request log.
    void clearRequests();
    /// Drops every rule and empties the request log.
    void reset();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace gavrona
