#include "Disk/CacheRecord.h"

#include "Conversions.h"

#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;
using PLTX::PltxUnicodeString;

namespace
{
/// Marks a database as the cache's record, and the layout of its tables.
constexpr int kApplicationId = 0x47564352;
// Must equal the user_version the schema sets; prepareSchema accepts a file only when both this
// and kApplicationId match.
constexpr int kLayout = 3;
/// No download the cache keeps takes more than this; a row that says so is no download.
constexpr int64_t kMostBytes = int64_t(1) << 42;
/// A last use this far past the clock is no use: an hour, in nanoseconds.
constexpr int64_t kMostSkewNs = 3600ll * 1000 * 1000 * 1000;

// Run once, inside prepareSchema's transaction, on an empty database. The three triggers keep
// totals.bytes equal to the sum of downloads.bytes on every insert, delete and change of bytes,
// which HoldsItsSum and holdsSoundNumbers later verify.
const char* const kSchema =
    "CREATE TABLE downloads(path TEXT PRIMARY KEY NOT NULL, bytes INTEGER NOT NULL,"
    " device INTEGER NOT NULL, inode INTEGER NOT NULL, length INTEGER NOT NULL,"
    " changed INTEGER NOT NULL, used INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE INDEX downloads_by_use ON downloads(used, path);"
    "CREATE TABLE writers(id INTEGER PRIMARY KEY, path TEXT NOT NULL, pid INTEGER NOT NULL,"
    " started INTEGER NOT NULL);"
    "CREATE TABLE holds(pid INTEGER NOT NULL, started INTEGER NOT NULL, bytes INTEGER NOT NULL,"
    " PRIMARY KEY (pid, started)) WITHOUT ROWID;"
    // The bytes of every download, kept with each change, so that no call sums the rows, how far
    // the ledger has been read, and the most the journal took.
    "CREATE TABLE totals(bytes INTEGER NOT NULL, ledger_device INTEGER NOT NULL,"
    " ledger_inode INTEGER NOT NULL, ledger_offset INTEGER NOT NULL,"
    " journal_most INTEGER NOT NULL);"
    "INSERT INTO totals VALUES (0, 0, 0, 0, 0);"
    "CREATE TRIGGER downloads_added AFTER INSERT ON downloads"
    " BEGIN UPDATE totals SET bytes = bytes + new.bytes; END;"
    "CREATE TRIGGER downloads_dropped AFTER DELETE ON downloads"
    " BEGIN UPDATE totals SET bytes = bytes - old.bytes; END;"
    "CREATE TRIGGER downloads_changed AFTER UPDATE OF bytes ON downloads"
    " BEGIN UPDATE totals SET bytes = bytes - old.bytes + new.bytes; END;"
    "PRAGMA application_id = 1196835666;"
    "PRAGMA user_version = 3;";
static_assert(kApplicationId == 1196835666, "the schema's application id");

/// The first column of the one row `sql` gives, as a number; nothing for an error.
std::optional<int64_t> queryNumber(sqlite3* db, const char* sql, int* code = nullptr)
{
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::optional<int64_t> value;
    if (result == SQLITE_OK)
    {
        result = sqlite3_step(statement);
        if (result == SQLITE_ROW)
        {
            value = sqlite3_column_int64(statement, 0);
            result = SQLITE_OK;
        }
        else if (result == SQLITE_DONE)
        {
            // A query that yields no row gives no number, so it counts as an error rather than as
            // zero.
            result = SQLITE_ERROR;
        }
    }
    // Finalizing is also done when preparing failed; finalizing a null statement does nothing.
    sqlite3_finalize(statement);
    if (code)
        *code = result;
    return result == SQLITE_OK ? value : std::nullopt;
}

/// Waits for another process's lock on the record in short naps that lengthen, up to a
/// millisecond, so that a lock held for a short transaction is had soon after it is let go; false
/// once kBusyWaitMs have been spent. (SQLite's own wait naps a millisecond first and soon ten.)
int waitForLock(void*, int attempts)
{
    // Serves as SQLite's busy handler. `attempts` is how many times it has already been called for
    // this lock, so each call recomputes from the start what earlier calls slept.
    constexpr int kLongestNapUs = 1000;
    // The naps before this one: 50, 100, 200, 400, 800 microseconds, then a millisecond each.
    int64_t napped = 0;
    int nap = 50;
    // Example: on the third call (attempts 2) the loop adds 50 and 100, so napped is 150 µs and
    // nap is 200, and this call sleeps 200 µs. The loop gives up once the naps so far reach
    // kBusyWaitMs.
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        napped += nap;
        nap = std::min(2 * nap, kLongestNapUs);
        if (napped >= int64_t{CacheRecord::kBusyWaitMs} * 1000)
            return 0;
    }
    // A return of 1 asks SQLite to try the lock again; 0 makes the waiting statement fail with
    // SQLITE_BUSY.
    std::this_thread::sleep_for(std::chrono::microseconds(nap));
    return 1;
}

