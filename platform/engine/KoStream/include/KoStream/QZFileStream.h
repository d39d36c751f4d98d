#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <cstdio>

namespace QZR
{
/// How a stream opens its file.
enum QZStreamDirection : int
{
    QZStreamWrite = 1,     ///< a new, empty file (an existing one is emptied)
    QZStreamRead = 2,      ///< an existing file, read only
    QZStreamReadWrite = 3, ///< an existing file kept as it is, or a new one, read and written
};

/// A binary file stream.
///
/// The path is looked up as `QZFile` does (letter case may differ per component). Only plain
/// files open. Failures return false, 0 or -1 and are logged; nothing throws. The stream closes
/// its file when it is destroyed.
class QZFileStream
{
public:
    QZFileStream() = default;
    ~QZFileStream();
    QZFileStream(const QZFileStream&) = delete;
    QZFileStream& operator=(const QZFileStream&) = delete;

    /// Opens the file in a `QZStreamDirection` with a buffer of `bufferSize` bytes (0 for none),
    /// closing any file open before; false for an unknown direction or a file that cannot be
    /// opened.
    bool Open(const PLTX::PltxUnicodeString& path, int direction, uint32_t bufferSize = 8192);
    /// Writes what is buffered and closes the file; nothing when none is open.
    void Close();
    bool IsOpen() const { return m_file != nullptr; }

    /// Size of the file in bytes, including what is still buffered; -1 when closed.
    int64_t GetLength();
    /// Byte offset of the next read or write; -1 when closed.
    int64_t GetPosition();
    /// Moves to `offset` bytes from the start (origin 0), the current position (1) or the end
    /// (2); returns the new position, -1 for a place before the start or a closed stream.
    int64_t Seek(int64_t offset, int origin);
    /// True when the last read reached the end of the file.
    bool IsEOF() const;

    /// Reads up to `count` bytes into `buffer`; returns how many were read (0 at the end, for
    /// a null buffer, a closed stream or one opened for writing only).
    uint32_t Load(void* buffer, uint32_t count);
    /// Writes `count` bytes from `buffer`; returns how many were written (0 for a null buffer,
    /// a closed stream or one opened for reading only).
    uint32_t Save(const void* buffer, uint32_t count);
    /// Writes what is buffered to the file; false when that fails or the stream is closed.
    bool Flush();

    /// Failure switch for tests: while set, every `Open` fails.
    static void SetOpenFails(bool fails);

private:
    enum class LastAccess
    {
        None,
        Read,
        Write
    };
    bool switchTo(LastAccess access);

    std::FILE* m_file = nullptr;
    int m_direction = 0;
    LastAccess m_lastAccess = LastAccess::None;
    PLTX::PltxUnicodeString m_path;
};

} // namespace QZR
