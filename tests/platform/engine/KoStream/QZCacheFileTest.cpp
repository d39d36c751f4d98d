/*
 * Tests QZCacheFile, a single file on disk holding named, typed entries, opened under an access
 * key for reading, for reading and writing, or for creation. A fixture writes a three-entry cache
 * into a temporary folder, and each test reopens it. The tests check listing order, binary data,
 * the reason an open fails, and how removal leaves unused space until Reconstruction rewrites the
 * file. They also check that read-only or closed objects change nothing. A static switch makes
 * Reconstruction fail and is cleared right after use.
 */
#include "TempFolder.h"

#include <KoBase/PltxArray.h>
#include <KoStream/QZCacheFile.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using PLTX::PltxUnicodeString;
using QZR::QZCacheFile;

namespace
{
// Every fixture file is created under this key; opening with any other key, even one differing
// only in case, gives kOpenWrongKey.
const PltxUnicodeString kKey(u"access-key-1");

// Returns the entry names in the order ListFiles gives them; a failed listing fails the test and
// yields an empty list.
std::vector<std::string> Names(const QZCacheFile& file)
{
    PLTX::PltxArray<PltxUnicodeString> names;
    EXPECT_TRUE(file.ListFiles(names));
    std::vector<std::string> result;
    for (const PltxUnicodeString& name : names)
        result.push_back(name.ToStd());
    return result;
}

class QZCacheFileTest : public TempFolderTest
{
protected:
    // A cache file "tiles.gc" with three entries under kKey.
    void MakeTiles()
    {
        QZCacheFile file;
        ASSERT_EQ(QZCacheFile::kOpenOk,
                  file.Open(Path("tiles.gc"), kKey, QZCacheFile::kOpenCreate));
        ASSERT_TRUE(file.AddFile(u"0/0/0.png", std::string(1000, 'a'), 1));
        // The data holds an embedded zero byte, so the round trip is checked byte for byte rather
        // than as a C string.
        ASSERT_TRUE(file.AddFile(u"1/0/0.png", std::string("b\0b", 3), 1));
        // The entries get types 1, 1 and 2 for the type checks on removal, and the object leaves
        // scope before any test opens the file again.
        ASSERT_TRUE(file.AddFile(u"index", std::string(300, 'c'), 2));
    }
};
} // namespace

TEST_F(QZCacheFileTest, EntriesComeBackAfterReopening)
{
    MakeTiles();
    QZCacheFile file;
    ASSERT_EQ(QZCacheFile::kOpenOk, file.Open(Path("tiles.gc"), kKey, QZCacheFile::kOpenRead));
    // The listing follows the order in which the entries were added.
    EXPECT_EQ((std::vector<std::string>{"0/0/0.png", "1/0/0.png", "index"}), Names(file));
    std::string data;
    ASSERT_TRUE(file.ReadFile(u"1/0/0.png", data));
    EXPECT_EQ(std::string("b\0b", 3), data);
    EXPECT_FALSE(file.ReadFile(u"2/0/0.png", data));
    // A failed read leaves data empty, although it held the earlier entry's bytes.
    EXPECT_TRUE(data.empty());
}

