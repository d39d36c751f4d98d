#include <KoNetToolkit/QZDownloadQueue.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <KoNetToolkit/QZWebDownloadCurl.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

using PLTX::PltxUnicodeString;

namespace QZR
{
namespace
{
struct Item
{
    QZGeoSpatialDownloadRequest request;
    bool notify = true;
};

/// A turn whose downloads have ended, waiting for its completion.
struct Done
{
    PLTX::PltxArray<QZGeoSpatialDownloadRequest> finished; ///< its requests added with notice
    std::size_t count = 0;                                 ///< all its requests
    std::size_t files = 0; ///< of them, those reported whose download wrote their local file
};

/// True when downloading `request` writes its local file.
bool WritesLocalFile(const QZGeoSpatialDownloadRequest& request)
{
    return !request.GetKeepBody() && !request.GetLocalFile().IsEmpty();
}

} // namespace

/// Everything the two threads of a queue reach; each holds it by a shared pointer of its own, so
/// it may outlive the queue when the queue is destroyed from inside its completion function.
///
/// The downloader thread downloads one turn after another and hands each ended turn to the
/// completer thread, which runs the completion function on them one at a time, in order. The
/// downloader keeps at most one ended turn waiting, so it works at most two turns ahead of the
/// completions, and it waits for the completions before it downloads again a local file that an
/// ended turn still reports.
struct QZDownloadQueue::State
{
    /// Turns whose downloads have ended and whose completion has not started, at most.
    static constexpr std::size_t kTurnsWaiting = 1;

    mutable std::mutex mutex;
    std::condition_variable wake;      ///< for the downloader: work, room or stop
    std::condition_variable doneReady; ///< for the completer: an ended turn or stop
    std::deque<Item> staged;           ///< added, not yet handed to the worker
    std::deque<Item> ready;            ///< handed to the worker, waiting for a turn
    std::deque<Done> done;             ///< ended turns, waiting for their completion
    /// Local files the ended turns report, until their completion has returned.
    std::vector<PltxUnicodeString> reported;
    std::size_t busy = 0;    ///< requests of turns downloading or waiting for their completion
    bool completing = false; ///< a completion function runs, or is about to
    std::shared_ptr<QZWebDownloadCurl> downloader;
    std::shared_ptr<QZWebDownloadCurl> turnDownloader; ///< the one the running turn uses
    QZDownloadQueueCompleteFunc complete = nullptr;
    uint64_t userValue = 0;
    int turnRequestNum = QZDownloadQueue::kDefaultTurnRequestNum;
    int downloadType = -1;
    std::atomic<bool> stop{false};
    /// Held while the completion function runs; stop is set under it, so that no completion
    /// starts once destruction has begun.
    std::mutex callbackMutex;
    /// Held by whoever joins the threads: its queue's destructor or the process-wide stop.
    std::mutex joinMutex;
    std::thread fetcher;        ///< guarded by mutex; the downloader, moved out to be joined
    std::thread worker;         ///< guarded by mutex; the completer, moved out to be joined
    std::thread::id workerId{}; ///< guarded by mutex; the completer's, kept after it is joined
    bool listed = false;        ///< guarded by mutex; put on the process's list of workers
    /// Threads started and still running; the last one to end sets `ended`.
    std::atomic<int> live{0};
    std::atomic<bool> ended{false};

