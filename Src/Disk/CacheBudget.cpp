#include "Disk/CacheBudget.h"

#include "Conversions.h"
#include "Disk/CachePaths.h"
#include "Disk/CacheRecord.h"
#include "Disk/DiskBytes.h"
#include "Disk/ProcessStart.h"
#include "GlobalConstants.h"

#include <KoNetToolkit/QZHttpHelper.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <atomic>
#include <boost/algorithm/string/predicate.hpp>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using PLTX::PltxUnicodeString;
namespace fs = std::filesystem;
using Download = CacheRecord::Download;
using Result = CacheRecord::Result;
using boost::algorithm::ends_with;
using boost::algorithm::starts_with;

namespace
{
/// A download landed or used within this time stays, whichever process would remove it.
constexpr int64_t kRecentNs = 60ll * 1000 * 1000 * 1000;
/// Removal makes room down to this share of the bound, so that it is rare.
constexpr uint64_t kRoomNumerator = 9;
constexpr uint64_t kRoomDenominator = 10;
/// Records taken at a time, least recently used first, while making room.
constexpr int kRemovalBatch = 64;

std::atomic<uint64_t> g_limit{CacheBudget::kDefaultLimitBytes};

/// The settled cache root as the record sees it, normalised, with the paths below it that are
/// no download: the record, its journal, "temp.xml" and the settings folder.
struct RootPaths
{
    std::string root;
    std::vector<std::string> kept;
};

/// Guards the settings folder and the paths of the cache root last settled (none after the
/// settings folder changed), which are worked out again when the root as set changes.
std::mutex g_rootMutex;
std::string g_settingsFolder;
PltxUnicodeString g_rootAsSet;
std::shared_ptr<const RootPaths> g_rootPaths;

/// Guards the pins.
std::mutex g_pinMutex;
std::multiset<std::string> g_pins;

/// The last stamp of use given, in nanoseconds since the epoch.
std::atomic<int64_t> g_lastStamp{0};

/// The record this process has open, of the cache root `root`; used by the one thread that leads
/// the calls waiting for it (g_calls).
struct OpenRecord
{
    std::string root;
    std::unique_ptr<CacheRecord> record;
    /// The cache roots whose left-over partial files this process has cleared.
    std::set<std::string> cleared;
};
OpenRecord g_open;

/// One call waiting for the record: the threads that call at once are served in one transaction,
/// by the first of them, so that they wait for one another's writes only once.
struct Call
{
    const std::string* root;
    const std::function<void(CacheRecord&)>* work;
    CacheRecord::Result result = CacheRecord::Result::Busy;
    bool done = false;
};
/// Guards the calls waiting, the leading flag and each call's result.
std::mutex g_callsMutex;
std::condition_variable g_callsDone;
std::vector<Call*> g_calls;
bool g_leading = false;

/// Downloads and uses waiting to be written to the record of `root`: ones that clearly fit, and
/// ones another process's hold kept out. Guarded by g_pendingMutex, which is never held while
/// waiting for the record.
struct Pending
{
    std::string root;
    std::vector<Download> landed;
    std::map<std::string, int64_t> used;
    /// What the landed downloads take.
    int64_t bytes = 0;

