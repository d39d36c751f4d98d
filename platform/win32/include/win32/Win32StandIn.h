#pragma once

#include <string>
#include <windows.h>

/// Controls and inspection of the Win32 stand-in, for tests and the browser stand-in.
namespace Win32StandIn
{
/// A loaded cursor as read from its file.
struct CursorInfo
{
    int resourceId = 0;
    int width = 0;
    int height = 0;
    int bitCount = 0;
    int hotSpotX = 0;
    int hotSpotY = 0;
    std::string path;
};

/// Presses (true) or releases (false) the virtual key for GetKeyState and GetAsyncKeyState.
void SetKeyDown(int key, bool down);
/// Releases every key.
void ReleaseAllKeys();

/// Makes every SHGetFolderPathW fail (true) or work again (false).
void SetFolderPathFails(bool fail);

/// Fills info for a cursor that LoadCursorW gave; false for any other value.
bool DescribeCursor(HCURSOR cursor, CursorInfo& info);
/// The current cursor (SetCursor).
HCURSOR GetCurrentCursor();

/// Device contexts handed out and not yet released.
int GetOpenDeviceContextCount();
} // namespace Win32StandIn
