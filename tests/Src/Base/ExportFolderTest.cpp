#include "LogRecords.h"
#include "TemporaryCacheRoot.h"

#include <Base/ExportFolder.h>
#include <Base/MessageLog.h>
#include <Base/PageOrigin.h>
#include <Conversions.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;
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
    return [size, calls](const PLTX::PltxUnicodeString&, const PLTX::PltxUnicodeString& temporary)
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

// The names in the exports folder: the pages' folders and what stands beside them.
std::vector<std::string> ExportsFolderNames(const TemporaryCacheRoot& cache)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(cache.root() / "exports"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A folder of the exports folder takes files until they hold 100 MiB: a write that would take it
// past that is refused and leaves nothing, a rewrite of a name counts only what it adds, and
// each origin's folder has a bound of its own.
TEST(ExportFolder, EachPagesFolderHoldsAtMostItsBound)
{
    TemporaryCacheRoot cache;
    const fs::path folder = cache.pageFolder();
    MakeFileOfSize(folder / "earlier.bin", kMaxExportFolderBytes - 100);

    struct Case
    {
        const char* name;
        uint64_t size;
        bool kept;
    };
    // The folder's other files hold the bound less 100 bytes throughout.
    const Case cases[] = {
        {"a.bin", 60, true},  // 40 bytes left
        {"b.bin", 41, false}, // one byte too many
        {"b.bin", 40, true},  // exactly the bound
        {"a.bin", 60, true},  // the same size again
        {"a.bin", 61, false}, // one byte more than it had
        {"a.bin", 10, true},  // 50 bytes left
        {"c.bin", 50, true},  // exactly the bound again
        {"d.bin", 1, false},  // a full folder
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
                           "\"): the page's folder of the "
                           "exports folder holds at most "
                           "104857600 bytes (100 MiB)"));
    }
    EXPECT_EQ(kMaxExportFolderBytes - 100, SizeOf(folder / "earlier.bin"));
    EXPECT_FALSE(fs::exists(folder / "d.bin"));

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

// What the folder holds is the size of its regular files, those of its subfolders too; a link
// is neither counted nor followed. A write that fails leaves nothing.
TEST(ExportFolder, TheFolderIsMeasuredByItsRegularFilesAndAFailedWriteLeavesNothing)
{
    TemporaryCacheRoot cache;
    const fs::path folder = cache.pageFolder();
    MakeFileOfSize(cache.root() / "large.bin", 2 * kMaxExportFolderBytes);
    fs::create_directories(folder);
    fs::create_symlink(cache.root() / "large.bin", folder / "link.bin");
    EXPECT_TRUE(WriteExportFile(PageOrigin::Local(), "ToFile", "a.bin", Writing(10)));

    MakeFileOfSize(folder / "kept" / "b.bin", kMaxExportFolderBytes - 10);
    EXPECT_FALSE(WriteExportFile(PageOrigin::Local(), "ToFile", "c.bin", Writing(1)));
    fs::remove(folder / "kept" / "b.bin");

    const struct
    {
        const char* why;
        ExportFileWriter write;
    } failures[] = {
        {"the engine wrote part of the file and failed",
         [](const PLTX::PltxUnicodeString&, const PLTX::PltxUnicodeString& temporary)
         {
             std::ofstream(temporary.ToStd()) << "part";
             return false;
         }},
        {"the engine said it wrote a file but wrote none",
         [](const PLTX::PltxUnicodeString&, const PLTX::PltxUnicodeString&) { return true; }},
    };
    for (const auto& failure : failures)
    {
        SCOPED_TRACE(failure.why);
        EXPECT_FALSE(WriteExportFile(PageOrigin::Local(), "ToFile", "a.bin", failure.write));
        EXPECT_EQ(10u, SizeOf(folder / "a.bin"));
        EXPECT_EQ(std::vector<std::string>{"local"}, ExportsFolderNames(cache));
    }
}

// Elements of one process write at once: each write is measured with the others' files in the
// folder, so together they never take it past its bound.
TEST(ExportFolder, WritesAtOnceKeepTheBoundTogether)
{
    TemporaryCacheRoot cache;
    constexpr uint64_t kFileBytes = 1000;
    constexpr int kWriters = 8;
    constexpr int kRoomFor = 3;
    MakeFileOfSize(cache.pageFolder() / "earlier.bin",
                   kMaxExportFolderBytes - kRoomFor * kFileBytes);

    std::vector<std::thread> writers;
    std::vector<char> kept(kWriters, 0);
    for (int i = 0; i < kWriters; ++i)
    {
        writers.emplace_back(
            [i, &kept]
            {
                kept[i] = WriteExportFile(PageOrigin::Local(),
                                          "OutputSceneToFile",
                                          "shot-" + std::to_string(i) + ".bmp",
                                          Writing(kFileBytes));
            });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(kRoomFor, std::count(kept.begin(), kept.end(), 1));
    uint64_t held = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(cache.pageFolder()))
        held += entry.file_size();
    EXPECT_EQ(kMaxExportFolderBytes, held);
    EXPECT_EQ(std::vector<std::string>{"local"}, ExportsFolderNames(cache));
}

// A file where a page's folder belongs (an earlier version let pages write any name in the
// exports folder) is moved aside, under a name no origin's folder takes, and the page writes on.
TEST(ExportFolder, AFileWhereAPagesFolderBelongsIsMovedAside)
{
    TemporaryCacheRoot cache;
    const PageOrigin victim = PageOrigin::FromAddress("http://victim.test/");
    const std::string victimFolder = victim.GetFolderName().ToStd();
    const fs::path exports = cache.root() / "exports";
    fs::create_directories(exports);
    std::ofstream(exports / victimFolder) << "left by a page";
    std::ofstream(exports / "local") << "left by a local page";
    std::ofstream(exports / "local.set-aside-1") << "moved aside before";

    QZR::QZLogFile::GetInstance()->ClearRecords();
    EXPECT_TRUE(WriteExportFile(victim, "ToFile", "tour.fpf", Writing(10)));
    EXPECT_TRUE(WriteExportFile(PageOrigin::Local(), "OutputSceneToFile", "a.bmp", Writing(10)));
    EXPECT_TRUE(LogHolds("a file stood where a page's folder belongs; it is moved to "));
    EXPECT_EQ(10u, SizeOf(cache.pageFolder(victim) / "tour.fpf"));
    EXPECT_EQ(10u, SizeOf(cache.pageFolder() / "a.bmp"));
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

// Every refusal names the call and the file as the page gave it.
TEST(ExportFolder, EveryRefusalNamesTheCallAndTheFile)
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
         "a page may write files only to its own folder of the exports folder"},
        {"OutputSceneToFile",
         "line\nbreak.bmp",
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
        EXPECT_TRUE(LogHolds(record)) << record;
    }

    // The exports folder is a file: the page's folder cannot be made.
    fs::create_directories(cache.root());
    std::ofstream(cache.root() / "exports") << "a file";
    QZR::QZLogFile::GetInstance()->ClearRecords();
    EXPECT_FALSE(WriteExportFile(PageOrigin::Local(), "ToFile", "tour.fpf", Writing(1)));
    EXPECT_TRUE(
        LogHolds("ToFile(\"tour.fpf\"): the page's folder of the exports folder cannot be made"));
}
} // namespace
