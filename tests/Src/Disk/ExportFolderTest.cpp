#include "LogRecords.h"
#include "TemporaryCacheRoot.h"

#include <Base/MessageLog.h>
#include <Base/PageOrigin.h>
#include <Conversions.h>
#include <Disk/ExportFolder.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using gavrona::testsupport::ExpectOneWarning;
using gavrona::testsupport::LogHolds;
using gavrona::testsupport::TemporaryCacheRoot;

// A file of `size` bytes that takes no room on the disk, so a folder fills to its bound at once.
void MakeFileOfSize(const fs::path& file, uint64_t size)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).close();
    fs::resize_file(file, size);
}

// A writer as the engine's: the file's bytes, `size` of them, at the path it is given.
ExportFileWriter Writing(uint64_t size, int* calls = nullptr)
{
    return [size, calls](const PLTX::PltxUnicodeString&,
                         const PLTX::PltxUnicodeString& temporary,
                         PLTX::PltxUnicodeString&)
    {
        if (calls)
            ++*calls;
        std::ofstream(temporary.ToStd(), std::ios::binary) << std::string(size, 'x');
        return true;
    };
}

uint64_t SizeOf(const fs::path& file)
{
    std::error_code error;
    const uint64_t size = fs::file_size(file, error);
    return error ? 0 : size;
}

// The file system's block: what a file takes on the disk at least.
uint64_t BlockOf(const fs::path& folder)
{
    struct stat status = {};
    return ::stat(folder.c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_blksize) : 0;
}

// Bounds of a few blocks in place of the product's, for the test's life.
class SmallBounds
{
public:
    SmallBounds(uint64_t pageFolder, uint64_t exportsFolder)
        : m_before(SetExportBoundsForTests({pageFolder, exportsFolder}))
    {
    }
    ~SmallBounds() { SetExportBoundsForTests(m_before); }
    SmallBounds(const SmallBounds&) = delete;
    SmallBounds& operator=(const SmallBounds&) = delete;

private:
    ExportBounds m_before;
};

// The names in the exports folder: the pages' folders and what stands beside them.
std::vector<std::string> ExportsFolderNames(const TemporaryCacheRoot& cache)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(cache.root() / "exports"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A folder of the exports folder takes files until it holds its bound as the disk counts it: a
// file takes its blocks, at least one, whatever its length, and the folder counts its own. A
// write that would take it past that is refused and leaves nothing, a rewrite of a name counts
// only what it adds, and each origin's folder has a bound of its own.
TEST(ExportFolder, EachPagesFolderHoldsAtMostItsBoundInBlocks)
{
    TemporaryCacheRoot cache;
    const uint64_t block = BlockOf(cache.root());
    ASSERT_GT(block, 0u);
    const SmallBounds bounds(16 * block, kMaxExportsFolderBytes);
    const fs::path folder = cache.pageFolder();
    // The folder (one block) and an earlier file of ten blocks: five blocks left.
    fs::create_directories(folder);
    std::ofstream(folder / "earlier.bin", std::ios::binary) << std::string(10 * block, 'e');

    struct Case
    {
        const char* name;
        uint64_t size;
        bool kept;
    };
    const Case cases[] = {
        {"a.bin", 3 * block, true},      // two blocks left
        {"b.bin", 2 * block + 1, false}, // three blocks for one byte more than two
        {"b.bin", 2 * block, true},      // exactly the bound
        {"a.bin", 3 * block, true},      // the same blocks again
        {"a.bin", 3 * block + 1, false}, // one block more than it had
        {"a.bin", 1, true},              // a byte takes a block: two blocks left
        {"c.bin", 0, true},              // so does an empty file: one left
        {"d.bin", 1, true},              // exactly the bound again
        {"e.bin", 1, false},             // a full folder
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.size) + " bytes");
        const uint64_t before = SizeOf(folder / c.name);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_EQ(c.kept, WriteExportFile(PageOrigin::Local(), "ToFile", c.name, Writing(c.size)));
        EXPECT_EQ(c.kept ? c.size : before, SizeOf(folder / c.name));
        EXPECT_EQ(!c.kept,
                  LogHolds(std::string("ToFile(\"") + c.name +
                           "\"): the page's folder exports/local/ holds at most " +
                           std::to_string(16 * block) +
                           " bytes on the disk and would hold more; nothing is written"));
    }
    EXPECT_EQ(10 * block, SizeOf(folder / "earlier.bin"));
    EXPECT_FALSE(fs::exists(folder / "e.bin"));

    // A full folder is refused before anything is written.
    int calls = 0;
    EXPECT_FALSE(
        WriteExportFile(PageOrigin::Local(), "OutputSceneToFile", "e.bmp", Writing(1, &calls)));
    EXPECT_EQ(0, calls);

    // Another origin's folder is not this one's: it takes files of its own.
    const PageOrigin other = PageOrigin::FromAddress("http://filler.test/");
    EXPECT_TRUE(WriteExportFile(other, "ToFile", "a.bin", Writing(1000)));
    EXPECT_EQ(1000u, SizeOf(cache.pageFolder(other) / "a.bin"));
    // Nothing of the refused writes is left anywhere in the exports folder.
    EXPECT_EQ((std::vector<std::string>{other.GetFolderName().ToStd(), "local"}),
              ExportsFolderNames(cache));
}

