/*
 * Loads Windows cursor files from a module's resource folder and tracks the current cursor. Each
 * loaded cursor lives in one process-wide map keyed by file path and owned there under a mutex;
 * the HCURSOR handed out is the address of that entry, so repeated loads of the same id return the
 * same handle. Entries are never removed. DescribeCursor looks a handle up by address. SetCursor
 * passes the handle as an integer to the window being dispatched and keeps it in an atomic as the
 * current cursor.
 */
#include "WideText.h"

#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <firebreath/PluginWindow.h>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <win32/Win32StandIn.h>
#include <windows.h>

// A loaded cursor.
struct HICON__ : Win32StandIn::CursorInfo
{
};

namespace
{
struct LoadedCursors
{
    std::mutex mutex;
    // Each entry stays at a fixed address for the life of the map, so the HCURSOR pointers stay
    // valid.
    std::map<std::string, std::unique_ptr<HICON__>> byPath;
};

LoadedCursors& loadedCursors()
{
    static LoadedCursors cursors; // cursors stay loaded as long as the library
    return cursors;
}

std::atomic<HCURSOR> g_currentCursor{nullptr};

unsigned readU16(const std::vector<unsigned char>& bytes, std::size_t at)
{
    // These reads are little-endian, as in the cursor file format. They do no bounds checks, so
    // each caller must first check that the bytes exist.
    return bytes[at] | (bytes[at + 1] << 8);
}

std::uint32_t readU32(const std::vector<unsigned char>& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(readU16(bytes, at)) |
           (static_cast<std::uint32_t>(readU16(bytes, at + 2)) << 16);
}

std::int32_t readI32(const std::vector<unsigned char>& bytes, std::size_t at)
{
    return static_cast<std::int32_t>(readU32(bytes, at));
}

// Reads the first image of a cursor file (header, one directory entry, bitmap header).
bool parseCursorFile(const std::string& path, HICON__& cursor)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    constexpr std::size_t kDirectorySize = 6;
    constexpr std::size_t kEntrySize = 16;
    constexpr std::size_t kBitmapHeaderSize = 40;
    // The 6-byte header plus one 16-byte directory entry must be present before any field is read.
    if (bytes.size() < kDirectorySize + kEntrySize)
        return false;
    // The header must have reserved 0, type 2 (a cursor) and at least one image; only the first
    // entry is used.
    if (readU16(bytes, 0) != 0 || readU16(bytes, 2) != 2 || readU16(bytes, 4) < 1)
        return false;
    const std::size_t entry = kDirectorySize;
    const std::uint32_t imageSize = readU32(bytes, entry + 8);
    const std::uint32_t imageOffset = readU32(bytes, entry + 12);
    // The check is written as imageSize > size - offset so that it cannot overflow. Together with
    // imageSize >= 40, it ensures the 40-byte bitmap header read below lies inside the file.
    if (imageOffset > bytes.size() || imageSize > bytes.size() - imageOffset ||
        imageSize < kBitmapHeaderSize)
        return false;
    if (readU32(bytes, imageOffset) != kBitmapHeaderSize)
        return false;
    const int width = readI32(bytes, imageOffset + 4);
    const int doubleHeight = readI32(bytes, imageOffset + 8);
    const int bitCount = static_cast<int>(readU16(bytes, imageOffset + 14));
    // A directory byte of 0 means 256 pixels.
    const int entryWidth = bytes[entry] ? bytes[entry] : 256;
    const int entryHeight = bytes[entry + 1] ? bytes[entry + 1] : 256;
    // The bitmap height counts both the colour and mask images, so a 32x32 cursor has height 64 in
    // its bitmap header.
    if (width != entryWidth || doubleHeight != 2 * entryHeight)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return false;
    cursor.width = entryWidth;
    cursor.height = entryHeight;
    cursor.bitCount = bitCount;
    // For cursors, the entry fields at offsets 4 and 6 hold the hot spot.
    cursor.hotSpotX = static_cast<int>(readU16(bytes, entry + 4));
    cursor.hotSpotY = static_cast<int>(readU16(bytes, entry + 6));
    cursor.path = path;
    return true;
}

// The folder of the module's resources: its file with ".res" in place of its extension.
std::string resourceFolder(HINSTANCE instance)
{
    Dl_info info{};
    // The dli_fbase check accepts only an instance that is the base address of a loaded module,
    // not some address inside one.
    if (!instance || ::dladdr(instance, &info) == 0 || info.dli_fbase != instance ||
        !info.dli_fname)
        return std::string();
    std::string module = info.dli_fname;
    const std::size_t slash = module.rfind('/');
    const std::size_t dot = module.rfind('.');
    // A dot counts only after the last slash, so "/opt/libp.so" gives "/opt/libp.res/" and
    // "/a.b/plugin" gives "/a.b/plugin.res/".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        module.erase(dot);
    return module + ".res/";
}
} // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    // A name given as text is recorded and then refused; only integer ids are loaded.
    if (!IS_INTRESOURCE(name))
    {
        win32::Record("LoadCursorW(" + win32::ToUtf8(name) + ")");
        return nullptr;
    }
    const int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    win32::Record("LoadCursorW(" + std::to_string(id) + ")");
    const std::string folder = resourceFolder(instance);
    if (folder.empty())
        return nullptr;
    const std::string path = folder + "cursor/" + std::to_string(id) + ".cur";

    LoadedCursors& cursors = loadedCursors();
    // The lock is held during parsing too, so two threads that load the same path end up with one
    // entry.
    std::lock_guard<std::mutex> lock(cursors.mutex);
    auto it = cursors.byPath.find(path);
    if (it != cursors.byPath.end())
        return it->second.get();
    auto cursor = std::make_unique<HICON__>();
    // A failed parse is not cached, so a later call reads the file again.
    if (!parseCursorFile(path, *cursor))
        return nullptr;
    cursor->resourceId = id;
    HCURSOR handle = cursor.get();
    cursors.byPath.emplace(path, std::move(cursor));
    return handle;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    win32::Record("SetCursor");
    if (FB::PluginWindow* window = FB::PluginWindow::getDispatchingWindow())
        window->setCursor(reinterpret_cast<std::uintptr_t>(cursor));
    return g_currentCursor.exchange(cursor);
}

namespace Win32StandIn
{
bool DescribeCursor(HCURSOR cursor, CursorInfo& info)
{
    if (!cursor)
        return false;
    LoadedCursors& cursors = loadedCursors();
    std::lock_guard<std::mutex> lock(cursors.mutex);
    for (const auto& loaded : cursors.byPath)
    {
        if (loaded.second.get() == cursor)
        {
            // Copies only the CursorInfo part of the entry.
            info = *loaded.second;
            return true;
        }
    }
    return false;
}

HCURSOR GetCurrentCursor()
{
    return g_currentCursor.load();
}
} // namespace Win32StandIn
