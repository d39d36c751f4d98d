#include "Disk/CacheBudget.h"

#include "Conversions.h"
#include "Disk/CacheLedger.h"
#include "Disk/CachePaths.h"
#include "Disk/CacheRecord.h"
#include "Disk/DiskBytes.h"
#include "Disk/OwnFiles.h"
#include "Disk/ProcessStart.h"
#include "GlobalConstants.h"

#include <KoNetToolkit/QZFileWriteGuard.h>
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
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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
/// Removal makes room down to this share of the bound, so that it is rare.
constexpr uint64_t kRoomNumerator = 9;
constexpr uint64_t kRoomDenominator = 10;
/// Records taken at a time, least recently used first, while making room.
constexpr int kRemovalBatch = 64;
/// The ledger is written anew from the record once it is past this and four times what the
/// record's lines take.
constexpr int64_t kLedgerLeast = 64 * 1024;
constexpr int64_t kLedgerLineGuess = 128;
/// A last use this far past the clock is no use: a minute, in nanoseconds.
constexpr int64_t kMostSkewNs = 60ll * 1000 * 1000 * 1000;

/// How often a download asks the record for room before it is refused for want of it.
constexpr int kGrantAttempts = 5;
/// What the record's journal may still take in during a transaction that makes room.
constexpr int64_t kJournalMargin = 8 * 4096;

std::atomic<uint64_t> g_limit{CacheBudget::kDefaultLimitBytes};

/// The settled cache root as the record sees it, normalised, with the paths below it that are
/// no download: the record, its journal, its ledger, "temp.xml" and the settings folder.
struct RootPaths
{
    std::string root;
    std::string record;
    std::string ledger;
    std::vector<std::string> kept;
};

/// Guards the settings folder and the paths of the cache root last settled (none after the
/// settings folder changed), which are worked out again when the root as set changes.
std::mutex g_rootMutex;
std::string g_settingsFolder;
PltxUnicodeString g_rootAsSet;
std::shared_ptr<const RootPaths> g_rootPaths;

/// The paths this process has pinned, each with the lease it holds on what lies there.
struct Pinned
{
    int count = 0;
    /// The pins that lease what lies at the path, of `count`.
    int leasing = 0;
    OwnFiles::Lease lease;
};
std::mutex g_pinMutex;
std::map<std::string, Pinned> g_pins;

/// The last stamp of use given, in nanoseconds since the epoch.
std::atomic<int64_t> g_lastStamp{0};

/// What this process holds of the bound, for the cache root `root`, guarded by g_holdMutex: the
/// bytes granted and not given to a download yet, those of each download being written, and the
/// landings it wrote into the ledger that no record may have read yet. The record's hold of the
/// process is their sum, written at each call that gets the record.
struct Unread
{
    int64_t device = 0;
    int64_t inode = 0;
    int64_t offset = 0;
    int64_t bytes = 0;
};
struct Holding
{
    std::string root;
    int64_t spare = 0;
    std::map<std::string, int64_t> writing;
    int64_t writingBytes = 0;
    std::vector<Unread> unread;
    /// Files landed through the downloader's guard, counted already, that no Arrival kept yet.
    std::set<std::string> landed;
    /// Uses waiting to be written.
    std::map<std::string, int64_t> used;
    /// The record's file the hold was last written into: another one (a record begun anew by
    /// some process) knows nothing of what this process holds spare.
    dev_t recordDevice = 0;
    ino_t recordInode = 0;

    int64_t Held() const
    {
        int64_t bytes = spare + writingBytes;
        for (const Unread& line : unread)
            bytes += line.bytes;
        return bytes;
    }
};
std::mutex g_holdMutex;
Holding g_holding;
/// Wakes the record's writer, guarded by g_holdMutex.
std::condition_variable g_writerWake;
bool g_writerKicked = false;
bool g_writerStopping = false;
int64_t g_waitingSince = 0;
pid_t g_writerOwner = 0;
std::thread* g_writer = nullptr;
/// The writer writes once this many landings and uses wait, or a second after the first.
constexpr size_t kDeferredMost = 32;
constexpr int64_t kDeferredNs = 1000ll * 1000 * 1000;
/// Landed files kept in mind for an Arrival to find, at the most.
constexpr size_t kLandedMost = 4096;

/// The record this process has open, of the cache root `root`; used by the one thread that leads
/// the calls waiting for it (g_calls).
struct OpenRecord
{
    std::string root;
    std::unique_ptr<CacheRecord> record;
    /// The cache roots whose left-overs this process has cleared.
    std::set<std::string> cleared;
};
OpenRecord g_open;

/// Whether this process told the log that the record cannot be had: once, until it can again.
std::atomic<bool> g_troubleLogged{false};

/// The folders this process has noted in the record as ones it writes into.
std::mutex g_notedMutex;
std::set<std::string> g_notedFolders;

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

/// The cache root's folder of "temp.xml", the record and the ledger.
std::string tempFolderOf(const std::string& root)
{
    return (fs::path(root) / fs::u8path(g_strTempFolder.ToStd()).relative_path()).string();
}

void installGuard();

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
    const fs::path temp = tempFolderOf(paths->root);
    paths->record = (temp / CacheRecord::kFileName).string();
    paths->ledger = (temp / CacheLedger::kFileName).string();
    paths->kept = {paths->record,
                   paths->record + "-journal",
                   paths->ledger,
                   (temp / g_strTempSettingsName.ToStd()).string()};
    if (!g_settingsFolder.empty())
        paths->kept.push_back(g_settingsFolder);
    g_rootAsSet = *root;
    g_rootPaths = paths;
    return paths;
}

/// The normalised path when a download there is counted: below the cache root `paths` names,
/// neither the record, its journal, its ledger, "temp.xml" nor the settings, nor a folder holding
/// one of them.
std::optional<std::string> countedPath(const std::string& path, const RootPaths& paths)
{
    if (path.empty())
        return std::nullopt;
    std::string file = normal(path);
    if (file == paths.root || !isWithin(file, paths.root) || file.find("/../") != std::string::npos)
        return std::nullopt;
    for (const std::string& kept : paths.kept)
    {
        if (isWithin(kept, file) || isWithin(file, kept) ||
            (file.size() > kept.size() && file[kept.size()] == '.' && starts_with(file, kept)))
            return std::nullopt;
    }
    return file;
}

std::optional<std::string> countedPath(const PltxUnicodeString& path, const RootPaths& paths)
{
    return path.IsEmpty() ? std::nullopt : countedPath(path.ToStd(), paths);
}

