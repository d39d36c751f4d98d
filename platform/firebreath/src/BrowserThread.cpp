/*
 * A single process-wide task queue that any thread may post to and only one browser thread drains.
 * Post appends under the mutex, wakes waiters, then calls an optional wake-up hook so a host loop
 * can schedule a pump. The browser thread is named by SetCurrentThread or claimed by the first
 * thread to call RunPending, and IsBrowserThread compares against it without locking. The other
 * calls wait on, count or empty the queue without running anything.
 */
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <firebreath/BrowserThread.h>
#include <mutex>
#include <thread>

namespace FB
{

namespace
{

struct Queue
{
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> tasks;
    // Written under the mutex, read without it by IsBrowserThread, which every script call asks.
    std::atomic<std::thread::id> browserThread{};
    std::mutex wakeUpMutex;
    std::function<void()> wakeUp;
};

// Never destroyed: queued tasks may hold objects of a plug-in library that is already unloaded
// when static destructors run.
Queue& queue()
{
    static Queue* instance = new Queue;
    return *instance;
}

} // namespace

void BrowserThread::Post(std::function<void()> task)
{
    Queue& q = queue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.tasks.push_back(std::move(task));
    }
    q.posted.notify_all();
    std::function<void()> wakeUp;
    {
        std::lock_guard<std::mutex> lock(q.wakeUpMutex);
        // The hook is copied under its own mutex and called after both locks are released, so a
        // hook that posts again or swaps itself out cannot deadlock.
        wakeUp = q.wakeUp;
    }
    if (wakeUp)
    {
        wakeUp();
    }
}

std::function<void()> BrowserThread::SetWakeUp(std::function<void()> wakeUp)
{
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.wakeUpMutex);
    // Returns the previous hook, so a caller can restore it later.
    std::swap(q.wakeUp, wakeUp);
    return wakeUp;
}

std::size_t BrowserThread::RunPending()
{
    Queue& q = queue();
    std::deque<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        // If no thread has been named yet, this caller becomes the browser thread; any other
        // thread that pumps afterwards runs nothing and gets 0.
        if (q.browserThread.load() == std::thread::id())
        {
            q.browserThread = std::this_thread::get_id();
        }
        if (q.browserThread.load() != std::this_thread::get_id())
        {
            return 0;
        }
        // The whole batch is taken and run unlocked, so tasks may post new work; that work waits
        // for the next RunPending call.
        tasks.swap(q.tasks);
    }
    for (auto& task : tasks)
    {
        try
        {
            task();
        }
        catch (const std::exception&)
        {
            // A failing task (a page listener that threw) must not stop the pump.
        }
    }
    // The count includes tasks that threw.
    return tasks.size();
}

void BrowserThread::SetCurrentThread()
{
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.browserThread = std::this_thread::get_id();
}

bool BrowserThread::IsBrowserThread()
{
    const std::thread::id browser = queue().browserThread.load();
    return browser != std::thread::id() && browser == std::this_thread::get_id();
}

std::size_t BrowserThread::PendingCount()
{
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.tasks.size();
}

bool BrowserThread::WaitForPending(std::chrono::milliseconds timeout)
{
    Queue& q = queue();
    std::unique_lock<std::mutex> lock(q.mutex);
    // True as soon as any task is queued, including ones posted before the wait began; false only
    // when the timeout passes with the queue still empty.
    return q.posted.wait_for(lock, timeout, [&q] { return !q.tasks.empty(); });
}

std::size_t BrowserThread::DiscardPending()
{
    Queue& q = queue();
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        // The dropped tasks are destroyed when this function returns, after the lock is released,
        // so a captured object whose destructor posts does not deadlock.
        dropped.swap(q.tasks);
    }
    return dropped.size();
}

} // namespace FB
