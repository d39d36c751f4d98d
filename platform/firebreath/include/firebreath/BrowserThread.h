#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace FB
{

/// The browser's plug-in thread as a queue of work: any thread posts, the browser thread runs
/// the work when its pump calls RunPending. One queue per process.
class BrowserThread
{
public:
    BrowserThread() = delete;

    /// Queues task to run on the browser thread at its next pump. Callable from any thread.
    static void Post(std::function<void()> task);

    /// Runs the tasks queued before the call, in order, on the calling thread, and returns how
    /// many ran. The first thread to pump becomes the browser thread; on any other thread
    /// nothing runs and the result is 0. A task that throws is skipped.
    static std::size_t RunPending();

    /// Makes the calling thread the browser thread.
    static void SetCurrentThread();

    /// True on the browser thread; false everywhere while no thread has pumped or been set.
    static bool IsBrowserThread();

    /// Number of queued tasks.
    static std::size_t PendingCount();

    /// Waits until a task is queued or `timeout` has passed, whichever comes first; true when
    /// tasks are queued. For a pump that sleeps while it has nothing to run and wakes as soon as
    /// another thread posts. Callable from any thread; runs nothing.
    static bool WaitForPending(std::chrono::milliseconds timeout);

    /// Sets what Post calls after queuing a task, on the posting thread and outside the queue's
    /// lock, so that a browser with a queue of its own is asked to pump (an empty function
    /// asks nothing). Returns the one it replaces.
    static std::function<void()> SetWakeUp(std::function<void()> wakeUp);

    /// Drops every queued task without running it and returns how many were dropped.
    static std::size_t DiscardPending();
};

} // namespace FB