    bool IsEmpty() const { return landed.empty() && used.empty(); }
};

/// Downloads that clearly fit, and uses, wait for the record's writer, a thread of its own, so
/// that a run of small downloads costs one transaction and no download waits for it: together no
/// more than a tenth of the bound, within the bound beside what the record held. The writer
/// writes them once this many wait, or a second after the first of them.
constexpr size_t kDeferredMost = 32;
constexpr int64_t kDeferredNs = 1000ll * 1000 * 1000;
/// Past this many waiting (the writer kept out by another process), downloads write themselves.
constexpr size_t kWaitingMost = 4096;
/// What the record held at the last call that wrote it, of the root g_pending names (-1 for not
/// known), what the call writing now took from g_pending, and when the oldest change still
/// waiting was made (steady clock); guarded by g_pendingMutex.
int64_t g_knownTotal = -1;
int64_t g_writingBytes = 0;
int64_t g_waitingSince = 0;

/// The record's writer, guarded by g_pendingMutex: woken when enough waits or the process ends.
std::condition_variable g_writerWake;
bool g_writerKicked = false;
bool g_writerStopping = false;
/// The process that started the writer: a child forked from it starts one of its own.
pid_t g_writerOwner = 0;
std::thread* g_writer = nullptr;

/// The folders this process has noted in the record as ones it writes into, guarded by
/// g_notedMutex.
std::mutex g_notedMutex;
std::set<std::string> g_notedFolders;
std::mutex g_pendingMutex;
Pending g_pending;

/// `path` as written, without "." steps and doubled separators, and without a closing "/"; taken
/// as it is when it has none of them, as the paths the cache makes have not.
std::string normal(const std::string& path)
{
    if (!path.empty() && path.back() != '/' && path.find("//") == std::string::npos &&
        path.find("/./") == std::string::npos && path.find("/../") == std::string::npos &&
        !ends_with(path, "/.") && !ends_with(path, "/..") && !starts_with(path, "./") &&
        !starts_with(path, "../") && path != "." && path != "..")
        return path;
    fs::path result = fs::path(path).lexically_normal();
    if (!result.has_filename() && result.has_parent_path() && result != result.root_path())
        result = result.parent_path();
    return result.string();
}

/// The folder holding `path` (normalised): "/" for one at the top, "" for a bare name.
std::string parentOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, slash == 0 ? 1 : slash);
}

/// True when `path` (normalised) is `folder` or lies below it.
bool isWithin(const std::string& path, const std::string& folder)
{
    if (folder.empty() || !starts_with(path, folder))
        return false;
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

/// The cache root's folder of "temp.xml" and the record.
std::string tempFolderOf(const std::string& root)
{
    return (fs::path(root) / fs::u8path(g_strTempFolder.ToStd()).relative_path()).string();
}

std::string recordFileOf(const std::string& root)
{
    return (fs::path(tempFolderOf(root)) / CacheRecord::kFileName).string();
}

/// The settled cache root's paths; nothing while it is not settled.
std::shared_ptr<const RootPaths> rootPaths()
{
    const std::optional<PltxUnicodeString> root = SettledCacheRoot();
    if (!root)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_rootMutex);
    if (g_rootPaths && g_rootAsSet == *root)
        return g_rootPaths;
    auto paths = std::make_shared<RootPaths>();
    paths->root = normal(root->ToStd());
    const std::string record = recordFileOf(paths->root);
    paths->kept = {record,
                   record + "-journal",
                   (fs::path(tempFolderOf(paths->root)) / g_strTempSettingsName.ToStd()).string()};
    if (!g_settingsFolder.empty())
        paths->kept.push_back(g_settingsFolder);
    g_rootAsSet = *root;
    g_rootPaths = paths;
    return paths;
}

/// The settled cache root, normalised; nothing while it is not settled.
std::optional<std::string> cacheRoot()
{
    const std::shared_ptr<const RootPaths> paths = rootPaths();
    if (!paths)
        return std::nullopt;
    return paths->root;
}

/// The normalised path when a download there is recorded: below the cache root `paths` names,
/// neither the record, its journal, "temp.xml" nor the settings, nor a folder holding one of them.
std::optional<std::string> countedPath(const PltxUnicodeString& path, const RootPaths& paths)
{
    if (path.IsEmpty())
        return std::nullopt;
    std::string file = normal(path.ToStd());
    if (file == paths.root || !isWithin(file, paths.root))
        return std::nullopt;
    for (const std::string& kept : paths.kept)
    {
        if (isWithin(kept, file) || isWithin(file, kept))
            return std::nullopt;
    }
    return file;
}

