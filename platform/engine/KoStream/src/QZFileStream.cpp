/*
 * Wraps a C stdio FILE as a read, write or read-write stream over one file. Open resolves the
 * path's case through QZFile, picks a mode from the direction, refuses entries that are not plain
 * files and sets the buffering. Load and Save then move bytes, GetLength, GetPosition and Seek
 * report and move the offset, and Close or the destructor release the file. m_lastAccess records
 * whether the last transfer read or wrote, so that a read-write stream is repositioned before it
 * changes direction. While a process-wide switch is set, every Open fails.
 */
#include <KoStream/QZFile.h>
#include <KoStream/QZFileStream.h>
#include <KoToolkit/QZLogFile.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace QZR
{
using PLTX::PltxUnicodeString;

namespace
{
// Shared by every stream; it is atomic so that one thread may set it while others open files.
std::atomic<bool> g_openFails{false};

PltxUnicodeString describe(const char* call, const PltxUnicodeString& path, const char* reason)
{
    return PltxUnicodeString("QZFileStream::") + call + " \"" + path + "\": " + reason;
}
} // namespace

QZFileStream::~QZFileStream()
{
    Close();
}

void QZFileStream::SetOpenFails(bool fails)
{
    g_openFails = fails;
}

bool QZFileStream::Open(const PltxUnicodeString& path, int direction, uint32_t bufferSize)
{
    // Reopening an open stream first closes the file it held.
    Close();
    if (g_openFails)
    {
        QZ_LOG(400, describe("Open", path, "failure switch set"));
        return false;
    }
    const std::string actual = QZFile::GetActualPath(path).ToStd();
    const char* mode = nullptr;
    switch (direction)
    {
    case QZStreamWrite:
        mode = "wbe";
        break;
    case QZStreamRead:
        mode = "rbe";
        break;
    case QZStreamReadWrite:
        // An existing file keeps its content with r+, while a missing one is created by w+, since
        // r+ would fail on it. The e suffix is the glibc close-on-exec flag.
        mode = QZFile::IsExist(path) ? "r+be" : "w+be";
        break;
    default:
        QZ_LOG(400, describe("Open", path, "unknown direction"));
        return false;
    }
    if (actual.empty())
    {
        QZ_LOG(400, describe("Open", path, "empty path"));
        return false;
    }
    // Refuse folders and devices before touching them: opening a device may block.
    struct stat info = {};
    // A failed stat, as for a file yet to be created, does not refuse the open; fopen decides
    // instead.
    if (::stat(actual.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    {
        QZ_LOG(400, describe("Open", path, "not a plain file"));
        return false;
    }
    m_file = std::fopen(actual.c_str(), mode);
    if (!m_file)
    {
        QZ_LOG(400, describe("Open", path, std::strerror(errno)));
        return false;
    }
    if (bufferSize == 0)
        std::setvbuf(m_file, nullptr, _IONBF, 0);
    else
        std::setvbuf(m_file, nullptr, _IOFBF, bufferSize);
    m_direction = direction;
    m_lastAccess = LastAccess::None;
    m_path = path;
    return true;
}

void QZFileStream::Close()
{
    if (!m_file)
        return;
    // The handle is cleared even when fclose reports an error, since the stream is released either
    // way.
    if (std::fclose(m_file) != 0)
        QZ_LOG(400, describe("Close", m_path, std::strerror(errno)));
    m_file = nullptr;
    m_direction = 0;
    m_lastAccess = LastAccess::None;
}

int64_t QZFileStream::GetLength()
{
    if (!m_file)
        return -1;
    // Writes still held in the stdio buffer are flushed so that the size fstat reports includes
    // them.
    if (m_lastAccess == LastAccess::Write)
        std::fflush(m_file);
    struct stat info = {};
    if (::fstat(fileno(m_file), &info) != 0)
        return -1;
    return static_cast<int64_t>(info.st_size);
}

int64_t QZFileStream::GetPosition()
{
    if (!m_file)
        return -1;
    return static_cast<int64_t>(::ftello(m_file));
}

int64_t QZFileStream::Seek(int64_t offset, int origin)
{
    if (!m_file)
        return -1;
    int whence = SEEK_SET;
    if (origin == 1)
        whence = SEEK_CUR;
    else if (origin == 2)
        whence = SEEK_END;
    else if (origin != 0)
        return -1;
    if (::fseeko(m_file, static_cast<off_t>(offset), whence) != 0)
    {
        QZ_LOG(400, describe("Seek", m_path, std::strerror(errno)));
        return -1;
    }
    // A seek already gives the repositioning stdio needs between reads and writes, so the next
    // transfer in either direction needs none.
    m_lastAccess = LastAccess::None;
    return GetPosition();
}

bool QZFileStream::IsEOF() const
{
    return m_file && std::feof(m_file);
}

// A stream open for both reading and writing must be repositioned when it turns from one to
// the other.
bool QZFileStream::switchTo(LastAccess access)
{
    if (m_lastAccess != LastAccess::None && m_lastAccess != access &&
        ::fseeko(m_file, 0, SEEK_CUR) != 0)
        return false;
    m_lastAccess = access;
    return true;
}

uint32_t QZFileStream::Load(void* buffer, uint32_t count)
{
    if (!m_file || !buffer || m_direction == QZStreamWrite)
    {
        QZ_LOG(400, describe("Load", m_path, "not open for reading"));
        return 0;
    }
    if (count == 0 || !switchTo(LastAccess::Read))
        return 0;
    const size_t read = std::fread(buffer, 1, count, m_file);
    // A short count without the error flag means end of file and is not logged. clearerr also
    // resets the end-of-file flag that IsEOF reads.
    if (read < count && std::ferror(m_file))
    {
        QZ_LOG(400, describe("Load", m_path, std::strerror(errno)));
        std::clearerr(m_file);
    }
    return static_cast<uint32_t>(read);
}

uint32_t QZFileStream::Save(const void* buffer, uint32_t count)
{
    if (!m_file || !buffer || m_direction == QZStreamRead)
    {
        QZ_LOG(400, describe("Save", m_path, "not open for writing"));
        return 0;
    }
    if (count == 0 || !switchTo(LastAccess::Write))
        return 0;
    const size_t written = std::fwrite(buffer, 1, count, m_file);
    if (written < count)
    {
        QZ_LOG(400, describe("Save", m_path, std::strerror(errno)));
        std::clearerr(m_file);
    }
    return static_cast<uint32_t>(written);
}

bool QZFileStream::Flush()
{
    if (!m_file)
        return false;
    if (std::fflush(m_file) != 0)
    {
        QZ_LOG(400, describe("Flush", m_path, std::strerror(errno)));
        return false;
    }
    return true;
}

} // namespace QZR
