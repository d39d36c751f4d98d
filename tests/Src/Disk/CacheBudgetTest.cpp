#include "CacheRecordSql.h"
#include "LogRecords.h"
#include "SystemSupport.h"
#include "TemporaryCacheRoot.h"

#include <Disk/CacheBudget.h>
#include <KoToolkit/QZLogFile.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using PLTX::PltxUnicodeString;

namespace
{
PltxUnicodeString text(const fs::path& path)
{
    return PltxUnicodeString(path.string().c_str());
}

void writeBytes(const fs::path& path, size_t bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
}

/// What a file or folder takes on the disk, as the disk counts it: its blocks, at least one.
uint64_t onDisk(const fs::path& path)
{
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0)
        return 0;
    return std::max<uint64_t>(static_cast<uint64_t>(status.st_blocks) * 512,
                              static_cast<uint64_t>(status.st_blksize));
}

/// How many records of the engine log since it was last cleared hold `text`.
size_t recordsHolding(const std::string& text)
{
    size_t count = 0;
    for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
        count += record.text.find(text) != std::string::npos ? 1 : 0;
    return count;
}

/// The number the query `sql` gives on the database at `file`, read as another program would;
/// -1 when it cannot be read.
int64_t numberOf(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    int64_t number = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        number = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return number;
}

/// A cache root of its own with a bound of `blocks` blocks of its disk.
class CacheBudgetTest : public ::testing::Test
{
protected:
    CacheBudgetTest() { bound(20); }
    ~CacheBudgetTest() override
    {
        CacheBudget::Configure(CacheBudget::kDefaultLimitBytes, PltxUnicodeString());
    }

    /// Sets the bound to `blocks` blocks of one byte's file.
    void bound(uint64_t blocks)
    {
        const fs::path probe = m_cache.root() / "probe";
        writeBytes(probe, 1);
        m_block = onDisk(probe);
        fs::remove(probe);
        CacheBudget::Configure(blocks * m_block, text(settings()));
    }

    fs::path settings() const { return m_cache.root() / "settings"; }
    fs::path download(const std::string& name) const { return m_cache.root() / "server" / name; }

    /// Downloads `bytes` bytes to the named file as a fetch does, from `url` when given; what
    /// Keep gives.
    bool land(const std::string& name, size_t bytes, const char* url = nullptr)
    {
        CacheBudget::Arrival arrival(text(download(name)));
        if (url)
            arrival.SetAddress(PltxUnicodeString(url));
        writeBytes(download(name), bytes);
        return arrival.Keep();
    }

    /// Moves the last use of every recorded download back by two minutes, as if it had all
    /// happened then.
    void age() { ASSERT_TRUE(gavrona::testsupport::AgeCacheRecord(m_cache.recordFile())); }

    /// The named downloads that are still there.
    std::vector<std::string> kept(const std::vector<std::string>& names) const
    {
        std::vector<std::string> there;
        for (const std::string& name : names)
        {
            if (fs::exists(download(name)))
                there.push_back(name);
        }
        return there;
    }

    /// What the server's folder and everything below it take on the disk.
    uint64_t downloadsOnDisk() const
    {
        uint64_t total = onDisk(m_cache.root() / "server");
        for (const auto& entry : fs::recursive_directory_iterator(m_cache.root() / "server"))
            total += onDisk(entry.path());
        return total;
    }

    gavrona::testsupport::TemporaryCacheRoot m_cache;
    uint64_t m_block = 0;
};

std::vector<std::string> names(char first, char last)
{
    std::vector<std::string> result;
    for (char name = first; name <= last; ++name)
        result.emplace_back(1, name);
    return result;
}
} // namespace

// Past the bound, the least recently used downloads go first, a use counting as recent as a
// download, until they take nine tenths of the bound; the tally counts blocks and the folder the
// first download made.
TEST_F(CacheBudgetTest, DownloadsPastTheBoundRemoveTheLeastRecentlyUsedDownToNineTenths)
{
    for (const std::string& name : names('a', 's'))
        ASSERT_TRUE(land(name, 1));
    EXPECT_EQ(CacheBudget::GetTally(), 20 * m_block);
    age();

    CacheBudget::Touch(text(download("a")));
    ASSERT_TRUE(land("t", 1));
    std::vector<std::string> expected = {"a"};
    for (const std::string& name : names('e', 't'))
        expected.push_back(name);
    EXPECT_EQ(kept(names('a', 't')), expected);
    EXPECT_EQ(CacheBudget::GetTally(), 18 * m_block);
    EXPECT_EQ(CacheBudget::GetTally(), downloadsOnDisk());

    // A replacement counts what it takes now.
    ASSERT_TRUE(land("t", 3 * m_block));
    EXPECT_EQ(CacheBudget::GetTally(), 20 * m_block);
}

