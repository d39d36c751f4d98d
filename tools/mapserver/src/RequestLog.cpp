/*
 * Keeps the requests in one vector under one mutex; add wakes a condition variable that waitFor
 * sleeps on, and every count goes through countLocked, which expects that mutex already held.
 */
#include "RequestLog.h"

#include <strings.h>

namespace gavrona
{
void RequestLog::add(RecordedRequest request)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(std::move(request));
    }
    // The notification comes after the lock is released, so woken waiters do not block on it
    // straight away.
    m_added.notify_all();
}

std::vector<RecordedRequest> RequestLog::snapshot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::size_t RequestLog::count(const std::string& path, const std::string& method) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return countLocked(path, method);
}

std::size_t RequestLog::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

bool RequestLog::waitFor(const std::string& path,
                         std::size_t wanted,
                         std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate runs before the first wait and after each wake, so a count already reached
    // returns true at once; the empty method counts every method.
    return m_added.wait_for(lock, timeout, [&] { return countLocked(path, {}) >= wanted; });
}

void RequestLog::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
}

std::size_t RequestLog::countLocked(const std::string& path, const std::string& method) const
{
    std::size_t matches = 0;
    for (const auto& request : m_requests)
    {
        if (request.path != path)
            continue;
        if (!method.empty() && ::strcasecmp(request.method.c_str(), method.c_str()) != 0)
            continue;
        ++matches;
    }
    return matches;
}

} // namespace gavrona
