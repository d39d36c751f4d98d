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

/// The stack size of the calling thread; 0 when it cannot be read.
std::size_t stackSizeHere()
{
    pthread_attr_t attributes;
    if (::pthread_getattr_np(::pthread_self(), &attributes) != 0)
        return 0;
    std::size_t size = 0;
    ::pthread_attr_getstacksize(&attributes, &size);
    ::pthread_attr_destroy(&attributes);
    return size;
}

// Callers on as many threads as the runner runs side by side each wait, inside their work, until
// every other work has begun: they all finish only if the works run at once, each on a large
// stack. While every runner thread is busy, a call made by a work runs at once; a work that throws
// fails without ending its thread, and the threads are still free for the next calls.
TEST(OwnStackRunner, CallsOfSeveralThreadsRunSideBySideOnLargeStacks)
{
    const unsigned callers = OwnStackRunner::MaxThreads();
    if (callers < 2)
        GTEST_SKIP() << "one processor core: one runner thread";
    std::mutex mutex;
    std::condition_variable arrived;
    unsigned begun = 0;
    std::vector<int> met(callers, 0);
    std::vector<int> nested(callers, 0);
    std::vector<std::size_t> stacks(callers, 0);
    std::vector<int> ran(callers, 0);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < callers; ++i)
    {
        threads.emplace_back(
            [&, i]
            {
                ran[i] = OwnStackRunner::Run(
                    kStackBytes,
                    [&, i]
                    {
                        stacks[i] = stackSizeHere();
                        std::unique_lock<std::mutex> lock(mutex);
                        ++begun;
                        arrived.notify_all();
                        met[i] = arrived.wait_for(lock, 5s, [&] { return begun == callers; });
                        lock.unlock();
                        nested[i] = OwnStackRunner::Run(kStackBytes, [] {});
                    });
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (unsigned i = 0; i < callers; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ran[i]);
        EXPECT_TRUE(met[i]) << "the works took turns";
        EXPECT_TRUE(nested[i]);
        EXPECT_GE(stacks[i], kStackBytes);
    }

    threads.clear();
    std::vector<int> outcomes(2 * callers, -1);
    for (unsigned i = 0; i < 2 * callers; ++i)
    {
        threads.emplace_back(
            [&, i]
            {
                outcomes[i] = OwnStackRunner::Run(kStackBytes,
                                                  [i]
                                                  {
                                                      if (i % 2 == 1)
                                                          throw std::runtime_error("refused");
                                                  });
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (unsigned i = 0; i < 2 * callers; ++i)
        EXPECT_EQ(i % 2 == 0 ? 1 : 0, outcomes[i]) << i;
}
} // namespace