// Only recorded downloads count and go: the user's files in the cache folder, files of an earlier
// version, the exports, "temp.xml", the settings and names that merely look like partial files
// stay, whatever their age; a recorded download that someone else replaced or deleted leaves the
// record, and the replacement stays.
TEST_F(CacheBudgetTest, OnlyTheCachesOwnDownloadsAreCountedOrRemoved)
{
    const fs::path root = m_cache.root();
    const std::vector<fs::path> others = {root / "thesis.odt",
                                          root / "photos" / "holiday.jpg",
                                          root / "server" / "earlier-version.png",
                                          root / "exports" / "local" / "written.png",
                                          root / "Temp" / "temp.xml",
                                          root / "Temp" / "cache-tally",
                                          settings() / "user.config",
                                          download("e.bmp.4242-1.part"),
                                          download(".gvtmp-4242-1-7")};
    for (const fs::path& file : others)
    {
        writeBytes(file, 500000);
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * 2000));
    }

    ASSERT_TRUE(land("replaced", 1));
    ASSERT_TRUE(land("deleted", 1));
    for (const std::string& name : names('a', 'p'))
        ASSERT_TRUE(land(name, 1));
    age();
    fs::remove(download("replaced"));
    writeBytes(download("replaced"), 2 * m_block);
    fs::remove(download("deleted"));
    {
        // Pinned downloads stay however old: a file being read and a model's folder.
        const CacheBudget::Pin file(text(download("a")));
        const CacheBudget::Pin folder(text(download("model/")));
        CacheBudget::Arrival unpacked(text(download("model")));
        writeBytes(download("model/model.3ds"), 1);
        ASSERT_TRUE(unpacked.Keep());
        age();
        for (const std::string& name : names('q', 'u'))
            ASSERT_TRUE(land(name, 1));
        EXPECT_EQ(kept({"replaced", "a", "b", "c", "d", "e", "f", "model/model.3ds"}),
                  (std::vector<std::string>{"replaced", "a", "f", "model/model.3ds"}));
    }
    EXPECT_EQ(fs::file_size(download("replaced")), 2 * m_block);
    for (const fs::path& file : others)
    {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(fs::file_size(file), 500000u);
    }
    // The server's folder was there before the downloads: not theirs either.
    uint64_t notDownloads = onDisk(m_cache.root() / "server");
    for (const char* name :
         {"replaced", "e.bmp.4242-1.part", ".gvtmp-4242-1-7", "earlier-version.png"})
        notDownloads += onDisk(download(name));
    EXPECT_EQ(CacheBudget::GetTally(), downloadsOnDisk() - notDownloads);
}

// A download larger than the bound, and one that does not fit beside the downloads used within
// the last minute, is not kept: its record names the address it came from, without the user or
// the query, and what was there stays.
TEST_F(CacheBudgetTest, ADownloadThatDoesNotFitIsRefusedWithItsAddress)
{
    struct Case
    {
        const char* name;
        size_t bytes;
        const char* record;
    };
    const Case cases[] = {
        {"big", 25 * m_block, "is larger than the maximum cache size"},
        {"late", 1, "does not fit within the maximum cache size"},
    };
    for (const std::string& name : names('a', 's'))
        ASSERT_TRUE(land(name, 1));
    const uint64_t before = *CacheBudget::GetTally();
    for (const Case& refused : cases)
    {
        SCOPED_TRACE(refused.name);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(land(refused.name,
                          refused.bytes,
                          "http://walker:secret@maps.example/tiles/7.png?session=42"));
        EXPECT_FALSE(fs::exists(download(refused.name)));
        EXPECT_EQ(recordsHolding(refused.record), 1u);
        EXPECT_TRUE(gavrona::testsupport::LogHolds("maps.example"));
        EXPECT_FALSE(gavrona::testsupport::LogHolds("secret"));
        EXPECT_FALSE(gavrona::testsupport::LogHolds("session"));
        EXPECT_FALSE(gavrona::testsupport::LogHolds(download(refused.name).string()));
        EXPECT_EQ(kept(names('a', 's')), names('a', 's'));
        EXPECT_EQ(CacheBudget::GetTally(), before);
    }

    // A file outside the cache root is none of the bound's business.
    gavrona::testsupport::TemporaryFolder elsewhere("gavrona-elsewhere");
    const fs::path outside = elsewhere.path() / "big";
    CacheBudget::Arrival arrival(text(outside));
    writeBytes(outside, 100 * m_block);
    EXPECT_TRUE(arrival.Keep());
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(CacheBudget::GetTally(), before);
}

