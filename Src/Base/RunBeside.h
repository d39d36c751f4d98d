#pragma once

#include <memory>
#include <system_error>
#include <thread>
#include <utility>

/// Starts `work` on `thread`, which runs nothing, so that the caller goes on beside it; when no
/// thread can be had, runs `work` on the calling thread before returning. Either way the work is
/// done once, and the caller joins `thread` when it is joinable.
template <class Work> void RunBeside(std::thread& thread, Work work)
{
    // Held here until the thread has its own share: a thread that cannot start leaves the work
    // to be done here.
    auto task = std::make_shared<Work>(std::move(work));
    try
    {
        thread = std::thread([task] { (*task)(); });
    }
    catch (const std::system_error&)
    {
        (*task)();
    }
}
