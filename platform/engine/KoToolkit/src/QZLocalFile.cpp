#include <KoToolkit/QZLocalFile.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace QZR
{
namespace
{
bool refuse(const PLTX::PltxUnicodeString& path, const std::string& why, std::string& bytes)
{
    bytes.clear();
    QZ_LOG(400, PLTX::PltxUnicodeString("Not read: ") + path + ": " + why.c_str());
    return false;
}

struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
} // namespace

namespace
{
// Reads the whole file at `path` into a buffer that `grow` sets to a new size, keeping what it
// held; `size` is the bytes read. False, with a log record, as `QZLocalFile::Read` tells.
template <class Grow>
bool readInto(const PLTX::PltxUnicodeString& path,
              uint64_t maxBytes,
              std::string& failed,
              char*& data,
              size_t& size,
              Grow grow)
{
    size = 0;
    const std::string name = path.ToStd();
    // Anything but a regular file is turned away before it is opened, since opening a device
    // can act on it; the check is repeated on the opened file, which may have been swapped.
    struct stat info
    {
    };
    if (name.empty() || ::stat(name.c_str(), &info) != 0)
        return refuse(path, name.empty() ? "no path" : std::strerror(errno), failed);
    if (!S_ISREG(info.st_mode))
        return refuse(path, "not a regular file", failed);
    Descriptor file;
    file.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file.fd < 0)
        return refuse(path, std::strerror(errno), failed);
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(path, "not a regular file", failed);
    const auto tooLarge = [&]
    { return refuse(path, "larger than " + std::to_string(maxBytes) + " bytes", failed); };
    if (static_cast<uint64_t>(info.st_size) > maxBytes)
        return tooLarge();

    // Read straight into the result. The file may grow while it is read: one byte beyond the
    // bound is enough to tell.
    const uint64_t limit = std::max(maxBytes, maxBytes + 1);
    size_t room =
        static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(info.st_size) + 1, limit));
    data = grow(room);
    for (;;)
    {
        if (size == room)
        {
            if (size >= limit)
                return tooLarge();
            room = static_cast<size_t>(std::min<uint64_t>(limit, size + 64 * 1024));
            data = grow(room);
        }
        const ssize_t got = ::read(file.fd, data + size, room - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return refuse(path, std::strerror(errno), failed);
        if (got == 0)
            return true;
        size += static_cast<size_t>(got);
    }
}
} // namespace

bool QZLocalFile::Read(const PLTX::PltxUnicodeString& path, std::string& bytes, uint64_t maxBytes)
{
    bytes.clear();
    char* data = nullptr;
    size_t size = 0;
    const bool read = readInto(path,
                               maxBytes,
                               bytes,
                               data,
                               size,
                               [&](size_t room)
                               {
                                   bytes.resize(room);
                                   return &bytes[0];
                               });
    if (read)
        bytes.resize(size);
    return read;
}

bool QZLocalFile::Read(const PLTX::PltxUnicodeString& path,
                       std::unique_ptr<char[]>& bytes,
                       size_t& size,
                       uint64_t maxBytes)
{
    bytes.reset();
    std::string failed;
    char* data = nullptr;
    const bool read = readInto(path,
                               maxBytes,
                               failed,
                               data,
                               size,
                               [&](size_t room)
                               {
                                   // Left unset: the read fills what is used.
                                   std::unique_ptr<char[]> grown(new char[room]);
                                   if (size != 0)
                                       std::memcpy(grown.get(), bytes.get(), size);
                                   bytes = std::move(grown);
                                   return bytes.get();
                               });
    if (!read)
    {
        bytes.reset();
        size = 0;
    }
    return read;
}

} // namespace QZR
