/*
 * Implements SetTimer, GetDC, ReleaseDC, GetDeviceCaps, GetParent and GetWindowRect over
 * FireBreath plug-in windows, looked up from their HWND. A device context is a heap object that
 * records the window it came from. The context is registered in one process-wide, mutex-guarded
 * map keyed by its own address, and that address is the HDC the caller gets. GetDC adds an entry;
 * ReleaseDC removes it only when given the same window; GetDeviceCaps reads the window under the
 * lock and queries it after the lock is released. The first four functions write an entry to the
 * call journal before doing anything else.
 */
#include "WideText.h"

#include <firebreath/PluginWindowWin.h>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <win32/Win32StandIn.h>
#include <windows.h>

// A device context: the window it was taken from.
struct HDC__
{
    // The HWND given to GetDC, which may be null; ReleaseDC must pass this same value.
    HWND window;
};

namespace
{
struct DeviceContexts
{
    std::mutex mutex;
    // The map owns every open context, and each key is the context's own address.
    std::unordered_map<HDC, std::unique_ptr<HDC__>> open;
};

// A function-local static, so it is built on first use and shared by all callers.
DeviceContexts& deviceContexts()
{
    static DeviceContexts contexts;
    return contexts;
}
} // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    win32::Record("SetTimer(" + std::to_string(id) + "," + std::to_string(elapse) + ")");
    FB::PluginWindowWin* window = FB::PluginWindowWin::fromHWND(hwnd);
    // Returns 0 for a handle that is no plug-in window, and also whenever a callback procedure is
    // given.
    if (!window || proc)
        return 0;
    window->setTimer(static_cast<unsigned int>(id), elapse);
    // Id 0 returns 1, for example SetTimer(hwnd, 0, 15, nullptr) returns 1, although the window's
    // timer was set with id 0.
    return id ? id : 1;
}

HDC GetDC(HWND hwnd)
{
    win32::Record("GetDC");
    // A null hwnd still gets a context; a non-null handle of no plug-in window gets null.
    if (hwnd && !FB::PluginWindowWin::fromHWND(hwnd))
        return nullptr;
    auto context = std::make_unique<HDC__>(HDC__{hwnd});
    // The address is read before the move, because the unique_ptr is empty afterwards.
    HDC dc = context.get();
    DeviceContexts& contexts = deviceContexts();
    std::lock_guard<std::mutex> lock(contexts.mutex);
    contexts.open.emplace(dc, std::move(context));
    return dc;
}

int ReleaseDC(HWND hwnd, HDC dc)
{
    win32::Record("ReleaseDC");
    DeviceContexts& contexts = deviceContexts();
    std::lock_guard<std::mutex> lock(contexts.mutex);
    auto it = contexts.open.find(dc);
    // An unknown context, or one released with another window, returns 0 and stays open.
    if (it == contexts.open.end() || it->second->window != hwnd)
        return 0;
    contexts.open.erase(it);
    return 1;
}

int GetDeviceCaps(HDC dc, int index)
{
    win32::Record("GetDeviceCaps(" + std::to_string(index) + ")");
    HWND hwnd = nullptr;
    {
        DeviceContexts& contexts = deviceContexts();
        std::lock_guard<std::mutex> lock(contexts.mutex);
        auto it = contexts.open.find(dc);
        if (it == contexts.open.end())
            return 0;
        // The window is copied out so the plug-in window is queried without holding the lock.
        hwnd = it->second->window;
    }
    // Only LOGPIXELSX and LOGPIXELSY are answered; any other index gets 0.
    if (index != LOGPIXELSX && index != LOGPIXELSY)
        return 0;
    // A context taken with a null window reports 96 on both axes.
    if (!hwnd)
        return 96;
    const FB::PluginWindowWin* window = FB::PluginWindowWin::fromHWND(hwnd);
    // The window has gone since GetDC was called, so the answer is 0.
    if (!window)
        return 0;
    return index == LOGPIXELSX ? window->getDpiX() : window->getDpiY();
}

HWND GetParent(HWND hwnd)
{
    const FB::PluginWindowWin* window = FB::PluginWindowWin::fromHWND(hwnd);
    return window ? window->getParentHWND() : nullptr;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    const FB::PluginWindowWin* window = FB::PluginWindowWin::fromHWND(hwnd);
    // A null output rectangle also gives FALSE, and nothing is written.
    if (!window || !rect)
        return FALSE;
    const FB::WindowRect position = window->getWindowPosition();
    *rect = RECT{position.left, position.top, position.right, position.bottom};
    return TRUE;
}

namespace Win32StandIn
{
// Counts the contexts from GetDC that ReleaseDC has not yet removed.
int GetOpenDeviceContextCount()
{
    DeviceContexts& contexts = deviceContexts();
    std::lock_guard<std::mutex> lock(contexts.mutex);
    return static_cast<int>(contexts.open.size());
}
} // namespace Win32StandIn