bool isBusy(int code)
{
    // Extended result codes are on (see openChecked), so only the low byte gives the primary code
    // that says a lock was in the way.
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// Column order must match the SELECT lists of Find, Oldest and Larger: path, bytes, device, inode,
// length, changed, used.
CacheRecord::Download downloadOf(sqlite3_stmt* statement)
{
    CacheRecord::Download download;
    const auto* path = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    download.path = path ? path : "";
    download.bytes = sqlite3_column_int64(statement, 1);
    download.device = sqlite3_column_int64(statement, 2);
    download.inode = sqlite3_column_int64(statement, 3);
    download.length = sqlite3_column_int64(statement, 4);
    download.changed = sqlite3_column_int64(statement, 5);
    download.used = sqlite3_column_int64(statement, 6);
    return download;
}

/// Resets a statement for its next use when it goes.
struct Reset
{
    // Declared before the bindings, so the reset and clearing run when the calling method returns,
    // after its step result has been read. That leaves the cached statement unbound and ready for
    // the next call.
    sqlite3_stmt* statement;
    ~Reset()
    {
        if (statement)
        {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    }
};

// SQLITE_TRANSIENT has SQLite copy the text, since `text` may be a temporary that is gone before
// the step.
void bindText(sqlite3_stmt* statement, int index, const std::string& text)
{
    sqlite3_bind_text(
        statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

/// The path just past every path below `path` in the order of the record's text: `path` with
/// its closing '/' turned into the next character.
std::string pastBelow(const std::string& path)
{
    // '0' is the character right after '/', so for "a/b" every row below it, such as "a/b/x",
    // sorts after "a/b/" and before "a/b0". The two bounds select exactly that range.
    return path + "0";
}
} // namespace

// The file's identity at opening is what IsCurrent compares against later. If stat fails, m_inode
// and m_device keep their default values.
CacheRecord::CacheRecord(sqlite3* db, fs::path file) : m_db(db), m_file(std::move(file))
{
    struct stat status = {};
    if (::stat(m_file.c_str(), &status) == 0)
    {
        m_inode = status.st_ino;
        m_device = status.st_dev;
    }
}

CacheRecord::~CacheRecord()
{
    // An open transaction is rolled back before closing, so no half-made change is committed.
    if (m_inTransaction)
        Rollback();
    // Statements are finalized before the close; sqlite3_close refuses to close a connection that
    // still has unfinalized statements.
    for (const auto& entry : m_statements)
        sqlite3_finalize(entry.second);
    sqlite3_close(m_db);
}

// `busy` reports whether the failure came from another process's lock rather than from a damaged
// file, so that Open knows whether it may delete the file.
std::unique_ptr<CacheRecord> CacheRecord::openChecked(const fs::path& file, bool& busy)
{
    busy = false;
    sqlite3* db = nullptr;
    // NOFOLLOW refuses a record path that is a symbolic link. NOMUTEX leaves the connection
    // without SQLite's own locking, so only one thread may use a CacheRecord at a time.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK)
    {
        // sqlite3_open_v2 may hand back a connection even when it fails, and that connection must
        // still be closed.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_handler(db, waitForLock, nullptr);
    // From here on, codes carry their extended form, which resultOf needs to tell a short read
    // from a failed write.
    sqlite3_extended_result_codes(db, 1);
    std::unique_ptr<CacheRecord> record(new CacheRecord(db, file));
    // A rollback journal and no mapping: a file shortened under the record reads as an error.
    // The journal is emptied after each change rather than removed, which spares the folder. It is
    // not synced: a record a crash of the system damages is begun anew and counts the downloads
    // again from the ledger, which outlives it.
    int code = SQLITE_OK;
    for (const char* pragma : {"PRAGMA mmap_size = 0", "PRAGMA journal_mode = TRUNCATE"})
    {
        queryNumber(db, pragma, &code);
        // journal_mode answers with text, which reads as 0.
        if (code != SQLITE_OK)
            break;
    }
    // synchronous takes no answer row, so sqlite3_exec runs it instead of queryNumber.
    if (code == SQLITE_OK)
        code = sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
    {
        busy = isBusy(code);
        return nullptr;
    }
    if (!record->prepareSchema() || !record->holdsSoundNumbers())
    {
        // Any failure not marked as damage, a lock or a full disk for instance, is reported as
        // busy, so that Open keeps the file and does not rebuild it.
        busy = !record->m_damaged;
        return nullptr;
    }
    return record;
}

bool CacheRecord::prepareSchema()
{
    int code = SQLITE_OK;
    // All three reads share `code`, so after a failure it holds the code of the last read made.
    const std::optional<int64_t> id = queryNumber(m_db, "PRAGMA application_id", &code);
    const std::optional<int64_t> layout = queryNumber(m_db, "PRAGMA user_version", &code);
    const std::optional<int64_t> tables =
        queryNumber(m_db, "SELECT count(*) FROM sqlite_master", &code);
    if (!id || !layout || !tables)
    {
        resultOf(code);
        return false;
    }
    // Both marks match, so the tables are already in place.
    if (*id == kApplicationId && *layout == kLayout)
        return true;
    // A file with other marks or with tables of its own is not this record, or is an older layout;
    // marking it damaged lets Open replace it.
    if (*id != 0 || *layout != 0 || *tables != 0)
    {
        m_damaged = true;
        return false;
    }
    // A new, empty database: the first process to get there makes the tables.
    if (Begin() != Result::Done)
        return false;
    // BEGIN IMMEDIATE holds the write lock, so a second process that found the file empty waits
    // here and then sees the tables the first one made. It skips making them and commits an empty
    // transaction.
    const std::optional<int64_t> madeMeanwhile =
        queryNumber(m_db, "SELECT count(*) FROM sqlite_master", &code);
    if (!madeMeanwhile)
    {
        Rollback();
        resultOf(code);
        return false;
    }
    // Skipped when another process made the tables meanwhile; the application_id check below then
    // decides whether those tables are this record's.
    if (*madeMeanwhile == 0 && run(kSchema) != Result::Done)
    {
        Rollback();
        return false;
    }
    if (Commit() != Result::Done)
        return false;
    // The marks are read again after the commit, which catches tables another process made with
    // other marks.
    const std::optional<int64_t> made = queryNumber(m_db, "PRAGMA application_id", &code);
    if (!made || *made != kApplicationId)
    {
        // A failed read is not by itself damage, but damage already seen stays marked.
        m_damaged = m_damaged || made.has_value();
        return false;
    }
    return true;
}

// quick_check covers the file's structure. The queries below check the values no download can have
// and that the kept total equals the rows' sum.
bool CacheRecord::holdsSoundNumbers()
{
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr);
    bool sound = false;
    if (code == SQLITE_OK && (code = sqlite3_step(check)) == SQLITE_ROW)
    {
        const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        // quick_check answers with the single row "ok" when it finds nothing wrong.
        sound = answer && std::strcmp(answer, "ok") == 0;
        code = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (code != SQLITE_OK)
    {
        resultOf(code);
        return false;
    }
    // Numbers no download can have: sizes past any the cache keeps, last uses past the clock, or
    // a sum past what a number holds.
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Example: at 1700000000 s the limit is 1.7e18 ns plus 3.6e12 ns, one hour ahead of the clock.
    const int64_t latest =
        static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec + kMostSkewNs;
    // Counts rows with impossible values; kMostBytes is 2^42, 4398046511104 bytes. The last clause
    // counts holds past that size or below zero.
    const std::string impossibleRows =
        "SELECT count(*) FROM downloads WHERE typeof(bytes) != 'integer' OR bytes < 0 OR"
        " bytes > " +
        std::to_string(kMostBytes) +
        " OR inode < 0 OR length < -2 OR changed < 0 OR typeof(used) != 'integer' OR used < 0"
        " OR used > " +
        std::to_string(latest) + " OR (SELECT count(*) FROM holds WHERE bytes < 0 OR bytes > " +
        std::to_string(kMostBytes) + ") > 0";
    // Runs only while the check before it succeeded, which keeps a busy code from being
    // overwritten.
    const std::optional<int64_t> impossible = queryNumber(m_db, impossibleRows.c_str(), &code);
    // The total kept beside the rows is their sum, once, and no sum runs past what a number
    // holds.
    const std::optional<int64_t> summed =
        impossible
            ? queryNumber(m_db,
                          "SELECT count(*) = 1 AND min(bytes) = (SELECT coalesce(sum(bytes), 0)"
                          " FROM downloads) FROM totals",
                          &code)
            : std::nullopt;
    // A lock during these checks says nothing about the file, so it is not marked damaged.
    // SQLite's sum fails on integer overflow, and that failure counts as damage below.
    if (!summed && isBusy(code))
        return false;
    // The totals row must be single and equal to the summed rows.
    if (!sound || !summed || *summed != 1 || *impossible != 0)
    {
        m_damaged = true;
        return false;
    }
    return true;
}

// Failures come back as null. `busy` tells a lock, after which the caller may try again, from a
// file that could neither be opened nor begun anew.
std::unique_ptr<CacheRecord> CacheRecord::Open(const fs::path& file, bool& busy)
{
    std::error_code error;
    // Errors are ignored here; a missing folder shows up as an open failure just after.
    fs::create_directories(file.parent_path(), error);
    if (std::unique_ptr<CacheRecord> record = openChecked(file, busy))
        return record;
    if (busy)
        return nullptr;
    // Damaged, or of another layout: begun anew, empty; the cache counts its downloads again
    // from its ledger. Only a regular file of the record's name is removed.
    struct stat status = {};
    // lstat and S_ISREG make sure that a link or a folder of these names is never removed, only
    // regular files. The journal goes too, so SQLite cannot replay it into the new file.
    for (const std::string& name : {file.string(), file.string() + "-journal"})
    {
        if (::lstat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            ::unlink(name.c_str());
    }
    // A second failure is returned as it is, without a further attempt.
    std::unique_ptr<CacheRecord> record = openChecked(file, busy);
    if (record)
        QZ_LOG(400,
               StdStringToUnicode("the cache's record of its downloads was damaged and is begun "
                                  "anew; its downloads are counted again from its ledger: " +
                                  file.string()));
    return record;
}

// False once the file was removed or replaced, another process's Open having begun the record anew
// for instance; this connection then still reads the old, unlinked file.
bool CacheRecord::IsCurrent() const
{
    struct stat status = {};
    return ::stat(m_file.c_str(), &status) == 0 && status.st_ino == m_inode &&
           status.st_dev == m_device;
}

// Also records damage as a side effect, so callers that only need to know whether a call worked
// can ignore the return.
CacheRecord::Result CacheRecord::resultOf(int code)
{
    switch (code & 0xff)
    {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return Result::Done;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Result::Busy;
    // SQLITE_IOERR_SHORT_READ and SQLITE_IOERR_READ mark damage; every other I/O error only fails
    // the call.
    case SQLITE_IOERR:
        // A read that comes short is a file someone shortened; a write that fails is a disk
        // that takes no more, which is no damage.
        if (code != SQLITE_IOERR_SHORT_READ && code != SQLITE_IOERR_READ)
            return Result::Failed;
        m_damaged = true;
        return Result::Failed;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    // SQLITE_ERROR and SQLITE_SCHEMA count as damage here, since the record's own SQL only fails
    // like that when the tables are not what it expects.
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
    case SQLITE_CANTOPEN:
        m_damaged = true;
        return Result::Failed;
    default:
        return Result::Failed;
    }
}

CacheRecord::Result CacheRecord::run(const char* sql)
{
    return resultOf(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr));
}

// Each `sql` is prepared once and kept in m_statements until the destructor finalizes it; a
// failure is passed through resultOf and gives null, and nothing is cached.
sqlite3_stmt* CacheRecord::statement(const char* sql)
{
    const auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return found->second;
    sqlite3_stmt* prepared = nullptr;
    const int code =
        sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    if (code != SQLITE_OK)
    {
        sqlite3_finalize(prepared);
        resultOf(code);
        return nullptr;
    }
    m_statements.emplace(sql, prepared);
    return prepared;
}

CacheRecord::Result CacheRecord::Begin()
{
    // IMMEDIATE takes the write lock at the start, so a transaction that reads and then writes
    // cannot lose its write to another writer halfway through.
    const Result result = run("BEGIN IMMEDIATE");
    m_inTransaction = result == Result::Done;
    return result;
}

CacheRecord::Result CacheRecord::Commit()
{
    // A write that failed (a full disk, a read-only file) may have ended the transaction already.
    if (sqlite3_get_autocommit(m_db) != 0)
    {
        m_inTransaction = false;
        return Result::Failed;
    }
    const Result result = run("COMMIT");
    // A commit that failed, through a busy lock for instance, leaves the transaction open; it is
    // rolled back so the connection does not keep the lock.
    if (result != Result::Done)
        Rollback();
    m_inTransaction = false;
    return result;
}

bool CacheRecord::IsInTransaction() const
{
    // Both must hold: Begin succeeded, and SQLite did not end the transaction on its own after a
    // failed write.
    return m_inTransaction && sqlite3_get_autocommit(m_db) == 0;
}

void CacheRecord::Rollback()
{
    // ROLLBACK is issued only while a transaction is open, since otherwise it would fail with an
    // error.
    if (sqlite3_get_autocommit(m_db) == 0)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_inTransaction = false;
}

CacheRecord::Result CacheRecord::Put(const Download& download)
{
    // An existing row with the same path is replaced in full, and the downloads_changed trigger
    // adjusts the total for the change in bytes.
    sqlite3_stmt* put =
        statement("INSERT INTO downloads (path, bytes, device, inode, length, changed, used)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (path) DO UPDATE SET"
                  " bytes = excluded.bytes, device = excluded.device, inode = excluded.inode,"
                  " length = excluded.length, changed = excluded.changed, used = excluded.used");
    if (!put)
        return Result::Failed;
    const Reset reset{put};
    bindText(put, 1, download.path);
    sqlite3_bind_int64(put, 2, download.bytes);
    sqlite3_bind_int64(put, 3, download.device);
    sqlite3_bind_int64(put, 4, download.inode);
    sqlite3_bind_int64(put, 5, download.length);
    sqlite3_bind_int64(put, 6, download.changed);
    sqlite3_bind_int64(put, 7, download.used);
    return resultOf(sqlite3_step(put));
}

CacheRecord::Result CacheRecord::Drop(const std::string& path, bool below)
{
    // With `below` the rows under `path` as a folder go too, in a second statement that runs only
    // after the first one succeeded.
    sqlite3_stmt* drop = statement("DELETE FROM downloads WHERE path = ?1");
    if (!drop)
        return Result::Failed;
    Result result = Result::Done;
    {
        // The inner scope resets the first statement before the second one runs.
        const Reset reset{drop};
        bindText(drop, 1, path);
        result = resultOf(sqlite3_step(drop));
    }
    if (result != Result::Done || !below)
        return result;
    sqlite3_stmt* dropBelow = statement("DELETE FROM downloads WHERE path > ?1 AND path < ?2");
    if (!dropBelow)
        return Result::Failed;
    const Reset reset{dropBelow};
    // The range ("a/" to "a0" for "a") takes rows below the folder but not a sibling such as "ab".
    bindText(dropBelow, 1, path + "/");
    bindText(dropBelow, 2, pastBelow(path));
    return resultOf(sqlite3_step(dropBelow));
}

std::optional<CacheRecord::Download> CacheRecord::Find(const std::string& path)
{
    sqlite3_stmt* find = statement("SELECT path, bytes, device, inode, length, changed, used"
                                   " FROM downloads WHERE path = ?1");
    if (!find)
        return std::nullopt;
    const Reset reset{find};
    bindText(find, 1, path);
    const int code = sqlite3_step(find);
    if (code == SQLITE_ROW)
        return downloadOf(find);
    // No row (SQLITE_DONE) and a failure both give nothing; resultOf notes any damage.
    resultOf(code);
    return std::nullopt;
}

CacheRecord::Result CacheRecord::Use(const std::string& path, int64_t used)
{
    // max(used, ?1) means a use never moves a row's last use back in time.
    sqlite3_stmt* use = statement("UPDATE downloads SET used = max(used, ?1) WHERE path = ?2 OR"
                                  " (path > ?3 AND path < ?4)");
    if (!use)
        return Result::Failed;
    Result result = Result::Done;
    // The path, the paths below it, and then each folder it lies in.
    for (fs::path step = path; result == Result::Done && step.has_relative_path();
         step = step.parent_path())
    {
        const Reset reset{use};
        const std::string text = step.string();
        sqlite3_bind_int64(use, 1, used);
        bindText(use, 2, text);
        const bool first = text == path;
        // Folders above the path get empty bounds, which match no row, so only the folder's own
        // row is touched.
        bindText(use, 3, first ? text + "/" : std::string());
        bindText(use, 4, first ? pastBelow(text) : std::string());
        result = resultOf(sqlite3_step(use));
    }
    return result;
}

std::optional<int64_t> CacheRecord::Total()
{
    // The triggers keep this total, so no call has to sum the rows.
    sqlite3_stmt* total = statement("SELECT bytes FROM totals");
    if (!total)
        return std::nullopt;
    const Reset reset{total};
    const int code = sqlite3_step(total);
    if (code != SQLITE_ROW)
    {
        // No row: the total is gone.
        m_damaged = m_damaged || code == SQLITE_DONE;
        resultOf(code);
        return std::nullopt;
    }
    // The downloads take no less than nothing.
    if (sqlite3_column_int64(total, 0) < 0)
    {
        m_damaged = true;
        return std::nullopt;
    }
    return sqlite3_column_int64(total, 0);
}

std::vector<CacheRecord::Download>
CacheRecord::Oldest(int64_t used, const std::string& path, int count)
{
    // Keyset paging: a call with the last row of a batch gives the next batch. The order by (used,
    // path) follows the downloads_by_use index, and equal uses are told apart by path.
    sqlite3_stmt* oldest = statement("SELECT path, bytes, device, inode, length, changed, used"
                                     " FROM downloads WHERE (used, path) > (?1, ?2)"
                                     " ORDER BY used, path LIMIT ?3");
    std::vector<Download> downloads;
    if (!oldest)
        return downloads;
    const Reset reset{oldest};
    sqlite3_bind_int64(oldest, 1, used);
    bindText(oldest, 2, path);
    // `count` caps how many rows one batch returns.
    sqlite3_bind_int(oldest, 3, count);
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(oldest)) == SQLITE_ROW)
        downloads.push_back(downloadOf(oldest));
    // Rows read before a failure are still returned; the failure only shows through the damage
    // mark.
    resultOf(code);
    return downloads;
}

bool CacheRecord::HoldsItsSum()
{
    sqlite3_stmt* check = statement("SELECT (SELECT bytes FROM totals) ="
                                    " (SELECT coalesce(sum(bytes), 0) FROM downloads)");
    if (!check)
        return false;
    const Reset reset{check};
    const int code = sqlite3_step(check);
    if (code != SQLITE_ROW)
    {
        resultOf(code);
        return false;
    }
    // A total that differs from the real sum means the triggers' sum can no longer be trusted.
    if (sqlite3_column_int(check, 0) != 1)
    {
        m_damaged = true;
        return false;
    }
    return true;
}

std::vector<CacheRecord::Download> CacheRecord::Larger(int64_t bytes)
{
    // Returns at most 64 rows, in no set order.
    sqlite3_stmt* larger = statement("SELECT path, bytes, device, inode, length, changed, used"
                                     " FROM downloads WHERE bytes > ?1 LIMIT 64");
    std::vector<Download> downloads;
    if (!larger)
        return downloads;
    const Reset reset{larger};
    sqlite3_bind_int64(larger, 1, bytes);
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(larger)) == SQLITE_ROW)
        downloads.push_back(downloadOf(larger));
    resultOf(code);
    return downloads;
}