TEST_F(QZCacheFileTest, OpenTellsWhyAFileDoesNotOpen)
{
    MakeTiles();
    const std::string whole = ReadFile("tiles.gc");
    // A file cut short by 10 bytes, a text that is no cache but is long enough for a header, and
    // an empty file all count as damaged.
    WriteFile("cut.gc", whole.substr(0, whole.size() - 10));
    WriteFile("other.gc", "not a cache file at all, but long enough for a header");
    WriteFile("empty.gc", "");

    struct Case
    {
        const char* file;
        PltxUnicodeString key;
        int direction;
        int result;
    };
    const Case cases[] = {
        {"tiles.gc", kKey, QZCacheFile::kOpenReadWrite, QZCacheFile::kOpenOk},
        {"tiles.gc",
         PltxUnicodeString(u"access-key-2"),
         QZCacheFile::kOpenReadWrite,
         QZCacheFile::kOpenWrongKey},
        {"tiles.gc",
         PltxUnicodeString(u"ACCESS-KEY-1"),
         QZCacheFile::kOpenRead,
         QZCacheFile::kOpenWrongKey},
        {"cut.gc", kKey, QZCacheFile::kOpenRead, QZCacheFile::kOpenDamaged},
        {"other.gc", kKey, QZCacheFile::kOpenRead, QZCacheFile::kOpenDamaged},
        {"empty.gc", kKey, QZCacheFile::kOpenReadWrite, QZCacheFile::kOpenDamaged},
        {"missing.gc", kKey, QZCacheFile::kOpenReadWrite, QZCacheFile::kOpenFailed},
        {"tiles.gc", kKey, 7, QZCacheFile::kOpenFailed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " " + c.key.ToStd());
        QZCacheFile file;
        EXPECT_EQ(c.result, file.Open(Path(c.file), c.key, c.direction));
        EXPECT_EQ(c.result == QZCacheFile::kOpenOk, file.IsOpen());
    }
    // A failed read-write open of a missing file creates nothing.
    EXPECT_FALSE(OnDisk("missing.gc"));
    // None of the opens, the read-write ones included, altered tiles.gc.
    EXPECT_EQ(whole, ReadFile("tiles.gc"));
}

