#include <KoNetToolkit/QZDownloadQueue.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <KoNetToolkit/QZWebDownloadCurl.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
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

} // namespace

/// Everything the worker thread reaches; the worker holds it by a shared pointer of its own, so
/// it may outlive the queue when the queue is destroyed from inside its completion function.
struct QZDownloadQueue::State
{
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Item> staged; ///< added, not yet handed to the worker
    std::deque<Item> ready;  ///< handed to the worker, waiting for a turn
    std::size_t busy = 0;    ///< requests of the turn in progress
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
    std::thread worker;

    static void Run(std::shared_ptr<State> state);
};

void QZDownloadQueue::State::Run(std::shared_ptr<State> state)
{
    for (;;)
    {
        std::vector<Item> turn;
        std::shared_ptr<QZWebDownloadCurl> downloader;
        {
            std::unique_lock<std::mutex> lock(state->mutex);
            state->wake.wait(lock, [&] { return state->stop.load() || !state->ready.empty(); });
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
            state->busy = count;
            downloader = state->downloader;
            state->turnDownloader = downloader;
        }

        std::vector<QZGeoSpatialDownloadRequest*> requests;
        requests.reserve(turn.size());
        for (Item& item : turn)
            requests.push_back(&item.request);
        downloader->DownloadAll(requests, &state->stop);

        QZDownloadQueueCompleteFunc complete = nullptr;
        uint64_t userValue = 0;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->turnDownloader.reset();
            state->busy = 0;
            complete = state->complete;
            userValue = state->userValue;
        }
        downloader.reset();

        PLTX::PltxArray<QZGeoSpatialDownloadRequest> finished;
        for (Item& item : turn)
        {
            if (item.notify)
                finished.Add(std::move(item.request));
        }
        std::lock_guard<std::mutex> callback(state->callbackMutex);
        if (state->stop)
            return;
        if (complete && !finished.IsEmpty())
        {
            try
            {
                complete(finished, userValue);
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
}

QZDownloadQueue::QZDownloadQueue() : m_state(std::make_shared<State>())
{
    m_state->downloader = std::make_shared<QZWebDownloadCurl>();
}

QZDownloadQueue::~QZDownloadQueue()
{
    State& state = *m_state;
    const bool onWorker =
        state.worker.joinable() && state.worker.get_id() == std::this_thread::get_id();
    if (onWorker)
    {
        // Inside the completion function, which holds the callback lock.
        state.stop = true;
    }
    else
    {
        std::lock_guard<std::mutex> callback(state.callbackMutex);
        state.stop = true;
    }

    std::vector<std::shared_ptr<QZWebDownloadCurl>> toWake;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.staged.clear();
        state.ready.clear();
        toWake = {state.downloader, state.turnDownloader};
    }
    state.wake.notify_all();
    for (const auto& downloader : toWake)
    {
        if (downloader)
            downloader->Wake();
    }

    if (!state.worker.joinable())
        return;
    if (onWorker)
    {
        QZ_LOG(300, PltxUnicodeString("Download queue destroyed by its own completion function"));
        state.worker.detach();
    }
    else
    {
        state.worker.join();
    }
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
    std::lock_guard<std::mutex> lock(m_state->mutex);
    for (Item& item : m_state->staged)
        m_state->ready.push_back(std::move(item));
    m_state->staged.clear();
    if (!m_state->worker.joinable())
    {
        try
        {
            m_state->worker = std::thread(&State::Run, m_state);
        }
        catch (const std::system_error& error)
        {
            QZ_LOG(400, PltxUnicodeString("Cannot start the download thread: ") + error.what());
            return false;
        }
    }
    m_state->wake.notify_all();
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