int64_t nanoseconds(const struct timespec& time)
{
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

/// The download at `path` as it lies on the disk; nothing when neither a file nor a folder is
/// there. A folder is one an archive unpacked into, everything below it the download's, unless
/// `made` tells that a download made it around itself.
std::optional<Download> measure(const std::string& path, bool made = false)
{
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0 ||
        (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)))
        return std::nullopt;
    Download download;
    download.path = path;
    download.inode = static_cast<int64_t>(status.st_ino);
    download.bytes = static_cast<int64_t>(DiskBytes(status));
    if (S_ISREG(status.st_mode))
    {
        download.length = static_cast<int64_t>(status.st_size);
        download.changed = nanoseconds(status.st_mtim);
    }
    else if (made)
    {
        download.length = CacheRecord::kMadeFolder;
    }
    else
    {
        // Links are not followed.
        std::error_code error;
        fs::recursive_directory_iterator it(fs::path(path), error);
        for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error))
        {
            struct stat entry = {};
            if (::lstat(it->path().c_str(), &entry) == 0)
                download.bytes += static_cast<int64_t>(DiskBytes(entry));
        }
    }
    return download;
}

/// True while the recorded download is still the one the record names: no one replaced it.
bool isUnchanged(const Download& download)
{
    struct stat status = {};
    if (::lstat(download.path.c_str(), &status) != 0 ||
        static_cast<int64_t>(status.st_ino) != download.inode)
        return false;
    if (download.length < 0)
        return S_ISDIR(status.st_mode);
    return S_ISREG(status.st_mode) && static_cast<int64_t>(status.st_size) == download.length &&
           nanoseconds(status.st_mtim) == download.changed;
}

/// Deletes the download at `path`, a file or everything below a folder.
void removeDownload(const std::string& path)
{
    std::error_code error;
    fs::remove_all(fs::path(path), error);
}

/// Removes the recorded folders made by downloads that hold `path`, from the nearest outwards,
/// while they are empty; the bytes their records took.
int64_t removeEmptyFolders(CacheRecord& record, const std::string& path, const std::string& root)
{
    int64_t removed = 0;
    for (std::string folder = parentOf(path); folder != root && isWithin(folder, root);
         folder = parentOf(folder))
    {
        const std::optional<Download> made = record.Find(folder);
        if (!made || made->length != CacheRecord::kMadeFolder)
            break;
        if (isUnchanged(*made) && ::rmdir(folder.c_str()) != 0)
            break;
        if (record.Drop(made->path, false) == Result::Done)
            removed += made->bytes;
    }
    return removed;
}

/// A stamp of use later than every one this process gave before.
int64_t nextStamp()
{
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int64_t wanted = nanoseconds(now);
    int64_t last = g_lastStamp.load();
    int64_t stamp = std::max(wanted, last + 1);
    while (!g_lastStamp.compare_exchange_weak(last, stamp))
        stamp = std::max(wanted, last + 1);
    return stamp;
}

int64_t ownStart()
{
    static const int64_t started = static_cast<int64_t>(ProcessStartTime(::getpid()).value_or(0));
    return started;
}

/// True unless the writer is known to be gone: a process that is not running or started at
/// another time.
bool isWriterAlive(const CacheRecord::Writer& writer)
{
    return IsProcessRunning(static_cast<long>(writer.pid), static_cast<uint64_t>(writer.started));
}

/// Deletes what the writer `pid`, now gone, was writing in the folder `folder` or below it:
/// the downloader's "<file>.<pid>-<n>.part", the document fetch's "<file>.<pid>.download" and
/// the whole-file writer's ".gvtmp-<pid>-…". Links are not followed.
void removePartials(const fs::path& folder, int64_t pid)
{
    const std::string number = std::to_string(pid);
    const std::string part = "." + number + "-";
    const auto isPartial = [&](const std::string& name)
    {
        if (starts_with(name, ".gvtmp-" + number + "-") ||
            ends_with(name, "." + number + ".download"))
            return true;
        const size_t mark = name.rfind(part);
        return mark != std::string::npos && mark > 0 && ends_with(name, ".part") &&
               name.find_first_not_of("0123456789", mark + part.size()) ==
                   name.size() - std::string(".part").size();
    };
    std::vector<fs::path> partial;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error))
    {
        struct stat status = {};
        if (::lstat(it->path().c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            isPartial(it->path().filename().string()))
            partial.push_back(it->path());
    }
    for (const fs::path& file : partial)
        ::unlink(file.c_str());
}