int64_t nanoseconds(const struct timespec& time)
{
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

int64_t steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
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

/// What a download of `bytes` bytes takes on the disk at the most, but for its last block: its
/// length rounded up to whole blocks of the disk, at least one.
int64_t blocksFor(int64_t bytes, const std::string& root)
{
    static std::atomic<int64_t> block{0};
    if (block.load() == 0)
    {
        struct stat status = {};
        block.store(::stat(root.c_str(), &status) == 0 && status.st_blksize > 0
                        ? static_cast<int64_t>(status.st_blksize)
                        : 4096);
    }
    const int64_t size = block.load();
    return std::max<int64_t>(size, (bytes + size - 1) / size * size);
}

/// What the cache grants a process at a time beyond what a download asks, so that most downloads
/// ask nobody: a sixty-fourth of the bound, from 4 KiB to 8 MiB.
int64_t chunkOf(uint64_t limit)
{
    return static_cast<int64_t>(std::clamp<uint64_t>(limit / 64, 4u << 10, 8u << 20));
}

/// How much of a folder measure looks at.
enum class Depth
{
    Whole,   ///< an archive unpacked into it: everything below it is the download's
    Made,    ///< a download made it around itself: the folder alone
    Identity ///< an unpacked one's identity alone, for telling whether it is the one that landed
};

/// The download at `path` below `root` as it lies on the disk, reached without a link; nothing
/// when neither a file nor a folder is there. A folder is measured to `depth`.
std::optional<Download>
measure(const std::string& root, const std::string& path, Depth depth = Depth::Whole)
{
    // Recording acts on nothing: the path's own status does, links within the root and all; a
    // removal reaches it anew without a link.
    struct statx status = {};
    if (!isWithin(path, root) ||
        ::statx(AT_FDCWD,
                path.c_str(),
                AT_SYMLINK_NOFOLLOW,
                STATX_BASIC_STATS | STATX_BTIME,
                &status) != 0 ||
        (!S_ISREG(status.stx_mode) && !S_ISDIR(status.stx_mode)))
        return std::nullopt;
    Download download;
    download.path = path;
    download.device = static_cast<int64_t>(::makedev(status.stx_dev_major, status.stx_dev_minor));
    download.inode = static_cast<int64_t>(status.stx_ino);
    struct stat blocks = {};
    blocks.st_blocks = static_cast<blkcnt_t>(status.stx_blocks);
    blocks.st_blksize = static_cast<blksize_t>(status.stx_blksize);
    download.bytes = static_cast<int64_t>(DiskBytes(blocks));
    if (S_ISREG(status.stx_mode))
    {
        download.length = static_cast<int64_t>(status.stx_size);
        download.changed =
            static_cast<int64_t>(status.stx_mtime.tv_sec) * 1000000000 + status.stx_mtime.tv_nsec;
        return download;
    }
    download.changed =
        (status.stx_mask & STATX_BTIME) != 0
            ? static_cast<int64_t>(status.stx_btime.tv_sec) * 1000000000 + status.stx_btime.tv_nsec
            : 0;
    download.length =
        depth == Depth::Made ? CacheRecord::kMadeFolder : CacheRecord::kUnpackedFolder;
    if (depth == Depth::Whole)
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

/// True when what lies at the download's path is the very download the ledger names, by the
/// path's own status (recording acts on nothing; a removal reaches it anew).
bool liesThere(const RootPaths& paths, const Download& download)
{
    if (countedPath(download.path, paths) != download.path)
        return false;
    const std::optional<Download> there =
        measure(paths.root,
                download.path,
                download.length == CacheRecord::kMadeFolder ? Depth::Made : Depth::Identity);
    return there && there->device == download.device && there->inode == download.inode &&
           there->length == download.length && there->changed == download.changed;
}

/// The folders the removals of one transaction reached their downloads through, each opened
/// once for all the downloads in it and let go when the transaction ends. Used by the thread
/// leading the calls on the record only.
OwnFiles::Folders g_reachFolders;

/// True when what `reached` holds is the very download the record or ledger names.
bool isTheOne(const OwnFiles::Reached& reached, const Download& download)
{
    const struct stat& status = reached.Status();
    if (static_cast<int64_t>(status.st_dev) != download.device ||
        static_cast<int64_t>(status.st_ino) != download.inode)
        return false;
    if (download.length < 0)
        return reached.IsFolder() && reached.Born() == download.changed;
    return !reached.IsFolder() && static_cast<int64_t>(status.st_size) == download.length &&
           nanoseconds(status.st_mtim) == download.changed;
}

/// Reaches the recorded download `download` below `root` when it is the very one that landed
/// there, at a path the cache counts; null when the row is no proof of one.
std::unique_ptr<OwnFiles::Reached> reachOwn(const RootPaths& paths, const Download& download)
{
    if (countedPath(download.path, paths) != download.path)
        return nullptr;
    std::unique_ptr<OwnFiles::Reached> reached =
        OwnFiles::Reach(paths.root, download.path, &g_reachFolders);
    return reached && isTheOne(*reached, download) ? std::move(reached) : nullptr;
}

/// Logs, once a process until the record can be had again, that the record cannot be written.
void logTrouble(const RootPaths& paths, const char* why)
{
    if (g_troubleLogged.exchange(true))
        return;
    QZ_LOG(
        400,
        StdStringToUnicode(std::string("the cache's record of its downloads cannot be written (") +
                           why + "): downloads are not kept until it can: " + paths.record));
}

/// What a removal takes off the disk once every row it dropped is dropped, just before the
/// record's transaction commits, so that a record that cannot be written removes nothing: the
/// downloads, with no lease on them while they wait, and then the folders downloads made around
/// them, which go when they are empty; whether those went is looked at by the next transaction.
/// Used by the thread leading the calls on the record only.
struct Removal
{
    std::vector<std::unique_ptr<OwnFiles::Reached>> downloads;
    std::vector<std::unique_ptr<OwnFiles::Reached>> folders;
};
Removal g_removal;
/// Folders a download made whose rows the next transaction drops when they are gone.
std::set<std::string> g_foldersToLookAt;

/// Notes for removal the recorded folders made by downloads that hold `path`, from the nearest
/// outwards.
void removeMadeFolders(CacheRecord& record, const RootPaths& paths, const std::string& path)
{
    for (std::string folder = parentOf(path); folder != paths.root && isWithin(folder, paths.root);
         folder = parentOf(folder))
    {
        const std::optional<Download> made = record.Find(folder);
        if (!made || made->length != CacheRecord::kMadeFolder)
            break;
        std::unique_ptr<OwnFiles::Reached> reached = reachOwn(paths, *made);
        if (!reached)
        {
            record.Drop(made->path, false);
            continue;
        }
        if (reached->IsLeased())
            break;
        g_removal.folders.push_back(std::move(reached));
        g_foldersToLookAt.insert(folder);
    }
}

/// Takes off the disk what the transaction about to commit removed; what it gives back holds the
/// removed files open until it goes.
Removal removeDropped()
{
    for (const auto& download : g_removal.downloads)
        download->Remove(true);
    for (const auto& folder : g_removal.folders)
        folder->Remove(false);
    return std::exchange(g_removal, Removal{});
}

/// Drops the rows of the folders noted for it that are gone now.
void dropGoneFolders(CacheRecord& record)
{
    for (const std::string& folder : g_foldersToLookAt)
    {
        struct stat status = {};
        if (::lstat(folder.c_str(), &status) != 0)
            record.Drop(folder, false);
    }
    g_foldersToLookAt.clear();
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

/// Records a landed download, or measures anew the recorded folder that holds it.
void recordLanded(CacheRecord& record, const Download& download, const std::string& root)
{
    if (download.length == CacheRecord::kMadeFolder)
    {
        if (!record.Find(download.path))
            record.Put(download);
        return;
    }
    if (const std::optional<Download> holder = holderOf(record, download.path, root))
    {
        std::optional<Download> measured = measure(root, holder->path);
        if (!measured)
        {
            record.Drop(holder->path, true);
            return;
        }
        measured->used = std::max(download.used, holder->used);
        record.Put(*measured);
        return;
    }
    // A folder takes in what was recorded below it; a file takes its row's place.
    if (download.length < 0)
        record.Drop(download.path, true);
    record.Put(download);
}

/// Removes the least recently used downloads that no process holds a lease on until the
/// recorded downloads take `target` bytes or less; what they take afterwards, from `total`, or
/// nothing when the record cannot be written. A row that is no proof of a download of the cache's
/// own (outside the root, through a link, or not the very file or folder that landed) is dropped
/// and nothing is done to what lies there; a folder a download made goes once it is empty. Each
/// row is looked at once, so the removal ends; what it removes leaves the disk once every row
/// is dropped (removeDropped).
std::optional<int64_t>
makeRoom(CacheRecord& record, const RootPaths& paths, int64_t total, int64_t target)
{
    int64_t afterUse = -1;
    std::string afterPath;
    while (total > target && !record.IsDamaged())
    {
        const std::vector<Download> oldest = record.Oldest(afterUse, afterPath, kRemovalBatch);
        if (oldest.empty())
            break;
        for (const Download& download : oldest)
        {
            afterUse = download.used;
            afterPath = download.path;
            if (total <= target)
                break;
            const bool made = download.length == CacheRecord::kMadeFolder;
            std::unique_ptr<OwnFiles::Reached> reached = reachOwn(paths, download);
            if (reached)
            {
                // In use by a reader of some process, or, for a folder a download made, not empty.
                if (made ? reached->IsLeased() || !reached->IsEmpty() : !reached->TakeForRemoval())
                    continue;
                if (made)
                    g_removal.folders.push_back(std::move(reached));
                else
                    g_removal.downloads.push_back(std::move(reached));
            }
            if (record.Drop(download.path, download.length == CacheRecord::kUnpackedFolder) !=
                Result::Done)
                return std::nullopt;
            if (reached || !made)
                removeMadeFolders(record, paths, download.path);
            const std::optional<int64_t> left = record.Total();
            if (!left)
                return std::nullopt;
            total = *left;
        }
    }
    return total;
}

/// Drops the rows of downloads said to be larger than `limit`, removing those that are the very
/// download, and brings last uses past the clock back to now, so that no row keeps its place
/// past every other.
void dropImpossible(CacheRecord& record, const RootPaths& paths, int64_t limit)
{
    for (const Download& download : record.Larger(limit))
    {
        if (std::unique_ptr<OwnFiles::Reached> reached = reachOwn(paths, download))
        {
            if (!reached->TakeForRemoval())
                continue;
            g_removal.downloads.push_back(std::move(reached));
        }
        record.Drop(download.path, download.length == CacheRecord::kUnpackedFolder);
    }
    const int64_t now = nextStamp();
    record.UseNoLaterThan(now + kMostSkewNs, now);
}

/// True unless the process `pid` that started at `started` is known to be gone.
bool isAlive(int64_t pid, int64_t started)
{
    return IsProcessRunning(static_cast<long>(pid), static_cast<uint64_t>(started));
}

/// Clears what the gone process `pid`, started at `started`, left: the partial files in the
/// folders it noted as written into (their names carry the process id: the downloader's
/// "<file>.<pid>-<n>.part", the document fetch's "<file>.<pid>.download" and the whole-file
/// writer's ".gvtmp-<pid>-…"), its notes and its hold. A folder outside the cache root, or
/// reached through a link, is left alone.
void clearGone(CacheRecord& record,
               const RootPaths& paths,
               const std::vector<CacheRecord::Writer>& writers,
               int64_t pid,
               int64_t started)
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
    for (const CacheRecord::Writer& writer : writers)
    {
        if (writer.pid != pid || writer.started != started)
            continue;
        if (countedPath(writer.path, paths) == writer.path)
        {
            if (const std::unique_ptr<OwnFiles::Reached> folder =
                    OwnFiles::Reach(paths.root, writer.path))
                folder->RemoveBelow(isPartial);
        }
        record.DropWriter(writer.id);
    }
    record.DropHold(pid, started);
}

/// Clears what every gone process left.
void clearLeftovers(CacheRecord& record, const RootPaths& paths)
{
    const std::vector<CacheRecord::Writer> writers = record.Writers();
    std::set<std::pair<int64_t, int64_t>> gone;
    for (const CacheRecord::Writer& writer : writers)
    {
        if (!isAlive(writer.pid, writer.started))
            gone.emplace(writer.pid, writer.started);
    }
    for (const CacheRecord::Hold& hold : record.Holds())
    {
        if (!isAlive(hold.pid, hold.started))
            gone.emplace(hold.pid, hold.started);
    }
    for (const auto& process : gone)
        clearGone(record, paths, writers, process.first, process.second);
}

/// Counts the folders downloads made, of `folders`, as they are now: a folder grows with the
/// names written into it and never shrinks. (A folder an archive unpacked into is counted whole
/// with what lands in it.)
void countFolders(CacheRecord& record, const RootPaths& paths, const std::set<std::string>& folders)
{
    for (const std::string& folder : folders)
    {
        if (countedPath(folder, paths) != folder)
            continue;
        const std::optional<Download> row = record.Find(folder);
        if (!row || row->length != CacheRecord::kMadeFolder)
            continue;
        std::optional<Download> there = measure(paths.root, folder, Depth::Made);
        if (!there || there->device != row->device || there->inode != row->inode ||
            there->changed != row->changed || there->bytes == row->bytes)
            continue;
        there->used = row->used;
        record.Put(*there);
    }
}

/// Counts what the ledger holds past what the record read of it: each landing that is still the
/// very file or folder that landed is recorded, used now, and leaves the hold of the process that
/// landed it. The process's own landings read go from its holding.
void readLedger(CacheRecord& record, const RootPaths& paths)
{
    const std::optional<CacheRecord::LedgerMark> mark = record.GetLedgerMark();
    if (!mark)
        return;
    std::vector<CacheLedger::Landing> landings;
    const std::optional<CacheLedger::End> end = CacheLedger::Read(
        paths.ledger, CacheLedger::End{mark->device, mark->inode, mark->offset}, landings);
    if (!end)
        return;
    const int64_t now = nextStamp();
    // What each process's hold gives up, once a process.
    std::map<std::pair<int64_t, int64_t>, int64_t> landed;
    // The folders below the root that hold what landed.
    std::set<std::string> folders;
    for (const CacheLedger::Landing& landing : landings)
    {
        if (landing.length == CacheLedger::Landing::kWriter)
        {
            record.AddWriter(landing.path, landing.pid, landing.started);
            continue;
        }
        if (landing.pid != 0)
            landed[{landing.pid, landing.started}] += landing.bytes;
        // Used when it landed, for the order of removal; a stamp past the clock is none.
        Download download{landing.path,
                          landing.bytes,
                          landing.device,
                          landing.inode,
                          landing.length,
                          landing.changed,
                          landing.used > 0 && landing.used <= now ? landing.used : now};
        // Written into the ledger just before it was renamed into place: still the partial
        // file when the rename has not happened yet.
        Download partial = download;
        partial.path = landing.partial;
        if (liesThere(paths, download) || (!partial.path.empty() && liesThere(paths, partial)))
        {
            recordLanded(record, download, paths.root);
            for (std::string folder = parentOf(download.path);
                 folder != paths.root && isWithin(folder, paths.root);
                 folder = parentOf(folder))
                folders.insert(folder);
        }
    }
    countFolders(record, paths, folders);
    for (const auto& process : landed)
        record.ReduceHold(process.first.first, process.first.second, process.second);
    record.SetLedgerMark(CacheRecord::LedgerMark{end->device, end->inode, end->offset});
    std::lock_guard<std::mutex> lock(g_holdMutex);
    auto& unread = g_holding.unread;
    unread.erase(std::remove_if(unread.begin(),
                                unread.end(),
                                [&](const Unread& line) {
                                    return line.device != end->device || line.inode != end->inode ||
                                           line.offset <= end->offset;
                                }),
                 unread.end());
}

/// Writes the ledger anew from the record once it is much longer than the record needs: read to
/// its end while no process appends, so that no landing is left between the two.
void compactLedger(CacheRecord& record, const RootPaths& paths)
{
    // The rows are counted again only once the ledger has grown by half since they were last
    // found to need it whole, so that a large record is not counted at every write.
    static int64_t lastLooked = 0;
    struct stat status = {};
    if (::lstat(paths.ledger.c_str(), &status) != 0 ||
        status.st_size < std::max(kLedgerLeast, lastLooked + lastLooked / 2))
        return;
    lastLooked = status.st_size;
    const std::optional<int64_t> rows = record.Count();
    if (!rows || status.st_size < 4 * kLedgerLineGuess * std::max<int64_t>(*rows, 1))
        return;
    lastLooked = 0;
    const CacheLedger::Exclusive exclusive(paths.ledger);
    if (!exclusive.IsHeld())
        return;
    readLedger(record, paths);
    std::vector<CacheLedger::Landing> landings;
    int64_t afterUse = -1;
    std::string afterPath;
    for (;;)
    {
        const std::vector<Download> batch = record.Oldest(afterUse, afterPath, 1024);
        if (batch.empty())
            break;
        for (const Download& download : batch)
            landings.push_back(CacheLedger::Landing{download.path,
                                                    download.bytes,
                                                    download.device,
                                                    download.inode,
                                                    download.length,
                                                    download.changed,
                                                    download.used,
                                                    0,
                                                    0,
                                                    std::string()});
        afterUse = batch.back().used;
        afterPath = batch.back().path;
    }
    for (const CacheRecord::Writer& writer : record.Writers())
    {
        CacheLedger::Landing note;
        note.path = writer.path;
        note.length = CacheLedger::Landing::kWriter;
        note.pid = writer.pid;
        note.started = writer.started;
        landings.push_back(note);
    }
    if (const std::optional<CacheLedger::End> end = CacheLedger::Rewrite(paths.ledger, landings))
        record.SetLedgerMark(CacheRecord::LedgerMark{end->device, end->inode, end->offset});
}

/// Writes what this process holds into the record.
void writeHold(CacheRecord& record, const RootPaths& paths)
{
    int64_t held = 0;
    {
        std::lock_guard<std::mutex> lock(g_holdMutex);
        held = g_holding.Held();
        struct stat status = {};
        if (g_holding.root == paths.root && ::lstat(paths.record.c_str(), &status) == 0)
        {
            g_holding.recordDevice = status.st_dev;
            g_holding.recordInode = status.st_ino;
        }
    }
    record.SetHold(CacheRecord::Hold{static_cast<int64_t>(::getpid()), ownStart(), held});
}

/// Takes the uses waiting for the record of `root`.
std::map<std::string, int64_t> takeUses(const std::string& root)
{
    std::map<std::string, int64_t> used;
    std::lock_guard<std::mutex> lock(g_holdMutex);
    if (g_holding.root == root)
        std::swap(used, g_holding.used);
    return used;
}

/// Runs the calls, all of the cache root `paths` names, in one transaction on its record: first
/// what gone processes left, the ledger's new landings and the uses waiting, last this process's
/// hold. The result for all of them.
Result runCalls(const RootPaths& paths, const std::vector<Call*>& calls)
{
    const std::string& root = paths.root;
    if (g_open.record &&
        (g_open.root != root || g_open.record->IsDamaged() || !g_open.record->IsCurrent()))
        g_open.record.reset();
    if (!g_open.record)
    {
        bool busy = false;
        g_open.record = CacheRecord::Open(paths.record, busy);
        if (!g_open.record)
        {
            if (!busy)
                logTrouble(paths, "it cannot be opened or made");
            return busy ? Result::Busy : Result::Failed;
        }
        g_open.root = root;
    }
    CacheRecord& record = *g_open.record;
    const Result begun = record.Begin();
    if (begun != Result::Done)
    {
        if (begun == Result::Failed)
            logTrouble(paths, "it cannot be locked");
        return begun;
    }
    readLedger(record, paths);
    if (g_open.cleared.insert(root).second)
        clearLeftovers(record, paths);
    dropGoneFolders(record);
    const std::map<std::string, int64_t> used = takeUses(root);
    for (const auto& use : used)
        record.Use(use.first, use.second);
    for (Call* call : calls)
        (*call->work)(record);
    compactLedger(record, paths);
    writeHold(record, paths);
    {
        // What the journal takes now, before the commit, is what the next transactions of every
        // process are taken to need too.
        struct stat journal = {};
        if (::lstat((paths.record + "-journal").c_str(), &journal) == 0)
            record.NoteJournal(static_cast<int64_t>(DiskBytes(journal)));
    }
    Result result = Result::Failed;
    Removal removed;
    if (record.IsDamaged() || !record.IsInTransaction())
    {
        // A write failed on the way: nothing of it is acted on.
        g_removal = Removal{};
        record.Rollback();
    }
    else
    {
        // Off the disk while the record is still held, so that no other process counts room
        // that is not free yet; a commit that fails then leaves rows of files that are gone,
        // which are dropped when the removal meets them. The files close once the record is let
        // go, right after: closing frees their blocks, which need not hold up every process
        // waiting for the record.
        removed = removeDropped();
        result = record.Commit();
    }
    // A folder replaced meanwhile is reached anew by the next transaction.
    g_reachFolders.Clear();
    if (result == Result::Done)
    {
        g_troubleLogged.store(false);
    }
    else
    {
        if (result == Result::Failed && !record.IsDamaged())
            logTrouble(paths, "a write failed");
        std::lock_guard<std::mutex> lock(g_holdMutex);
        if (g_holding.root == root)
            g_holding.used.insert(used.begin(), used.end());
    }
    return result;
}

/// Runs `work` in one transaction on the record of the cache root `paths` names, after what
/// waited for it; Busy when another thread or process held the record past its wait, Failed when
/// it cannot be had or written.
Result withRecord(const RootPaths& paths, const std::function<void(CacheRecord&)>& work)
{
    const std::string& root = paths.root;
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
            Result result = runCalls(paths, calls);
            // A record found damaged is begun anew at once, and the calls run on that.
            if (result == Result::Failed && g_open.record && g_open.record->IsDamaged())
                result = runCalls(paths, calls);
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

/// The holding of the cache root `root`, begun anew when it was another's; g_holdMutex is held.
Holding& holdingOf(const std::string& root)
{
    if (g_holding.root != root)
        g_holding = Holding{root, 0, {}, 0, {}, {}, {}, 0, 0};
    return g_holding;
}

/// What the record, its journal and the ledger take on the disk, the journal as much as it ever
/// took in a transaction of any process, so that it has room for the pages it takes in before
/// this one ends.
int64_t bookkeeping(CacheRecord& record, const RootPaths& paths)
{
    const auto onDisk = [](const std::string& name)
    {
        struct stat status = {};
        return ::lstat(name.c_str(), &status) == 0 ? static_cast<int64_t>(DiskBytes(status)) : 0;
    };
    return onDisk(paths.record) +
           std::max({onDisk(paths.record + "-journal"),
                     record.GetJournalMost().value_or(0),
                     kJournalMargin}) +
           onDisk(paths.ledger);
}

/// Why a grant was refused.
enum class Refusal
{
    None,
    Larger,   ///< larger than the bound alone
    NoRoom,   ///< no room beside the downloads in use
    NoRecord, ///< the record cannot be had
    Busy      ///< another process held the record past the wait
};

/// Gives back what was set aside for the download into `target`.
void release(const std::string& root, const std::string& target)
{
    std::lock_guard<std::mutex> lock(g_holdMutex);
    if (g_holding.root != root)
        return;
    const auto found = g_holding.writing.find(target);
    if (found == g_holding.writing.end())
        return;
    g_holding.spare += found->second;
    g_holding.writingBytes -= found->second;
    g_holding.writing.erase(found);
}

/// Grants the download into `target` `wanted` bytes more of the bound, and this process a chunk
/// more when there is room for it, making room for them from the least recently used downloads
/// of every process.
Refusal grant(const RootPaths& paths, const std::string& target, int64_t wanted)
{
    const auto limit = static_cast<int64_t>(g_limit.load());
    if (wanted > limit)
        return Refusal::Larger;
    Refusal refusal = Refusal::NoRoom;
    const Result result =
        withRecord(paths,
                   [&](CacheRecord& record)
                   {
                       const std::optional<int64_t> rows = record.Total();
                       if (!rows)
                           return;
                       // What other live processes hold; what a gone one left goes with its hold.
                       int64_t others = 0;
                       const int64_t pid = ::getpid();
                       std::optional<std::vector<CacheRecord::Writer>> writers;
                       for (const CacheRecord::Hold& hold : record.Holds())
                       {
                           if (hold.pid == pid && hold.started == ownStart())
                               continue;
                           if (isAlive(hold.pid, hold.started))
                           {
                               others += hold.bytes;
                               continue;
                           }
                           if (!writers)
                               writers = record.Writers();
                           clearGone(record, paths, *writers, hold.pid, hold.started);
                       }
                       int64_t own = 0;
                       {
                           std::lock_guard<std::mutex> lock(g_holdMutex);
                           own = holdingOf(paths.root).Held();
                       }
                       const int64_t beside = others + own + bookkeeping(record, paths);
                       const int64_t chunk = chunkOf(static_cast<uint64_t>(limit));
                       int64_t total = *rows;
                       if (total + beside + wanted > limit)
                       {
                           // A total that is not the rows' sum was written by someone else: the
                           // record is begun anew. No download the cache keeps is larger than the
                           // bound, and none was used in the future: rows that say so go first, the
                           // very downloads with them.
                           if (!record.HoldsItsSum())
                               return;
                           dropImpossible(record, paths, limit);
                           total = record.Total().value_or(total);
                           const int64_t room = static_cast<int64_t>(
                               static_cast<uint64_t>(limit) / kRoomDenominator * kRoomNumerator +
                               static_cast<uint64_t>(limit) % kRoomDenominator * kRoomNumerator /
                                   kRoomDenominator);
                           const std::optional<int64_t> left = makeRoom(
                               record, paths, total, std::min(room, limit - wanted) - beside);
                           if (!left)
                               return;
                           total = *left;
                       }
                       if (total + beside + wanted > limit)
                           return;
                       std::lock_guard<std::mutex> lock(g_holdMutex);
                       Holding& holding = holdingOf(paths.root);
                       holding.writing[target] += wanted;
                       holding.writingBytes += wanted;
                       if (total + beside + wanted + chunk <= limit)
                           holding.spare += chunk;
                       refusal = Refusal::None;
                   });
    if (result != Result::Done)
    {
        if (refusal == Refusal::None)
        {
            // Granted in a transaction that did not commit: given back.
            release(paths.root, target);
            std::lock_guard<std::mutex> lock(g_holdMutex);
            holdingOf(paths.root).spare = 0;
        }
        return result == Result::Busy ? Refusal::Busy : Refusal::NoRecord;
    }
    return refusal;
}

/// True while the record's file is the one this process last wrote its hold into; otherwise what
/// it holds spare is let go, to be granted anew. g_holdMutex is held.
bool isHoldRecorded(const RootPaths& paths, Holding& holding)
{
    struct stat status = {};
    if (::lstat(paths.record.c_str(), &status) == 0 && status.st_ino == holding.recordInode &&
        status.st_dev == holding.recordDevice)
        return true;
    holding.spare = 0;
    return false;
}

/// Sets aside for the download into `target` what `bytes` bytes take on the disk; a refusal when
/// the bound has no room for it.
Refusal reserve(const RootPaths& paths, const std::string& target, int64_t bytes)
{
    const int64_t wanted = blocksFor(bytes, paths.root);
    int64_t more = 0;
    {
        std::lock_guard<std::mutex> lock(g_holdMutex);
        Holding& holding = holdingOf(paths.root);
        int64_t& writing = holding.writing[target];
        more = wanted - writing;
        if (more <= 0)
            return Refusal::None;
        if (holding.spare >= more && isHoldRecorded(paths, holding))
        {
            holding.spare -= more;
            writing += more;
            holding.writingBytes += more;
            return Refusal::None;
        }
    }
    // Another process holding the record is waited for a few times its wait, no longer.
    Refusal refusal = Refusal::Busy;
    for (int attempt = 0; attempt < kGrantAttempts && refusal == Refusal::Busy; ++attempt)
        refusal = grant(paths, target, more);
    return refusal == Refusal::Busy ? Refusal::NoRecord : refusal;
}

void startWriter();

/// Lets the writer know that more waits for the record, of which `waited` waited before;
/// g_holdMutex is held.
void wakeWriter(const Holding& holding, size_t waited)
{
    startWriter();
    if (waited == 0)
    {
        g_waitingSince = steadyNow();
        g_writerWake.notify_one();
    }
    if (holding.unread.size() + holding.used.size() >= kDeferredMost && !g_writerKicked)
    {
        g_writerKicked = true;
        g_writerWake.notify_one();
    }
}

/// Counts the landed `downloads` (folders a download made first): the bytes set aside for the
/// download into `target` become theirs, and each goes into the ledger, to be recorded by the
/// record's next write. False, with nothing counted, when the ledger cannot be written and the
/// record cannot take them either.
bool countLanded(const RootPaths& paths,
                 const std::string& target,
                 std::vector<Download> downloads,
                 const std::string& partial = std::string())
{
    int64_t bytes = 0;
    for (const Download& download : downloads)
        bytes += download.bytes;
    std::vector<Unread> lines;
    bool ledgerWritten = true;
    const int64_t now = nextStamp();
    for (const Download& download : downloads)
    {
        const std::optional<CacheLedger::End> end = CacheLedger::Append(
            paths.ledger,
            CacheLedger::Landing{download.path,
                                 download.bytes,
                                 download.device,
                                 download.inode,
                                 download.length,
                                 download.changed,
                                 now,
                                 static_cast<int64_t>(::getpid()),
                                 ownStart(),
                                 download.path == target ? partial : std::string()});
        if (!end)
        {
            ledgerWritten = false;
            break;
        }
        lines.push_back(Unread{end->device, end->inode, end->offset, download.bytes});
    }
    if (!ledgerWritten)
    {
        // Recorded at once instead, or not kept.
        for (Download& download : downloads)
            download.used = now;
        if (withRecord(paths,
                       [&](CacheRecord& record)
                       {
                           for (const Download& download : downloads)
                               recordLanded(record, download, paths.root);
                       }) != Result::Done)
            return false;
        lines.clear();
    }
    std::lock_guard<std::mutex> lock(g_holdMutex);
    Holding& holding = holdingOf(paths.root);
    const auto found = holding.writing.find(target);
    int64_t setAside = 0;
    if (found != holding.writing.end())
    {
        setAside = found->second;
        holding.writingBytes -= setAside;
        holding.writing.erase(found);
    }
    // What it takes beyond what was set aside comes from what is spare, as far as it goes.
    holding.spare = std::max<int64_t>(0, holding.spare + setAside - (ledgerWritten ? bytes : 0));
    const size_t waited = holding.unread.size() + holding.used.size();
    holding.unread.insert(holding.unread.end(), lines.begin(), lines.end());
    if (!lines.empty())
        wakeWriter(holding, waited);
    return true;
}

/// Takes leases anew on what now lies at `path` for the pins this process holds on it.
void leaseAgain(const std::string& path)
{
    {
        std::lock_guard<std::mutex> lock(g_pinMutex);
        const auto found = g_pins.find(path);
        if (found == g_pins.end() || found->second.leasing == 0)
            return;
    }
    // Opened and closed without the lock, which other pins want meanwhile.
    OwnFiles::Lease lease(path);
    std::lock_guard<std::mutex> lock(g_pinMutex);
    const auto found = g_pins.find(path);
    if (found != g_pins.end() && found->second.leasing > 0)
        std::swap(found->second.lease, lease);
}

/// Notes `folder`, of the cache root, in the record as one this process writes into, once.
void noteFolder(const RootPaths& paths, const std::string& path)
{
    const size_t below = paths.root.size() + (paths.root.back() == '/' ? 0 : 1);
    const size_t end = path.find('/', below);
    if (end == std::string::npos)
        return;
    const std::string folder = path.substr(0, end);
    {
        std::lock_guard<std::mutex> lock(g_notedMutex);
        if (g_notedFolders.count(folder) != 0)
            return;
    }
    // Into the ledger, which outlives a record begun anew; the record takes it at its next write.
    CacheLedger::Landing note;
    note.path = folder;
    note.length = CacheLedger::Landing::kWriter;
    note.pid = static_cast<int64_t>(::getpid());
    note.started = ownStart();
    if (CacheLedger::Append(paths.ledger, note))
    {
        std::lock_guard<std::mutex> lock(g_notedMutex);
        g_notedFolders.insert(folder);
    }
}

/// The record of a refused download: what it is, what the bound is, and the address it came
/// from, else its path.
void logRefusal(Refusal refusal, int64_t bytes, const std::string& address, const std::string& path)
{
    const std::string taken = std::to_string(bytes);
    const std::string bound = std::to_string(g_limit.load());
    std::string text;
    switch (refusal)
    {
    case Refusal::Larger:
        text = "a download of " + taken + " bytes is larger than the maximum cache size of " +
               bound + " bytes and is not kept: ";
        break;
    case Refusal::NoRecord:
        text = "a download of " + taken +
               " bytes is not kept while the cache's record of its downloads cannot be had: ";
        break;
    default:
        text = "a download of " + taken + " bytes does not fit within the maximum cache size of " +
               bound + " bytes beside the downloads in use and is not kept: ";
        break;
    }
    QZ_LOG(400, StdStringToUnicode(text + (address.empty() ? path : address)));
}

/// Every download into a file below the cache root asks here before it grows.
class CacheGuard : public QZR::QZFileWriteGuard
{
public:
    bool Grow(const std::string& target, const std::string& url, uint64_t bytes) override
    {
        const std::shared_ptr<const RootPaths> paths = rootPaths();
        const std::optional<std::string> counted =
            paths ? countedPath(target, *paths) : std::nullopt;
        if (!counted)
            return true;
        noteFolder(*paths, *counted);
        const Refusal refusal = reserve(*paths, *counted, static_cast<int64_t>(bytes));
        if (refusal == Refusal::None)
            return true;
        logRefusal(refusal,
                   static_cast<int64_t>(bytes),
                   QZR::QZHttpHelper::LoggableAddress(StdStringToUnicode(url)).ToStd(),
                   *counted);
        return false;
    }

    void Landing(const std::string& target, const std::string& partial) override
    {
        const std::shared_ptr<const RootPaths> paths = rootPaths();
        const std::optional<std::string> counted =
            paths ? countedPath(target, *paths) : std::nullopt;
        const std::optional<std::string> written =
            paths ? countedPath(partial, *paths) : std::nullopt;
        if (!counted || !written)
            return;
        // Into the ledger under the name it is about to take, before it takes it, so that a
        // process ending at any moment leaves nothing uncounted.
        std::optional<Download> download = measure(paths->root, *written);
        if (!download)
            return;
        download->path = *counted;
        if (!countLanded(*paths, *counted, {*download}, *written))
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_counted.insert(*counted);
    }

    void End(const std::string& target, bool landed) override
    {
        const std::shared_ptr<const RootPaths> paths = rootPaths();
        const std::optional<std::string> counted =
            paths ? countedPath(target, *paths) : std::nullopt;
        if (!counted)
            return;
        bool wasCounted = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto found = m_counted.find(*counted);
            wasCounted = found != m_counted.end();
            if (wasCounted)
                m_counted.erase(found);
        }
        if (!wasCounted)
        {
            release(paths->root, *counted);
            return;
        }
        if (!landed)
            return;
        leaseAgain(*counted);
        std::lock_guard<std::mutex> lock(g_holdMutex);
        Holding& holding = holdingOf(paths->root);
        if (holding.landed.size() >= kLandedMost)
            holding.landed.clear();
        holding.landed.insert(*counted);
    }

private:
    std::mutex m_mutex;
    /// Downloads counted as they landed, until they end.
    std::multiset<std::string> m_counted;
};

void installGuard()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QZR::QZFileWriteGuard::Set(std::make_shared<CacheGuard>()); });
}

