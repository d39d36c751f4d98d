#pragma once

#include <cstddef>
#include <functional>

namespace QZR
{
/// Runs work on a thread with a stack of a chosen size and waits for it, so that deep recursion
/// in the work has room the calling thread (a browser or download thread) may not have. Up to
/// `MaxThreads` such threads run side by side, each taking one caller's work at a time: calls
/// from several threads run at once while a thread is free, and wait for one otherwise. The
/// threads are started as calls need them and kept, so that their stacks and memory stay ready;
/// they are stopped and joined when the library unloads.
class OwnStackRunner
{
public:
    /// Runs `work` on one of the threads, whose stacks have `stackBytes` bytes (the size the first
    /// call asks for), and waits for it; false when no thread can be started or the work ends in
    /// an exception. Called on one of those threads itself, runs the work at once.
    static bool Run(std::size_t stackBytes, const std::function<void()>& work);

    /// How many threads run work side by side at most: the machine's processor cores, from 1
    /// to 4.
    static unsigned MaxThreads();
};

} // namespace QZR