    static void Download(std::shared_ptr<State> state);
    static void Complete(std::shared_ptr<State> state);
    /// True when a request of `turn` writes a local file that an ended turn still reports.
    bool RewritesReported(const std::vector<Item>& turn) const;
    /// Starts whichever of the two threads of `state` is not running, with its mutex held; false
    /// when one cannot be started.
    static bool StartThreads(const std::shared_ptr<State>& state);
    /// Asks the threads to stop: no completion starts from now on (unless one has passed its
    /// check already), queued requests and ended turns are dropped and transfers in progress are
    /// woken.
    void RequestStop(bool underCallbackLock);
    /// Joins both threads unless the calling thread is the completer; true when they have been
    /// joined (or never ran).
    bool Join();
};

namespace
{
/// The state of every queue whose threads were started and not yet joined, so that they are
/// joined even when their queue was destroyed by its own completion, and all of them when the
/// process-wide stop runs.
struct Workers
{
    std::mutex mutex;
    std::vector<std::shared_ptr<QZDownloadQueue::State>> started;
};

Workers& workers()
{
    // Never destroyed: a worker may still look for itself here while the process exits.
    static Workers* all = new Workers();
    return *all;
}

/// Runs StopAllWorkers when the process exits or the library unloads, before the static
/// values made until the first worker started are destroyed. Registered once.
void stopAllAtExit()
{
    QZDownloadQueue::StopAllWorkers();
}

/// Counts a queue's thread as ended when it returns; the last one marks the queue's threads
/// ended.
struct MarkEnded
{
    QZDownloadQueue::State& state;
    ~MarkEnded()
    {
        if (--state.live == 0)
            state.ended = true;
    }
};
} // namespace

void QZDownloadQueue::State::RequestStop(bool underCallbackLock)
{
    if (underCallbackLock)
    {
        std::lock_guard<std::mutex> callback(callbackMutex);
        stop = true;
    }
    else
    {
        stop = true;
    }
    std::vector<std::shared_ptr<QZWebDownloadCurl>> toWake;
    {
        std::lock_guard<std::mutex> lock(mutex);
        staged.clear();
        ready.clear();
        for (const Done& turn : done)
            busy -= turn.count;
        done.clear();
        reported.clear();
        toWake = {downloader, turnDownloader};
    }
    wake.notify_all();
    doneReady.notify_all();
    for (const auto& each : toWake)
    {
        if (each)
            each->Wake();
    }
}

bool QZDownloadQueue::State::Join()
{
    std::lock_guard<std::mutex> joining(joinMutex);
    std::thread running[2];
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (workerId == std::this_thread::get_id())
            return false;
        running[0] = std::move(fetcher);
        running[1] = std::move(worker);
    }
    for (std::thread& each : running)
    {
        if (each.joinable())
            each.join();
    }
    return true;
}

bool QZDownloadQueue::State::RewritesReported(const std::vector<Item>& turn) const
{
    if (reported.empty())
        return false;
    for (const Item& item : turn)
    {
        if (WritesLocalFile(item.request) &&
            std::find(reported.begin(), reported.end(), item.request.GetLocalFile()) !=
                reported.end())
            return true;
    }
    return false;
}

void QZDownloadQueue::State::Download(std::shared_ptr<State> state)
{
    MarkEnded markEnded{*state};
    for (;;)
    {
        std::vector<Item> turn;
        std::shared_ptr<QZWebDownloadCurl> downloader;
        {
            std::unique_lock<std::mutex> lock(state->mutex);
            state->wake.wait(lock,
                             [&] {
                                 return state->stop.load() || (!state->ready.empty() &&
                                                               state->done.size() < kTurnsWaiting);
                             });
            if (state->stop)
                return;
            const std::size_t count =
                std::min(state->ready.size(), static_cast<std::size_t>(state->turnRequestNum));
            turn.reserve(count);
            for (std::size_t i = 0; i < count; ++i)
            {
                turn.push_back(std::move(state->ready.front()));
                state->ready.pop_front();
            }
            state->busy += count;
            // A file a completion may still read is not replaced under it.
            state->wake.wait(lock,
                             [&]
                             {
                                 return state->stop.load() ||
                                        (state->done.empty() && !state->completing) ||
                                        !state->RewritesReported(turn);
                             });
            if (state->stop)
            {
                state->busy -= count;
                return;
            }
            downloader = state->downloader;
            state->turnDownloader = downloader;
        }

        std::vector<QZGeoSpatialDownloadRequest*> requests;
        requests.reserve(turn.size());
        for (Item& item : turn)
            requests.push_back(&item.request);
        downloader->DownloadAll(requests, &state->stop);

        Done ended;
        ended.count = turn.size();
        std::vector<PltxUnicodeString> files;
        for (Item& item : turn)
        {
            if (!item.notify)
                continue;
            if (WritesLocalFile(item.request))
                files.push_back(item.request.GetLocalFile());
            ended.finished.Add(std::move(item.request));
        }
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->turnDownloader.reset();
            if (state->stop)
            {
                state->busy -= ended.count;
                return;
            }
            ended.files = files.size();
            state->reported.insert(state->reported.end(), files.begin(), files.end());
            state->done.push_back(std::move(ended));
        }
        downloader.reset();
        state->doneReady.notify_one();
    }
}

