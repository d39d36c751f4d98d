#include "OwnStackRunner.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

namespace QZR
{
namespace
{
/// True on the runner's own threads.
thread_local bool t_onRunnerThread = false;

// Nothing may leave the thread's loop: an exception ends the work as a failure.
bool runGuarded(const std::function<void()>& work)
{
    try
    {
        work();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

/// One thread with a stack of its own size, running one caller's work at a time.
class Worker
{
public:
    explicit Worker(std::size_t stackBytes)
    {
        pthread_attr_t attributes;
        if (::pthread_attr_init(&attributes) != 0)
            return;
        m_started = ::pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                    ::pthread_create(&m_thread, &attributes, &Worker::loop, this) == 0;
        ::pthread_attr_destroy(&attributes);
    }

    ~Worker()
    {
        if (!m_started)
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        ::pthread_join(m_thread, nullptr);
    }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    bool Started() const { return m_started; }

    /// Runs `work` on the thread and waits for it; one caller at a time (the pool sees to it).
    bool Run(const std::function<void()>& work)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_work = &work;
        m_finished = false;
        m_wake.notify_one();
        m_done.wait(lock, [this] { return m_finished; });
        m_work = nullptr;
        return m_succeeded;
    }

private:
    static void* loop(void* self)
    {
        t_onRunnerThread = true;
        auto& worker = *static_cast<Worker*>(self);
        std::unique_lock<std::mutex> lock(worker.m_mutex);
        for (;;)
        {
            worker.m_wake.wait(lock, [&] { return worker.m_stop || worker.m_work; });
            if (worker.m_stop)
                return nullptr;
            const std::function<void()>* work = worker.m_work;
            worker.m_work = nullptr;
            lock.unlock();
            const bool succeeded = runGuarded(*work);
            lock.lock();
            worker.m_succeeded = succeeded;
            worker.m_finished = true;
            worker.m_done.notify_one();
        }
    }

    pthread_t m_thread{};
    bool m_started = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void()>* m_work = nullptr;
    bool m_finished = false;
    bool m_succeeded = false;
    bool m_stop = false;
};

/// The threads, started as callers need them up to the maximum, and those free for work.
class Pool
{
public:
    explicit Pool(std::size_t stackBytes) : m_stackBytes(stackBytes) {}

    bool Run(const std::function<void()>& work)
    {
        Worker* worker = Take();
        if (!worker)
            return false;
        const bool succeeded = worker->Run(work);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_free.push_back(worker);
        }
        m_freed.notify_one();
        return succeeded;
    }

private:
    /// A free thread, started when none is free and fewer than the maximum run; waits for one
    /// otherwise. Null when none runs and none can be started.
    Worker* Take()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_freed.wait(lock, [this] { return !m_free.empty() || m_workers.size() < m_maxThreads; });
        if (!m_free.empty())
        {
            Worker* worker = m_free.back();
            m_free.pop_back();
            return worker;
        }
        auto worker = std::make_unique<Worker>(m_stackBytes);
        if (!worker->Started())
        {
            // As many run as the system gives; with none, nothing can run.
            if (m_workers.empty())
                return nullptr;
            m_maxThreads = m_workers.size();
            m_freed.wait(lock, [this] { return !m_free.empty(); });
            Worker* other = m_free.back();
            m_free.pop_back();
            return other;
        }
        m_workers.push_back(std::move(worker));
        return m_workers.back().get();
    }

    const std::size_t m_stackBytes;
    std::mutex m_mutex;
    std::condition_variable m_freed;
    std::size_t m_maxThreads = OwnStackRunner::MaxThreads();
    std::vector<std::unique_ptr<Worker>> m_workers;
    std::vector<Worker*> m_free;
};
} // namespace

unsigned OwnStackRunner::MaxThreads()
{
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

bool OwnStackRunner::Run(std::size_t stackBytes, const std::function<void()>& work)
{
    if (t_onRunnerThread)
        return runGuarded(work);
    static Pool pool(stackBytes);
    return pool.Run(work);
}

} // namespace QZR