// Origins cost a site nothing (every port of a host is one): pages of three origins of one host,
// each within its own folder's bound, together fill the exports folder only up to its bound,
// and the refusal says which bound it met.
TEST(ExportFolder, OriginsTogetherHoldAtMostTheExportsFoldersBound)
{
    TemporaryCacheRoot cache;
    const uint64_t block = BlockOf(cache.root());
    ASSERT_GT(block, 0u);
    // A page's folder takes seven files of two blocks beside its own block; the exports folder,
    // with its own block, two such folders and a third with four files.
    const SmallBounds bounds(16 * block, 40 * block);
    const std::string exportsBound = "the exports folder holds at most " +
                                     std::to_string(40 * block) +
                                     " bytes on the disk for the pages of every origin";
    const struct
    {
        const char* address;
        int kept;
        bool byItsFolder;
    } origins[] = {
        {"http://filler.test:8001/", 7, true},
        {"http://filler.test:8002/", 7, true},
        {"http://filler.test:8003/", 4, false},
    };
    for (const auto& o : origins)
    {
        SCOPED_TRACE(o.address);
        const PageOrigin origin = PageOrigin::FromAddress(o.address);
        // A page's folder is named by its path below the cache root, where the user frees room.
        const std::string bound = o.byItsFolder
                                      ? "the page's folder exports/" +
                                            origin.GetFolderName().ToStd() + "/ holds at most " +
                                            std::to_string(16 * block) + " bytes on the disk"
                                      : exportsBound;
        int kept = 0;
        QZR::QZLogFile::GetInstance()->ClearRecords();
        while (kept < 20 &&
               WriteExportFile(
                   origin, "ToFile", "fill-" + std::to_string(kept) + ".fpf", Writing(2 * block)))
            ++kept;
        EXPECT_EQ(o.kept, kept);
        EXPECT_TRUE(LogHolds("ToFile(\"fill-" + std::to_string(kept) + ".fpf\"): " + bound +
                             " and would hold more; nothing is written"));
    }
}