/// Clears what the gone writers left in the folders they noted, and their notes.
void clearLeftovers(CacheRecord& record)
{
    for (const CacheRecord::Writer& writer : record.Writers())
    {
        if (isWriterAlive(writer))
            continue;
        removePartials(fs::path(writer.path), writer.pid);
        record.DropWriter(writer.id);
    }
}

/// True when this process has pinned the path, a folder it lies in or a file below it.
bool isPinned(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_pinMutex);
    if (g_pins.empty())
        return false;
    const auto below = g_pins.lower_bound(path + "/");
    if (below != g_pins.end() && starts_with(*below, path + "/"))
        return true;
    for (std::string step = path; !step.empty(); step = parentOf(step))
    {
        if (g_pins.count(step) != 0)
            return true;
        if (step == "/")
            return false;
    }
    return false;
}

/// The recorded folder download that holds `path`, below `root`; nothing when none does.
std::optional<Download>
holderOf(CacheRecord& record, const std::string& path, const std::string& root)
{
    for (std::string step = parentOf(path); step != root && isWithin(step, root);
         step = parentOf(step))
    {
        std::optional<Download> holder = record.Find(step);
        if (holder && holder->length == CacheRecord::kUnpackedFolder)
            return holder;
    }
    return std::nullopt;
}

/// Measures the recorded download anew, keeping its last use; its record is dropped when it is
/// gone.
void measureAgain(CacheRecord& record, const Download& recorded, int64_t used)
{
    std::optional<Download> measured = measure(recorded.path);
    if (!measured)
    {
        record.Drop(recorded.path, true);
        return;
    }
    measured->used = std::max(used, recorded.used);
    record.Put(*measured);
}

/// Records a folder a download made, unless it is recorded already.
void recordMadeFolder(CacheRecord& record, const Download& folder)
{
    if (!record.Find(folder.path))
        record.Put(folder);
}

/// Records a landed download, or the recorded folder that holds it measured anew; the path of the
/// record it went into.
std::string recordLanded(CacheRecord& record, const Download& download, const std::string& root)
{
    if (const std::optional<Download> holder = holderOf(record, download.path, root))
    {
        measureAgain(record, *holder, download.used);
        return holder->path;
    }
    // A folder takes in what was recorded below it.
    record.Drop(download.path, true);
    record.Put(download);
    return download.path;
}

/// Removes the least recently used downloads not used since `recentBefore`, but for the record
/// `keep` and the pinned ones, until the downloads take `target` bytes or less; the bytes they
/// take afterwards, from `total`. A record whose download someone else replaced or deleted is
/// dropped, and what lies there stays; a folder a download made goes once it is empty.
int64_t makeRoom(CacheRecord& record,
                 const std::string& root,
                 int64_t total,
                 int64_t target,
                 const std::string& keep,
                 int64_t recentBefore)
{
    int skipped = 0;
    while (total > target && !record.IsDamaged())
    {
        const std::vector<Download> oldest = record.Oldest(recentBefore, kRemovalBatch, skipped);
        if (oldest.empty())
            break;
        for (const Download& download : oldest)
        {
            if (total <= target)
                break;
            const bool unchanged = isUnchanged(download);
            // A folder a download made goes only once it is empty.
            if (download.path == keep || isPinned(download.path) ||
                (unchanged && download.length == CacheRecord::kMadeFolder &&
                 ::rmdir(download.path.c_str()) != 0))
            {
                ++skipped;
                continue;
            }
            if (unchanged && download.length != CacheRecord::kMadeFolder)
                removeDownload(download.path);
            if (record.Drop(download.path, false) == Result::Done)
                total -= download.bytes;
            total -= removeEmptyFolders(record, download.path, root);
        }
    }
    return total;
}

