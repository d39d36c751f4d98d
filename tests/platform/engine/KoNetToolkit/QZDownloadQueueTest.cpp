/*
 * Tests QZDownloadQueue against the loopback map server: Add stages requests,
 * BackgroundDownloadFile hands them to a worker thread, the worker downloads them in turns of at
 * most the turn request number, and a completion function reports each turn with the user value
 * given at setup. Each completion helper turns that user value back into its own object and
 * records what it saw under a mutex, so the test thread can wait on a condition variable. Several
 * helpers hold or destroy their queue from inside the completion, to check how destruction, the
 * next turn's downloads and the process-wide StopAllWorkers and GetWorkerCount work together.
 */
#include "NetTestSupport.h"

#include <KoNetToolkit/QZDownloadQueue.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoNetToolkit/QZWebDownloadCurl.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using PLTX::PltxUnicodeString;
using QZR::QZDownloadQueue;
using QZR::QZGeoSpatialDownloadRequest;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace gavrona::nettest;

namespace
{
/// What a completion function saw.
struct Finished
{
    // Copied out of the request so the record outlives the array the queue passes in.
    std::string url;
    std::string localFile;
    // GetSuccess as the completion saw it, after the download had ended.
    bool success;
};

/// Collects the completions of a queue; the queue's user value is its address.
class Completions
{
public:
    // Static so it can be passed as a plain function pointer. The user value is the address from
    // userValue, so this object must outlive every queue that reports to it. Each call adds one to
    // m_calls however many requests it carries, which lets tests count turns apart from requests.
    static void OnComplete(PLTX::PltxArray<QZGeoSpatialDownloadRequest>& finished, uint64_t user)
    {
        auto* self = reinterpret_cast<Completions*>(user);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        ++self->m_calls;
        // Recorded so a test can check that the completion ran on a thread other than the test's.
        self->m_threads.push_back(std::this_thread::get_id());
        for (uint32_t i = 0; i < finished.GetSize(); ++i)
            self->m_finished.push_back(Finished{finished[i].GetURL().ToStd(),
                                                finished[i].GetLocalFile().ToStd(),
                                                finished[i].GetSuccess()});
        // Notified after the appends and still under the lock, so a waiter's predicate sees the
        // new size.
        self->m_changed.notify_all();
    }

    // Passed to SetDownloadQueueCompleteFunc and turned back into a pointer in OnComplete.
    uint64_t userValue() { return reinterpret_cast<uint64_t>(this); }

    /// Waits until `count` requests have been reported; false after `timeout`.
    bool waitFor(std::size_t count, std::chrono::milliseconds timeout = 5000ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Counts requests, not calls. The predicate also covers requests reported before the wait
        // began, and spurious wakeups.
        return m_changed.wait_for(lock, timeout, [&] { return m_finished.size() >= count; });
    }

    std::vector<Finished> finished()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A copy, so the caller can read it without holding the lock while the worker may still
        // append.
        return m_finished;
    }
    int calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    std::vector<std::thread::id> threads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Finished> m_finished;
    std::vector<std::thread::id> m_threads;
    int m_calls = 0;
};

// Every queue built by makeQueue reports into the one m_completions of the fixture.
class QZDownloadQueueTest : public NetFixture
{
protected:
    /// A queue set up the way the scene and the object factory set theirs up.
    std::unique_ptr<QZDownloadQueue> makeQueue()
    {
        auto queue = std::make_unique<QZDownloadQueue>();
        // The test keeps no pointer to this downloader once it is handed to the queue.
        queue->SetWebDownloader(new QZR::QZWebDownloadCurl);
        queue->SetDownloadType(-1);
        // Every queue built here shares one Completions, so a test checks the sum of all their
        // reports.
        queue->SetDownloadQueueCompleteFunc(&Completions::OnComplete, m_completions.userValue());
        return queue;
    }

    QZGeoSpatialDownloadRequest request(const std::string& path, const std::string& file)
    {
        // An empty path or file gives an empty string rather than the base URL or the test folder,
        // so a request with neither can be built.
        return QZGeoSpatialDownloadRequest(u(path.empty() ? "" : url(path)),
                                           u(file.empty() ? "" : (folder() / file).string()));
    }

