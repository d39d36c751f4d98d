#include "OwnStackRunner.h"

#include <condition_variable>
#include <mutex>
#include <pthread.h>

namespace QZR
{
namespace
{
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

    bool Run(const std::function<void()>& work)
    {
        if (!m_started)
            return false;
        if (::pthread_equal(::pthread_self(), m_thread))
            return runGuarded(work);
        std::lock_guard<std::mutex> turn(m_turn);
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
    std::mutex m_turn; // one caller at a time
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void()>* m_work = nullptr;
    bool m_finished = false;
    bool m_succeeded = false;
    bool m_stop = false;
};
} // namespace

bool OwnStackRunner::Run(std::size_t stackBytes, const std::function<void()>& work)
{
    static Worker worker(stackBytes);
    return worker.Run(work);
}

} // namespace QZR
