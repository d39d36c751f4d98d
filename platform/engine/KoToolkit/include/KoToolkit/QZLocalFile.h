#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <string>

namespace QZR
{
/// Reading of local files whose names come from outside (a page, a document, a server): only
/// regular files are read, and only up to a size.
class QZLocalFile
{
public:
    /// Largest file read when the caller sets no other bound, in bytes (64 MiB).
    static constexpr uint64_t kDefaultMaxBytes = 64ull << 20;

    /// Reads the whole file at `path` into `bytes`. A link is followed to what it names. False,
    /// with `bytes` empty and a log record, for a missing or unreadable file, for anything but
    /// a regular file (folder, device, FIFO, socket), and for a file of more than `maxBytes`
    /// bytes, which is never read beyond that bound. Never waits for a FIFO or device.
    static bool Read(const PLTX::PltxUnicodeString& path,
                     std::string& bytes,
                     uint64_t maxBytes = kDefaultMaxBytes);
};

} // namespace QZR
