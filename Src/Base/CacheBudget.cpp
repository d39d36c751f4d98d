#include "Base/CacheBudget.h"

#include "Conversions.h"
#include "GlobalConstants.h"

#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <strings.h>
#include <sys/file.h>
#include <sys/mman.h>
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

/// Guards the mapped tally (g_tally) and is held for a whole pass over it, before the tally
/// file's lock, since that lock does not keep the threads of one process apart.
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

/// The file at `path`, or every file below the folder at `path`; none when there is neither.
std::vector<Download> filesAt(const fs::path& path)
{
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0)
        return {};
    if (S_ISREG(status.st_mode))
        return {Download{path, static_cast<uint64_t>(status.st_size), status.st_mtim}};
    std::vector<Download> files;
    if (S_ISDIR(status.st_mode))
        walkFiles(
            path,
            [](const fs::path&, int) { return false; },
            [&](Download&& download) { files.push_back(std::move(download)); });
    return files;
}

uint64_t sumOf(const std::vector<Download>& downloads)
{
    uint64_t total = 0;
    for (const Download& download : downloads)
        total += download.bytes;
    return total;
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

/// Sets the modification time of the files to one stamp.
void stamp(const std::vector<Download>& files)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, nextStamp()};
    for (const Download& file : files)
        ::utimensat(AT_FDCWD, file.path.c_str(), times, AT_SYMLINK_NOFOLLOW);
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

/// The tally's file: a mark, then the bytes the downloads take, which every process sharing the
/// cache maps and moves with one atomic addition.
struct TallyRecord
{
    char mark[8];
    int64_t bytes;
};
constexpr char kTallyMark[8] = {'G', 'V', 'T', 'A', 'L', 'L', 'Y', '1'};

/// The tally this process has mapped, of the cache root `root`; guarded by g_passMutex.
struct MappedTally
{
    std::string root;
    int fd = -1;
    TallyRecord* record = nullptr;

    void Unmap()
    {
        if (record)
            ::munmap(record, sizeof(TallyRecord));
        if (fd >= 0)
            ::close(fd);
        *this = MappedTally();
    }
};
MappedTally g_tally;

/// Holds an advisory lock on the tally's file for its life, so that one process at a time counts
/// or clears the cache.
class TallyLock
{
public:
    explicit TallyLock(int fd) : m_fd(fd) { ::flock(m_fd, LOCK_EX); }
    ~TallyLock() { ::flock(m_fd, LOCK_UN); }
    TallyLock(const TallyLock&) = delete;
    TallyLock& operator=(const TallyLock&) = delete;

private:
    int m_fd;
};

int64_t loadBytes(const TallyRecord* record)
{
    return __atomic_load_n(&record->bytes, __ATOMIC_RELAXED);
}

int64_t addBytes(TallyRecord* record, int64_t change)
{
    return __atomic_add_fetch(&record->bytes, change, __ATOMIC_RELAXED);
}

/// The tally of the cache root, mapped, and counted by a walk of the cache when its file is new;
/// null when it cannot be had. `counted` tells that the walk ran now. Called under g_passMutex.
TallyRecord* mapTally(const fs::path& root, bool& counted)
{
    counted = false;
    if (g_tally.record && g_tally.root == root.string())
    {
        // A tally whose file was deleted is mapped anew.
        struct stat status = {};
        if (::fstat(g_tally.fd, &status) == 0 && status.st_nlink > 0)
            return g_tally.record;
    }
    g_tally.Unmap();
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
    if (fd < 0)
        return nullptr;
    TallyLock lock(fd);
    struct stat status = {};
    void* mapped = MAP_FAILED;
    if (::fstat(fd, &status) == 0 && (status.st_size >= static_cast<off_t>(sizeof(TallyRecord)) ||
                                      ::ftruncate(fd, sizeof(TallyRecord)) == 0))
        mapped = ::mmap(nullptr, sizeof(TallyRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
    {
        ::close(fd);
        return nullptr;
    }
    auto* record = static_cast<TallyRecord*>(mapped);
    if (std::memcmp(record->mark, kTallyMark, sizeof(kTallyMark)) != 0)
    {
        __atomic_store_n(
            &record->bytes, static_cast<int64_t>(sumOf(listDownloads(root))), __ATOMIC_RELAXED);
        std::memcpy(record->mark, kTallyMark, sizeof(kTallyMark));
        counted = true;
    }
    g_tally = MappedTally{root.string(), fd, record};
    return record;
}

/// Removes the least recently used downloads, but for `keep` and the pinned ones, until the
/// downloads fit within `limit`; the bytes they take afterwards.
uint64_t makeRoom(const fs::path& root, uint64_t limit, const fs::path& keep)
{
    std::vector<Download> downloads = listDownloads(root);
    uint64_t total = sumOf(downloads);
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

/// Moves the tally by `change` bytes, counting the cache first when it has no tally, and makes
/// room when the downloads are past the bound, keeping `keep`.
void countChange(int64_t change, const fs::path& keep)
{
    const std::optional<fs::path> root = cacheRoot();
    if (!root)
        return;
    const uint64_t limit = g_limit.load();
    std::lock_guard<std::mutex> lock(g_passMutex);
    bool counted = false;
    TallyRecord* record = mapTally(*root, counted);
    if (!record)
    {
        static std::once_flag logged;
        std::call_once(logged,
                       []
                       {
                           QZ_LOG(400,
                                  PltxUnicodeString("the cache's tally cannot be kept; the cache "
                                                    "is counted at every download"));
                       });
        makeRoom(*root, limit, keep);
        return;
    }
    // A count made now holds the change already.
    const int64_t total = counted ? loadBytes(record) : addBytes(record, change);
    if (total <= static_cast<int64_t>(limit))
        return;
    // One process at a time makes room; downloads counted meanwhile by others stay counted.
    TallyLock tallyLock(g_tally.fd);
    const int64_t before = loadBytes(record);
    if (before > static_cast<int64_t>(limit))
        addBytes(record, static_cast<int64_t>(makeRoom(*root, limit, keep)) - before);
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
        m_before = sumOf(filesAt(*counted));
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
    const std::vector<Download> files = filesAt(path);
    const uint64_t after = sumOf(files);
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
    stamp(files);
    countChange(static_cast<int64_t>(after) - static_cast<int64_t>(m_before), path);
    return true;
}

void Touch(const PltxUnicodeString& path)
{
    if (const std::optional<fs::path> counted = countedPath(path))
        stamp(filesAt(*counted));
}

std::optional<uint64_t> GetTally()
{
    const std::optional<fs::path> root = cacheRoot();
    if (!root)
        return std::nullopt;
    const int fd = ::open((*root / kTallyFolder / kTallyFile).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    TallyRecord record = {};
    const bool read = ::pread(fd, &record, sizeof(record), 0) == sizeof(record) &&
                      std::memcmp(record.mark, kTallyMark, sizeof(kTallyMark)) == 0;
    ::close(fd);
    if (!read)
        return std::nullopt;
    return static_cast<uint64_t>(std::max<int64_t>(record.bytes, 0));
}
} // namespace CacheBudget