/// Takes what waited for the record of `root`, counted as being written until `wrote`.
Pending takePending(const std::string& root)
{
    Pending pending;
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    // What waited for another root is dropped.
    if (g_pending.root == root)
        std::swap(pending, g_pending);
    else
        g_knownTotal = -1;
    g_pending = Pending{root, {}, {}, 0};
    g_writingBytes = pending.bytes;
    return pending;
}

/// Ends the write of what takePending gave: the record of `root` holds `total` now, when known.
void wrote(const std::string& root, std::optional<int64_t> total)
{
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    g_writingBytes = 0;
    if (total && g_pending.root == root)
        g_knownTotal = *total;
}

int64_t steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Keeps `change` for the next call that gets the record of `root`, with the `bytes` it lands.
void keepPending(const std::string& root,
                 int64_t bytes,
                 const std::function<void(Pending&)>& change)
{
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    if (g_pending.root != root)
    {
        g_pending = Pending{root, {}, {}, 0};
        g_knownTotal = -1;
    }
    if (g_pending.IsEmpty())
        g_waitingSince = steadyNow();
    g_pending.bytes += bytes;
    change(g_pending);
}

void writerLoop();
void endWriter();

/// Starts the record's writer for this process, unless it runs; g_pendingMutex is held.
void startWriter()
{
    if (g_writer && g_writerOwner == ::getpid())
        return;
    // A writer that a forked child's parent started does not run in the child, nor is it joined.
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit(endWriter); });
    g_writerOwner = ::getpid();
    g_writerKicked = false;
    g_writerStopping = false;
    g_writer = new std::thread(writerLoop);
}

/// Keeps a download of `bytes` bytes that lands beside the downloads, or a use when `bytes` is
/// negative, waiting for the writer with `change` when it clearly fits; false when it is to be
/// written now.
bool deferred(const std::string& root,
              int64_t bytes,
              uint64_t limit,
              const std::function<void(Pending&)>& change)
{
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    const size_t waiting = g_pending.landed.size() + g_pending.used.size();
    const int64_t room = static_cast<int64_t>(limit / kRoomDenominator);
    const int64_t added = std::max<int64_t>(bytes, 0);
    const int64_t unwritten = g_pending.bytes + g_writingBytes + added;
    if (g_writerStopping || g_pending.root != root || g_knownTotal < 0 || waiting >= kWaitingMost ||
        unwritten > room || g_knownTotal + unwritten > static_cast<int64_t>(limit))
        return false;
    startWriter();
    if (waiting == 0)
    {
        g_waitingSince = steadyNow();
        g_writerWake.notify_one();
    }
    g_pending.bytes += added;
    change(g_pending);
    if (waiting + 1 >= kDeferredMost && !g_writerKicked)
    {
        g_writerKicked = true;
        g_writerWake.notify_one();
    }
    return true;
}

/// Writes what waited for the record.
void writePending(CacheRecord& record, const Pending& pending, const std::string& root)
{
    for (const Download& download : pending.landed)
    {
        if (download.length == CacheRecord::kMadeFolder)
            recordMadeFolder(record, download);
        else
            recordLanded(record, download, root);
    }
    for (const auto& use : pending.used)
        record.Use(use.first, use.second);
}

/// Gives back what waited for the record of `root` and was not written after all.
void restorePending(const std::string& root, const Pending& pending)
{
    keepPending(root,
                pending.bytes,
                [&](Pending& waiting)
                {
                    waiting.landed.insert(
                        waiting.landed.end(), pending.landed.begin(), pending.landed.end());
                    for (const auto& use : pending.used)
                        waiting.used.insert(use);
                });
}

