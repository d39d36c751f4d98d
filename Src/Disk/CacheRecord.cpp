#include "Disk/CacheRecord.h"

#include "Conversions.h"

#include <KoToolkit/QZLogFile.h>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;
using PLTX::PltxUnicodeString;

namespace
{
/// Marks a database as the cache's record, and the layout of its tables.
constexpr int kApplicationId = 0x47564352;
constexpr int kLayout = 1;

const char* const kSchema =
    "CREATE TABLE downloads(path TEXT PRIMARY KEY NOT NULL, bytes INTEGER NOT NULL,"
    " inode INTEGER NOT NULL, length INTEGER NOT NULL, changed INTEGER NOT NULL,"
    " used INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE writers(id INTEGER PRIMARY KEY, path TEXT NOT NULL, pid INTEGER NOT NULL,"
    " started INTEGER NOT NULL);"
    // The bytes of every download, kept with each change, so that no call sums the rows.
    "CREATE TABLE totals(bytes INTEGER NOT NULL);"
    "INSERT INTO totals VALUES (0);"
    "CREATE TRIGGER downloads_added AFTER INSERT ON downloads"
    " BEGIN UPDATE totals SET bytes = bytes + new.bytes; END;"
    "CREATE TRIGGER downloads_dropped AFTER DELETE ON downloads"
    " BEGIN UPDATE totals SET bytes = bytes - old.bytes; END;"
    "CREATE TRIGGER downloads_changed AFTER UPDATE OF bytes ON downloads"
    " BEGIN UPDATE totals SET bytes = bytes - old.bytes + new.bytes; END;"
    "PRAGMA application_id = 1196835666;"
    "PRAGMA user_version = 1;";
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
            result = SQLITE_ERROR;
        }
    }
    sqlite3_finalize(statement);
    if (code)
        *code = result;
    return result == SQLITE_OK ? value : std::nullopt;
}

bool isBusy(int code)
{
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

CacheRecord::Download downloadOf(sqlite3_stmt* statement)
{
    CacheRecord::Download download;
    const auto* path = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    download.path = path ? path : "";
    download.bytes = sqlite3_column_int64(statement, 1);
    download.inode = sqlite3_column_int64(statement, 2);
    download.length = sqlite3_column_int64(statement, 3);
    download.changed = sqlite3_column_int64(statement, 4);
    download.used = sqlite3_column_int64(statement, 5);
    return download;
}

/// Resets a statement for its next use when it goes.
struct Reset
{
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

void bindText(sqlite3_stmt* statement, int index, const std::string& text)
{
    sqlite3_bind_text(
        statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

/// The path just past every path below `path` in the order of the record's text: `path` with
/// its closing '/' turned into the next character.
std::string pastBelow(const std::string& path)
{
    return path + "0";
}
} // namespace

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
    if (m_inTransaction)
        Rollback();
    for (const auto& entry : m_statements)
        sqlite3_finalize(entry.second);
    sqlite3_close(m_db);
}

std::unique_ptr<CacheRecord> CacheRecord::openChecked(const fs::path& file, bool& busy)
{
    busy = false;
    sqlite3* db = nullptr;
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK)
    {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyWaitMs);
    std::unique_ptr<CacheRecord> record(new CacheRecord(db, file));
    // A rollback journal and no mapping: a file shortened under the record reads as an error.
    // The journal is emptied after each change rather than removed, which spares the folder.
    int code = SQLITE_OK;
    for (const char* pragma : {"PRAGMA mmap_size = 0", "PRAGMA journal_mode = TRUNCATE"})
    {
        queryNumber(db, pragma, &code);
        // journal_mode answers with text, which reads as 0.
        if (code != SQLITE_OK)
            break;
    }
    if (code == SQLITE_OK)
        code = sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
    {
        busy = isBusy(code);
        return nullptr;
    }
    if (!record->prepareSchema() || !record->holdsSoundNumbers())
    {
        busy = !record->m_damaged;
        return nullptr;
    }
    return record;
}

bool CacheRecord::prepareSchema()
{
    int code = SQLITE_OK;
    const std::optional<int64_t> id = queryNumber(m_db, "PRAGMA application_id", &code);
    const std::optional<int64_t> layout = queryNumber(m_db, "PRAGMA user_version", &code);
    const std::optional<int64_t> tables =
        queryNumber(m_db, "SELECT count(*) FROM sqlite_master", &code);
    if (!id || !layout || !tables)
    {
        resultOf(code);
        return false;
    }
    if (*id == kApplicationId && *layout == kLayout)
        return true;
    if (*id != 0 || *layout != 0 || *tables != 0)
    {
        m_damaged = true;
        return false;
    }
    // A new, empty database: the first process to get there makes the tables.
    if (Begin() != Result::Done)
        return false;
    const std::optional<int64_t> madeMeanwhile =
        queryNumber(m_db, "SELECT count(*) FROM sqlite_master", &code);
    if (!madeMeanwhile)
    {
        Rollback();
        resultOf(code);
        return false;
    }
    if (*madeMeanwhile == 0 && run(kSchema) != Result::Done)
    {
        Rollback();
        return false;
    }
    if (Commit() != Result::Done)
        return false;
    const std::optional<int64_t> made = queryNumber(m_db, "PRAGMA application_id", &code);
    if (!made || *made != kApplicationId)
    {
        m_damaged = m_damaged || made.has_value();
        return false;
    }
    return true;
}

bool CacheRecord::holdsSoundNumbers()
{
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr);
    bool sound = false;
    if (code == SQLITE_OK && (code = sqlite3_step(check)) == SQLITE_ROW)
    {
        const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sound = answer && std::strcmp(answer, "ok") == 0;
        code = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (code != SQLITE_OK)
    {
        resultOf(code);
        return false;
    }
    // Numbers no download can have, or a sum past what a number holds.
    const std::optional<int64_t> impossible = queryNumber(
        m_db,
        "SELECT count(*) FROM downloads WHERE typeof(bytes) != 'integer' OR bytes < 0 OR"
        " inode < 0 OR length < -2 OR changed < 0 OR typeof(used) != 'integer' OR used < 0",
        &code);
    // The total kept beside the rows is their sum, once, and no sum runs past what a number
    // holds.
    const std::optional<int64_t> summed =
        impossible
            ? queryNumber(m_db,
                          "SELECT count(*) = 1 AND min(bytes) = (SELECT coalesce(sum(bytes), 0)"
                          " FROM downloads) FROM totals",
                          &code)
            : std::nullopt;
    if (!summed && isBusy(code))
        return false;
    if (!sound || !summed || *summed != 1 || *impossible != 0)
    {
        m_damaged = true;
        return false;
    }
    return true;
}

std::unique_ptr<CacheRecord> CacheRecord::Open(const fs::path& file)
{
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    bool busy = false;
    if (std::unique_ptr<CacheRecord> record = openChecked(file, busy))
        return record;
    if (busy)
        return nullptr;
    // Damaged: begun anew, empty. What it named stays on the disk, no longer counted.
    ::unlink(file.c_str());
    ::unlink((file.string() + "-journal").c_str());
    std::unique_ptr<CacheRecord> record = openChecked(file, busy);
    if (record)
        QZ_LOG(400,
               StdStringToUnicode("the cache's record of its downloads was damaged and is begun "
                                  "anew, empty: " +
                                  file.string()));
    else if (!busy)
        QZ_LOG(400,
               StdStringToUnicode("the cache's record of its downloads cannot be kept: " +
                                  file.string()));
    return record;
}

bool CacheRecord::IsCurrent() const
{
    struct stat status = {};
    return ::stat(m_file.c_str(), &status) == 0 && status.st_ino == m_inode &&
           status.st_dev == m_device;
}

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
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_IOERR:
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
    const Result result = run("BEGIN IMMEDIATE");
    m_inTransaction = result == Result::Done;
    return result;
}

