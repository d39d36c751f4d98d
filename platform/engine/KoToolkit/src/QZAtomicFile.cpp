/*
 * Writes a file so that the target holds either its old contents or the whole new ones. The bytes
 * go to a hidden temporary file in the target's folder, which then gets its mode, is flushed to
 * disk when asked, and is renamed over the target. Any failure removes the temporary file, leaves
 * the target as it was, and describes the failing step in `error`.
 */
#include <KoToolkit/QZAtomicFile.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace QZR
{
namespace detail
{
namespace
{
// Keeps the trailing slash so the folder joins straight onto a file name. Gives "" for a bare
// name, which then lands in the working folder.
std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, slash + 1);
}
} // namespace

int CreateTempSibling(const std::string& path, mode_t mode, std::string& tempPath)
{
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random(std::random_device{}());
    const std::string folder = folderOf(path);
    // O_EXCL makes open fail rather than reuse an existing name. Only a name clash retries, up to
    // 100 times; any other error returns -1 at once, with errno as open left it.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // A hidden name in the target's own folder, so that the final rename never crosses a
        // file system.
        tempPath = folder + ".gvtmp-" + std::to_string(::getpid()) + "-" +
                   std::to_string(counter.fetch_add(1)) + "-" + std::to_string(random() % 1000000);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(fd, data, size);
        // Interrupted writes are retried, and short writes continue from where they stopped.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool WriteFileAtomically(const std::string& path,
                         const std::string& bytes,
                         mode_t forcedMode,
                         std::string& error,
                         Flush flush)
{
    struct stat existing
    {
    };
    const bool replacing = ::stat(path.c_str(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode))
    {
        error = "the path is a folder";
        return false;
    }

    std::string tempPath;
    // Open reduces this mode by the umask; the fchmod below sets a forced mode exactly.
    const int fd = CreateTempSibling(path, forcedMode ? forcedMode : 0666, tempPath);
    if (fd < 0)
    {
        error = std::string("cannot create a file in the folder: ") + std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    if (!ok)
        error = std::string("cannot write: ") + std::strerror(errno);
    // A replaced file keeps its permission bits. A new file without a forced mode keeps what open
    // gave it.
    const bool setMode = forcedMode != 0 || replacing;
    const mode_t mode = forcedMode ? forcedMode : (existing.st_mode & 07777);
    if (ok && setMode && ::fchmod(fd, mode) != 0)
    {
        error = std::string("cannot keep the file mode: ") + std::strerror(errno);
        ok = false;
    }
    if (ok && flush == Flush::ToDisk && ::fsync(fd) != 0)
    {
        error = std::string("cannot flush: ") + std::strerror(errno);
        ok = false;
    }
    // The temporary file is closed on every path. A close failure counts only if nothing failed
    // before, so the first error is kept.
    if (::close(fd) != 0 && ok)
    {
        error = std::string("cannot close: ") + std::strerror(errno);
        ok = false;
    }
    if (ok && ::rename(tempPath.c_str(), path.c_str()) != 0)
    {
        error = std::string("cannot replace the file: ") + std::strerror(errno);
        ok = false;
    }
    if (!ok)
        ::unlink(tempPath.c_str());
    return ok;
}

} // namespace detail
} // namespace QZR
