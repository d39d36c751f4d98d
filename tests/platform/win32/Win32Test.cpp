/*
 * Checks how the Win32 functions the plug-in calls behave as provided to these tests.
 * SHGetFolderPathW resolves the local application-data folder from XDG_DATA_HOME or HOME and
 * creates it, and GetVersion takes its numbers from an environment variable. Device contexts,
 * timers, parents and rectangles come from FB::PluginWindowWin, and key state and failure switches
 * are set through Win32StandIn. Tests turn the switches and keys back off before they end, so that
 * later tests start from defaults.
 */
#include "SystemSupport.h"

#include <KoBase/QZCallJournal.h>
#include <boost/make_shared.hpp>
#include <cstdlib>
#include <filesystem>
#include <firebreath/PluginEventSink.h>
#include <firebreath/PluginEvents/WindowEvents.h>
#include <firebreath/PluginWindowWin.h>
#include <gtest/gtest.h>
#include <optional>
#include <shlobj.h>
#include <string>
#include <win32/Win32StandIn.h>
#include <windows.h>

namespace
{
using gavrona::testsupport::ScopedEnv;
using gavrona::testsupport::TemporaryFolder;

// The wide result is narrowed to std::string one code unit at a time, which keeps only ASCII paths
// intact. result receives the HRESULT.
std::string folderPath(HRESULT& result)
{
    WCHAR buffer[MAX_PATH] = {};
    result = SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer);
    std::string utf8;
    for (const WCHAR* unit = buffer; *unit; ++unit)
        utf8 += static_cast<char>(*unit); // test paths are ASCII
    return utf8;
}
} // namespace

TEST(Win32Test, LocalAppDataFollowsTheEnvironmentAndIsMadeWhenMissing)
{
    TemporaryFolder temp("win32");
    const std::string data = (temp.path() / "data").string();
    const std::string home = (temp.path() / "home").string();
    std::filesystem::create_directories(data + "/AppData/Local");
    std::filesystem::create_directories(home + "/.local/share/AppData/Local");
    const std::string bare = (temp.path() / "bare").string();
    std::filesystem::create_directories(bare);

    // An empty XDG_DATA_HOME counts as unset, and HOME then gives HOME/.local/share/AppData/Local.
    // A folder that does not exist yet is created, which the is_directory check confirms. With
    // neither variable set, or with the failure switch on, the call fails and the path is empty.
    struct Case
    {
        const char* name;
        const char* xdgDataHome;
        std::string homeFolder;
        bool failSwitch;
        bool succeeds;
        std::string expected;
    } cases[] = {
        {"XDG_DATA_HOME wins", data.c_str(), home, false, true, data + "/AppData/Local"},
        {"HOME without XDG", nullptr, home, false, true, home + "/.local/share/AppData/Local"},
        {"empty XDG counts as unset", "", home, false, true, home + "/.local/share/AppData/Local"},
        {"folder missing is made", bare.c_str(), home, false, true, bare + "/AppData/Local"},
        {"no variable at all", nullptr, "", false, false, ""},
        {"failure switch", data.c_str(), home, true, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv homeEnv("HOME", c.homeFolder.empty() ? nullptr : c.homeFolder.c_str());
        Win32StandIn::SetFolderPathFails(c.failSwitch);
        HRESULT result = S_OK;
        const std::string path = folderPath(result);
        // Turned off straight after the call, so that no later case inherits the failure.
        Win32StandIn::SetFolderPathFails(false);
        EXPECT_EQ(c.succeeds, SUCCEEDED(result));
        EXPECT_EQ(c.expected, path);
        EXPECT_EQ(c.succeeds, std::filesystem::is_directory(path));
    }

    WCHAR buffer[MAX_PATH] = {};
    // A folder id other than CSIDL_LOCAL_APPDATA, and a null buffer, both give E_INVALIDARG.
    EXPECT_EQ(E_INVALIDARG, SHGetFolderPathW(nullptr, 0x0005, nullptr, 0, buffer));
    EXPECT_EQ(E_INVALIDARG, SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, nullptr));
}

TEST(Win32Test, VersionIsSixOneUnlessTheEnvironmentSaysOtherwise)
{
    // An unset or unreadable value gives 6.1, a lone major number gives minor 0, and the partly
    // numeric "6.x" also falls back to 6.1.
    struct Case
    {
        const char* value;
        int major;
        int minor;
    } cases[] = {
        {nullptr, 6, 1},
        {"5.1", 5, 1},
        {"10.0", 10, 0},
        {"7", 7, 0},
        {"junk", 6, 1},
        {"6.x", 6, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value ? c.value : "unset");
        ScopedEnv version("GAVRONA_WINDOWS_VERSION", c.value);
        const DWORD packed = GetVersion();
        // The major version is in the low byte of the low word and the minor version in the high
        // byte, as GetVersion packs them on Windows.
        EXPECT_EQ(c.major, LOBYTE(LOWORD(packed)));
        EXPECT_EQ(c.minor, HIBYTE(LOWORD(packed)));
    }
}