/// Writes what waits for the record. What waits for a cache root that is no longer the settled
/// one is dropped, and nothing is made for a cache root whose folder of the record is gone.
void writeWaiting()
{
    const std::shared_ptr<const RootPaths> paths = rootPaths();
    {
        std::lock_guard<std::mutex> lock(g_holdMutex);
        if (!paths || g_holding.root != paths->root)
        {
            g_holding = Holding{};
            return;
        }
        if (g_holding.unread.empty() && g_holding.used.empty())
            return;
    }
    std::error_code error;
    if (fs::is_directory(tempFolderOf(paths->root), error))
        withRecord(*paths, [](CacheRecord&) {});
}

/// The record's writer: writes what waits once kDeferredMost wait or the oldest has waited
/// kDeferredNs, until the process ends.
void writerLoop()
{
    std::unique_lock<std::mutex> lock(g_holdMutex);
    while (!g_writerStopping)
    {
        if (g_holding.unread.empty() && g_holding.used.empty())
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
        // What the process holds spare beyond two grants goes back with the write.
        const int64_t chunk = chunkOf(g_limit.load());
        if (g_holding.spare > 2 * chunk)
            g_holding.spare = chunk;
        lock.unlock();
        writeWaiting();
        lock.lock();
        // What is still there was kept out: tried again a second later.
        if (!(g_holding.unread.empty() && g_holding.used.empty()) && !g_writerKicked)
            g_waitingSince = steadyNow();
    }
}

