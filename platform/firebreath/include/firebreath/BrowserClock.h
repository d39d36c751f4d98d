#pragma once

#include <cstdint>

namespace FB
{

/// The browser's virtual clock: milliseconds of browser time since the process started, moved
/// only by the browser's rounds. One clock per process; readable from any thread.
class BrowserClock
{
public:
    BrowserClock() = delete;

    /// Browser time in milliseconds; 0 until the browser first moves it.
    static std::uint64_t Now();
    /// Moves browser time on by ms.
    static void Advance(unsigned int ms);
};

} // namespace FB