    // A fixture member, so it outlives every queue a test body creates and destroys.
    Completions m_completions;
};

// The completion sees each request with the right success flag, on the queue's own thread.
TEST_F(QZDownloadQueueTest, BatchReportsEachRequestOnTheQueueThread)
{
    ASSERT_TRUE(writeFixture("datas/a/config", "<a/>"));
    // 3000 bytes with the rule below cutting the answer after 100, so this download fails partway.
    ASSERT_TRUE(writeFixture("datas/b/config", std::string(3000, 'b')));
    gavrona::MapServerRule truncated;
    truncated.path = "/datas/b/config";
    truncated.truncateAfter = 100;
    ASSERT_TRUE(mapServer().setRule(truncated));
    // An existing file at b's target shows that a failed download leaves it unchanged.
    ASSERT_TRUE(writeText(folder() / "b.gci", "old b"));
    // Checked below through the Cookie header of every request the server received.
    QZGeoSpatialDownloadRequest::ms_strJsessionIDs.SetAt(u(baseUrl()), "queueSession");

    auto queue = makeQueue();
    // 1000 is at least the 4 requests, so all of them go in one turn and the completion is called
    // once.
    ASSERT_TRUE(queue->SetTurnRequestNum(1000));
    const std::vector<QZGeoSpatialDownloadRequest> requests = {
        request("/datas/a/config", "a.gci"),
        request("/datas/missing/config", "missing.gci"),
        request("/datas/b/config", "b.gci"),
        request("", ""),
    };
    for (const auto& r : requests)
        ASSERT_TRUE(queue->Add(r, nullptr, "", true));
    // Add only stages; nothing reaches the server before BackgroundDownloadFile.
    EXPECT_EQ(0u, mapServer().requestCount());
    ASSERT_TRUE(queue->BackgroundDownloadFile());
    ASSERT_TRUE(m_completions.waitFor(requests.size()));

    const auto finished = m_completions.finished();
    ASSERT_EQ(requests.size(), finished.size());
    // a succeeds; missing gets a 404; b is truncated; the empty request has no URL to fetch.
    const bool expected[] = {true, false, false, false};
    for (std::size_t i = 0; i < requests.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].GetURL().ToStd(), finished[i].url);
        EXPECT_EQ(requests[i].GetLocalFile().ToStd(), finished[i].localFile);
        EXPECT_EQ(expected[i], finished[i].success);
    }
    EXPECT_EQ(1, m_completions.calls());
    EXPECT_NE(std::this_thread::get_id(), m_completions.threads().at(0));
    EXPECT_EQ("<a/>", readText(folder() / "a.gci"));
    EXPECT_EQ("old b", readText(folder() / "b.gci"));
    // Neither missing.gci nor any temporary file is left behind.
    EXPECT_EQ((std::vector<std::string>{"a.gci", "b.gci"}), fileNames(folder()));
    for (const auto& sent : mapServer().requests())
        EXPECT_EQ("JSESSIONID=queueSession", sent.header("Cookie").value_or(""));
    // The queue holds nothing once the batch has been reported.
    EXPECT_EQ(0, queue->GetCount());
}

