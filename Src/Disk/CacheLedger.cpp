#include "Disk/CacheLedger.h"

#include "Disk/OwnFiles.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
/// A line no longer than this is one of ours.
constexpr size_t kLongestLine = 8192;
constexpr const char* kMark = "L3";

/// Closes a descriptor when it goes.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

/// Opens the ledger at `file` for appending, never through a link; -1 when it cannot be.
int openForAppend(const fs::path& file)
{
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat opened = {};
    if (fd >= 0 && (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)))
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// The ledger this process appends to, kept open between landings so that an append reaches no
/// path: a ledger written anew or removed is told by its open file having no name left. Appends
/// of the process take turns, as the shared lock belongs to the open file, not to a thread.
struct Appending
{
    std::mutex mutex;
    fs::path file;
    int fd = -1;

    void Forget()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        file.clear();
    }
};

Appending& appending()
{
    static Appending* const kept = []
    {
        auto* made = new Appending();
        // A child keeps nothing of its parent's: its appends and locks are its own. No append
        // is under way as the process forks.
        ::pthread_atfork([] { appending().mutex.lock(); },
                         [] { appending().mutex.unlock(); },
                         []
                         {
                             appending().Forget();
                             appending().mutex.unlock();
                         });
        return made;
    }();
    return *kept;
}

/// Opens the ledger at `file` into `kept` unless it holds one of it already (made, with its folder,
/// when missing); false when it cannot be. `kept.mutex` is held.
bool keepOpen(Appending& kept, const fs::path& file)
{
    if (kept.fd >= 0 && kept.file != file)
        kept.Forget();
    if (kept.fd >= 0)
        return true;
    kept.fd = openForAppend(file);
    if (kept.fd < 0 && errno == ENOENT)
    {
        // The folder of the record is made with the first of them.
        std::error_code error;
        fs::create_directories(file.parent_path(), error);
        kept.fd = openForAppend(file);
    }
    if (kept.fd < 0)
        return false;
    kept.file = file;
    return true;
}

std::string lineOf(const CacheLedger::Landing& landing)
{
    std::string line;
    line.reserve(160 + landing.path.size() + landing.partial.size());
    line += kMark;
    for (const int64_t number : {landing.pid,
                                 landing.started,
                                 landing.bytes,
                                 landing.device,
                                 landing.inode,
                                 landing.length,
                                 landing.changed,
                                 landing.used})
    {
        char digits[24];
        const std::to_chars_result written =
            std::to_chars(std::begin(digits), std::end(digits), number);
        line += '\t';
        line.append(digits, written.ptr);
    }
    line += '\t';
    line += landing.path;
    line += '\t';
    line += landing.partial;
    line += '\n';
    return line;
}

bool readLine(const std::string& line, CacheLedger::Landing& landing)
{
    std::istringstream fields(line);
    std::string mark;
    if (!(fields >> mark) || mark != kMark)
        return false;
    if (!(fields >> landing.pid >> landing.started >> landing.bytes >> landing.device >>
          landing.inode >> landing.length >> landing.changed >> landing.used))
        return false;
    if (fields.get() != '\t' || !std::getline(fields, landing.path, '\t'))
        return false;
    std::getline(fields, landing.partial);
    return !landing.path.empty() && landing.path.front() == '/' &&
           (landing.partial.empty() || landing.partial.front() == '/');
}

CacheLedger::End endOf(int fd)
{
    struct stat status = {};
    ::fstat(fd, &status);
    return CacheLedger::End{static_cast<int64_t>(status.st_dev),
                            static_cast<int64_t>(status.st_ino),
                            static_cast<int64_t>(status.st_size)};
}
} // namespace

namespace CacheLedger
{
std::optional<End> Append(const fs::path& file, const Landing& landing)
{
    if ((landing.path + landing.partial).find_first_of("\t\n") != std::string::npos)
        return std::nullopt;
    const std::string line = lineOf(landing);
    if (line.size() > kLongestLine)
        return std::nullopt;
    Appending& kept = appending();
    std::lock_guard<std::mutex> lock(kept.mutex);
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (!keepOpen(kept, file) || !OwnFiles::LockWithin(kept.fd, LOCK_SH))
            return std::nullopt;
        const bool written =
            ::write(kept.fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        struct stat status = {};
        const bool named = ::fstat(kept.fd, &status) == 0 && status.st_nlink > 0;
        ::flock(kept.fd, LOCK_UN);
        if (!written)
            return std::nullopt;
        if (named)
            return End{static_cast<int64_t>(status.st_dev),
                       static_cast<int64_t>(status.st_ino),
                       static_cast<int64_t>(status.st_size)};
        // Written anew or removed before the line went in: it goes into the ledger at the path
        // now.
        kept.Forget();
    }
    return std::nullopt;
}

std::optional<End> Read(const fs::path& file, const End& from, std::vector<Landing>& landings)
{
    Descriptor ledger{::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (ledger.fd < 0)
        return std::nullopt;
    End end = endOf(ledger.fd);
    const bool same = end.device == from.device && end.inode == from.inode && from.offset >= 0 &&
                      from.offset <= end.offset;
    int64_t offset = same ? from.offset : 0;
    if (::lseek(ledger.fd, offset, SEEK_SET) != offset)
        return std::nullopt;
    std::string pending;
    char buffer[65536];
    for (;;)
    {
        const ssize_t got = ::read(ledger.fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(got));
        size_t start = 0;
        for (size_t newline; (newline = pending.find('\n', start)) != std::string::npos;
             start = newline + 1)
        {
            Landing landing;
            if (newline - start <= kLongestLine &&
                readLine(pending.substr(start, newline - start), landing))
                landings.push_back(std::move(landing));
            offset += static_cast<int64_t>(newline + 1 - start);
        }
        pending.erase(0, start);
        // A line past any of ours is passed over whole.
        if (pending.size() > kLongestLine)
        {
            offset += static_cast<int64_t>(pending.size());
            pending.clear();
        }
    }
    end.offset = offset;
    return end;
}

Exclusive::Exclusive(const fs::path& file)
    : m_fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC))
{
    // Appenders hold the ledger shared.
    if (m_fd >= 0 && !OwnFiles::LockWithin(m_fd, LOCK_EX))
    {
        ::close(m_fd);
        m_fd = -1;
    }
}

Exclusive::~Exclusive()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<End> Rewrite(const fs::path& file, const std::vector<Landing>& landings)
{
    fs::path fresh = file;
    fresh += ".new-" + std::to_string(::getpid());
    ::unlink(fresh.c_str());
    Descriptor written{
        ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (written.fd < 0)
        return std::nullopt;
    std::string text;
    for (const Landing& landing : landings)
        text += lineOf(landing);
    if (::write(written.fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        ::rename(fresh.c_str(), file.c_str()) != 0)
    {
        ::unlink(fresh.c_str());
        return std::nullopt;
    }
    return endOf(written.fd);
}
} // namespace CacheLedger