TEST(Win32Test, DeviceContextsGiveTheWindowsDpiAndAreReleasedOnce)
{
    FB::PluginWindowWin window(640, 480);
    window.setDpi(120, 144);
    // Compared again at the end to show that the context was released and not kept open.
    const int openBefore = Win32StandIn::GetOpenDeviceContextCount();

    HDC dc = GetDC(window.getHWND());
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(120, GetDeviceCaps(dc, LOGPIXELSX));
    EXPECT_EQ(144, GetDeviceCaps(dc, LOGPIXELSY));
    // Here an index other than LOGPIXELSX and LOGPIXELSY reads 0.
    EXPECT_EQ(0, GetDeviceCaps(dc, 12));
    EXPECT_EQ(0, ReleaseDC(nullptr, dc)) << "a context goes back only to its own window";
    EXPECT_EQ(1, ReleaseDC(window.getHWND(), dc));
    // A second release of the same context gives 0.
    EXPECT_EQ(0, ReleaseDC(window.getHWND(), dc));
    EXPECT_EQ(openBefore, Win32StandIn::GetOpenDeviceContextCount());

    // The screen context, taken from a null window, reports 96 DPI whatever a window was set to.
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(96, GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);

    HWND gone = nullptr;
    {
        FB::PluginWindowWin shortLived(10, 10);
        gone = shortLived.getHWND();
    }
    // Once the window is destroyed, its handle gives no context.
    EXPECT_EQ(nullptr, GetDC(gone));
}

TEST(Win32Test, TimersRunOnTheWindowsClock)
{
    class TimerCounter : public FB::PluginEventSink
    {
    public:
        bool HandleEvent(FB::PluginEvent* evt, FB::PluginEventSource*) override
        {
            if (evt->get<FB::TimerEvent>())
                ++ticks;
            return true;
        }
        int ticks = 0;
    };
    FB::PluginWindowWin window(100, 100);
    auto counter = boost::make_shared<TimerCounter>();
    window.AttachObserver(counter);

    // Timer 0 at 20 ms fires five times over 100 ms that advanceTime moves forward without
    // waiting. Each tick reaches the attached observer as an FB::TimerEvent.
    EXPECT_NE(0u, SetTimer(window.getHWND(), 0, 20, nullptr));
    EXPECT_EQ(20u, window.getTimerPeriod(0));
    window.advanceTime(100);
    EXPECT_EQ(5, counter->ticks);

    // A null window, or a callback in place of window messages, is refused with 0 and sets no
    // timer.
    EXPECT_EQ(0u, SetTimer(nullptr, 0, 20, nullptr));
    EXPECT_EQ(0u, SetTimer(window.getHWND(), 1, 20, [](HWND, UINT, UINT_PTR, DWORD) {}));
    EXPECT_FALSE(window.hasTimer(1));
}

TEST(Win32Test, KeysParentsAndRectangles)
{
    // Key state lives in Win32StandIn rather than in a window, so it is cleared before and after
    // this block. A held key reads negative from both GetKeyState and GetAsyncKeyState, and codes
    // out of range read 0.
    Win32StandIn::ReleaseAllKeys();
    Win32StandIn::SetKeyDown(VK_CONTROL, true);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_EQ(0, GetKeyState(VK_SHIFT));
    EXPECT_EQ(0, GetKeyState(-1));
    EXPECT_EQ(0, GetKeyState(1000));
    Win32StandIn::ReleaseAllKeys();
    EXPECT_EQ(0, GetKeyState(VK_CONTROL));

    FB::PluginWindowWin page(1000, 800);
    FB::PluginWindowWin plugin(300, 200);
    // The rectangle is the screen position plus the window's size: 110 + 300 by 70 + 200. Setting
    // a parent afterwards does not move it.
    page.setWindowPosition(10, 20);
    plugin.setWindowPosition(110, 70);
    plugin.setParentHWND(page.getHWND());
    EXPECT_EQ(page.getHWND(), GetParent(plugin.getHWND()));
    EXPECT_EQ(nullptr, GetParent(page.getHWND()));
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(plugin.getHWND(), &rect));
    EXPECT_EQ(110, rect.left);
    EXPECT_EQ(70, rect.top);
    EXPECT_EQ(410, rect.right);
    EXPECT_EQ(270, rect.bottom);
    EXPECT_FALSE(GetWindowRect(plugin.getHWND(), nullptr));
    EXPECT_FALSE(GetWindowRect(nullptr, &rect));
}

TEST(Win32Test, LibrariesAndCursorsFailSoftly)
{
    EXPECT_EQ(nullptr, LoadLibraryW(u"/no/such/folder/LIBEXPAT.DLL"));
    EXPECT_EQ(nullptr, LoadLibraryW(u""));

    HMODULE self = nullptr;
    // The module is found from an address inside it, here GetVersion's; with no flag and a null
    // address the call fails.
    ASSERT_TRUE(GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&GetVersion), &self));
    EXPECT_NE(nullptr, self);
    EXPECT_FALSE(GetModuleHandleExW(0, nullptr, &self));

    // The test library ships no cursor resources; unknown instances have none either.
    EXPECT_EQ(nullptr, LoadCursorW(self, MAKEINTRESOURCEW(119)));
    EXPECT_EQ(nullptr, LoadCursorW(nullptr, MAKEINTRESOURCEW(119)));
    EXPECT_EQ(nullptr, LoadCursorW(self, u"arrow"));
    Win32StandIn::CursorInfo info;
    EXPECT_FALSE(Win32StandIn::DescribeCursor(nullptr, info));
}

TEST(Win32Test, CallsAreJournalled)
{
    // Cleared first, so the journal holds only these two calls, in order, with LoadLibraryW's
    // argument.
    QZR::QZCallJournal::Clear();
    GetVersion();
    LoadLibraryW(u"/nowhere/x.so");
    const std::vector<std::string> expected = {"GetVersion", "LoadLibraryW(/nowhere/x.so)"};
    EXPECT_EQ(expected, QZR::QZCallJournal::GetEntries());
}
