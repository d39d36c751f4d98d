#include <KoToolkit/QZLocalFile.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

bool QZLocalFile::Read(const PLTX::PltxUnicodeString& path, std::string& bytes, uint64_t maxBytes)
{
    bytes.clear();
    const std::string name = path.ToStd();
    // Anything but a regular file is turned away before it is opened, since opening a device
    // can act on it; the check is repeated on the opened file, which may have been swapped.
    struct stat info
    {
    };
    if (name.empty() || ::stat(name.c_str(), &info) != 0)
        return refuse(path, name.empty() ? "no path" : std::strerror(errno), bytes);
    if (!S_ISREG(info.st_mode))
        return refuse(path, "not a regular file", bytes);
    Descriptor file;
    file.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file.fd < 0)
        return refuse(path, std::strerror(errno), bytes);
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(path, "not a regular file", bytes);
    const auto tooLarge = [&]
    { return refuse(path, "larger than " + std::to_string(maxBytes) + " bytes", bytes); };
    if (static_cast<uint64_t>(info.st_size) > maxBytes)
        return tooLarge();

    // Read straight into the result. The file may grow while it is read: one byte beyond the
    // bound is enough to tell.
    const uint64_t limit = std::max(maxBytes, maxBytes + 1);
    size_t used = 0;
    bytes.resize(
        static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(info.st_size) + 1, limit)));
    for (;;)
    {
        if (used == bytes.size())
        {
            if (used >= limit)
                return tooLarge();
            bytes.resize(static_cast<size_t>(std::min<uint64_t>(limit, used + 64 * 1024)));
        }
        const ssize_t got = ::read(file.fd, &bytes[used], bytes.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return refuse(path, std::strerror(errno), bytes);
        if (got == 0)
        {
            bytes.resize(used);
            return true;
        }
        used += static_cast<size_t>(got);
    }
}

} // namespace QZR