/// Runs the calls, all of the cache root `root`, in one transaction on its record, after what
/// waited for it; the result for all of them.
Result runCalls(const std::string& root, const std::vector<Call*>& calls)
{
    if (g_open.record &&
        (g_open.root != root || g_open.record->IsDamaged() || !g_open.record->IsCurrent()))
        g_open.record.reset();
    if (!g_open.record)
    {
        g_open.record = CacheRecord::Open(recordFileOf(root));
        if (!g_open.record)
            return Result::Busy;
        g_open.root = root;
    }
    CacheRecord& record = *g_open.record;
    const Result begun = record.Begin();
    if (begun != Result::Done)
        return begun;
    // The first time this process uses the cache, what dead writers left goes.
    if (g_open.cleared.insert(root).second)
        clearLeftovers(record);
    const Pending pending = takePending(root);
    writePending(record, pending, root);
    for (Call* call : calls)
        (*call->work)(record);
    const std::optional<int64_t> total = record.Total();
    Result result = Result::Failed;
    if (record.IsDamaged())
        record.Rollback();
    else
        result = record.Commit();
    if (result != Result::Done)
        restorePending(root, pending);
    wrote(root, result == Result::Done ? total : std::nullopt);
    return result;
}

/// Runs `work` in one transaction on the record of `root`, after what waited for it; Busy when
/// another thread or process held the record past its wait, Failed when it cannot be had.
Result withRecord(const std::string& root, const std::function<void(CacheRecord&)>& work)
{
    Call call{&root, &work};
    std::unique_lock<std::mutex> lock(g_callsMutex);
    g_calls.push_back(&call);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(CacheRecord::kBusyWaitMs);
    while (!call.done)
    {
        if (!g_leading)
        {
            // Leads the calls of this root waiting now, this one among them.
            g_leading = true;
            std::vector<Call*> calls;
            for (auto it = g_calls.begin(); it != g_calls.end();)
            {
                if (*(*it)->root == root)
                {
                    calls.push_back(*it);
                    it = g_calls.erase(it);
                }
                else
                {
                    ++it;
                }
            }
            lock.unlock();
            Result result = runCalls(root, calls);
            // A record found damaged is begun anew at once, and the calls run on that.
            if (result == Result::Failed && g_open.record && g_open.record->IsDamaged())
                result = runCalls(root, calls);
            lock.lock();
            for (Call* served : calls)
            {
                served->result = result;
                served->done = true;
            }
            g_leading = false;
            g_callsDone.notify_all();
        }
        else if (g_callsDone.wait_until(lock, deadline) == std::cv_status::timeout)
        {
            // Not taken up yet after the wait: given up this once. Once taken up, it is waited
            // for, as the leader's own wait is bounded.
            const auto queued = std::find(g_calls.begin(), g_calls.end(), &call);
            if (queued != g_calls.end())
            {
                g_calls.erase(queued);
                return Result::Busy;
            }
        }
    }
    return call.result;
}

/// Writes what waits for the record. What waits for a cache root that is no longer the settled
/// one is dropped, as it is at the next call for the new one, and nothing is made for a cache
/// root whose folder of the record is gone.
void writeWaiting()
{
    std::string root;
    {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        if (g_pending.IsEmpty())
            return;
        root = g_pending.root;
    }
    if (cacheRoot() != root)
    {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        if (g_pending.root == root)
            g_pending = Pending{root, {}, {}, 0};
        return;
    }
    std::error_code error;
    if (fs::is_directory(tempFolderOf(root), error))
        withRecord(root, [](CacheRecord&) {});
}

/// The record's writer: writes what waits once kDeferredMost wait or the oldest has waited
/// kDeferredNs, until the process ends.
void writerLoop()
{
    std::unique_lock<std::mutex> lock(g_pendingMutex);
    while (!g_writerStopping)
    {
        if (g_pending.IsEmpty())
        {
            g_writerKicked = false;
            g_writerWake.wait(lock);
            continue;
        }
        if (!g_writerKicked)
        {
            const std::chrono::steady_clock::time_point due(
                std::chrono::nanoseconds(g_waitingSince + kDeferredNs));
            if (g_writerWake.wait_until(lock, due) == std::cv_status::no_timeout)
                continue;
        }
        g_writerKicked = false;
        lock.unlock();
        writeWaiting();
        lock.lock();
        // What is still there was kept out: tried again a second later.
        if (!g_pending.IsEmpty() && !g_writerKicked)
            g_waitingSince = steadyNow();
    }
}

