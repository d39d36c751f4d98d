/*
 * Maps version, library, module and tick calls onto Linux and logs each through the call journal.
 */
#include "WideText.h"

#include <KoBase/QZCallJournal.h>
#include <cstdlib>
#include <dlfcn.h>
#include <firebreath/BrowserClock.h>
#include <string>
#include <utf8.h>
#include <windows.h>

namespace win32
{
std::string ToUtf8(LPCWSTR text)
{
    std::u16string wide;
    // A null text gives "".
    for (LPCWSTR unit = text; unit && *unit; ++unit)
    {
        const char16_t ch = *unit;
        const bool high = ch >= 0xD800 && ch <= 0xDBFF;
        const bool low = ch >= 0xDC00 && ch <= 0xDFFF;
        if (high && unit[1] >= 0xDC00 && unit[1] <= 0xDFFF)
        {
            wide += ch;
            wide += *++unit;
        }
        else
        {
            // utf16to8 throws on unpaired surrogates, so each one becomes U+FFFD; a high unit
            // before the terminator has no pair.
            wide += (high || low) ? char16_t(0xFFFD) : ch;
        }
    }
    std::string utf8;
    utf8::utf16to8(wide.begin(), wide.end(), std::back_inserter(utf8));
    return utf8;
}

void Record(const std::string& entry)
{
    QZR::QZCallJournal::Record(entry);
}
} // namespace win32

DWORD GetVersion()
{
    DWORD major = 6;
    DWORD minor = 1;
    if (const char* text = std::getenv("GAVRONA_WINDOWS_VERSION"); text && *text)
    {
        char* end = nullptr;
        const long parsedMajor = std::strtol(text, &end, 10);
        long parsedMinor = 0;
        if (end && *end == '.')
            parsedMinor = std::strtol(end + 1, &end, 10);
        // "10.0" gives 0x1DB1000A; "10" alone gives minor 0; "6.x", "0.1" or "300.0" keep 6.1.
        if (end && *end == '\0' && parsedMajor > 0 && parsedMajor < 256 && parsedMinor >= 0 &&
            parsedMinor < 256)
        {
            major = static_cast<DWORD>(parsedMajor);
            minor = static_cast<DWORD>(parsedMinor);
        }
    }
    win32::Record("GetVersion");
    return major | (minor << 8) | (7601u << 16);
}

HMODULE LoadLibraryW(LPCWSTR path)
{
    const std::string utf8 = win32::ToUtf8(path);
    win32::Record("LoadLibraryW(" + utf8 + ")");
    if (utf8.empty())
        return nullptr;
    return static_cast<HMODULE>(::dlopen(utf8.c_str(), RTLD_NOW | RTLD_LOCAL));
}

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module)
{
    if (!module)
        return FALSE;
    *module = nullptr;
    // Only the from-address flag is supported, and the reference-count flag is ignored.
    if (!(flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS))
        return FALSE;
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(name), &info) == 0 || !info.dli_fbase)
        return FALSE;
    *module = static_cast<HMODULE>(info.dli_fbase);
    return TRUE;
}

DWORD GetTickCount()
{
    // The browser clock is cut to 32 bits, so it wraps after about 49.7 days.
    return static_cast<DWORD>(FB::BrowserClock::Now());
}
