/*
 * Tests a queue of tasks that any thread may post to but only the thread marked as the browser
 * thread runs. RunPending runs the queued tasks and returns how many it ran. WaitForPending blocks
 * until a task is queued or the time-out passes, and runs nothing itself. DiscardPending drops the
 * queued tasks and returns their count. Every test first marks its own thread as the browser
 * thread and empties the queue, so that tasks left over from an earlier test are never counted.
 */
#include <atomic>
#include <chrono>
#include <firebreath/BrowserThread.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

class BrowserThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FB::BrowserThread::SetCurrentThread();
        FB::BrowserThread::DiscardPending();
    }
};

TEST_F(BrowserThreadTest, RunsPostedTasksInOrderOnThePump)
{
    std::vector<int> order;
    // Post only queues the task, so nothing runs until the next RunPending.
    FB::BrowserThread::Post([&order] { order.push_back(1); });
    FB::BrowserThread::Post([&order] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(FB::BrowserThread::PendingCount(), 2u);
    EXPECT_EQ(FB::BrowserThread::RunPending(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // A second pump right after the first finds the queue empty and returns 0.
    EXPECT_EQ(FB::BrowserThread::RunPending(), 0u);
}

TEST_F(BrowserThreadTest, TasksPostedWhileRunningWaitForTheNextPump)
{
    int runs = 0;
    FB::BrowserThread::Post(
        [&runs]
        {
            ++runs;
            FB::BrowserThread::Post([&runs] { ++runs; });
        });
    // The task posted from inside the first one is not run by this same pump; it is left for the
    // next call, which returns 1.
    EXPECT_EQ(FB::BrowserThread::RunPending(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(FB::BrowserThread::RunPending(), 1u);
    EXPECT_EQ(runs, 2);
}

TEST_F(BrowserThreadTest, AFailingTaskDoesNotStopThePump)
{
    bool ran = false;
    // The exception is caught inside the pump: the failing task still counts as run, so the total
    // is 2, and the task after it still runs.
    FB::BrowserThread::Post([] { throw std::runtime_error("listener failed"); });
    FB::BrowserThread::Post([&ran] { ran = true; });
    EXPECT_EQ(FB::BrowserThread::RunPending(), 2u);
    EXPECT_TRUE(ran);
}

TEST_F(BrowserThreadTest, OnlyTheBrowserThreadPumps)
{
    EXPECT_TRUE(FB::BrowserThread::IsBrowserThread());
    std::atomic<bool> ran{false};
    bool otherIsBrowser = true;
    std::size_t otherRan = 1;
    std::thread other(
        [&]
        {
            // A task posted from another thread goes into the same queue, but the other thread's
            // RunPending returns 0 and runs nothing. The task waits until the browser thread
            // pumps.
            FB::BrowserThread::Post([&ran] { ran = true; });
            otherIsBrowser = FB::BrowserThread::IsBrowserThread();
            otherRan = FB::BrowserThread::RunPending();
        });
    other.join();
    EXPECT_FALSE(otherIsBrowser);
    EXPECT_EQ(otherRan, 0u);
    EXPECT_FALSE(ran);
    EXPECT_EQ(FB::BrowserThread::RunPending(), 1u);
    EXPECT_TRUE(ran);
}

TEST_F(BrowserThreadTest, ManyThreadsPostSafely)
{
    constexpr int threads = 8;
    constexpr int postsEach = 200;
    std::atomic<int> runs{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t)
    {
        posters.emplace_back(
            [&runs]
            {
                for (int i = 0; i < postsEach; ++i)
                {
                    FB::BrowserThread::Post([&runs] { ++runs; });
                }
            });
    }
    std::size_t ran = 0;
    // The pump keeps running while posting is still going on, and stops once the returned counts
    // add up to all 8 × 200 = 1600 tasks. yield lets the posters make progress between passes.
    while (ran < static_cast<std::size_t>(threads * postsEach))
    {
        ran += FB::BrowserThread::RunPending();
        std::this_thread::yield();
    }
    for (auto& poster : posters)
    {
        poster.join();
    }
    EXPECT_EQ(runs, threads * postsEach);
}

// A pump waiting for work wakes as soon as another thread posts, long before its time-out, and
// without work it gives up after the time-out.
TEST_F(BrowserThreadTest, AWaitingPumpWakesWhenATaskIsPosted)
{
    using namespace std::chrono;
    // With an empty queue the wait gives up after 20 ms and returns false.
    EXPECT_FALSE(FB::BrowserThread::WaitForPending(milliseconds(20)));
    bool ran = false;
    const auto start = steady_clock::now();
    std::thread poster(
        [&ran]
        {
            std::this_thread::sleep_for(milliseconds(20));
            FB::BrowserThread::Post([&ran] { ran = true; });
        });
    EXPECT_TRUE(FB::BrowserThread::WaitForPending(seconds(30)));
    // The poster waits only 20 ms, so a wait cut short by the post ends far below the 20-second
    // bound. Reaching the 30-second time-out instead would fail this check.
    EXPECT_LT(steady_clock::now() - start, seconds(20));
    poster.join();
    EXPECT_FALSE(ran) << "waiting runs nothing";
    // The task is still queued, so this wait returns true at once instead of sleeping.
    EXPECT_TRUE(FB::BrowserThread::WaitForPending(seconds(30))) << "a queued task ends the wait";
    EXPECT_EQ(FB::BrowserThread::RunPending(), 1u);
    EXPECT_TRUE(ran);
}

TEST_F(BrowserThreadTest, DiscardDropsWithoutRunning)
{
    bool ran = false;
    FB::BrowserThread::Post([&ran] { ran = true; });
    // Discarding returns the number of tasks dropped; none of them runs, and the next pump finds
    // nothing.
    EXPECT_EQ(FB::BrowserThread::DiscardPending(), 1u);
    EXPECT_EQ(FB::BrowserThread::RunPending(), 0u);
    EXPECT_FALSE(ran);
}

} // namespace
