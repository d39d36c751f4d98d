#pragma once

#include <filesystem>
#include <sqlite3.h>
#include <string>

namespace gavrona::testsupport
{
/// Runs `sql` on the database at `file` (the cache's record), as another program would; false
/// when it fails.
inline bool RunOnCacheRecord(const std::filesystem::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    const bool done = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                      sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
                      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

} // namespace gavrona::testsupport
