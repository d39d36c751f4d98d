/*
 * Injects write failures into SQLite by wrapping the process's default file system: Install copies
 * it, swaps in open and registers the copy as the new default. Each file opened through it is a
 * File record followed in the same block by the base's own handle, with a method table whose write
 * and truncate return the shared fault code while it is set and whose other entries forward to the
 * base. The fault is one process-wide atomic read on every call, so SetFault and Clear reach
 * connections already open.
 */
#pragma once

#include <atomic>
#include <cstring>
#include <sqlite3.h>

namespace gavrona::testsupport
{
/// Makes the writes of every SQLite database this process opens afterwards fail while switched
/// on, as a full disk or a failing one would: a file-system fault injected without mount rights. It
/// wraps the default file system of SQLite and becomes the default itself.
class FaultySqliteVfs
{
public:
    /// The error each write gives while the fault is on: SQLITE_FULL or SQLITE_IOERR_WRITE.
    static void SetFault(int code) { fault().store(code); }
    /// Lets writes through again.
    static void Clear() { fault().store(SQLITE_OK); }

    /// Registers the wrapper as the default, once.
    static void Install()
    {
        // A function-local static is initialised once even under concurrent calls, so the copy is
        // registered only the first time.
        static const bool installed = []
        {
            sqlite3_initialize();
            base() = sqlite3_vfs_find(nullptr);
            // Static so the registered structure outlives this lambda; copying the base keeps its
            // other entry points, and only the name, file size and open change.
            static sqlite3_vfs vfs = *base();
            vfs.zName = "gavrona-faulty";
            // SQLite allocates szOsFile bytes per open file; adding the base's size leaves room
            // for the base handle right after File, where open places it.
            vfs.szOsFile = static_cast<int>(sizeof(File)) + base()->szOsFile;
            vfs.xOpen = &open;
            return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
        }();
        (void)installed;
    }

private:
    // Starts with sqlite3_file so the pointer SQLite passes can be cast to File.
    struct File
    {
        sqlite3_file file;
        sqlite3_io_methods methods;
        sqlite3_file* real;
    };

    static std::atomic<int>& fault()
    {
        static std::atomic<int> code{SQLITE_OK};
        return code;
    }
    static sqlite3_vfs*& base()
    {
        static sqlite3_vfs* vfs = nullptr;
        return vfs;
    }
    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
    {
        // Loaded on each write, so a fault switched on mid-transaction fails the next write
        // without reopening.
        const int code = fault().load();
        if (code != SQLITE_OK)
            return code;
        return real(file)->pMethods->xWrite(real(file), data, amount, offset);
    }
    static int truncate(sqlite3_file* file, sqlite3_int64 size)
    {
        const int code = fault().load();
        if (code != SQLITE_OK)
            return code;
        return real(file)->pMethods->xTruncate(real(file), size);
    }
    static int close(sqlite3_file* file)
    {
        const int code =
            real(file)->pMethods ? real(file)->pMethods->xClose(real(file)) : SQLITE_OK;
        file->pMethods = nullptr;
        return code;
    }

// Defines a static function named after the io method it forwards, so one token names both the
// function and the base table member.
#define GAVRONA_FORWARD(name, params, args)                                                        \
    static int name params                                                                         \
    {                                                                                              \
        return real(file)->pMethods->name args;                                                    \
    }
    GAVRONA_FORWARD(xRead,
                    (sqlite3_file * file, void* data, int amount, sqlite3_int64 offset),
                    (real(file), data, amount, offset))
    GAVRONA_FORWARD(xSync, (sqlite3_file * file, int flags), (real(file), flags))
    GAVRONA_FORWARD(xFileSize, (sqlite3_file * file, sqlite3_int64* size), (real(file), size))
    GAVRONA_FORWARD(xLock, (sqlite3_file * file, int level), (real(file), level))
    GAVRONA_FORWARD(xUnlock, (sqlite3_file * file, int level), (real(file), level))
    GAVRONA_FORWARD(xCheckReservedLock, (sqlite3_file * file, int* out), (real(file), out))
    GAVRONA_FORWARD(xFileControl, (sqlite3_file * file, int op, void* arg), (real(file), op, arg))
    GAVRONA_FORWARD(xSectorSize, (sqlite3_file * file), (real(file)))
    GAVRONA_FORWARD(xDeviceCharacteristics, (sqlite3_file * file), (real(file)))
#undef GAVRONA_FORWARD

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* wrapped = reinterpret_cast<File*>(file);
        // Zeroed so the wrapper's pMethods stays null when the base open fails.
        std::memset(wrapped, 0, sizeof(File));
        wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
        const int code = base()->xOpen(base(), name, wrapped->real, flags, outFlags);
        if (code != SQLITE_OK || !wrapped->real->pMethods)
            return code;
        sqlite3_io_methods& methods = wrapped->methods;
        // Only version-1 members are filled; the later ones stay zero from the memset.
        methods.iVersion = 1;
        methods.xClose = &close;
        methods.xRead = &xRead;
        methods.xWrite = &write;
        methods.xTruncate = &truncate;
        methods.xSync = &xSync;
        methods.xFileSize = &xFileSize;
        methods.xLock = &xLock;
        methods.xUnlock = &xUnlock;
        methods.xCheckReservedLock = &xCheckReservedLock;
        methods.xFileControl = &xFileControl;
        methods.xSectorSize = &xSectorSize;
        methods.xDeviceCharacteristics = &xDeviceCharacteristics;
        file->pMethods = &methods;
        return SQLITE_OK;
    }
};
} // namespace gavrona::testsupport