// Many tiny and empty files count what they take on the disk, not their length: the downloads
// stay within the bound by the disk's count.
TEST_F(CacheBudgetTest, TinyFilesCountByTheirBlocks)
{
    bound(100);
    for (int i = 0; i < 1000; ++i)
        land("tiny" + std::to_string(i), i % 5 == 0 ? 0 : 67);
    EXPECT_LE(downloadsOnDisk(), 100 * m_block);
    EXPECT_EQ(CacheBudget::GetTally(), downloadsOnDisk());
}

// A record someone else damaged, shortened or removed crashes nothing: a damaged one is begun
// anew with one log record, and the downloads it named stay on the disk.
TEST_F(CacheBudgetTest, ADamagedRecordIsBegunAnewWithOneRecord)
{
    const fs::path record = m_cache.recordFile();
    struct Case
    {
        const char* name;
        void (*damage)(const fs::path& record);
        size_t records;
    };
    const Case cases[] = {
        {"shortened", [](const fs::path& file) { fs::resize_file(file, 1000); }, 1},
        // An empty file is what a new record begins as.
        {"emptied", [](const fs::path& file) { fs::resize_file(file, 0); }, 0},
        {"garbage",
         [](const fs::path& file)
         {
             std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
             for (uintmax_t i = 0; i < fs::file_size(file); ++i)
                 out.put(static_cast<char>(i * 7919 % 251));
         },
         1},
        {"another program's database",
         [](const fs::path& file)
         {
             const fs::path other = file.string() + ".other";
             ASSERT_TRUE(
                 gavrona::testsupport::RunOnCacheRecord(other, "CREATE TABLE notes(text TEXT)"));
             fs::rename(other, file);
         },
         1},
        {"impossible numbers",
         [](const fs::path& file)
         {
             ASSERT_TRUE(gavrona::testsupport::RunOnCacheRecord(
                 file, "UPDATE downloads SET bytes = -3000000"));
         },
         1},
        {"removed", [](const fs::path& file) { fs::remove(file); }, 0},
    };
    for (const Case& damaged : cases)
    {
        SCOPED_TRACE(damaged.name);
        const std::string first = std::string(damaged.name) + "-1";
        const std::string second = std::string(damaged.name) + "-2";
        ASSERT_TRUE(land(first, 1));
        ASSERT_TRUE(CacheBudget::GetTally());
        ASSERT_TRUE(fs::exists(record));
        damaged.damage(record);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_TRUE(land(second, 1));
        const std::optional<uint64_t> tally = CacheBudget::GetTally();
        ASSERT_TRUE(tally);
        // The download after the damage counts; the one before stays, no longer counted.
        EXPECT_EQ(*tally, onDisk(download(second)));
        EXPECT_TRUE(fs::exists(download(first)));
        EXPECT_EQ(recordsHolding("the cache's record of its downloads was damaged"),
                  damaged.records);
    }
}

