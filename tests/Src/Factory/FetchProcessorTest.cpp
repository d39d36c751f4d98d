#include "Factory/FetchProcessor.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;

/// A count that work waits on: threads wait until it reaches a value, at most ten seconds.
class Count
{
public:
    void Add()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_value;
        }
        m_changed.notify_all();
    }

    bool WaitFor(int value)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 10s, [&] { return m_value >= value; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_value = 0;
};

// Three pieces of work run side by side: the first waits until the others have started and the
// last finishes first. Their hand-overs still run in the order the work was given.
TEST(FetchProcessor, ReadsSideBySideAndHandsOverInTheOrderGiven)
{
    FetchProcessor processor(3);
    Count started;
    Count finished;
    Count handed;
    std::vector<int> handedOver;
    std::vector<int> sawOthers(3, 0);
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(processor.Submit(
            [&, i]
            {
                started.Add();
                // The first waits for both others to start, the second for the third to end.
                if (i == 0)
                    sawOthers[0] = started.WaitFor(3);
                else if (i == 1)
                    sawOthers[1] = finished.WaitFor(1);
                else
                    sawOthers[2] = 1;
                finished.Add();
                return [&handedOver, &handed, i]
                {
                    handedOver.push_back(i);
                    handed.Add();
                };
            }));
    }
    ASSERT_TRUE(handed.WaitFor(3));
    processor.Stop();
    EXPECT_EQ((std::vector<int>{1, 1, 1}), sawOthers)
        << "a piece of work held up the ones given after it";
    EXPECT_EQ((std::vector<int>{0, 1, 2}), handedOver);
    EXPECT_EQ(0, FetchProcessor::GetThreadCount());
}

// Stopping drops the work not yet begun, waits for the work under way, joins every thread and
// refuses later work; so does stopping every processor of the process.
TEST(FetchProcessor, StoppingDropsWaitingWorkAndJoinsItsThreads)
{
    for (const bool all : {false, true})
    {
        SCOPED_TRACE(all ? "StopAll" : "Stop");
        FetchProcessor processor(1);
        std::atomic<bool> refused{false};
        std::atomic<bool> laterRan{false};
        std::atomic<int> handedOver{0};
        // The first piece of work runs until the processor refuses new work, that is until the
        // stop has begun; the second waits behind it on the one thread.
        Count started;
        ASSERT_TRUE(processor.Submit(
            [&]
            {
                started.Add();
                while (processor.Submit([] { return FetchProcessor::Delivery(); }))
                    std::this_thread::sleep_for(1ms);
                refused = true;
                return [&handedOver] { ++handedOver; };
            }));
        ASSERT_TRUE(processor.Submit(
            [&]
            {
                laterRan = true;
                return [&handedOver] { ++handedOver; };
            }));
        ASSERT_TRUE(started.WaitFor(1));
        EXPECT_EQ(1, FetchProcessor::GetThreadCount());
        if (all)
            FetchProcessor::StopAll();
        else
            processor.Stop();
        const int handedAtStop = handedOver;
        EXPECT_TRUE(refused);
        EXPECT_FALSE(laterRan);
        EXPECT_EQ(0, FetchProcessor::GetThreadCount());
        EXPECT_FALSE(processor.Submit([&] { return [&handedOver] { ++handedOver; }; }));
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(handedAtStop, handedOver) << "a hand-over ran after the stop";
    }
}

// Work that throws ends without a hand-over; the hand-overs after it still run, in order.
TEST(FetchProcessor, WorkThatThrowsHoldsUpNoHandOver)
{
    FetchProcessor processor(2);
    Count handed;
    std::vector<int> handedOver;
    ASSERT_TRUE(processor.Submit([]() -> FetchProcessor::Delivery
                                 { throw std::runtime_error("unreadable"); }));
    ASSERT_TRUE(processor.Submit(
        [&]
        {
            return [&]
            {
                handedOver.push_back(1);
                handed.Add();
            };
        }));
    ASSERT_TRUE(handed.WaitFor(1));
    processor.Stop();
    EXPECT_EQ(std::vector<int>{1}, handedOver);
}
} // namespace
