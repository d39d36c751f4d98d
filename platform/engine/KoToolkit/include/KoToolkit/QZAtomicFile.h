#pragma once

#include <string>
#include <sys/types.h>

// File writing shared by the markup, the settings store and the unpacker: data goes to a new
// file beside its target and replaces the target only once it has been written whole.
namespace QZR
{
namespace detail
{
/// Creates a new, empty file beside `path` under a name nobody uses and opens it for writing.
/// Returns the descriptor (close-on-exec) and its path in `tempPath`, or -1 with errno set.
/// `mode` is the creation mode; the process's umask applies to it.
int CreateTempSibling(const std::string& path, mode_t mode, std::string& tempPath);

/// Writes all of `size` bytes to the descriptor; false on any error.
bool WriteAll(int fd, const char* data, size_t size);

/// Whether a replacement reaches the disk before it takes the target's name.
enum class Flush
{
    /// Flushed first (fsync): for files that cannot be had again.
    ToDisk,
    /// Left to the system: for files that can be fetched again; the rename still keeps them whole.
    Skip,
};

/// Replaces the file at `path` with `bytes`: writes a temporary file in the same folder, flushes
/// it as `flush` says and renames it over the target. The new file keeps the mode of the file it
/// replaces; a new file gets 0666 (minus the umask), or exactly `forcedMode` when that is not 0.
/// Returns false, with the reason in `error` and no temporary file left, on any failure.
bool WriteFileAtomically(const std::string& path,
                         const std::string& bytes,
                         mode_t forcedMode,
                         std::string& error,
                         Flush flush = Flush::ToDisk);

} // namespace detail
} // namespace QZR