// Another process holding the record keeps no download waiting past the record's bounded wait;
// the download is counted once the record is free again.
TEST_F(CacheBudgetTest, AnotherProcessHoldingTheRecordDoesNotStopADownload)
{
    ASSERT_TRUE(land("first", 10 * m_block));
    int held[2];
    int release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(m_cache.root() / "Temp"))
        files.push_back(entry.path().string());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Holds every file of the cache's own folder as a backup or clean-up tool could.
        for (const std::string& file : files)
        {
            const int fd = ::open(file.c_str(), O_RDWR);
            struct flock whole = {};
            whole.l_type = F_WRLCK;
            whole.l_whence = SEEK_SET;
            ::fcntl(fd, F_SETLK, &whole);
            ::flock(fd, LOCK_EX | LOCK_NB);
        }
        char done = 1;
        const ssize_t told = ::write(held[1], &done, 1);
        const ssize_t heard = ::read(release[0], &done, 1);
        ::_exit(told == 1 && heard == 1 ? 0 : 1);
    }
    char done = 0;
    ASSERT_EQ(::read(held[0], &done, 1), 1);
    const auto start = std::chrono::steady_clock::now();
    // Past the bound together, which makes room.
    auto landed = std::async(std::launch::async, [this] { return land("second", 15 * m_block); });
    const bool finished = landed.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(::write(release[1], &done, 1), 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {held[0], held[1], release[0], release[1]})
        ::close(fd);
    EXPECT_TRUE(finished);
    EXPECT_LT(waited, std::chrono::seconds(3));
    EXPECT_TRUE(landed.get());
    EXPECT_EQ(CacheBudget::GetTally(), downloadsOnDisk());
}

// At a process's first use of the cache, the partial files a killed process left where it
// wrote downloads go; a live writer's partial files, files of other processes and the user's
// files elsewhere stay, whatever their names.
TEST_F(CacheBudgetTest, PartialFilesOfAKilledWriterGoAtTheNextStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const shared = "GAVRONA_TEST_SHARED_CACHE";
    if (!std::getenv(shared))
        ::setenv(shared, m_cache.root().c_str(), 1);
    const fs::path root = std::getenv(shared);
    const fs::path folder = root / "server";
    const std::string self = std::to_string(::getpid());

    EXPECT_EXIT(
        {
            g_strCachePath.Set(text(root.string() + "/"));
            const std::string pid = std::to_string(::getpid());
            CacheBudget::Arrival arrival(text(folder / "tile.png"));
            for (const std::string& name : {"tile.png." + pid + "-1.part",
                                            "tile.png." + pid + ".download",
                                            ".gvtmp-" + pid + "-0-17",
                                            "model/.gvtmp-" + pid + "-3-1"})
                writeBytes(folder / name, 10);
            writeBytes(root / "photos" / ("holiday.jpg." + pid + "-1.part"), 10);
            std::ofstream(root / "killed") << pid;
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL),
        "");
    ::unsetenv(shared);
    std::string killed;
    std::ifstream(root / "killed") >> killed;
    ASSERT_FALSE(killed.empty());
    writeBytes(folder / ("tile.png." + self + "-1.part"), 10);
    writeBytes(folder / "tile.png.1-1.part", 10);

    // This process is the next to use the cache.
    CacheBudget::Touch(text(folder / "tile.png"));
    for (const std::string& name : {"tile.png." + killed + "-1.part",
                                    "tile.png." + killed + ".download",
                                    ".gvtmp-" + killed + "-0-17",
                                    "model/.gvtmp-" + killed + "-3-1"})
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const fs::path& file : {folder / ("tile.png." + self + "-1.part"),
                                 folder / "tile.png.1-1.part",
                                 root / "photos" / ("holiday.jpg." + killed + "-1.part")})
        EXPECT_TRUE(fs::exists(file)) << file;
}

// A download that waits to be written with others reaches the record by itself soon after it
// lands, for the other processes sharing the cache, though this process makes no further call.
TEST_F(CacheBudgetTest, ALandedDownloadReachesTheRecordWithoutAnotherCall)
{
    bound(100);
    ASSERT_TRUE(land("first", 1));
    ASSERT_TRUE(land("second", 1));
    const std::string query =
        "SELECT count(*) FROM downloads WHERE path = '" + download("second").string() + "'";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (numberOf(m_cache.recordFile(), query) != 1 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(numberOf(m_cache.recordFile(), query), 1);
}

// Threads downloading at once keep one record: afterwards the downloads stay within the bound
// and the record counts exactly what they take.
TEST_F(CacheBudgetTest, ThreadsDownloadingAtOnceStayWithinTheBound)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [this, t]
            {
                for (int i = 0; i < 30; ++i)
                {
                    land("t" + std::to_string(t) + "-" + std::to_string(i), 40);
                    if (i % 10 == 9 && t == 0)
                        age();
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    // A thread that found the record held past its wait counts its download later: at most one
    // download each past the bound.
    EXPECT_LE(downloadsOnDisk(), 24 * m_block);
    EXPECT_EQ(CacheBudget::GetTally(), downloadsOnDisk());
}
