#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

/// The cache's record of its own downloads: one SQLite database in the cache root's folder of
/// "temp.xml", shared by every process that uses the cache, kept with a rollback journal and
/// without mapped memory, so that a file someone else shortens or removes gives an error and
/// never a signal. Each call waits at most `kBusyWait` for another
/// process's lock; a damaged record (not a database, truncated, of another layout, or holding
/// impossible numbers) is begun anew, empty, with one log record, and the cache counts its
/// downloads again from its ledger (CacheLedger). A row is a claim: the cache checks it against
/// the disk before it acts on it. Not thread-safe: one object is used by one thread at a time.
class CacheRecord
{
public:
    /// The longest a call waits for another process's lock: 200 milliseconds.
    static constexpr int kBusyWaitMs = 200;
    /// The name of the record's file in the cache root's folder of "temp.xml".
    static constexpr const char* kFileName = "cache-record.db";

    /// The length of a recorded folder an archive unpacked into, and of one a download made.
    static constexpr int64_t kUnpackedFolder = -1;
    static constexpr int64_t kMadeFolder = -2;

    /// One recorded download: a file, the folder an archive unpacked into, or a folder a download
    /// made.
    struct Download
    {
        std::string path;
        /// What it takes on the disk, in bytes: its blocks, and for an unpacked folder those of
        /// everything below it.
        int64_t bytes = 0;
        /// Its identity as it landed: device, inode, length (kUnpackedFolder or kMadeFolder for
        /// a folder) and, in nanoseconds since the epoch, the modification time of a file or the
        /// birth time of a folder (0 where the file system tells none).
        int64_t device = 0;
        int64_t inode = 0;
        int64_t length = kUnpackedFolder;
        int64_t changed = 0;
        /// Its last landing or use, in nanoseconds since the epoch.
        int64_t used = 0;
    };

    /// The bytes a live process holds for its downloads being written and landed but not yet
    /// recorded: its id, start time and bytes.
    struct Hold
    {
        int64_t pid = 0;
        int64_t started = 0;
        int64_t bytes = 0;
    };

    /// How far the cache's ledger has been read into the record: the ledger's device and inode
    /// and the offset past its last line read.
    struct LedgerMark
    {
        int64_t device = 0;
        int64_t inode = 0;
        int64_t offset = 0;
    };

    /// A folder a process writes downloads into: its path and the process's id and start time.
    struct Writer
    {
        int64_t id = 0;
        std::string path;
        int64_t pid = 0;
        int64_t started = 0;
    };

    /// The outcome of a call: done, another process held the record past the wait, or failed.
    enum class Result
    {
        Done,
        Busy,
        Failed
    };

    /// Opens the record at `file`, making it (and its folder) when missing and beginning it anew
    /// when damaged, with a log record; null when it cannot be had, `busy` telling that another
    /// process held it past the wait.
    static std::unique_ptr<CacheRecord> Open(const std::filesystem::path& file, bool& busy);
    ~CacheRecord();
    CacheRecord(const CacheRecord&) = delete;
    CacheRecord& operator=(const CacheRecord&) = delete;

    /// True while the record's file is still the one this object opened.
    bool IsCurrent() const;
    /// True once a call found the record damaged: the caller opens it anew.
    bool IsDamaged() const { return m_damaged; }

    /// Begins a write transaction; Busy when another process holds the record past the wait.
    Result Begin();
    /// Commits the transaction begun; rolls it back when that fails.
    Result Commit();
    /// Rolls back the transaction begun, if any.
    void Rollback();
    /// True while the transaction begun goes on: a write that failed may have ended it.
    bool IsInTransaction() const;

    /// Records `download`, replacing the record of its path.
    Result Put(const Download& download);
    /// Drops the record of `path`, and of every path below it when `below` is true.
    Result Drop(const std::string& path, bool below);
    /// The record of `path`; nothing when it has none or the call failed.
    std::optional<Download> Find(const std::string& path);
    /// Marks the records of `path`, of the paths below it and of its folders used at `used`.
    Result Use(const std::string& path, int64_t used);
    /// The bytes every recorded download takes; nothing when the call failed.
    std::optional<int64_t> Total();
    /// Up to `count` records, least recently used first, that come after the last use `used` and
    /// path `path` in that order (all of them from a `used` of -1).
    std::vector<Download> Oldest(int64_t used, const std::string& path, int count);
    /// True when the total kept is the sum of the rows; false, with the record found damaged,
    /// when someone else made them differ, or when the call failed.
    bool HoldsItsSum();
    /// Up to 64 records of downloads said to take more than `bytes` bytes.
    std::vector<Download> Larger(int64_t bytes);
    /// Brings every last use later than `latest` back to `now`.
    Result UseNoLaterThan(int64_t latest, int64_t now);
    /// How many downloads are recorded; nothing when the call failed.
    std::optional<int64_t> Count();

    /// Sets what the process `pid` started at `started` holds; a hold of 0 bytes is dropped.
    Result SetHold(const Hold& hold);
    /// Takes `bytes` off the hold of the process, down to 0 at the least.
    Result ReduceHold(int64_t pid, int64_t started, int64_t bytes);
    /// Every hold the record notes, of live processes and gone ones.
    std::vector<Hold> Holds();
    /// Drops the hold of the process.
    Result DropHold(int64_t pid, int64_t started);

    /// How far the ledger has been read; nothing when the call failed.
    std::optional<LedgerMark> GetLedgerMark();
    /// Notes how far the ledger has been read.
    Result SetLedgerMark(const LedgerMark& mark);

    /// The most the record's journal took at the end of a transaction of any process; nothing
    /// when the call failed.
    std::optional<int64_t> GetJournalMost();
    /// Notes that the journal took `bytes` bytes, when that is more than before.
    Result NoteJournal(int64_t bytes);

    /// Notes a folder a process writes downloads into; its id, or nothing when the call failed.
    std::optional<int64_t> AddWriter(const std::string& path, int64_t pid, int64_t started);
    /// Drops the note of a folder written into.
    Result DropWriter(int64_t id);
    /// Every folder written into the record notes.
    std::vector<Writer> Writers();

private:
    CacheRecord(sqlite3* db, std::filesystem::path file);

    /// Opens the database at `file`, checked; null when damaged or not to be had, with `busy`
    /// telling that another process held it past the wait.
    static std::unique_ptr<CacheRecord> openChecked(const std::filesystem::path& file, bool& busy);
    bool prepareSchema();
    bool holdsSoundNumbers();
    sqlite3_stmt* statement(const char* sql);
    /// The result of a step or call's `code`; notes damage.
    Result resultOf(int code);
    /// Runs a statement without rows.
    Result run(const char* sql);

    sqlite3* m_db;
    std::filesystem::path m_file;
    uint64_t m_inode = 0;
    uint64_t m_device = 0;
    bool m_damaged = false;
    bool m_inTransaction = false;
    std::map<const char*, sqlite3_stmt*> m_statements;
};
