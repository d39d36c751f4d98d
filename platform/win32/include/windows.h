#pragma once

// The Windows calls the product makes, mapped onto Linux and the plug-in window stand-in.
// Wide text is UTF-16 (WCHAR is char16_t), so it passes to the engine's strings unchanged.

#include <cstdint>

typedef std::uint32_t DWORD;
typedef std::uint16_t WORD;
typedef std::uint8_t BYTE;
typedef unsigned int UINT;
typedef int BOOL;
typedef std::int32_t LONG;
typedef std::int32_t HRESULT;
typedef short SHORT;
typedef std::uintptr_t UINT_PTR;
typedef char16_t WCHAR;
typedef const WCHAR* LPCWSTR;
typedef WCHAR* LPWSTR;
typedef void* HANDLE;

// Handles, declared as Windows declares them, so the framework's HWND is the same type.
struct HWND__;
typedef HWND__* HWND;
struct HDC__;
typedef HDC__* HDC;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
struct HICON__;
typedef HICON__* HCURSOR;

#define TRUE 1
#define FALSE 0
#define MAX_PATH 260

#define S_OK ((HRESULT)0)
#define E_FAIL ((HRESULT)0x80004005)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define LOBYTE(w) ((BYTE)(((std::uintptr_t)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((std::uintptr_t)(w)) >> 8) & 0xff))
#define LOWORD(l) ((WORD)(((std::uintptr_t)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((std::uintptr_t)(l)) >> 16) & 0xffff))

/// A resource named by an integer identifier.
#define MAKEINTRESOURCEW(i) ((LPCWSTR)((std::uintptr_t)((WORD)(i))))
#define IS_INTRESOURCE(r) ((((std::uintptr_t)(r)) >> 16) == 0)

// Device capabilities.
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// Virtual keys.
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12

// Module handle flags.
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

/// A rectangle in screen pixels; right and bottom are exclusive.
struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;

typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

/// The Windows version: major version in the low byte, minor in the next, build number in the
/// high word. 6.1 (build 7601) unless $GAVRONA_WINDOWS_VERSION gives another as "major.minor".
DWORD GetVersion();

/// Milliseconds of the browser's virtual clock (`FB::BrowserClock`), wrapping at 2^32.
DWORD GetTickCount();

/// Starts or restarts the timer id of the plug-in window hwnd with a period of elapse ms; each
/// expiry reaches the window's observers as a timer event (a timer procedure is not supported
/// and must be null). Returns a non-zero value on success, 0 for an unknown window or a timer
/// procedure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);

/// A device context of the plug-in window hwnd (the screen's when hwnd is null); null for an
/// unknown window. Give it back with ReleaseDC.
HDC GetDC(HWND hwnd);
/// Gives a device context back; 1 when it was one of hwnd's, else 0.
int ReleaseDC(HWND hwnd, HDC dc);
/// LOGPIXELSX or LOGPIXELSY of the context's window (96 for the screen); 0 for other indexes,
/// a released context or a window that is gone.
int GetDeviceCaps(HDC dc, int index);

/// Loads the shared library at path (UTF-16); null when it cannot be loaded. The library stays
/// loaded.
HMODULE LoadLibraryW(LPCWSTR path);
/// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, the module that holds the address given as
/// name; FALSE when no loaded module holds it or without that flag.
BOOL GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module);

/// The cursor resource id (MAKEINTRESOURCEW) of the module instance. A module's resources are
/// the files of the folder named as the module file with ".res" in place of its extension;
/// cursor id is the file "cursor/<id>.cur" there. Null when the module is unknown, the file
/// is missing or it is no cursor file. Cursors stay loaded as long as this library.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
/// Makes cursor the current one, and the one of the plug-in window whose events are being sent
/// on this thread; returns the previous current cursor.
HCURSOR SetCursor(HCURSOR cursor);

/// State of the virtual key: the high bit (a negative value) while the key is down.
SHORT GetKeyState(int key);
/// State of the virtual key now: the high bit (a negative value) while the key is down.
SHORT GetAsyncKeyState(int key);

/// The parent of the plug-in window hwnd; null when it has none or is unknown.
HWND GetParent(HWND hwnd);
/// The plug-in window's rectangle on the screen; FALSE for an unknown window or a null rect.
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
