/*
 * Implements SHGetFolderPathW for the local application-data folder only. It builds the folder
 * from XDG_DATA_HOME or HOME, converts it to UTF-16, creates it when missing, and copies it out
 * with a terminator. A switch that tests set makes every valid call fail.
 */
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <shlobj.h>
#include <string>
#include <system_error>
#include <utf8.h>
#include <win32/Win32StandIn.h>

namespace
{
std::atomic<bool> g_folderPathFails{false};

// The local application-data folder as the design maps it; "" when no variable names a home.
std::string localAppDataFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/AppData/Local";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/AppData/Local";
    return std::string();
}
} // namespace

HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR path)
{
    if (!path || csidl != CSIDL_LOCAL_APPDATA)
        return E_INVALIDARG;
    // Any failure after the argument check leaves path as an empty string.
    path[0] = 0;
    if (g_folderPathFails.load())
        return E_FAIL;
    const std::string folder = localAppDataFolder();
    if (folder.empty())
        return E_FAIL;
    std::u16string wide;
    try
    {
        utf8::utf8to16(folder.begin(), folder.end(), std::back_inserter(wide));
    }
    catch (const utf8::exception&)
    {
        // A folder name that is not valid UTF-8 fails before anything is created.
        return E_FAIL;
    }
    // The terminator needs one more unit, so 259 units is the longest path that fits.
    if (wide.size() >= MAX_PATH)
        return E_FAIL;
    // On Windows the folder always exists: it is made when missing.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // is_directory catches a path that already exists as a file.
    if (error || !std::filesystem::is_directory(folder, error))
        return E_FAIL;
    wide.copy(path, wide.size());
    path[wide.size()] = 0;
    return S_OK;
}

namespace Win32StandIn
{
void SetFolderPathFails(bool fail)
{
    g_folderPathFails.store(fail);
}
} // namespace Win32StandIn