/// Stops the writer at the end of the process, writes what still waits and gives back what the
/// process holds.
void endWriter()
{
    std::thread* writer = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_holdMutex);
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
    const std::shared_ptr<const RootPaths> paths = rootPaths();
    if (!paths)
        return;
    {
        std::lock_guard<std::mutex> lock(g_holdMutex);
        if (g_holding.root != paths->root)
            return;
        g_holding.spare = 0;
    }
    std::error_code error;
    if (fs::is_directory(tempFolderOf(paths->root), error))
        withRecord(*paths, [](CacheRecord&) {});
}

/// Starts the record's writer for this process, unless it runs; g_holdMutex is held.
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
} // namespace

namespace CacheBudget
{
void Configure(uint64_t limitBytes, const PltxUnicodeString& folder)
{
    installGuard();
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
    {
        std::lock_guard<std::mutex> lock(g_pinMutex);
        Pinned& pinned = g_pins[m_key];
        ++pinned.count;
        if (pinned.leasing++ != 0 && pinned.lease.IsHeld())
            return;
    }
    // Taken without the lock, which other pins want meanwhile; the entry stays while this pin
    // counts in it.
    OwnFiles::Lease lease(m_key);
    std::lock_guard<std::mutex> lock(g_pinMutex);
    Pinned& pinned = g_pins[m_key];
    if (!pinned.lease.IsHeld())
        pinned.lease = std::move(lease);
}

Pin::Pin(const PltxUnicodeString& path, ForArrival)
    : m_key(path.IsEmpty() ? std::string() : normal(path.ToStd())), m_leasing(false)
{
    if (m_key.empty())
        return;
    std::lock_guard<std::mutex> lock(g_pinMutex);
    ++g_pins[m_key].count;
}

Pin::~Pin()
{
    Release();
}

Pin::Pin(Pin&& other) noexcept : m_key(std::move(other.m_key)), m_leasing(other.m_leasing)
{
    other.m_key.clear();
}

Pin& Pin::operator=(Pin&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_key = std::move(other.m_key);
        m_leasing = other.m_leasing;
        other.m_key.clear();
    }
    return *this;
}