TEST_F(QZCacheFileTest, ReconstructionShrinksByTheRemovedEntriesAndKeepsTheRest)
{
    MakeTiles();
    // This mode is checked again after Reconstruction, to show that the rewritten file keeps it.
    ASSERT_EQ(0, ::chmod(Disk("tiles.gc").c_str(), 0600));
    QZCacheFile file;
    ASSERT_EQ(QZCacheFile::kOpenOk, file.Open(Path("tiles.gc"), kKey, QZCacheFile::kOpenReadWrite));
    QZCacheFile::QZCacheFileStatus before;
    ASSERT_TRUE(file.GetStatus(before));
    EXPECT_EQ(3, before.m_nFileCount);
    EXPECT_EQ(0, before.m_nUnusedSize);

    // Type 1 does not match "index", which was added with type 2, while type 0 removes an entry of
    // type 1 here and one of type 2 later.
    EXPECT_FALSE(file.RemoveFile(u"index", 1, false)); // another file type
    EXPECT_TRUE(file.RemoveFile(u"0/0/0.png", 0, false));
    EXPECT_FALSE(file.RemoveFile(u"0/0/0.png", 0, false));
    QZCacheFile::QZCacheFileStatus removed;
    ASSERT_TRUE(file.GetStatus(removed));
    // Removal does not shrink the file; the freed bytes are counted as unused instead.
    EXPECT_EQ(before.m_nFileSize, removed.m_nFileSize);
    EXPECT_EQ(2, removed.m_nFileCount);
    // The entry header, the name and the data.
    EXPECT_EQ(17 + 9 + 1000, removed.m_nUnusedSize);

    // Reconstruction rewrites the file without the 1026 unused bytes, so its size drops by exactly
    // that amount and matches the size on disk.
    ASSERT_TRUE(file.Reconstruction());
    QZCacheFile::QZCacheFileStatus after;
    ASSERT_TRUE(file.GetStatus(after));
    EXPECT_EQ(before.m_nFileSize - removed.m_nUnusedSize, after.m_nFileSize);
    EXPECT_EQ(0, after.m_nUnusedSize);
    EXPECT_EQ(after.m_nFileSize,
              static_cast<int64_t>(std::filesystem::file_size(Disk("tiles.gc"))));
    // Still usable after the swap.
    EXPECT_TRUE(file.RemoveFile(u"index", 2, true));
    file.Close();

    ASSERT_EQ(QZCacheFile::kOpenOk, file.Open(Path("tiles.gc"), kKey, QZCacheFile::kOpenRead));
    // The entry removed before closing stays removed after reopening, which leaves a single entry.
    EXPECT_EQ(std::vector<std::string>{"1/0/0.png"}, Names(file));
    std::string data;
    ASSERT_TRUE(file.ReadFile(u"1/0/0.png", data));
    EXPECT_EQ(std::string("b\0b", 3), data);
    struct stat info = {};
    ASSERT_EQ(0, ::stat(Disk("tiles.gc").c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);
    // Only tiles.gc remains in the folder, so the rewrite left no temporary file behind.
    EXPECT_EQ((std::vector<std::string>{"tiles.gc"}),
              [&]
              {
                  std::vector<std::string> names;
                  for (const auto& entry : std::filesystem::directory_iterator(Disk("")))
                      names.push_back(entry.path().filename().string());
                  return names;
              }());
}

TEST_F(QZCacheFileTest, AddingANameAgainReplacesTheEntry)
{
    MakeTiles();
    QZCacheFile file;
    ASSERT_EQ(QZCacheFile::kOpenOk, file.Open(Path("tiles.gc"), kKey, QZCacheFile::kOpenReadWrite));
    ASSERT_TRUE(file.AddFile(u"0/0/0.png", "new", 1));
    // A replaced entry moves to the end of the listing, and reading it gives the new data.
    EXPECT_EQ((std::vector<std::string>{"1/0/0.png", "index", "0/0/0.png"}), Names(file));
    std::string data;
    ASSERT_TRUE(file.ReadFile(u"0/0/0.png", data));
    EXPECT_EQ("new", data);
}

TEST_F(QZCacheFileTest, ReadOnlyChangesNothingAndAFailedReconstructionKeepsTheOldFile)
{
    MakeTiles();
    const std::string whole = ReadFile("tiles.gc");
    QZCacheFile file;
    ASSERT_EQ(QZCacheFile::kOpenOk, file.Open(Path("tiles.gc"), kKey, QZCacheFile::kOpenRead));
    // A read-only open refuses adding, removing and Reconstruction, and the bytes on disk stay the
    // same.
    EXPECT_FALSE(file.AddFile(u"x", "y", 1));
    EXPECT_FALSE(file.RemoveFile(u"index", 0, false));
    EXPECT_FALSE(file.Reconstruction());
    EXPECT_EQ(whole, ReadFile("tiles.gc"));

    // The same object is opened again without Close.
    ASSERT_EQ(QZCacheFile::kOpenOk, file.Open(Path("tiles.gc"), kKey, QZCacheFile::kOpenReadWrite));
    QZCacheFile::SetReconstructionFails(true);
    // With the last argument true, removal also runs Reconstruction. When that fails, RemoveFile
    // answers false, yet after reopening the entry stays removed and the file keeps its old size.
    EXPECT_FALSE(file.RemoveFile(u"index", 0, true));
    QZCacheFile::SetReconstructionFails(false);
    file.Close();
    ASSERT_EQ(QZCacheFile::kOpenOk, file.Open(Path("tiles.gc"), kKey, QZCacheFile::kOpenRead));
    EXPECT_EQ((std::vector<std::string>{"0/0/0.png", "1/0/0.png"}), Names(file));
    EXPECT_EQ(whole.size(), ReadFile("tiles.gc").size());
}

TEST_F(QZCacheFileTest, ClosedFileAnswersFailureValues)
{
    // A default-constructed object has no file open, so every call answers false.
    QZCacheFile file;
    PLTX::PltxArray<PltxUnicodeString> names;
    QZCacheFile::QZCacheFileStatus status;
    std::string data;
    EXPECT_FALSE(file.ListFiles(names));
    EXPECT_FALSE(file.GetStatus(status));
    EXPECT_FALSE(file.ReadFile(u"a", data));
    EXPECT_FALSE(file.AddFile(u"a", "b", 0));
    EXPECT_FALSE(file.Reconstruction());
}
