#include "Base/CacheBudget.h"

#include "Conversions.h"
#include "GlobalConstants.h"

#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

using PLTX::PltxUnicodeString;
namespace fs = std::filesystem;

namespace
{
/// The tally's file, in the cache root's folder of "temp.xml".
const char* const kTallyFolder = "Temp";
const char* const kTallyFile = "cache-tally";

std::atomic<uint64_t> g_limit{CacheBudget::kDefaultLimitBytes};

/// Guards the settings folder.
std::mutex g_settingsMutex;
fs::path g_settingsFolder;

/// Held for a whole pass over the tally, before the tally file's lock, since that lock does not
/// keep the threads of one process apart.
std::mutex g_passMutex;

/// Guards the pins. Taken after g_passMutex when both are held.
std::mutex g_pinMutex;
std::multiset<std::string> g_pins;

/// The last modification stamp given, in nanoseconds since the epoch.
std::atomic<int64_t> g_lastStamp{0};

/// `path` as written, without "." steps and doubled separators, and without a closing "/".
fs::path normal(const fs::path& path)
{
    fs::path result = path.lexically_normal();
    if (!result.has_filename() && result.has_parent_path() && result != result.root_path())
        result = result.parent_path();
    return result;
}

/// The settled cache root, normalised; nothing while it is not settled.
std::optional<fs::path> cacheRoot()
{
    const PltxUnicodeString root = g_strCachePath.Get();
    const int length = root.GetLength();
    if (length == 0 || root == PltxUnicodeString(u"default") ||
        (root.GetAt(length - 1) != u'/' && root.GetAt(length - 1) != u'\\'))
        return std::nullopt;
    return normal(fs::u8path(root.ToStd()));
}

/// True for a folder directly below the cache root whose files never count.
bool isKeptFolderName(const fs::path& name)
{
    const std::string text = name.string();
    return ::strcasecmp(text.c_str(), "exports") == 0 ||
           ::strcasecmp(text.c_str(), kTallyFolder) == 0;
}

/// True for the name of a file still being written.
bool isPartialName(const std::string& name)
{
    const auto endsWith = [&name](const std::string& end)
    {
        return name.size() >= end.size() &&
               name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    return name.rfind(".gvtmp-", 0) == 0 || endsWith(".part") || endsWith(".download");
}

fs::path settingsFolder()
{
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    return g_settingsFolder;
}

/// True when `path` (normalised) is `folder` or lies below it.
bool isWithin(const fs::path& path, const fs::path& folder)
{
    if (folder.empty())
        return false;
    auto inFolder = folder.begin();
    auto inPath = path.begin();
    for (; inFolder != folder.end(); ++inFolder, ++inPath)
    {
        if (inPath == path.end() || *inPath != *inFolder)
            return false;
    }
    return true;
}

/// The normalised path when it is one whose files count as downloads: below the cache root and
/// outside the folders that never count.
std::optional<fs::path> countedPath(const PltxUnicodeString& path)
{
    const std::optional<fs::path> root = cacheRoot();
    if (!root || path.IsEmpty())
        return std::nullopt;
    const fs::path file = normal(fs::u8path(path.ToStd()));
    if (file == *root || !isWithin(file, *root))
        return std::nullopt;
    const fs::path first = *file.lexically_relative(*root).begin();
    if (isKeptFolderName(first) || isWithin(file, settingsFolder()))
        return std::nullopt;
    return file;
}

/// One regular file of the downloads.
struct Download
{
    fs::path path;
    uint64_t bytes = 0;
    struct timespec used = {};
};

/// Visits every regular file below `folder` that is no partial write, skipping the folders
/// `skip` gives true for; links are not followed.
template <class Skip, class Visit> void walkFiles(const fs::path& folder, Skip skip, Visit visit)
{
    std::error_code error;
    fs::recursive_directory_iterator it(
        folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error))
    {
        struct stat status = {};
        if (::lstat(it->path().c_str(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode))
        {
            if (skip(it->path(), it.depth()))
                it.disable_recursion_pending();
            continue;
        }
        if (S_ISREG(status.st_mode) && !isPartialName(it->path().filename().string()))
            visit(Download{
                normal(it->path()), static_cast<uint64_t>(status.st_size), status.st_mtim});
    }
}

/// Every download below the cache root.
std::vector<Download> listDownloads(const fs::path& root)
{
    const fs::path settings = settingsFolder();
    std::vector<Download> downloads;
    walkFiles(
        root,
        [&](const fs::path& folder, int depth)
        {
            return (depth == 0 && isKeptFolderName(folder.filename())) ||
                   (!settings.empty() && normal(folder) == settings);
        },
        [&](Download&& download) { downloads.push_back(std::move(download)); });
    return downloads;
}

/// The bytes of the file at `path`, or of every file below the folder at `path`; 0 when there is
/// neither. `folder`, when given, tells which it was.
uint64_t bytesAt(const fs::path& path, bool* folder = nullptr)
{
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0)
        return 0;
    if (folder)
        *folder = S_ISDIR(status.st_mode);
    if (S_ISREG(status.st_mode))
        return static_cast<uint64_t>(status.st_size);
    uint64_t bytes = 0;
    if (S_ISDIR(status.st_mode))
        walkFiles(
            path,
            [](const fs::path&, int) { return false; },
            [&](Download&& download) { bytes += download.bytes; });
    return bytes;
}

/// A modification stamp later than every one this process gave before.
struct timespec nextStamp()
{
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int64_t wanted = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    int64_t last = g_lastStamp.load();
    int64_t stamp = std::max(wanted, last + 1);
    while (!g_lastStamp.compare_exchange_weak(last, stamp))
        stamp = std::max(wanted, last + 1);
    return {static_cast<time_t>(stamp / 1000000000), static_cast<long>(stamp % 1000000000)};
}

/// Sets the modification time of the file at `path`, or of every file below the folder there.
void stamp(const fs::path& path, bool folder)
{
    const struct timespec used = nextStamp();
    const struct timespec times[2] = {{0, UTIME_OMIT}, used};
    if (!folder)
        ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
    else
        walkFiles(
            path,
            [](const fs::path&, int) { return false; },
            [&](Download&& download)
            { ::utimensat(AT_FDCWD, download.path.c_str(), times, AT_SYMLINK_NOFOLLOW); });
}

/// True when the path names a folder (not through a link).
bool isFolder(const fs::path& path)
{
    struct stat status = {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

/// True when this process has pinned the file or a folder it lies in.
bool isPinned(const fs::path& file)
{
    std::lock_guard<std::mutex> lock(g_pinMutex);
    if (g_pins.empty())
        return false;
    for (fs::path step = file;; step = step.parent_path())
    {
        if (g_pins.count(step.string()) != 0)
            return true;
        if (!step.has_relative_path())
            return false;
    }
}

bool isEarlier(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

/// Removes the least recently used downloads, but for `keep` and the pinned ones, until the
/// downloads fit within `limit`; the bytes they take afterwards.
uint64_t makeRoom(const fs::path& root, uint64_t limit, const fs::path& keep)
{
    std::vector<Download> downloads = listDownloads(root);
    uint64_t total = 0;
    for (const Download& download : downloads)
        total += download.bytes;
    if (total <= limit)
        return total;
    std::sort(downloads.begin(),
              downloads.end(),
              [](const Download& a, const Download& b) { return isEarlier(a.used, b.used); });
    for (const Download& download : downloads)
    {
        if (total <= limit)
            break;
        if (download.path == keep || isPinned(download.path))
            continue;
        if (::unlink(download.path.c_str()) == 0 || errno == ENOENT)
            total -= download.bytes;
    }
    if (total > limit)
        QZ_LOG(300,
               PltxUnicodeString("the cache's downloads stay above the maximum cache size: the "
                                 "rest are in use"));
    return total;
}

/// The tally's text: the bytes in 20 decimal digits and a line end, so that every write covers
/// the one before.
constexpr size_t kTallyLength = 21;

std::optional<uint64_t> readTally(int fd)
{
    char text[kTallyLength + 1] = {};
    if (::pread(fd, text, sizeof(text), 0) != static_cast<ssize_t>(kTallyLength) ||
        text[kTallyLength - 1] != '\n')
        return std::nullopt;
    uint64_t bytes = 0;
    for (size_t i = 0; i + 1 < kTallyLength; ++i)
    {
        if (text[i] < '0' || text[i] > '9' || bytes > (UINT64_MAX - 9) / 10)
            return std::nullopt;
        bytes = bytes * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    return bytes;
}

/// Writes the tally; `whole` tells that the file held a tally already, which this covers.
void writeTally(int fd, uint64_t bytes, bool whole)
{
    char text[kTallyLength + 1] = {};
    std::snprintf(text, sizeof(text), "%020llu\n", static_cast<unsigned long long>(bytes));
    if (::pwrite(fd, text, kTallyLength, 0) != static_cast<ssize_t>(kTallyLength) ||
        (!whole && ::ftruncate(fd, static_cast<off_t>(kTallyLength)) != 0))
        QZ_LOG(400, PltxUnicodeString("cannot write the cache's tally"));
}

/// The tally's file of the cache root, opened and locked for a pass; -1 when it cannot be.
int openTally(const fs::path& root)
{
    const fs::path folder = root / kTallyFolder;
    const fs::path file = folder / kTallyFile;
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
    int fd = ::open(file.c_str(), flags, 0600);
    if (fd < 0 && errno == ENOENT)
    {
        std::error_code error;
        fs::create_directories(folder, error);
        fd = ::open(file.c_str(), flags, 0600);
    }
    if (fd >= 0 && ::flock(fd, LOCK_EX) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    QZ_LOG(400, PltxUnicodeString("cannot open the cache's tally; the cache is counted anew"));
    return -1;
}

/// Moves the tally by `change` bytes, counting the cache first when it has no tally, and makes
/// room when the downloads are past the bound, keeping `keep`.
void countChange(int64_t change, const fs::path& keep)
{
    const std::optional<fs::path> root = cacheRoot();
    if (!root)
        return;
    std::lock_guard<std::mutex> lock(g_passMutex);
    const int fd = openTally(*root);
    std::optional<uint64_t> total = fd >= 0 ? readTally(fd) : std::nullopt;
    const bool counted = total.has_value();
    if (!total)
    {
        // Counted whole, the change included.
        total = 0;
        for (const Download& download : listDownloads(*root))
            *total += download.bytes;
    }
    else if (change < 0)
    {
        *total -= std::min(*total, static_cast<uint64_t>(-change));
    }
    else
    {
        *total += static_cast<uint64_t>(change);
    }
    const uint64_t limit = g_limit.load();
    if (*total > limit)
        total = makeRoom(*root, limit, keep);
    if (fd >= 0)
    {
        writeTally(fd, *total, counted);
        ::close(fd);
    }
}
} // namespace

namespace CacheBudget
{
void Configure(uint64_t limitBytes, const PltxUnicodeString& folder)
{
    g_limit.store(std::max<uint64_t>(limitBytes, 1));
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    g_settingsFolder = folder.IsEmpty() ? fs::path() : normal(fs::u8path(folder.ToStd()));
}

uint64_t GetLimit()
{
    return g_limit.load();
}

Pin::Pin(const PltxUnicodeString& path)
    : m_key(path.IsEmpty() ? std::string() : normal(fs::u8path(path.ToStd())).string())
{
    if (m_key.empty())
        return;
    std::lock_guard<std::mutex> lock(g_pinMutex);
    g_pins.insert(m_key);
}

Pin::~Pin()
{
    Release();
}

Pin::Pin(Pin&& other) noexcept : m_key(std::move(other.m_key))
{
    other.m_key.clear();
}

Pin& Pin::operator=(Pin&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_key = std::move(other.m_key);
        other.m_key.clear();
    }
    return *this;
}

void Pin::Release()
{
    if (m_key.empty())
        return;
    std::lock_guard<std::mutex> lock(g_pinMutex);
    const auto found = g_pins.find(m_key);
    if (found != g_pins.end())
        g_pins.erase(found);
    m_key.clear();
}

Arrival::Arrival(const PltxUnicodeString& path) : m_pin(path)
{
    if (const std::optional<fs::path> counted = countedPath(path))
    {
        m_path = counted->string();
        m_before = bytesAt(*counted);
    }
}

Arrival::Arrival(const PltxUnicodeString& path, uint64_t bytesBefore) : m_pin(path)
{
    if (const std::optional<fs::path> counted = countedPath(path))
    {
        m_path = counted->string();
        m_before = bytesBefore;
    }
}

bool Arrival::Keep()
{
    if (m_path.empty())
        return true;
    const fs::path path(m_path);
    bool folder = false;
    const uint64_t after = bytesAt(path, &folder);
    const uint64_t limit = g_limit.load();
    if (after > limit)
    {
        std::error_code error;
        fs::remove_all(path, error);
        QZ_LOG(400,
               StdStringToUnicode("a download of " + std::to_string(after) +
                                  " bytes is larger than the maximum cache size of " +
                                  std::to_string(limit) + " bytes and is not kept: " + m_path));
        countChange(-static_cast<int64_t>(m_before), fs::path());
        return false;
    }
    stamp(path, folder);
    countChange(static_cast<int64_t>(after) - static_cast<int64_t>(m_before), path);
    return true;
}

void Touch(const PltxUnicodeString& path)
{
    if (const std::optional<fs::path> counted = countedPath(path))
        stamp(*counted, isFolder(*counted));
}

std::optional<uint64_t> GetTally()
{
    const std::optional<fs::path> root = cacheRoot();
    if (!root)
        return std::nullopt;
    std::lock_guard<std::mutex> lock(g_passMutex);
    const int fd = ::open((*root / kTallyFolder / kTallyFile).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    ::flock(fd, LOCK_SH);
    const std::optional<uint64_t> bytes = readTally(fd);
    ::close(fd);
    return bytes;
}
} // namespace CacheBudget
