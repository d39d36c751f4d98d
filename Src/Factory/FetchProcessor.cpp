#include "Factory/FetchProcessor.h"

#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

using PLTX::PltxUnicodeString;

struct FetchProcessor::State
{
    explicit State(unsigned threads) : maxThreads(std::max(1u, threads)) {}

    const unsigned maxThreads;

    /// Guards the work, the threads and the counts below.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<uint64_t, Work>> work;
    std::vector<std::thread> threads;
    unsigned idle = 0; ///< threads waiting for work
    bool stopped = false;
    uint64_t nextTicket = 0;

    /// Guards the results waiting for their turn; held while a hand-over runs, so that they run
    /// one at a time and in order.
    std::mutex orderMutex;
    std::map<uint64_t, Delivery> results;
    uint64_t nextDelivery = 0;
    bool delivering = true;

    static void Run(const std::shared_ptr<State>& state);
    /// Keeps the result of the work of `ticket` and runs every hand-over whose turn has come.
    void Finish(uint64_t ticket, Delivery delivery);
    void Stop();
};

namespace
{
/// Threads started and not yet joined, in the whole process.
std::atomic<int> g_threadCount{0};

/// The processors whose threads have started and that have not stopped yet.
struct Processors
{
    std::mutex mutex;
    std::vector<std::shared_ptr<FetchProcessor::State>> started;
};

Processors& processors()
{
    // Never destroyed: a processor may still stop while the process exits.
    static Processors* all = new Processors();
    return *all;
}

void stopAllAtExit()
{
    FetchProcessor::StopAll();
}

FetchProcessor::Delivery runWork(const FetchProcessor::Work& work)
{
    try
    {
        return work();
    }
    catch (const std::exception& error)
    {
        QZ_LOG(400, PltxUnicodeString("Reading a fetched file failed: ") + error.what());
    }
    catch (...)
    {
        QZ_LOG(400, PltxUnicodeString("Reading a fetched file failed"));
    }
    return {};
}
} // namespace

void FetchProcessor::State::Run(const std::shared_ptr<State>& state)
{
    for (;;)
    {
        std::pair<uint64_t, Work> item;
        {
            std::unique_lock<std::mutex> lock(state->mutex);
            ++state->idle;
            state->wake.wait(lock, [&] { return state->stopped || !state->work.empty(); });
            --state->idle;
            if (state->stopped)
                return;
            item = std::move(state->work.front());
            state->work.pop_front();
        }
        state->Finish(item.first, runWork(item.second));
    }
}

void FetchProcessor::State::Finish(uint64_t ticket, Delivery delivery)
{
    std::lock_guard<std::mutex> lock(orderMutex);
    if (!delivering)
        return;
    results.emplace(ticket, std::move(delivery));
    for (auto next = results.begin(); next != results.end() && next->first == nextDelivery;
         next = results.begin())
    {
        const Delivery handOver = std::move(next->second);
        results.erase(next);
        ++nextDelivery;
        if (!handOver)
            continue;
        try
        {
            handOver();
        }
        catch (const std::exception& error)
        {
            QZ_LOG(400, PltxUnicodeString("Handing over a fetched file failed: ") + error.what());
        }
    }
}

void FetchProcessor::State::Stop()
{
    std::vector<std::thread> running;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopped = true;
        work.clear();
        running.swap(threads);
    }
    wake.notify_all();
    {
        // Waits for a hand-over under way; none starts after this.
        std::lock_guard<std::mutex> lock(orderMutex);
        delivering = false;
        results.clear();
    }
    for (std::thread& thread : running)
    {
        if (thread.get_id() == std::this_thread::get_id())
        {
            // Stopped by its own work: the thread ends by itself when the work returns.
            QZ_LOG(300, PltxUnicodeString("A fetch processor stopped by its own work"));
            thread.detach();
        }
        else
        {
            thread.join();
        }
        --g_threadCount;
    }
}

unsigned FetchProcessor::DefaultThreadCount()
{
    return std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
}

FetchProcessor::FetchProcessor(unsigned threads) : m_state(std::make_shared<State>(threads)) {}

FetchProcessor::~FetchProcessor()
{
    Stop();
}

bool FetchProcessor::Submit(Work work)
{
    State& state = *m_state;
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.stopped)
            return false;
        ticket = state.nextTicket++;
        if (state.work.size() + 1 > state.idle && state.threads.size() < state.maxThreads)
        {
            try
            {
                state.threads.emplace_back(&State::Run, m_state);
                ++g_threadCount;
                if (state.threads.size() == 1)
                {
                    static std::once_flag registered;
                    std::call_once(registered, [] { std::atexit(&stopAllAtExit); });
                    // Lock order: the processor's, then the list's.
                    Processors& all = processors();
                    std::lock_guard<std::mutex> listed(all.mutex);
                    all.started.push_back(m_state);
                }
            }
            catch (const std::system_error& error)
            {
                QZ_LOG(400, PltxUnicodeString("Cannot start a fetch thread: ") + error.what());
            }
        }
        if (!state.threads.empty())
        {
            state.work.emplace_back(ticket, std::move(work));
            state.wake.notify_one();
            return true;
        }
    }
    state.Finish(ticket, runWork(work));
    return true;
}

void FetchProcessor::Stop()
{
    {
        Processors& all = processors();
        std::lock_guard<std::mutex> lock(all.mutex);
        auto& started = all.started;
        started.erase(std::remove(started.begin(), started.end(), m_state), started.end());
    }
    m_state->Stop();
}

void FetchProcessor::StopAll()
{
    std::vector<std::shared_ptr<State>> started;
    {
        Processors& all = processors();
        std::lock_guard<std::mutex> lock(all.mutex);
        started.swap(all.started);
    }
    for (const auto& state : started)
        state->Stop();
}

int FetchProcessor::GetThreadCount()
{
    return g_threadCount.load();
}