/// Stops the writer at the end of the process and writes what still waits.
void endWriter()
{
    std::thread* writer = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        g_writerStopping = true;
        if (g_writerOwner == ::getpid())
            std::swap(writer, g_writer);
        g_writerWake.notify_all();
    }
    if (writer)
    {
        writer->join();
        delete writer;
    }
    writeWaiting();
}

/// The address of a refused download as its record names it: the address it came from, else its
/// path.
PltxUnicodeString refusedName(const std::string& address, const std::string& path)
{
    return StdStringToUnicode(address.empty() ? path : address);
}
} // namespace

namespace CacheBudget
{
void Configure(uint64_t limitBytes, const PltxUnicodeString& folder)
{
    g_limit.store(std::max<uint64_t>(limitBytes, 1));
    std::lock_guard<std::mutex> lock(g_rootMutex);
    g_settingsFolder = folder.IsEmpty() ? std::string() : normal(folder.ToStd());
    g_rootPaths.reset();
}

uint64_t GetLimit()
{
    return g_limit.load();
}

Pin::Pin(const PltxUnicodeString& path)
    : m_key(path.IsEmpty() ? std::string() : normal(path.ToStd()))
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
    const std::shared_ptr<const RootPaths> paths = rootPaths();
    const std::optional<std::string> counted =
        paths ? countedPath(path, *paths) : std::optional<std::string>();
    if (!counted)
        return;
    m_path = *counted;
    const std::string& root = paths->root;
    // The folders missing now that are there when it lands are the download's own; the folders
    // around one that is there are there too.
    for (std::string folder = parentOf(m_path); folder != root && isWithin(folder, root);
         folder = parentOf(folder))
    {
        struct stat status = {};
        if (::lstat(folder.c_str(), &status) == 0)
            break;
        m_missingFolders.insert(m_missingFolders.begin(), folder);
    }
    // The folder of the cache root it is written into is noted once for this process, so that
    // what a download leaves there when the process dies can be cleared.
    const size_t below = root.size() + (root.back() == '/' ? 0 : 1);
    const size_t end = m_path.find('/', below);
    if (end == std::string::npos)
        return;
    const std::string folder = m_path.substr(0, end);
    {
        std::lock_guard<std::mutex> lock(g_notedMutex);
        if (g_notedFolders.count(folder) != 0)
            return;
    }
    const Result noted =
        withRecord(root,
                   [&](CacheRecord& record)
                   { record.AddWriter(folder, static_cast<int64_t>(::getpid()), ownStart()); });
    if (noted == Result::Done)
    {
        std::lock_guard<std::mutex> lock(g_notedMutex);
        g_notedFolders.insert(folder);
    }
}

Arrival::Arrival(const PltxUnicodeString& path, Landed) : m_pin(path)
{
    const std::shared_ptr<const RootPaths> paths = rootPaths();
    if (const std::optional<std::string> counted =
            paths ? countedPath(path, *paths) : std::optional<std::string>())
        m_path = *counted;
}

void Arrival::SetAddress(const PltxUnicodeString& url)
{
    m_address = QZR::QZHttpHelper::LoggableAddress(url).ToStd();
}