// Requests wait for BackgroundDownloadFile, a turn takes at most the turn request number, and
// requests added without notice are downloaded but not reported.
TEST_F(QZDownloadQueueTest, TurnsSplitTheQueueAndSilentRequestsStaySilent)
{
    for (const char* name : {"1", "2", "3", "4", "5"})
        ASSERT_TRUE(writeFixture(std::string("f/") + name, name));
    auto queue = makeQueue();
    // A turn of zero requests is refused.
    EXPECT_FALSE(queue->SetTurnRequestNum(0));
    // With turns of 2, the five requests go as {1,2}, {3,4}, {5}: three completion calls. Request
    // 2 is added with notice off, so only four requests are reported.
    ASSERT_TRUE(queue->SetTurnRequestNum(2));
    ASSERT_TRUE(queue->Add(request("/f/1", "1"), nullptr, "", true));
    ASSERT_TRUE(queue->Add(request("/f/2", "2"), nullptr, "", false));
    ASSERT_TRUE(queue->Add(request("/f/3", "3"), nullptr, "", true));
    ASSERT_TRUE(queue->Add(request("/f/4", "4"), nullptr, "", true));
    ASSERT_TRUE(queue->Add(request("/f/5", "5"), nullptr, "", true));
    EXPECT_EQ(5, queue->GetCount());
    ASSERT_TRUE(queue->BackgroundDownloadFile());
    // The third call carries request 5, the fourth reported, so once four are seen all three calls
    // have happened.
    ASSERT_TRUE(m_completions.waitFor(4));

    EXPECT_EQ(3, m_completions.calls());
    std::vector<std::string> reported;
    for (const auto& f : m_completions.finished())
    {
        EXPECT_TRUE(f.success);
        reported.push_back(fs::path(f.localFile).filename().string());
    }
    EXPECT_EQ((std::vector<std::string>{"1", "3", "4", "5"}), reported);
    // Request 2 was downloaded even though it was never reported.
    EXPECT_EQ("2", readText(folder() / "2"));
}

TEST_F(QZDownloadQueueTest, RefusesCacheFileTargets)
{
    auto queue = makeQueue();
    auto* cacheFile = reinterpret_cast<QZR::QZCacheFile*>(&m_completions);
    // A non-null cache file target makes Add fail and stage nothing.
    EXPECT_FALSE(queue->Add(request("/f", "f"), cacheFile, "", true));
    EXPECT_EQ(0, queue->GetCount());
}

// Foreground downloads run on the calling thread, set the success flag and status code on the
// request passed in, and never call the completion.
TEST_F(QZDownloadQueueTest, ForegroundDownloadBlocksAndSetsTheFlag)
{
    ASSERT_TRUE(writeFixture("symbols/line3d/items/7", "lsl"));
    auto queue = makeQueue();
    QZGeoSpatialDownloadRequest ok = request("/symbols/line3d/items/7", "temp.lsl");
    EXPECT_TRUE(queue->DownloadFileInForeground(ok));
    EXPECT_TRUE(ok.GetSuccess());
    EXPECT_EQ(200, ok.GetStatusCode());
    EXPECT_EQ("lsl", readText(folder() / "temp.lsl"));

    QZGeoSpatialDownloadRequest missing = request("/symbols/line3d/items/8", "8.lsl");
    EXPECT_FALSE(queue->DownloadFileInForeground(missing));
    EXPECT_FALSE(missing.GetSuccess());
    EXPECT_EQ(404, missing.GetStatusCode());
    // A 404 leaves no file at the target.
    EXPECT_FALSE(fs::exists(folder() / "8.lsl"));
    EXPECT_EQ(0, m_completions.calls());
}

// Destroying the queue while slow answers are on their way aborts them, joins the worker at
// once, leaves no temporary file and reports nothing.
TEST_F(QZDownloadQueueTest, DestroyedMidBatchStopsPromptly)
{
    ASSERT_TRUE(writeFixture("slow/a", "a"));
    gavrona::MapServerRule slow;
    // A prefix rule, so every path under /slow/ is answered only after 5 seconds.
    slow.path = "/slow/";
    slow.prefix = true;
    slow.delay = 5000ms;
    ASSERT_TRUE(mapServer().setRule(slow));

    auto queue = makeQueue();
    for (int i = 0; i < 20; ++i)
    {
        const std::string name = std::to_string(i);
        ASSERT_TRUE(queue->Add(request("/slow/a", name), nullptr, "", true));
    }
    ASSERT_TRUE(queue->BackgroundDownloadFile());
    // At least two requests reached the server, so transfers are in flight when the queue is
    // destroyed.
    ASSERT_TRUE(mapServer().waitForRequests("/slow/a", 2, 3000ms));

    const auto start = std::chrono::steady_clock::now();
    queue.reset();
    // Far below the 5 second delay, so destruction must abort the transfers rather than wait for
    // them.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
    EXPECT_EQ(0, m_completions.calls());
    // No partial or temporary file is left in the folder.
    EXPECT_TRUE(fileNames(folder()).empty());
}

