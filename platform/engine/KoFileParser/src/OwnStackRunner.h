#pragma once

#include <cstddef>
#include <functional>

namespace QZR
{
/// Runs work on a thread with a stack of a chosen size and waits for it, so that deep recursion
/// in the work has room the calling thread (a browser or download thread) may not have. The
/// thread is started on first use and kept, so that its stack and memory stay ready; it is
/// stopped and joined when the library unloads. Calls from several threads take turns.
class OwnStackRunner
{
public:
    /// Runs `work` on the thread, whose stack has `stackBytes` bytes (the size the first call
    /// asks for), and waits for it; false when the thread cannot be started or the work ends in
    /// an exception. Called on that thread itself, runs the work at once.
    static bool Run(std::size_t stackBytes, const std::function<void()>& work);
};

} // namespace QZR