CacheRecord::Result CacheRecord::UseNoLaterThan(int64_t latest, int64_t now)
{
    // Every last use later than `latest` becomes `now`, which brings back uses the clock has
    // passed over, after it was set back for instance.
    sqlite3_stmt* clamp = statement("UPDATE downloads SET used = ?2 WHERE used > ?1");
    if (!clamp)
        return Result::Failed;
    const Reset reset{clamp};
    sqlite3_bind_int64(clamp, 1, latest);
    sqlite3_bind_int64(clamp, 2, now);
    return resultOf(sqlite3_step(clamp));
}

std::optional<int64_t> CacheRecord::Count()
{
    sqlite3_stmt* count = statement("SELECT count(*) FROM downloads");
    if (!count)
        return std::nullopt;
    const Reset reset{count};
    const int code = sqlite3_step(count);
    if (code != SQLITE_ROW)
    {
        resultOf(code);
        return std::nullopt;
    }
    return sqlite3_column_int64(count, 0);
}

CacheRecord::Result CacheRecord::SetHold(const Hold& hold)
{
    // A hold of no bytes or fewer is removed instead of stored, so the table only keeps holds that
    // hold something.
    if (hold.bytes <= 0)
        return DropHold(hold.pid, hold.started);
    sqlite3_stmt* set =
        statement("INSERT INTO holds (pid, started, bytes) VALUES (?1, ?2, ?3)"
                  " ON CONFLICT (pid, started) DO UPDATE SET bytes = excluded.bytes");
    if (!set)
        return Result::Failed;
    const Reset reset{set};
    sqlite3_bind_int64(set, 1, hold.pid);
    sqlite3_bind_int64(set, 2, hold.started);
    sqlite3_bind_int64(set, 3, hold.bytes);
    return resultOf(sqlite3_step(set));
}

