// A browser process's use of the cache, driven line by line from its standard input, for the
// tests that need several processes sharing one cache, kills among them:
//
//   cache-worker ROOT BOUND
//
// ROOT is the cache root (a folder), BOUND the maximum cache size in bytes. Each line is one
// command; each answer is one line ("1" done, "0" refused or failed, or a number):
//   land NAME BYTES   sets BYTES aside for ROOT/server/NAME, writes them and keeps them
//   fetch URL NAME    fetches URL into ROOT/server/NAME as a picture fetch does
//   pin NAME          pins ROOT/server/NAME as a reader does, until "unpin NAME": "1" when
//                     something was there to hold
//   unpin NAME
//   touch NAME        marks ROOT/server/NAME used
//   tally             the bytes the record counts, -1 when it cannot be read
//   fault full|ioerr|clear   makes the writes of the record fail, or succeed again
//   hold MS           holds the record locked for MS milliseconds, as another program could
//   exit              ends the process as a browser does

#include "FaultySqliteVfs.h"
#include "GlobalConstants.h"

#include <Disk/CacheBudget.h>
#include <Disk/FileFetch.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using PLTX::PltxUnicodeString;

namespace
{
PltxUnicodeString text(const fs::path& path)
{
    return PltxUnicodeString(path.string().c_str());
}

/// Holds the record at `file` locked for `ms` milliseconds.
bool holdRecord(const fs::path& file, int ms)
{
    sqlite3* db = nullptr;
    bool held = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                sqlite3_busy_timeout(db, 2000) == SQLITE_OK &&
                sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (held)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return held;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: cache-worker ROOT BOUND\n";
        return 2;
    }
    const fs::path root = argv[1];
    gavrona::testsupport::FaultySqliteVfs::Install();
    g_strCachePath.Set(text(root.string() + "/"));
    CacheBudget::Configure(std::strtoull(argv[2], nullptr, 10), text(root / "settings"));
    const fs::path server = root / "server";
    std::map<std::string, std::unique_ptr<CacheBudget::Pin>> pins;
    std::string line;
    while (std::getline(std::cin, line))
    {
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::string answer = "1";
        if (command == "land")
        {
            std::string name;
            size_t bytes = 0;
            words >> name >> bytes;
            CacheBudget::Arrival arrival(text(server / name));
            bool kept = arrival.Reserve(bytes);
            if (kept)
            {
                fs::create_directories(server);
                std::ofstream(server / name, std::ios::binary) << std::string(bytes, 'w');
                kept = arrival.Keep();
            }
            answer = kept ? "1" : "0";
        }
        else if (command == "fetch")
        {
            std::string url;
            std::string name;
            words >> url >> name;
            fs::create_directories(server);
            answer =
                FileFetch::Fetch(PltxUnicodeString(url.c_str()), text(server / name)) ? "1" : "0";
        }
        else if (command == "pin")
        {
            std::string name;
            words >> name;
            pins[name] = std::make_unique<CacheBudget::Pin>(text(server / name));
            answer = pins[name]->IsLeased() ? "1" : "0";
        }
        else if (command == "unpin")
        {
            std::string name;
            words >> name;
            pins.erase(name);
        }
        else if (command == "touch")
        {
            std::string name;
            words >> name;
            CacheBudget::Touch(text(server / name));
        }
        else if (command == "tally")
        {
            const std::optional<uint64_t> tally = CacheBudget::GetTally();
            answer = tally ? std::to_string(*tally) : "-1";
        }
        else if (command == "fault")
        {
            std::string kind;
            words >> kind;
            if (kind == "full")
                gavrona::testsupport::FaultySqliteVfs::SetFault(SQLITE_FULL);
            else if (kind == "ioerr")
                gavrona::testsupport::FaultySqliteVfs::SetFault(SQLITE_IOERR_WRITE);
            else
                gavrona::testsupport::FaultySqliteVfs::Clear();
        }
        else if (command == "hold")
        {
            int ms = 0;
            words >> ms;
            answer = holdRecord(root / "Temp" / "cache-record.db", ms) ? "1" : "0";
        }
        else if (command == "exit")
        {
            std::cout << "1" << std::endl;
            pins.clear();
            return 0;
        }
        else
        {
            answer = "?";
        }
        std::cout << answer << std::endl;
    }
    pins.clear();
    return 0;
}
