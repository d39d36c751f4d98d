/*
 * Process-wide counter starting at zero; only Advance moves it, and Now reads it atomically.
 */
#include <atomic>
#include <firebreath/BrowserClock.h>

namespace FB
{
namespace
{
std::atomic<std::uint64_t> g_now{0};
} // namespace

std::uint64_t BrowserClock::Now()
{
    return g_now.load();
}

void BrowserClock::Advance(unsigned int ms)
{
    g_now.fetch_add(ms);
}

} // namespace FB
