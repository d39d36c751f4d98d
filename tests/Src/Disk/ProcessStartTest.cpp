#include "Disk/ProcessStart.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

// A process's start time tells it from a later one of the same id only while it stays what it
// was: growing the process (its memory, its threads) changes other fields of its status, never
// this one.
TEST(ProcessStartTime, StaysWhileAProcessGrowsAndIsNothingForAProcessThatIsGone)
{
    const std::optional<uint64_t> before = ProcessStartTime(::getpid());
    ASSERT_TRUE(before);
    const size_t bytes = 64u << 20;
    void* grown =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(grown, MAP_FAILED);
    EXPECT_EQ(ProcessStartTime(::getpid()), before);
    ::munmap(grown, bytes);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(ProcessStartTime(child));
    EXPECT_FALSE(ProcessStartTime(0));
    EXPECT_FALSE(ProcessStartTime(-1));
}