CacheRecord::Result CacheRecord::ReduceHold(int64_t pid, int64_t started, int64_t bytes)
{
    sqlite3_stmt* reduce =
        statement("UPDATE holds SET bytes = max(bytes - ?3, 0) WHERE pid = ?1 AND started = ?2");
    if (!reduce)
        return Result::Failed;
    const Reset reset{reduce};
    sqlite3_bind_int64(reduce, 1, pid);
    sqlite3_bind_int64(reduce, 2, started);
    sqlite3_bind_int64(reduce, 3, bytes);
    return resultOf(sqlite3_step(reduce));
}

std::vector<CacheRecord::Hold> CacheRecord::Holds()
{
    sqlite3_stmt* list = statement("SELECT pid, started, bytes FROM holds");
    std::vector<Hold> holds;
    if (!list)
        return holds;
    const Reset reset{list};
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(list)) == SQLITE_ROW)
        holds.push_back(Hold{sqlite3_column_int64(list, 0),
                             sqlite3_column_int64(list, 1),
                             sqlite3_column_int64(list, 2)});
    resultOf(code);
    return holds;
}

CacheRecord::Result CacheRecord::DropHold(int64_t pid, int64_t started)
{
    sqlite3_stmt* drop = statement("DELETE FROM holds WHERE pid = ?1 AND started = ?2");
    if (!drop)
        return Result::Failed;
    const Reset reset{drop};
    sqlite3_bind_int64(drop, 1, pid);
    sqlite3_bind_int64(drop, 2, started);
    return resultOf(sqlite3_step(drop));
}

