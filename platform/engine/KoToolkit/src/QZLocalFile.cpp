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

    // The file may grow while it is read: one byte beyond the bound is enough to tell.
    bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;)
    {
        const uint64_t room = maxBytes + 1 - bytes.size();
        const ssize_t got =
            ::read(file.fd, buffer, static_cast<size_t>(std::min<uint64_t>(sizeof buffer, room)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return refuse(path, std::strerror(errno), bytes);
        if (got == 0)
            return true;
        bytes.append(buffer, static_cast<size_t>(got));
        if (bytes.size() > maxBytes)
            return tooLarge();
    }
}

} // namespace QZR
