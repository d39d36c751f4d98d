#pragma once

#include <mutex>
#include <pthread.h>

namespace QZR
{
/// The engine's mutex; meets the standard Lockable requirements, so it works with
/// `std::lock_guard` and `std::unique_lock`.
class QZMutex
{
public:
    /// A plain mutex (0 or false), or one the owning thread may lock again (true), in which case
    /// each `lock` needs its own `unlock`.
    explicit QZMutex(bool recursive = false);
    ~QZMutex();

    QZMutex(const QZMutex&) = delete;
    QZMutex& operator=(const QZMutex&) = delete;

    /// Waits until the calling thread holds the mutex.
    void lock();
    /// Releases the mutex held by the calling thread.
    void unlock();
    /// Takes the mutex when it is free; false when another thread holds it.
    bool try_lock();

private:
    pthread_mutex_t m_mutex;
};

/// Holds a `QZMutex` for the rest of a scope.
using QZMutexLocker = std::lock_guard<QZMutex>;

} // namespace QZR