// What the folder holds counts its subfolders and what is in them; a link counts what it takes
// itself and is not followed, and a file's length counts nothing beyond its blocks. A write that
// fails leaves nothing.
TEST(ExportFolder, TheFolderIsMeasuredAsTheDiskCountsItAndAFailedWriteLeavesNothing)
{
    TemporaryCacheRoot cache;
    const uint64_t block = BlockOf(cache.root());
    ASSERT_GT(block, 0u);
    const SmallBounds bounds(16 * block, kMaxExportsFolderBytes);
    const fs::path folder = cache.pageFolder();
    MakeFileOfSize(cache.root() / "large.bin", 2 * kMaxExportFolderBytes);
    fs::create_directories(folder);
    fs::create_symlink(cache.root() / "large.bin", folder / "link.bin");
    // Without blocks, a file of 100 MiB takes one.
    MakeFileOfSize(folder / "sparse.bin", kMaxExportFolderBytes);
    EXPECT_TRUE(WriteExportFile(PageOrigin::Local(), "ToFile", "a.bin", Writing(10)));

    // The folder, the link, the sparse file and a.bin take four blocks; a subfolder of one with
    // a file of eleven fills it.
    fs::create_directories(folder / "kept");
    std::ofstream(folder / "kept" / "b.bin", std::ios::binary) << std::string(11 * block, 'b');
    EXPECT_FALSE(WriteExportFile(PageOrigin::Local(), "ToFile", "c.bin", Writing(1)));
    fs::remove(folder / "kept" / "b.bin");
    EXPECT_TRUE(WriteExportFile(PageOrigin::Local(), "ToFile", "c.bin", Writing(1)));

    // The one record of a failed write is the write's, with the writer's reason.
    const struct
    {
        const char* why;
        ExportFileWriter write;
        const char* record;
    } failures[] = {
        {"the engine wrote part of the file and failed",
         [](const PLTX::PltxUnicodeString&,
            const PLTX::PltxUnicodeString& temporary,
            PLTX::PltxUnicodeString& why)
         {
             std::ofstream(temporary.ToStd()) << "part";
             why = "the disk failed";
             return false;
         },
         "ToFile(\"a.bin\"): the disk failed"},
        {"the engine failed without a reason",
         [](const PLTX::PltxUnicodeString&,
            const PLTX::PltxUnicodeString&,
            PLTX::PltxUnicodeString&) { return false; },
         "ToFile(\"a.bin\"): the file cannot be written"},
        {"the engine said it wrote a file but wrote none",
         [](const PLTX::PltxUnicodeString&,
            const PLTX::PltxUnicodeString&,
            PLTX::PltxUnicodeString&) { return true; },
         "ToFile(\"a.bin\"): the engine wrote no file"},
    };
    for (const auto& failure : failures)
    {
        SCOPED_TRACE(failure.why);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(WriteExportFile(PageOrigin::Local(), "ToFile", "a.bin", failure.write));
        EXPECT_EQ(10u, SizeOf(folder / "a.bin"));
        EXPECT_EQ(std::vector<std::string>{"local"}, ExportsFolderNames(cache));
        const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(failure.record, records[0].text);
    }
}

// Elements of one process write at once: each write is measured with the others' files in the
// folder, so together they never take it past its bound.
TEST(ExportFolder, WritesAtOnceKeepTheBoundTogether)
{
    TemporaryCacheRoot cache;
    const uint64_t block = BlockOf(cache.root());
    ASSERT_GT(block, 0u);
    constexpr int kWriters = 8;
    constexpr int kRoomFor = 3;
    const SmallBounds bounds(16 * block, kMaxExportsFolderBytes);
    // The folder's own block and twelve of an earlier file leave room for three of a block.
    fs::create_directories(cache.pageFolder());
    std::ofstream(cache.pageFolder() / "earlier.bin", std::ios::binary)
        << std::string(12 * block, 'e');

    std::vector<std::thread> writers;
    std::vector<char> kept(kWriters, 0);
    for (int i = 0; i < kWriters; ++i)
    {
        writers.emplace_back(
            [i, &kept, block]
            {
                kept[i] = WriteExportFile(PageOrigin::Local(),
                                          "OutputSceneToFile",
                                          "shot-" + std::to_string(i) + ".bmp",
                                          Writing(block));
            });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(kRoomFor, std::count(kept.begin(), kept.end(), 1));
    int shots = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(cache.pageFolder()))
        shots += entry.path().extension() == ".bmp" ? 1 : 0;
    EXPECT_EQ(kRoomFor, shots);
    EXPECT_EQ(std::vector<std::string>{"local"}, ExportsFolderNames(cache));
}

// The texts of the records written since the log was last cleared.
std::vector<std::string> RecordTexts()
{
    std::vector<std::string> texts;
    for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
        texts.push_back(record.text);
    return texts;
}

// The folder of the temporary a writer writes, below the exports folder.
fs::path TemporaryFolderOf(const PLTX::PltxUnicodeString& temporary)
{
    return fs::u8path(temporary.ToStd()).parent_path();
}