bool Pin::IsLeased() const
{
    std::lock_guard<std::mutex> lock(g_pinMutex);
    const auto found = g_pins.find(m_key);
    return found != g_pins.end() && found->second.lease.IsHeld();
}

void Pin::Release()
{
    if (m_key.empty())
        return;
    OwnFiles::Lease ended;
    {
        std::lock_guard<std::mutex> lock(g_pinMutex);
        const auto found = g_pins.find(m_key);
        if (found != g_pins.end())
        {
            Pinned& pinned = found->second;
            if (m_leasing && --pinned.leasing == 0)
                ended = std::move(pinned.lease);
            if (--pinned.count == 0)
                g_pins.erase(found);
        }
    }
    m_key.clear();
}

Arrival::Arrival(const PltxUnicodeString& path) : m_pin(path, Pin::ForArrival{})
{
    installGuard();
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
    noteFolder(*paths, m_path);
}

Arrival::Arrival(const PltxUnicodeString& path, Landed) : m_pin(path)
{
    installGuard();
    const std::shared_ptr<const RootPaths> paths = rootPaths();
    if (const std::optional<std::string> counted =
            paths ? countedPath(path, *paths) : std::optional<std::string>())
        m_path = *counted;
}

Arrival::~Arrival()
{
    const std::shared_ptr<const RootPaths> paths = rootPaths();
    if (!m_path.empty() && paths)
        release(paths->root, m_path);
}