CacheRecord::Result CacheRecord::Commit()
{
    const Result result = run("COMMIT");
    if (result != Result::Done)
        Rollback();
    m_inTransaction = false;
    return result;
}

void CacheRecord::Rollback()
{
    if (sqlite3_get_autocommit(m_db) == 0)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_inTransaction = false;
}

CacheRecord::Result CacheRecord::Put(const Download& download)
{
    sqlite3_stmt* put =
        statement("INSERT INTO downloads (path, bytes, inode, length, changed, used)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (path) DO UPDATE SET"
                  " bytes = excluded.bytes, inode = excluded.inode, length = excluded.length,"
                  " changed = excluded.changed, used = excluded.used");
    if (!put)
        return Result::Failed;
    const Reset reset{put};
    bindText(put, 1, download.path);
    sqlite3_bind_int64(put, 2, download.bytes);
    sqlite3_bind_int64(put, 3, download.inode);
    sqlite3_bind_int64(put, 4, download.length);
    sqlite3_bind_int64(put, 5, download.changed);
    sqlite3_bind_int64(put, 6, download.used);
    return resultOf(sqlite3_step(put));
}

CacheRecord::Result CacheRecord::Drop(const std::string& path, bool below)
{
    sqlite3_stmt* drop = statement("DELETE FROM downloads WHERE path = ?1");
    if (!drop)
        return Result::Failed;
    Result result = Result::Done;
    {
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
    bindText(dropBelow, 1, path + "/");
    bindText(dropBelow, 2, pastBelow(path));
    return resultOf(sqlite3_step(dropBelow));
}

std::optional<CacheRecord::Download> CacheRecord::Find(const std::string& path)
{
    sqlite3_stmt* find = statement("SELECT path, bytes, inode, length, changed, used"
                                   " FROM downloads WHERE path = ?1");
    if (!find)
        return std::nullopt;
    const Reset reset{find};
    bindText(find, 1, path);
    const int code = sqlite3_step(find);
    if (code == SQLITE_ROW)
        return downloadOf(find);
    resultOf(code);
    return std::nullopt;
}

CacheRecord::Result CacheRecord::Use(const std::string& path, int64_t used)
{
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
        bindText(use, 3, first ? text + "/" : std::string());
        bindText(use, 4, first ? pastBelow(text) : std::string());
        result = resultOf(sqlite3_step(use));
    }
    return result;
}

std::optional<int64_t> CacheRecord::Total()
{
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

std::vector<CacheRecord::Download> CacheRecord::Oldest(int64_t usedBefore, int count, int skip)
{
    sqlite3_stmt* oldest = statement("SELECT path, bytes, inode, length, changed, used"
                                     " FROM downloads WHERE used < ?1 ORDER BY used"
                                     " LIMIT ?2 OFFSET ?3");
    std::vector<Download> downloads;
    if (!oldest)
        return downloads;
    const Reset reset{oldest};
    sqlite3_bind_int64(oldest, 1, usedBefore);
    sqlite3_bind_int(oldest, 2, count);
    sqlite3_bind_int(oldest, 3, skip);
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(oldest)) == SQLITE_ROW)
        downloads.push_back(downloadOf(oldest));
    resultOf(code);
    return downloads;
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
        const auto* path = reinterpret_cast<const char*>(sqlite3_column_text(list, 1));
        writers.push_back(Writer{sqlite3_column_int64(list, 0),
                                 path ? path : "",
                                 sqlite3_column_int64(list, 2),
                                 sqlite3_column_int64(list, 3)});
    }
    resultOf(code);
    return writers;
}