TEST_F(QZDownloadQueueTest, DestroyedBeforeStartingOrWithWorkNotHandedOver)
{
    auto idle = makeQueue();
    // A queue that never started has no worker to join.
    idle.reset();

    auto staged = makeQueue();
    ASSERT_TRUE(staged->Add(request("/x", "x"), nullptr, "", true));
    staged.reset();
    // Work staged with Add but never handed over by BackgroundDownloadFile sends nothing and
    // reports nothing.
    EXPECT_EQ(0u, mapServer().requestCount());
    EXPECT_EQ(0, m_completions.calls());
}

/// A completion that destroys its own queue, as an owner torn down from the queue's thread does,
/// and then works on a little: its worker outlives the queue.
struct SelfDestroying
{
    // Owned here so the completion can take it and destroy it on the queue's own thread.
    std::unique_ptr<QZDownloadQueue> queue;
    std::mutex mutex;
    std::condition_variable done;
    bool destroyed = false;
    std::atomic<bool> returned{false};

    static void OnComplete(PLTX::PltxArray<QZGeoSpatialDownloadRequest>&, uint64_t user)
    {
        auto* self = reinterpret_cast<SelfDestroying*>(user);
        std::unique_ptr<QZDownloadQueue> queue;
        {
            std::lock_guard<std::mutex> lock(self->mutex);
            // Taken out under the lock the test thread holds across BackgroundDownloadFile, so the
            // queue cannot be destroyed before that call has returned.
            queue = std::move(self->queue);
        }
        // The queue is destroyed from within its own completion, on its worker thread.
        queue.reset();
        {
            std::lock_guard<std::mutex> lock(self->mutex);
            self->destroyed = true;
            self->done.notify_all();
        }
        // Keeps the completion running after destroyed is signalled, so the test can check that
        // StopAllWorkers waits for it.
        std::this_thread::sleep_for(300ms);
        self->returned = true;
    }
};

// The worker of a queue destroyed by its own completion is never left to run on its own: it
// stays listed until the process-wide stop joins it, after its completion has returned.
TEST_F(QZDownloadQueueTest, MayBeDestroyedFromItsOwnCompletionAndIsJoinedLater)
{
    ASSERT_TRUE(writeFixture("f", "f"));
    SelfDestroying owner;
    owner.queue = std::make_unique<QZDownloadQueue>();
    owner.queue->SetDownloadQueueCompleteFunc(&SelfDestroying::OnComplete,
                                              reinterpret_cast<uint64_t>(&owner));
    ASSERT_TRUE(owner.queue->Add(request("/f", "f"), nullptr, "", true));
    {
        // Held across the call so the completion cannot take the queue until the call has
        // returned.
        std::lock_guard<std::mutex> lock(owner.mutex);
        ASSERT_TRUE(owner.queue->BackgroundDownloadFile());
    }
    {
        std::unique_lock<std::mutex> lock(owner.mutex);
        ASSERT_TRUE(owner.done.wait_for(lock, 5000ms, [&] { return owner.destroyed; }));
    }
    // The destroyed queue's worker is still counted, because its completion has not returned yet.
    EXPECT_EQ(1, QZDownloadQueue::GetWorkerCount());
    QZDownloadQueue::StopAllWorkers();
    // StopAllWorkers returned only after the sleeping completion had finished.
    EXPECT_TRUE(owner.returned);
    EXPECT_EQ(0, QZDownloadQueue::GetWorkerCount());
}

/// A completion whose first call waits until released, and that reads each reported file as it
/// completes it.
struct HeldCompletion
{
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    std::vector<std::string> contents; ///< of each reported request's file, in completion order

    static void OnComplete(PLTX::PltxArray<QZGeoSpatialDownloadRequest>& finished, uint64_t user)
    {
        auto* self = reinterpret_cast<HeldCompletion*>(user);
        std::unique_lock<std::mutex> lock(self->mutex);
        if (!self->entered)
        {
            self->entered = true;
            self->changed.notify_all();
            // wait_for releases the mutex while waiting, so release can take it; the first call
            // blocks up to 5 seconds.
            self->changed.wait_for(lock, 5000ms, [&] { return self->released; });
        }
        for (const QZGeoSpatialDownloadRequest& request : finished)
            self->contents.push_back(readText(fs::path(request.GetLocalFile().ToStd())));
        self->changed.notify_all();
    }