// A process killed while it wrote leaves its temporary; the first write of the next process
// removes it, while the temporary of a writer still at work stays, and so does everything else
// in the exports folder, names like a temporary's among them.
TEST(ExportFolder, TheFirstWriteOfAProcessRemovesWhatAKilledWriterLeft)
{
    TemporaryCacheRoot cache;
    const fs::path exports = cache.root() / "exports";
    int ready[2];
    ASSERT_EQ(0, ::pipe(ready));
    const pid_t killed = ::fork();
    ASSERT_NE(-1, killed);
    if (killed == 0)
    {
        // The engine writes and the process is killed before the file takes its name.
        WriteExportFile(PageOrigin::Local(),
                        "ToFile",
                        "killed.fpf",
                        [&ready](const PLTX::PltxUnicodeString&,
                                 const PLTX::PltxUnicodeString& temporary,
                                 PLTX::PltxUnicodeString&)
                        {
                            std::ofstream(temporary.ToStd()) << "part";
                            const std::string folder = TemporaryFolderOf(temporary).string();
                            if (::write(ready[1], folder.c_str(), folder.size()) > 0)
                            {
                                for (;;)
                                    ::pause();
                            }
                            return true;
                        });
        ::_exit(1);
    }
    ::close(ready[1]);
    char folderName[4096] = {};
    const ssize_t read = ::read(ready[0], folderName, sizeof(folderName) - 1);
    ::close(ready[0]);
    ASSERT_EQ(0, ::kill(killed, SIGKILL));
    int status = 0;
    ASSERT_EQ(killed, ::waitpid(killed, &status, 0));
    ASSERT_GT(read, 0);
    const fs::path left(folderName);
    ASSERT_EQ(exports, left.parent_path());
    ASSERT_TRUE(fs::is_regular_file(left / "file"));

    // What stays: a file of a temporary's name, a temporary of an earlier version, one of a
    // process of another boot, and anything of other names.
    const std::string gone = left.filename().string();
    const std::vector<std::string> strangers = {
        gone + "0",
        ".writing-5f3a09c1-7",
        ".writing-00000000000000000000000000000000" + gone.substr(gone.find('-', 10)),
        "writing-" + gone.substr(9),
    };
    std::ofstream(exports / strangers[0]) << "a file";
    for (size_t i = 1; i < strangers.size(); ++i)
        fs::create_directories(exports / strangers[i] / "file");

    // While this process writes, the first write of a new process removes the killed one's.
    EXPECT_TRUE(WriteExportFile(
        PageOrigin::Local(),
        "ToFile",
        "live.fpf",
        [&](const PLTX::PltxUnicodeString&,
            const PLTX::PltxUnicodeString& temporary,
            PLTX::PltxUnicodeString&)
        {
            std::ofstream(temporary.ToStd()) << "live";
            const pid_t next = ::fork();
            if (next == 0)
                ::_exit(WriteExportFile(PageOrigin::Local(), "ToFile", "next.fpf", Writing(4)) ? 0
                                                                                               : 1);
            int exit = -1;
            EXPECT_EQ(next, ::waitpid(next, &exit, 0));
            EXPECT_TRUE(WIFEXITED(exit) && WEXITSTATUS(exit) == 0);
            EXPECT_FALSE(fs::exists(left));
            EXPECT_TRUE(fs::is_regular_file(temporary.ToStd()));
            for (const std::string& stranger : strangers)
                EXPECT_TRUE(fs::exists(exports / stranger)) << stranger;
            return true;
        }));
    EXPECT_EQ(4u, SizeOf(cache.pageFolder() / "next.fpf"));
    EXPECT_EQ(4u, SizeOf(cache.pageFolder() / "live.fpf"));
    EXPECT_FALSE(fs::exists(cache.pageFolder() / "killed.fpf"));
}

// A file where a page's folder belongs (an earlier version let pages write any name in the
// exports folder) is moved aside, under a name no origin's folder takes, and the page writes on;
// the warning names the call, the file and where the file went, a plain path.
TEST(ExportFolder, AFileWhereAPagesFolderBelongsIsMovedAside)
{
    TemporaryCacheRoot cache;
    // The cache root as the settings give it, ending in "./".
    const PLTX::PltxUnicodeString root = g_strCachePath.Get();
    g_strCachePath.Set(root + "./");
    const PageOrigin victim = PageOrigin::FromAddress("http://victim.test/");
    const std::string victimFolder = victim.GetFolderName().ToStd();
    const fs::path exports = cache.root() / "exports";
    fs::create_directories(exports);
    std::ofstream(exports / victimFolder) << "left by a page";
    std::ofstream(exports / "local") << "left by a local page";
    std::ofstream(exports / "local.set-aside-1") << "moved aside before";

    const struct
    {
        PageOrigin origin;
        const char* call;
        const char* name;
        std::string aside;
    } writes[] = {
        {victim, "ToFile", "tour.fpf", victimFolder + ".set-aside-1"},
        {PageOrigin::Local(), "OutputSceneToFile", "a.bmp", "local.set-aside-2"},
    };
    for (const auto& w : writes)
    {
        SCOPED_TRACE(w.call);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_TRUE(WriteExportFile(w.origin, w.call, w.name, Writing(10)));
        EXPECT_EQ(10u, SizeOf(cache.pageFolder(w.origin) / w.name));
        ExpectOneWarning(std::string(w.call) + "(\"" + w.name +
                         "\"): a file stood where the page's folder belongs; it is moved to " +
                         (exports / w.aside).string());
    }
    g_strCachePath.Set(root);
    const std::vector<std::string> expected = {victimFolder,
                                               victimFolder + ".set-aside-1",
                                               "local",
                                               "local.set-aside-1",
                                               "local.set-aside-2"};
    EXPECT_EQ(expected, ExportsFolderNames(cache));
    EXPECT_EQ(14u, SizeOf(exports / (victimFolder + ".set-aside-1")));
    EXPECT_EQ(18u, SizeOf(exports / "local.set-aside-1"));
    EXPECT_EQ(20u, SizeOf(exports / "local.set-aside-2"));
}