std::optional<CacheRecord::LedgerMark> CacheRecord::GetLedgerMark()
{
    // The single totals row also carries how far the ledger has been read: the ledger file's
    // device and inode, and the offset reached.
    sqlite3_stmt* mark = statement("SELECT ledger_device, ledger_inode, ledger_offset FROM totals");
    if (!mark)
        return std::nullopt;
    const Reset reset{mark};
    const int code = sqlite3_step(mark);
    if (code != SQLITE_ROW)
    {
        // As in Total, a missing totals row means the record is damaged.
        m_damaged = m_damaged || code == SQLITE_DONE;
        resultOf(code);
        return std::nullopt;
    }
    return LedgerMark{sqlite3_column_int64(mark, 0),
                      sqlite3_column_int64(mark, 1),
                      sqlite3_column_int64(mark, 2)};
}

std::optional<int64_t> CacheRecord::GetJournalMost()
{
    sqlite3_stmt* most = statement("SELECT journal_most FROM totals");
    if (!most)
        return std::nullopt;
    const Reset reset{most};
    const int code = sqlite3_step(most);
    if (code != SQLITE_ROW)
    {
        resultOf(code);
        return std::nullopt;
    }
    return sqlite3_column_int64(most, 0);
}

CacheRecord::Result CacheRecord::NoteJournal(int64_t bytes)
{
    sqlite3_stmt* note =
        statement("UPDATE totals SET journal_most = ?1 WHERE journal_most < ?1 AND ?1 < ?2");
    if (!note)
        return Result::Failed;
    const Reset reset{note};
    sqlite3_bind_int64(note, 1, bytes);
    sqlite3_bind_int64(note, 2, kMostBytes);
    return resultOf(sqlite3_step(note));
}

