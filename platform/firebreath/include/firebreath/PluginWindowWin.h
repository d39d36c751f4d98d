#pragma once

#include <firebreath/PluginWindow.h>

/// The Windows window handle type, declared as Windows does so that the Win32 stand-in can
/// repeat the same declaration.
struct HWND__;
typedef HWND__* HWND;

namespace FB
{

/// The plug-in window as the Windows hosting gives it: a PluginWindow with a window handle
/// that the Win32 stand-in resolves with fromHWND, a parent window handle, and the option to
/// report background erasing as handled. Made and destroyed on the browser thread.
class PluginWindowWin : public PluginWindow
{
public:
    /// A window with a new handle, registered until the window is destroyed; no parent.
    PluginWindowWin(int width, int height);
    ~PluginWindowWin() override;

    /// The window's handle; never reused by a later window.
    HWND getHWND() const { return m_hwnd; }
    /// The window with handle hwnd, or null for an unknown or destroyed window's handle.
    static PluginWindowWin* fromHWND(HWND hwnd);

    /// The parent window's handle (the page area the plug-in sits in), null when none.
    HWND getParentHWND() const { return m_parent; }
    /// Sets the parent window's handle.
    void setParentHWND(HWND parent) { m_parent = parent; }

    /// When true, the window reports WM_ERASEBKGND as handled instead of passing it on.
    void setSuppressEraseBackground(bool suppress) { m_suppressEraseBackground = suppress; }
    /// The erase-background suppression flag (false unless set).
    bool getSuppressEraseBackground() const { return m_suppressEraseBackground; }

private:
    HWND m_hwnd;
    HWND m_parent = nullptr;
    bool m_suppressEraseBackground = false;
};

} // namespace FB