// A link where a page's folder belongs, dangling or not, is neither followed nor moved: the
// page's writes are refused, each with its record, and nothing is written anywhere.
TEST(ExportFolder, ALinkWhereAPagesFolderBelongsIsNeverFollowedOrMoved)
{
    TemporaryCacheRoot cache;
    const fs::path exports = cache.root() / "exports";
    const fs::path outside = cache.root() / "outside";
    fs::create_directories(exports);
    fs::create_directories(outside);
    const PageOrigin other = PageOrigin::FromAddress("http://other.test/");
    fs::create_directories(cache.pageFolder(other));
    const struct
    {
        const char* what;
        fs::path target;
    } links[] = {
        {"a dangling link", cache.root() / "gone"},
        {"a link to a folder outside", outside},
        {"a link to another origin's folder", cache.pageFolder(other)},
    };
    for (const auto& link : links)
    {
        SCOPED_TRACE(link.what);
        fs::create_symlink(link.target, exports / "local");
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(WriteExportFile(PageOrigin::Local(), "ToFile", "tour.fpf", Writing(10)));
        EXPECT_EQ(std::vector<std::string>{"ToFile(\"tour.fpf\"): a link stands where the "
                                           "page's folder of the exports folder belongs; it is "
                                           "neither followed nor moved"},
                  RecordTexts());
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(exports / "local")));
        EXPECT_EQ(link.target, fs::read_symlink(exports / "local"));
        fs::remove(exports / "local");
        EXPECT_EQ((std::vector<std::string>{other.GetFolderName().ToStd()}),
                  ExportsFolderNames(cache));
    }
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_TRUE(fs::is_empty(cache.pageFolder(other)));
}

// Every refusal leaves one record, which names the call and the file as the page gave it and
// the reason.
TEST(ExportFolder, EveryRefusalLeavesOneRecordNamingTheCallAndTheFile)
{
    TemporaryCacheRoot cache;
    const struct
    {
        const char* call;
        const char* name;
        PageOrigin origin;
        const char* reason;
    } cases[] = {
        {"ToFile",
         "../up.fpf",
         PageOrigin::Local(),
         "a page may write files only to its own folder of the exports folder"},
        {"OutputProfileToBitMap",
         "p.jpg",
         PageOrigin::FromAddress("about:blank"),
         "the page's address names no origin: it reads and writes no local file"},
        {"OutputSceneToFile",
         "line\nbreak.bmp",
         PageOrigin::Local(),
         "a page may write files only to its own folder of the exports folder"},
        {"ToFile",
         "..",
         PageOrigin::Local(),
         "a page may write files only to its own folder of the exports folder"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.call);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(WriteExportFile(c.origin, c.call, c.name, Writing(1)));
        const std::string record = std::string(c.call) + "(\"" +
                                   UnicodeToStdString(LoggablePageText(std::string(c.name))) +
                                   "\"): " + c.reason;
        EXPECT_EQ(std::vector<std::string>{record}, RecordTexts());
    }

    // The exports folder is a file: the page's folder cannot be made.
    fs::create_directories(cache.root());
    std::ofstream(cache.root() / "exports") << "a file";
    QZR::QZLogFile::GetInstance()->ClearRecords();
    EXPECT_FALSE(WriteExportFile(PageOrigin::Local(), "ToFile", "tour.fpf", Writing(1)));
    EXPECT_EQ(std::vector<std::string>{"ToFile(\"tour.fpf\"): the page's folder of the exports "
                                       "folder cannot be made"},
              RecordTexts());
}
} // namespace