    bool waitFor(const std::function<bool()>& done)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, 5000ms, done);
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
};

// The next turn downloads while the completion of the one before runs, unless it would replace a
// file that completion reports: that download waits until the completion has returned.
TEST_F(QZDownloadQueueTest, NextTurnDownloadsWhileACompletionRuns)
{
    ASSERT_TRUE(writeFixture("f/a", "a"));
    ASSERT_TRUE(writeFixture("f/b", "b"));
    const struct
    {
        const char* secondFile;
        bool downloadedMeanwhile;
    } cases[] = {
        {"other", true},
        {"first", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.secondFile);
        // Clears the previous case's /f/b request so it cannot satisfy this case's probe.
        mapServer().clearRequests();
        HeldCompletion completion;
        auto queue = std::make_unique<QZDownloadQueue>();
        queue->SetDownloadQueueCompleteFunc(&HeldCompletion::OnComplete,
                                            reinterpret_cast<uint64_t>(&completion));
        // One request per turn, so each request has its own completion call.
        ASSERT_TRUE(queue->SetTurnRequestNum(1));
        ASSERT_TRUE(queue->Add(request("/f/a", "first"), nullptr, "", true));
        ASSERT_TRUE(queue->Add(request("/f/b", c.secondFile), nullptr, "", true));
        ASSERT_TRUE(queue->BackgroundDownloadFile());
        ASSERT_TRUE(completion.waitFor([&] { return completion.entered; }));
        EXPECT_EQ(c.downloadedMeanwhile,
                  mapServer().waitForRequests("/f/b", 1, c.downloadedMeanwhile ? 3000ms : 300ms));
        completion.release();
        ASSERT_TRUE(completion.waitFor([&] { return completion.contents.size() == 2; }));
        // "a" proves the first completion read its file before the second download replaced it.
        EXPECT_EQ((std::vector<std::string>{"a", "b"}), completion.contents);
        EXPECT_EQ(0, queue->GetCount());
    }
}

/// A completion that records the files it is given and destroys its queue on its second call,
/// once the turn after that one has been downloaded.
struct DestroyingOnSecond
{
    gavrona::MapServer* server = nullptr;
    std::unique_ptr<QZDownloadQueue> queue;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> files;
    bool destroyed = false;

    static void OnComplete(PLTX::PltxArray<QZGeoSpatialDownloadRequest>& finished, uint64_t user)
    {
        auto* self = reinterpret_cast<DestroyingOnSecond*>(user);
        std::unique_lock<std::mutex> lock(self->mutex);
        for (const QZGeoSpatialDownloadRequest& request : finished)
            self->files.push_back(fs::path(request.GetLocalFile().ToStd()).filename().string());
        // The first call only records its file.
        if (self->files.size() < 2)
            return;
        // On the second call, waits until the third turn's download has reached the server, so
        // that turn is downloaded while this completion runs.
        self->server->waitForRequests("/f/3", 1, 3000ms);
        std::unique_ptr<QZDownloadQueue> queue = std::move(self->queue);
        queue.reset();
        self->destroyed = true;
        self->changed.notify_all();
    }
};

