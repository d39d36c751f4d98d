#include "OwnStackRunner.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <gtest/gtest.h>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using QZR::OwnStackRunner;

constexpr std::size_t kStackBytes = 32u * 1024u * 1024u;
constexpr std::size_t kFrameBytes = 16u * 1024u;

// Recursion that uses about `depth` times `kFrameBytes` of stack; the sum keeps the frames.
std::size_t deepSum(std::size_t depth)
{
    volatile char frame[kFrameBytes];
    frame[0] = static_cast<char>(depth);
    frame[kFrameBytes - 1] = 1;
    return depth == 0 ? 0 : deepSum(depth - 1) + static_cast<std::size_t>(frame[kFrameBytes - 1]);
}

// Runs `body` on a thread of its own whose stack has `stackBytes` bytes, and waits for it.
template <class Body> void onThreadWithStack(std::size_t stackBytes, Body body)
{
    struct Call
    {
        Body body;
        static void* run(void* self)
        {
            static_cast<Call*>(self)->body();
            return nullptr;
        }
    } call{body};
    pthread_attr_t attributes;
    ASSERT_EQ(0, ::pthread_attr_init(&attributes));
    ASSERT_EQ(0, ::pthread_attr_setstacksize(&attributes, stackBytes));
    pthread_t thread{};
    ASSERT_EQ(0, ::pthread_create(&thread, &attributes, &Call::run, &call));
    ::pthread_attr_destroy(&attributes);
    ::pthread_join(thread, nullptr);
}

// A thread with a small stack recurses far deeper than its stack within the work, on its own
// thread, and again on a later call, which reuses the stack, and with a larger stack asked for.
TEST(OwnStackRunner, WorkRecursesBeyondTheCallersStackOnTheCallersThread)
{
    constexpr std::size_t kSmallStack = 512u * 1024u;
    const std::size_t depth = kStackBytes / 2 / kFrameBytes;
    std::vector<int> ran;
    std::vector<std::size_t> sums;
    std::vector<int> sameThread;
    onThreadWithStack(
        kSmallStack,
        [&]
        {
            const std::thread::id caller = std::this_thread::get_id();
            for (std::size_t stackBytes : {kStackBytes, kStackBytes, 2 * kStackBytes})
            {
                std::size_t sum = 0;
                bool here = false;
                ran.push_back(OwnStackRunner::Run(stackBytes,
                                                  [&]
                                                  {
                                                      here = std::this_thread::get_id() == caller;
                                                      sum = deepSum(stackBytes / 2 / kFrameBytes);
                                                  }));
                sums.push_back(sum / (stackBytes / kStackBytes));
                sameThread.push_back(here);
            }
        });
    ASSERT_EQ(3u, ran.size());
    for (std::size_t i = 0; i < ran.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ran[i]);
        EXPECT_EQ(depth, sums[i]);
        EXPECT_TRUE(sameThread[i]);
    }
}

// Callers on several threads each wait, inside their work, until every other work has begun: they
// all finish only if the works run at once. A call made by a work runs at once; a work that
// throws fails, and the next call on its thread runs.
TEST(OwnStackRunner, CallsOfSeveralThreadsRunSideBySide)
{
    constexpr unsigned kCallers = 4;
    std::mutex mutex;
    std::condition_variable arrived;
    unsigned begun = 0;
    std::vector<int> met(kCallers, 0);
    std::vector<int> nested(kCallers, 0);
    std::vector<int> ran(kCallers, 0);
    std::vector<int> threw(kCallers, -1);
    std::vector<int> after(kCallers, 0);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < kCallers; ++i)
    {
        threads.emplace_back(
            [&, i]
            {
                ran[i] = OwnStackRunner::Run(
                    kStackBytes,
                    [&, i]
                    {
                        std::unique_lock<std::mutex> lock(mutex);
                        ++begun;
                        arrived.notify_all();
                        met[i] = arrived.wait_for(lock, 5s, [&] { return begun == kCallers; });
                        lock.unlock();
                        nested[i] = OwnStackRunner::Run(kStackBytes, [] {});
                    });
                threw[i] =
                    OwnStackRunner::Run(kStackBytes, [] { throw std::runtime_error("refused"); });
                after[i] = OwnStackRunner::Run(kStackBytes, [] {});
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (unsigned i = 0; i < kCallers; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ran[i]);
        EXPECT_TRUE(met[i]) << "the works took turns";
        EXPECT_TRUE(nested[i]);
        EXPECT_EQ(0, threw[i]);
        EXPECT_TRUE(after[i]);
    }
}
} // namespace