bool Arrival::Keep()
{
    const std::optional<std::string> root = cacheRoot();
    if (m_path.empty() || !root)
        return true;
    std::optional<Download> landed = measure(m_path);
    // The folders it made count as its own, each recorded as a download of its own that goes
    // once it is empty.
    std::vector<Download> made;
    int64_t bytes = landed ? landed->bytes : 0;
    for (const std::string& folder : m_missingFolders)
    {
        if (std::optional<Download> one = measure(folder, true))
        {
            bytes += one->bytes;
            made.push_back(*one);
        }
    }
    const uint64_t limit = g_limit.load();
    bool refused = false;
    bool larger = false;
    if (landed && static_cast<uint64_t>(bytes) > limit)
    {
        // Larger than the bound alone: it never counts.
        removeDownload(m_path);
        for (auto folder = m_missingFolders.rbegin(); folder != m_missingFolders.rend(); ++folder)
            ::rmdir(folder->c_str());
        refused = larger = true;
    }
    const int64_t now = nextStamp();
    for (Download& folder : made)
        folder.used = now;
    if (landed && !refused)
    {
        landed->used = now;
        if (deferred(*root,
                     bytes,
                     limit,
                     [&](Pending& pending)
                     {
                         pending.landed.insert(pending.landed.end(), made.begin(), made.end());
                         pending.landed.push_back(std::move(*landed));
                     }))
            return true;
    }
    const Result result = withRecord(
        *root,
        [&](CacheRecord& record)
        {
            if (!landed || refused)
            {
                record.Drop(m_path, true);
                removeEmptyFolders(record, m_path, *root);
                return;
            }
            const std::string kept = recordLanded(record, *landed, *root);
            for (const Download& folder : made)
                recordMadeFolder(record, folder);
            const std::optional<int64_t> total = record.Total();
            if (!total || static_cast<uint64_t>(*total) <= limit)
                return;
            const int64_t target =
                static_cast<int64_t>(limit / kRoomDenominator * kRoomNumerator +
                                     limit % kRoomDenominator * kRoomNumerator / kRoomDenominator);
            if (static_cast<uint64_t>(
                    makeRoom(record, *root, *total, target, kept, now - kRecentNs)) <= limit)
                return;
            // Only downloads in use are left: this one does not fit beside them.
            refused = true;
            removeDownload(m_path);
            if (kept == m_path)
                record.Drop(m_path, true);
            else if (const std::optional<Download> holder = record.Find(kept))
                measureAgain(record, *holder, now);
            removeEmptyFolders(record, m_path, *root);
        });
    if (result != Result::Done && landed && !refused)
    {
        // Counted at the next call that gets the record.
        made.push_back(*landed);
        keepPending(*root,
                    bytes,
                    [&](Pending& pending)
                    { pending.landed.insert(pending.landed.end(), made.begin(), made.end()); });
    }
    if (!refused)
        return true;
    const std::string taken = std::to_string(bytes);
    const std::string bound = std::to_string(limit);
    QZ_LOG(400,
           StdStringToUnicode(
               larger
                   ? "a download of " + taken + " bytes is larger than the maximum cache size of " +
                         bound + " bytes and is not kept: "
                   : "a download of " + taken +
                         " bytes does not fit within the maximum cache "
                         "size of " +
                         bound +
                         " bytes beside the downloads used within the last minute and "
                         "is not kept: ") +
               refusedName(m_address, m_path));
    return false;
}

void Touch(const PltxUnicodeString& path)
{
    const std::shared_ptr<const RootPaths> paths = rootPaths();
    const std::optional<std::string> counted =
        paths ? countedPath(path, *paths) : std::optional<std::string>();
    if (!counted)
        return;
    const std::string& file = *counted;
    const std::string& root = paths->root;
    const int64_t now = nextStamp();
    const auto use = [&](Pending& pending) { pending.used[file] = now; };
    if (deferred(root, -1, g_limit.load(), use))
        return;
    if (withRecord(root, [&](CacheRecord& record) { record.Use(file, now); }) != Result::Done)
        keepPending(root, 0, use);
}

std::optional<uint64_t> GetTally()
{
    const std::optional<std::string> root = cacheRoot();
    if (!root)
        return std::nullopt;
    std::optional<int64_t> total;
    if (withRecord(*root, [&](CacheRecord& record) { total = record.Total(); }) != Result::Done ||
        !total)
        return std::nullopt;
    return static_cast<uint64_t>(*total);
}
} // namespace CacheBudget