void Arrival::SetAddress(const PltxUnicodeString& url)
{
    m_address = QZR::QZHttpHelper::LoggableAddress(url).ToStd();
}

bool Arrival::Reserve(uint64_t bytes)
{
    const std::shared_ptr<const RootPaths> paths = rootPaths();
    if (m_path.empty() || !paths)
        return true;
    const Refusal refusal = reserve(*paths, m_path, static_cast<int64_t>(bytes));
    if (refusal == Refusal::None)
        return true;
    logRefusal(refusal, static_cast<int64_t>(bytes), m_address, m_path);
    return false;
}

bool Arrival::Keep()
{
    const std::shared_ptr<const RootPaths> paths = rootPaths();
    if (m_path.empty() || !paths)
        return true;
    const std::string& root = paths->root;
    {
        // Counted already, as the downloader's guard saw it land (the downloader makes no
        // folder: its caller made them before, so they were not missing here).
        std::lock_guard<std::mutex> lock(g_holdMutex);
        if (g_holding.root == root && g_holding.landed.erase(m_path) != 0)
            return true;
    }
    std::optional<Download> landed = measure(root, m_path);
    if (!landed)
    {
        release(root, m_path);
        return true;
    }
    // The folders it made count as its own, each recorded as a download of its own that goes
    // once it is empty.
    std::vector<Download> downloads;
    int64_t bytes = landed->bytes;
    for (const std::string& folder : m_missingFolders)
    {
        if (std::optional<Download> one = measure(root, folder, Depth::Made))
        {
            bytes += one->bytes;
            downloads.push_back(*one);
        }
    }
    downloads.push_back(*landed);
    Refusal refusal = static_cast<uint64_t>(bytes) > g_limit.load()
                          ? Refusal::Larger
                          : reserve(*paths, m_path, bytes);
    if (refusal == Refusal::None && countLanded(*paths, m_path, downloads))
    {
        leaseAgain(m_path);
        return true;
    }
    if (refusal == Refusal::None)
        refusal = Refusal::NoRecord;
    release(root, m_path);
    if (const std::unique_ptr<OwnFiles::Reached> reached = OwnFiles::Reach(root, m_path))
        reached->Remove(true);
    for (auto folder = m_missingFolders.rbegin(); folder != m_missingFolders.rend(); ++folder)
        ::rmdir(folder->c_str());
    logRefusal(refusal, bytes, m_address, m_path);
    return false;
}

void Touch(const PltxUnicodeString& path)
{
    const std::shared_ptr<const RootPaths> paths = rootPaths();
    const std::optional<std::string> counted =
        paths ? countedPath(path, *paths) : std::optional<std::string>();
    if (!counted)
        return;
    const int64_t now = nextStamp();
    std::lock_guard<std::mutex> lock(g_holdMutex);
    Holding& holding = holdingOf(paths->root);
    const size_t waited = holding.unread.size() + holding.used.size();
    holding.used[*counted] = now;
    wakeWriter(holding, waited);
}

std::optional<uint64_t> GetTally()
{
    const std::shared_ptr<const RootPaths> paths = rootPaths();
    if (!paths)
        return std::nullopt;
    std::optional<int64_t> total;
    if (withRecord(*paths, [&](CacheRecord& record) { total = record.Total(); }) != Result::Done ||
        !total)
        return std::nullopt;
    return static_cast<uint64_t>(*total);
}
} // namespace CacheBudget
