#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mapserver/RecordedRequest.h>
#include <mutex>
#include <string>
#include <vector>

namespace gavrona
{
/// The map server's record of the requests it answered; every member may be called from any
/// thread.
class RequestLog
{
public:
    /// Appends one request and wakes the waiters.
    void add(RecordedRequest request);
    /// A copy of the log, oldest first.
    std::vector<RecordedRequest> snapshot() const;
    /// The number of requests of the decoded path `path`; with `method` not empty, only those of
    /// that method (ignoring case).
    std::size_t count(const std::string& path, const std::string& method = std::string()) const;
    /// The number of requests logged.
    std::size_t size() const;
    /// Waits until `count(path)` reaches `wanted`; false when `timeout` passed first.
    bool
    waitFor(const std::string& path, std::size_t wanted, std::chrono::milliseconds timeout) const;
    /// Empties the log.
    void clear();

private:
    std::size_t countLocked(const std::string& path, const std::string& method) const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_added;
    std::vector<RecordedRequest> m_requests;
};

} // namespace gavrona
