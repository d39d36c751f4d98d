#pragma once

#include <cstddef>
#include <functional>

namespace QZR
{
/// Runs work on a stack of a chosen size and waits for it, so that deep recursion in the work has
/// room the calling thread (a browser or download thread) may not have. The work runs on the
/// calling thread itself, which switches to the larger stack for it and back: its memory comes
/// from where the caller's comes from, and calls from several threads run side by side. Each
/// thread's stack is made by its first call and kept for its later ones, and let go when the
/// thread ends.
class OwnStackRunner
{
public:
    /// Runs `work` on a stack of at least `stackBytes` bytes and returns when it is done; false
    /// when no such stack can be had or the work ends in an exception. Called from work it runs,
    /// runs the work at once.
    static bool Run(std::size_t stackBytes, const std::function<void()>& work);
};

} // namespace QZR