void QZDownloadQueue::State::Complete(std::shared_ptr<State> state)
{
    MarkEnded markEnded{*state};
    for (;;)
    {
        Done turn;
        QZDownloadQueueCompleteFunc complete = nullptr;
        uint64_t userValue = 0;
        {
            std::unique_lock<std::mutex> lock(state->mutex);
            state->doneReady.wait(lock, [&] { return state->stop.load() || !state->done.empty(); });
            if (state->stop)
                return;
            turn = std::move(state->done.front());
            state->done.pop_front();
            state->busy -= turn.count;
            state->completing = true;
            complete = state->complete;
            userValue = state->userValue;
        }
        // Room for the next ended turn.
        state->wake.notify_all();
        {
            std::lock_guard<std::mutex> callback(state->callbackMutex);
            if (state->stop)
                return;
            if (complete && !turn.finished.IsEmpty())
            {
                try
                {
                    complete(turn.finished, userValue);
                }
                catch (const std::exception& error)
                {
                    QZ_LOG(400, PltxUnicodeString("Download completion failed: ") + error.what());
                }
                catch (...)
                {
                    QZ_LOG(400, PltxUnicodeString("Download completion failed"));
                }
            }
        }
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->completing = false;
            // This turn's files are the oldest reported ones.
            state->reported.erase(
                state->reported.begin(),
                state->reported.begin() +
                    static_cast<std::ptrdiff_t>(std::min(turn.files, state->reported.size())));
        }
        state->wake.notify_all();
    }
}

bool QZDownloadQueue::State::StartThreads(const std::shared_ptr<State>& state)
{
    const auto start = [&](std::thread& thread, void (*run)(std::shared_ptr<State>))
    {
        if (thread.joinable())
            return true;
        ++state->live;
        try
        {
            thread = std::thread(run, state);
            return true;
        }
        catch (const std::system_error& error)
        {
            --state->live;
            QZ_LOG(400, PltxUnicodeString("Cannot start the download thread: ") + error.what());
            return false;
        }
    };
    if (!start(state->worker, &State::Complete))
        return false;
    state->workerId = state->worker.get_id();
    return start(state->fetcher, &State::Download);
}

QZDownloadQueue::QZDownloadQueue() : m_state(std::make_shared<State>())
{
    m_state->downloader = std::make_shared<QZWebDownloadCurl>();
}

