#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstddef>
#include <cstdint>
#include <memory>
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

    /// The same into a buffer left unset before the read, for files too large to fill twice:
    /// `bytes` holds `size` bytes read (and room beyond them). On failure `bytes` is null and
    /// `size` 0.
    static bool Read(const PLTX::PltxUnicodeString& path,
                     std::unique_ptr<char[]>& bytes,
                     size_t& size,
                     uint64_t maxBytes = kDefaultMaxBytes);
};

} // namespace QZR
