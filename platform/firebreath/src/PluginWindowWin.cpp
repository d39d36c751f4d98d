#include <cstdint>
#include <firebreath/PluginWindowWin.h>
#include <map>
#include <mutex>

namespace FB
{

namespace
{

// Live windows by handle. Handles count up from a base that no real pointer of ours has and
// are never dereferenced.
struct HandleRegistry
{
    std::mutex mutex;
    std::uintptr_t next = 0x10000;
    std::map<HWND, PluginWindowWin*> windows;
};

HandleRegistry& registry()
{
    static HandleRegistry* instance = new HandleRegistry;
    return *instance;
}

} // namespace

PluginWindowWin::PluginWindowWin(int width, int height) : PluginWindow(width, height)
{
    HandleRegistry& handles = registry();
    std::lock_guard<std::mutex> lock(handles.mutex);
    m_hwnd = reinterpret_cast<HWND>(handles.next);
    handles.next += 4;
    handles.windows.emplace(m_hwnd, this);
}

PluginWindowWin::~PluginWindowWin()
{
    HandleRegistry& handles = registry();
    std::lock_guard<std::mutex> lock(handles.mutex);
    handles.windows.erase(m_hwnd);
}

PluginWindowWin* PluginWindowWin::fromHWND(HWND hwnd)
{
    HandleRegistry& handles = registry();
    std::lock_guard<std::mutex> lock(handles.mutex);
    const auto found = handles.windows.find(hwnd);
    return found == handles.windows.end() ? nullptr : found->second;
}

} // namespace FB
