/*
 * Four threads each take the lock 10000 times around one shared increment, so the count reaches
 * 40000 only if no two increments overlap. The second test builds a mutex with true and shows that
 * its holder may take it again while another thread may not.
 */
#include <KoToolkit/QZMutex.h>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{
TEST(QZMutex, GuardsACounterAcrossThreads)
{
    // The loop below relies on QZMutexLocker taking the mutex for the rest of each iteration's
    // scope and giving it back at the end of it.
    QZR::QZMutex mutex(0);
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 10000; ++i)
                {
                    QZR::QZMutexLocker lock(mutex);
                    ++counter;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 40000);
}

TEST(QZMutex, RecursiveMutexIsTakenAgainByItsOwnerOnly)
{
    QZR::QZMutex mutex(true);
    // std::lock_guard accepts QZMutex, so it offers lock and unlock; outer keeps it held until the
    // test returns.
    std::lock_guard<QZR::QZMutex> outer(mutex);
    ASSERT_TRUE(mutex.try_lock()); // the owner again
    mutex.unlock();
    bool otherGotIt = true;
    // outer still holds the mutex here, so the try_lock made by the new thread must fail.
    std::thread([&] { otherGotIt = mutex.try_lock(); }).join();
    EXPECT_FALSE(otherGotIt);
}

} // namespace