QZDownloadQueue::~QZDownloadQueue()
{
    State& state = *m_state;
    bool onWorker = false;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        onWorker = state.workerId == std::this_thread::get_id();
    }
    // Inside the completion function the callback lock is held already.
    state.RequestStop(!onWorker);
    if (onWorker)
    {
        // The worker ends by itself once the completion returns; it stays listed, and the next
        // queue destroyed elsewhere or the process-wide stop joins it.
        QZ_LOG(300, PltxUnicodeString("Download queue destroyed by its own completion function"));
        return;
    }
    state.Join();
    std::vector<std::shared_ptr<State>> ended;
    {
        Workers& all = workers();
        std::lock_guard<std::mutex> lock(all.mutex);
        auto& started = all.started;
        started.erase(std::remove(started.begin(), started.end(), m_state), started.end());
        // Workers whose queue went from inside their completion, and that have ended since.
        for (auto it = started.begin(); it != started.end();)
        {
            if ((*it)->ended)
            {
                ended.push_back(std::move(*it));
                it = started.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
    for (const auto& each : ended)
        each->Join();
}

void QZDownloadQueue::StopAllWorkers()
{
    std::vector<std::shared_ptr<State>> started;
    {
        Workers& all = workers();
        std::lock_guard<std::mutex> lock(all.mutex);
        started.swap(all.started);
    }
    // A completion running now may destroy queues, and so come back here: no lock is held while
    // the workers are stopped and joined.
    for (const auto& state : started)
        state->RequestStop(false);
    std::vector<std::shared_ptr<State>> left;
    for (const auto& state : started)
    {
        if (!state->Join())
            left.push_back(state);
    }
    if (left.empty())
        return;
    // Called from a completion: that worker cannot join itself and stays listed.
    Workers& all = workers();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.started.insert(all.started.end(), left.begin(), left.end());
}

int QZDownloadQueue::GetWorkerCount()
{
    Workers& all = workers();
    std::lock_guard<std::mutex> lock(all.mutex);
    return static_cast<int>(all.started.size());
}

void QZDownloadQueue::SetWebDownloader(QZWebDownloadCurl* downloader)
{
    SetWebDownloader(std::unique_ptr<QZWebDownloadCurl>(downloader));
}

void QZDownloadQueue::SetWebDownloader(std::unique_ptr<QZWebDownloadCurl> downloader)
{
    if (!downloader)
    {
        QZ_LOG(300, PltxUnicodeString("Null web downloader ignored"));
        return;
    }
    std::shared_ptr<QZWebDownloadCurl> shared(std::move(downloader));
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->downloader.swap(shared);
}

QZWebDownloadCurl* QZDownloadQueue::GetWebDownloader() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->downloader.get();
}

void QZDownloadQueue::SetDownloadType(int type)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->downloadType = type;
}

int QZDownloadQueue::GetDownloadType() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->downloadType;
}

void QZDownloadQueue::SetDownloadQueueCompleteFunc(QZDownloadQueueCompleteFunc function,
                                                   uint64_t userValue)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->complete = function;
    m_state->userValue = userValue;
}

bool QZDownloadQueue::SetTurnRequestNum(int count)
{
    if (count < 1)
    {
        QZ_LOG(300, PltxUnicodeString().Format("Turn request number %d refused", count));
        return false;
    }
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->turnRequestNum = count;
    return true;
}

int QZDownloadQueue::GetTurnRequestNum() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->turnRequestNum;
}

bool QZDownloadQueue::Add(const QZGeoSpatialDownloadRequest& request,
                          QZCacheFile* cacheFile,
                          const PltxUnicodeString& /*tag*/,
                          bool notify)
{
    if (cacheFile)
    {
        QZ_LOG(400,
               PltxUnicodeString("Download into a cache file refused: ") +
                   QZHttpHelper::LoggableAddress(request.GetURL()));
        return false;
    }
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->staged.push_back(Item{request, notify});
    return true;
}

bool QZDownloadQueue::BackgroundDownloadFile()
{
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(&stopAllAtExit); });
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (m_state->stop)
        {
            QZ_LOG(300, PltxUnicodeString("Download queue stopped; nothing more is downloaded"));
            return false;
        }
        for (Item& item : m_state->staged)
            m_state->ready.push_back(std::move(item));
        m_state->staged.clear();
        const bool started = State::StartThreads(m_state);
        if (!m_state->listed && m_state->worker.joinable())
        {
            // Listed before anyone can see it started. Lock order: the queue's, then the list's.
            Workers& all = workers();
            std::lock_guard<std::mutex> listed(all.mutex);
            all.started.push_back(m_state);
            m_state->listed = true;
        }
        if (!started)
            return false;
        m_state->wake.notify_all();
    }
    return true;
}

bool QZDownloadQueue::DownloadFileInForeground(QZGeoSpatialDownloadRequest& request)
{
    std::shared_ptr<QZWebDownloadCurl> downloader;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        downloader = m_state->downloader;
    }
    return downloader->Download(request, &m_state->stop);
}

int QZDownloadQueue::GetCount() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return static_cast<int>(m_state->staged.size() + m_state->ready.size() + m_state->busy);
}

} // namespace QZR
