#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <memory>

namespace QZR
{
class QZCacheFile;
class QZGeoSpatialDownloadRequest;
class QZWebDownloadCurl;

/// Completion function of a download queue: the finished requests of one turn, in the order
/// they were added, and the user value given with the function. The array and its records
/// belong to the queue and live until the function returns; the function may change the
/// records, and copies what it keeps.
using QZDownloadQueueCompleteFunc = void (*)(PLTX::PltxArray<QZGeoSpatialDownloadRequest>& finished,
                                             uint64_t userValue);

/// A queue of downloads run by a worker of its own: two threads, one that downloads and one that
/// completes.
///
/// `Add` keeps a copy of each request; `BackgroundDownloadFile` hands every request added so far
/// to the worker (starting it on first use). The worker takes up to the turn request number of
/// them at a time, downloads them through the web downloader (several at once), and then calls
/// the completion function once on its completing thread with that turn's requests added with
/// `notify`, each with its URL, local file and success flag (false for an error status, a short
/// answer, a timeout or a request without an address); a turn with none makes no call. Requests
/// without an address still reach the completion, so a caller can queue one only to have its
/// completion run. Completions run one at a time, turn after turn in the order added, while the
/// next turn downloads; a download that would replace a local file a completion not yet returned
/// is given waits until it has returned.
///
/// Destroying the queue aborts transfers in progress, drops requests not yet done, joins the
/// worker, and returns promptly; no completion starts once destruction has begun, and none runs
/// after it has returned. Destroying a queue from inside its own completion function is allowed:
/// the worker then ends by itself after the function returns and is joined by the next queue
/// destroyed on another thread, or at the latest by `StopAllWorkers`, which also runs when the
/// process exits or the library unloads. No worker is ever left running on its own.
class QZDownloadQueue
{
public:
    /// The turn request number of a new queue.
    static constexpr int kDefaultTurnRequestNum = 16;

    /// A stopped queue with a default web downloader, no completion function and download type -1.
    QZDownloadQueue();
    /// Stops and joins the worker; see the class comment.
    ~QZDownloadQueue();
    QZDownloadQueue(const QZDownloadQueue&) = delete;
    QZDownloadQueue& operator=(const QZDownloadQueue&) = delete;

    /// Hands the queue its web downloader; the queue owns and deletes it from then on (a
    /// downloader given before is deleted once no transfer uses it). Null is ignored.
    void SetWebDownloader(QZWebDownloadCurl* downloader);
    /// As above, with the ownership visible.
    void SetWebDownloader(std::unique_ptr<QZWebDownloadCurl> downloader);
    /// The web downloader in use, owned by the queue.
    QZWebDownloadCurl* GetWebDownloader() const;

    /// Sets the engine's download type; -1 (plain web downloads) is the only kind this queue
    /// makes, and the value is only kept.
    void SetDownloadType(int type);
    /// The download type set, -1 by default.
    int GetDownloadType() const;

    /// Installs the completion function and its user value; null removes it (finished requests
    /// are then dropped). Takes effect from the next turn's end.
    void SetDownloadQueueCompleteFunc(QZDownloadQueueCompleteFunc function, uint64_t userValue);

    /// Sets how many requests one turn takes, at least 1; false (nothing changed) for less.
    bool SetTurnRequestNum(int count);
    /// How many requests one turn takes.
    int GetTurnRequestNum() const;

    /// Queues a copy of `request` until the next BackgroundDownloadFile.
    /// @param cacheFile accepted for the engine's argument list; must be null (a cache-file
    ///        target is refused with false: this queue writes local files only).
    /// @param tag a text of the caller's, not interpreted.
    /// @param notify true to hand the finished request to the completion function, false to
    ///        download it silently.
    bool Add(const QZGeoSpatialDownloadRequest& request,
             QZCacheFile* cacheFile,
             const PLTX::PltxUnicodeString& tag,
             bool notify);

    /// Hands every queued request to the worker, starting the worker on first use; false when the
    /// thread cannot be started (the requests then stay queued), and when StopAllWorkers has
    /// stopped the queue (nothing more is downloaded).
    bool BackgroundDownloadFile();

    /// Downloads `request` on the caller's thread with the queue's downloader, blocking until it
    /// has ended, and sets its success flag; returns the flag. The completion function is not
    /// called for it.
    bool DownloadFileInForeground(QZGeoSpatialDownloadRequest& request);

    /// The number of requests added and not yet finished (queued, waiting or downloading).
    int GetCount() const;

    /// Stops every worker of the process and joins it (all but the calling thread's own):
    /// transfers are aborted, queued requests dropped, no completion starts from now on, and a
    /// completion under way has returned when this returns. The queues stay usable objects, but
    /// download nothing more. For the owner of every queue when it unloads.
    static void StopAllWorkers();
    /// Workers started and not yet joined, in the whole process.
    static int GetWorkerCount();

    /// What the queue and its worker share (defined with the queue's code).
    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace QZR
