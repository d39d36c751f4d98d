#pragma once

#include <cstddef>
#include <functional>

namespace QZR
{
/// Runs work on a thread of its own with a stack of a chosen size and waits for it, so that
/// deep recursion in the work has room the calling thread (a browser or download thread) may
/// not have.
class OwnStackRunner
{
public:
    /// Runs `work` on a new thread with a stack of `stackBytes` bytes and joins it; false when
    /// the thread cannot be started or the work ends in an exception.
    static bool Run(std::size_t stackBytes, const std::function<void()>& work);
};

} // namespace QZR
