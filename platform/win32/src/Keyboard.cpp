/*
 * Keeps the down state of 256 virtual keys in atomic flags that tests set. GetKeyState and
 * GetAsyncKeyState read the same flag, so they always agree. Keys outside 0–255 read as up, and
 * setting them does nothing.
 */
#include <array>
#include <atomic>
#include <win32/Win32StandIn.h>
#include <windows.h>

namespace
{
std::array<std::atomic<bool>, 256>& keys()
{
    static std::array<std::atomic<bool>, 256> state{};
    return state;
}

SHORT stateOf(int key)
{
    if (key < 0 || key > 255)
        return 0;
    // 0x8000 sets the sign bit of a SHORT, so a key that is down reads as negative.
    return keys()[static_cast<std::size_t>(key)].load() ? static_cast<SHORT>(0x8000) : SHORT(0);
}
} // namespace

SHORT GetKeyState(int key)
{
    return stateOf(key);
}

SHORT GetAsyncKeyState(int key)
{
    return stateOf(key);
}

namespace Win32StandIn
{
void SetKeyDown(int key, bool down)
{
    if (key >= 0 && key <= 255)
        keys()[static_cast<std::size_t>(key)].store(down);
}

void ReleaseAllKeys()
{
    for (auto& key : keys())
        key.store(false);
}
} // namespace Win32StandIn