// Completions come one turn at a time in the order added; a queue destroyed by its second
// completion, with the next turn downloaded and waiting, reports nothing more and its threads
// are joined by the process-wide stop.
TEST_F(QZDownloadQueueTest, CompletesInOrderUntilDestroyedByItsCompletion)
{
    for (const char* name : {"1", "2", "3", "4"})
        ASSERT_TRUE(writeFixture(std::string("f/") + name, name));
    DestroyingOnSecond owner;
    owner.server = &mapServer();
    owner.queue = std::make_unique<QZDownloadQueue>();
    owner.queue->SetDownloadQueueCompleteFunc(&DestroyingOnSecond::OnComplete,
                                              reinterpret_cast<uint64_t>(&owner));
    ASSERT_TRUE(owner.queue->SetTurnRequestNum(1));
    {
        // Held so the completion cannot take the queue before BackgroundDownloadFile has returned
        // here.
        std::lock_guard<std::mutex> lock(owner.mutex);
        for (const char* name : {"1", "2", "3", "4"})
            ASSERT_TRUE(
                owner.queue->Add(request(std::string("/f/") + name, name), nullptr, "", true));
        ASSERT_TRUE(owner.queue->BackgroundDownloadFile());
    }
    {
        std::unique_lock<std::mutex> lock(owner.mutex);
        ASSERT_TRUE(owner.changed.wait_for(lock, 5000ms, [&] { return owner.destroyed; }));
    }
    // A zero timeout: the third request must already have been received.
    EXPECT_TRUE(mapServer().waitForRequests("/f/3", 1, 0ms));
    QZDownloadQueue::StopAllWorkers();
    EXPECT_EQ(0, QZDownloadQueue::GetWorkerCount());
    std::lock_guard<std::mutex> lock(owner.mutex);
    // The downloaded third turn is never reported once the queue is gone.
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), owner.files);
}

/// A completion that takes its time.
struct SlowCompletion
{
    std::atomic<bool> entered{false};
    std::atomic<bool> returned{false};

    static void OnComplete(PLTX::PltxArray<QZGeoSpatialDownloadRequest>&, uint64_t user)
    {
        auto* self = reinterpret_cast<SlowCompletion*>(user);
        self->entered = true;
        // Long enough that StopAllWorkers is called while this completion is still running.
        std::this_thread::sleep_for(300ms);
        self->returned = true;
    }
};

// The process-wide stop, as a library does before it unloads: transfers under way are aborted,
// a completion under way has returned, every worker is joined, and the queues download nothing
// more but can still be destroyed.
TEST_F(QZDownloadQueueTest, StopAllWorkersEndsEveryWorker)
{
    ASSERT_TRUE(writeFixture("slow/a", "a"));
    ASSERT_TRUE(writeFixture("f", "f"));
    gavrona::MapServerRule slow;
    slow.path = "/slow/";
    slow.prefix = true;
    slow.delay = 5000ms;
    ASSERT_TRUE(mapServer().setRule(slow));

    // Stuck on the 5 second answer, so StopAllWorkers must abort a transfer in flight.
    auto waiting = makeQueue();
    ASSERT_TRUE(waiting->Add(request("/slow/a", "a"), nullptr, "", true));
    ASSERT_TRUE(waiting->BackgroundDownloadFile());
    SlowCompletion completion;
    auto completing = std::make_unique<QZDownloadQueue>();
    completing->SetDownloadQueueCompleteFunc(&SlowCompletion::OnComplete,
                                             reinterpret_cast<uint64_t>(&completion));
    ASSERT_TRUE(completing->Add(request("/f", "f"), nullptr, "", true));
    ASSERT_TRUE(completing->BackgroundDownloadFile());
    ASSERT_TRUE(mapServer().waitForRequests("/slow/a", 1, 3000ms));
    // Polls for up to 5 seconds until the second queue's completion has started.
    for (int i = 0; i < 500 && !completion.entered; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(completion.entered);
    // One worker per queue, both still running.
    EXPECT_EQ(2, QZDownloadQueue::GetWorkerCount());

    const auto start = std::chrono::steady_clock::now();
    QZDownloadQueue::StopAllWorkers();
    // Below the 5 second delay, so the slow transfer was aborted rather than awaited.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
    EXPECT_TRUE(completion.returned);
    EXPECT_EQ(0, QZDownloadQueue::GetWorkerCount());
    // The waiting queue's aborted request is not reported; the completing queue reports only to
    // its own SlowCompletion.
    EXPECT_EQ(0, m_completions.calls());

    ASSERT_TRUE(waiting->Add(request("/f", "again"), nullptr, "", true));
    // After the process-wide stop, Add still stages but the queue refuses to start downloading
    // again.
    EXPECT_FALSE(waiting->BackgroundDownloadFile());
    waiting.reset();
    completing.reset();
    // Destroying the stopped queues downloads nothing that was staged after the stop.
    EXPECT_FALSE(fs::exists(folder() / "again"));
    EXPECT_EQ(0, m_completions.calls());
}

} // namespace
