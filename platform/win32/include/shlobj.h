#pragma once

#include <windows.h>

#define CSIDL_LOCAL_APPDATA 0x001c
#define SHGFP_TYPE_CURRENT 0

/// The folder csidl, without a trailing separator, into path (MAX_PATH characters). Only
/// CSIDL_LOCAL_APPDATA is known: "$XDG_DATA_HOME/AppData/Local", else
/// "$HOME/.local/share/AppData/Local", made with its parents when missing (on Windows it always
/// exists). E_FAIL when neither variable is set, the folder cannot be made, the path does not
/// fit or the failure switch is on (Win32StandIn.h); E_INVALIDARG for another csidl or a null
/// path.
HRESULT SHGetFolderPathW(HWND hwnd, int csidl, HANDLE token, DWORD flags, LPWSTR path);