CacheRecord::Result CacheRecord::SetLedgerMark(const LedgerMark& mark)
{
    sqlite3_stmt* set =
        statement("UPDATE totals SET ledger_device = ?1, ledger_inode = ?2, ledger_offset = ?3");
    if (!set)
        return Result::Failed;
    const Reset reset{set};
    sqlite3_bind_int64(set, 1, mark.device);
    sqlite3_bind_int64(set, 2, mark.inode);
    sqlite3_bind_int64(set, 3, mark.offset);
    return resultOf(sqlite3_step(set));
}

std::optional<int64_t> CacheRecord::AddWriter(const std::string& path, int64_t pid, int64_t started)
{
    sqlite3_stmt* add = statement("INSERT INTO writers (path, pid, started) VALUES (?1, ?2, ?3)");
    if (!add)
        return std::nullopt;
    const Reset reset{add};
    bindText(add, 1, path);
    sqlite3_bind_int64(add, 2, pid);
    sqlite3_bind_int64(add, 3, started);
    if (resultOf(sqlite3_step(add)) != Result::Done)
        return std::nullopt;
    // id is an INTEGER PRIMARY KEY and so aliases the rowid; the new row's id is what DropWriter
    // takes later.
    return sqlite3_last_insert_rowid(m_db);
}

CacheRecord::Result CacheRecord::DropWriter(int64_t id)
{
    sqlite3_stmt* drop = statement("DELETE FROM writers WHERE id = ?1");
    if (!drop)
        return Result::Failed;
    const Reset reset{drop};
    sqlite3_bind_int64(drop, 1, id);
    return resultOf(sqlite3_step(drop));
}

std::vector<CacheRecord::Writer> CacheRecord::Writers()
{
    sqlite3_stmt* list = statement("SELECT id, path, pid, started FROM writers");
    std::vector<Writer> writers;
    if (!list)
        return writers;
    const Reset reset{list};
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(list)) == SQLITE_ROW)
    {
        // A NULL path, which the NOT NULL column should keep out, reads as empty text.
        const auto* path = reinterpret_cast<const char*>(sqlite3_column_text(list, 1));
        writers.push_back(Writer{sqlite3_column_int64(list, 0),
                                 path ? path : "",
                                 sqlite3_column_int64(list, 2),
                                 sqlite3_column_int64(list, 3)});
    }
    resultOf(code);
    return writers;
}
