/*
 * Tests QZCompress::MiniUnZip, which unpacks a zip archive into the folder that holds it, and
 * QZCompress::IsSafeRelativeName. Archives are either built per test with libzip through makeZip
 * or copied from KOTOOLKIT_TEST_DATA, and are often patched byte by byte afterwards to damage them
 * or make their headers disagree. The fixture always puts the archive at cache/data/pack.zip. Most
 * refusal cases clear the log's records first and then check two things: that MiniUnZip returns
 * false with a failure logged, and that listing of cache shows nothing but the archive. A refusal
 * must therefore come before any entry is written.
 */
#include "TempFolder.h"

#include <KoToolkit/QZCompress.h>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

using QZR::QZCompress;
namespace fs = std::filesystem;

namespace
{
// One archive entry for makeZip; a name ending in '/' becomes a folder entry and its content is
// then ignored.
struct Entry
{
    std::string name;
    std::string content;
    bool link = false; // a Unix link whose target is the content
};

// Writes an archive with the entries in order; contents are stored uncompressed so that tests
// can find and damage them.
void makeZip(const std::string& path, const std::vector<Entry>& entries)
{
    int error = 0;
    // ZIP_TRUNCATE lets a test rebuild the archive at the same path on every loop iteration
    // without old entries surviving.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // An ASSERT_ here returns only from makeZip, not from the test; the caller carries on and
    // fails at its own checks.
    ASSERT_NE(archive, nullptr);
    for (const Entry& entry : entries)
    {
        zip_int64_t index = -1;
        // An empty name is not taken as a folder and goes to zip_file_add instead.
        if (!entry.name.empty() && entry.name.back() == '/')
        {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_GUESS);
        }
        else
        {
            // With freep 0 libzip does not take the buffer, so the entry contents must stay alive
            // until zip_close reads them; the caller's vector does.
            zip_source_t* source =
                zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_GUESS);
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
        ASSERT_GE(index, 0) << entry.name;
        // The high 16 bits of the external attributes hold the Unix mode, so S_IFLNK marks the
        // entry as a symbolic link whose target is the stored content.
        if (entry.link)
            zip_file_set_external_attributes(archive,
                                             static_cast<zip_uint64_t>(index),
                                             0,
                                             ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    // The archive is only written here, which is when the buffers given to zip_source_buffer are
    // read.
    ASSERT_EQ(zip_close(archive), 0);
}

// Names of everything below the folder, relative to it.
std::vector<std::string> listing(const std::string& folder)
{
    std::vector<std::string> names;
    // Folders and files both appear; a link is listed as one name and is not followed into.
    for (const auto& item : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(item.path(), folder).string());
    // Sorting makes the comparisons with literal vectors independent of the order the file system
    // returns.
    std::sort(names.begin(), names.end());
    return names;
}

class QZCompressTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The archive's folder must exist before zip_open can create the file in it.
        fs::create_directories(Path("cache/data"));
        m_archive = Path("cache/data/pack.zip");
    }

    // Unpacks a copy of a file of the test data in a folder of its own; true when it unpacked.
    bool unpackTestData(const std::string& file)
    {
        // Removing the folder first gives an empty destination, and it also keeps copy_file from
        // throwing, since without copy options it fails when the target exists.
        fs::remove_all(Path("cache/data"));
        fs::create_directories(Path("cache/data"));
        fs::copy_file(std::string(KOTOOLKIT_TEST_DATA) + "/" + file, m_archive);
        // The second argument true overwrites existing files, as
        // OverwriteFlagDecidesAboutExistingFiles shows.
        return QZCompress::MiniUnZip(m_archive.c_str(), true);
    }

    std::string m_archive;
};

// Covers a nested file, a folder entry with nothing in it, and a name holding bytes above 0x7F.
TEST_F(QZCompressTest, GoodArchiveIsUnpackedBesideItself)
{
    makeZip(m_archive,
            {{"scene.xml", "<ovl:Scene/>"},
             {"models/tree/tree.ggm", std::string(100000, 'm')},
             {"empty/", ""},
             {"Gr\xC3\xBC\xC3\x9F"
              "e.txt",
              "u"}});
    ASSERT_TRUE(QZCompress::MiniUnZip(m_archive.c_str(), true));
    EXPECT_EQ(ReadBytes(Path("cache/data/scene.xml")), "<ovl:Scene/>");
    EXPECT_EQ(ReadBytes(Path("cache/data/models/tree/tree.ggm")), std::string(100000, 'm'));
    EXPECT_TRUE(fs::is_directory(Path("cache/data/empty")));
    // An exact listing also proves nothing beyond the entries and the archive was made.
    EXPECT_EQ(listing(Path("cache")),
              (std::vector<std::string>{"data",
                                        "data/Gr\xC3\xBC\xC3\x9F"
                                        "e.txt",
                                        "data/empty",
                                        "data/models",
                                        "data/models/tree",
                                        "data/models/tree/tree.ggm",
                                        "data/pack.zip",
                                        "data/scene.xml"})); // no temporary file is left
}

TEST_F(QZCompressTest, OverwriteFlagDecidesAboutExistingFiles)
{
    makeZip(m_archive, {{"scene.xml", "new"}, {"other.xml", "other"}});
    WriteBytes(Path("cache/data/scene.xml"), "old");
    // With false, the existing scene.xml keeps "old", other entries are still written, and the
    // call still succeeds.
    ASSERT_TRUE(QZCompress::MiniUnZip(m_archive.c_str(), false));
    EXPECT_EQ(ReadBytes(Path("cache/data/scene.xml")), "old");
    EXPECT_EQ(ReadBytes(Path("cache/data/other.xml")), "other");
    ASSERT_TRUE(QZCompress::MiniUnZip(m_archive.c_str(), true));
    EXPECT_EQ(ReadBytes(Path("cache/data/scene.xml")), "new");
}

// Each listed entry is put third, after two good entries. Every one must fail the whole call and
// leave no file at all, neither the good entries nor anything outside the folder.
TEST_F(QZCompressTest, HostileEntryRefusesTheWholeArchive)
{
    fs::create_directories(Path("outside"));
    // An absolute path into the temporary folder, so that honouring it would be seen in the
    // listing of outside.
    const std::string absolute = Path("outside/absolute.txt");
    const std::vector<Entry> hostile = {
        {"../evil.txt", "x"},
        {"../../outside/evil.txt", "x"},
        {"models/../../evil.txt", "x"},
        {absolute, "x"},
        {"..\\evil.txt", "x"},
        {"models\\..\\..\\evil.txt", "x"},
        {"\\outside\\evil.txt", "x"},
        {"C:/evil.txt", "x"},
        {"c:evil.txt", "x"},
        {"bell\x07.txt", "x"},
        {"line\nbreak.txt", "x"},
        {"link", "../../outside", true},
        {"models/link", "../../evil.txt", true},
        {"abs-link", "/etc", true},
    };
    for (const Entry& entry : hostile)
    {
        SCOPED_TRACE(entry.name);
        // Clearing the records makes LoggedFailure reflect only this iteration.
        QZR::QZLogFile::GetInstance()->ClearRecords();
        // A good entry comes first: it must not be written either.
        makeZip(m_archive, {{"good.txt", "good"}, {"models/good.ggm", "good"}, entry});
        EXPECT_FALSE(QZCompress::MiniUnZip(m_archive.c_str(), true));
        EXPECT_TRUE(LoggedFailure());
        EXPECT_EQ(listing(Path("cache")), (std::vector<std::string>{"data", "data/pack.zip"}));
        EXPECT_EQ(listing(Path("outside")), std::vector<std::string>());
        // Path("evil.txt") is the temporary folder's top, where "../../evil.txt" from cache/data
        // would land; "../evil.txt" would land in cache and show in its listing.
        EXPECT_FALSE(fs::exists(Path("evil.txt")));
    }
}

TEST_F(QZCompressTest, NulInsideAnEntryNameIsRefused)
{
    // The zip library cannot write such a name, so the bytes of a written archive are patched.
    makeZip(m_archive, {{"good.txt", "good"}, {"evil.xmlX.txt", "x"}});
    std::string bytes = ReadBytes(m_archive);
    // The search restarts at the patched position itself: once byte 8 ('X') is NUL the name no
    // longer matches there, so the loop moves on and patches both the local header's copy and the
    // directory's copy.
    for (size_t at = bytes.find("evil.xmlX"); at != std::string::npos;
         at = bytes.find("evil.xmlX", at))
        bytes[at + 8] = '\0';
    WriteBytes(m_archive, bytes);
    EXPECT_FALSE(QZCompress::MiniUnZip(m_archive.c_str(), true));
    EXPECT_TRUE(LoggedFailure());
    EXPECT_EQ(listing(Path("cache")), (std::vector<std::string>{"data", "data/pack.zip"}));
}

TEST_F(QZCompressTest, LinksAreNeverFollowedOrMade)
{
    // A link inside the folder is skipped, not made.
    makeZip(m_archive, {{"inner", "models", true}, {"a.txt", "a"}});
    ASSERT_TRUE(QZCompress::MiniUnZip(m_archive.c_str(), true));
    // symlink_status also sees a dangling link, so false here means no link of any kind was
    // created.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("cache/data/inner"))));
    EXPECT_EQ(ReadBytes(Path("cache/data/a.txt")), "a");

    // A link already in the folder is not written through.
    fs::create_directories(Path("outside"));
    // A link made beforehand that points outside the cache; the archive's entry would be written
    // through it.
    fs::create_directory_symlink(Path("outside"), Path("cache/data/out"));
    makeZip(m_archive, {{"out/evil.txt", "x"}});
    EXPECT_FALSE(QZCompress::MiniUnZip(m_archive.c_str(), true));
    EXPECT_EQ(listing(Path("outside")), std::vector<std::string>());
}

TEST_F(QZCompressTest, DamagedArchiveWritesNothing)
{
    const std::string content = "THE-CONTENT-OF-THE-SECOND-FILE";
    makeZip(m_archive, {{"first.txt", "first"}, {"second.txt", content}});
    const std::string good = ReadBytes(m_archive);

    struct Case
    {
        const char* what;
        std::string bytes;
    };
    std::string badCrc = good;
    // Content is stored uncompressed, so changing its first byte leaves the sizes valid while the
    // CRC-32 no longer matches.
    badCrc[badCrc.find(content)] = 'X';
    const Case cases[] = {
        {"truncated to half", good.substr(0, good.size() / 2)},
        {"truncated by one byte", good.substr(0, good.size() - 1)},
        {"content not matching its check sum", badCrc},
        {"no archive at all", "<ovl:Scene/>"},
        {"empty file", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        WriteBytes(m_archive, c.bytes);
        EXPECT_FALSE(QZCompress::MiniUnZip(m_archive.c_str(), true));
        EXPECT_TRUE(LoggedFailure());
        EXPECT_EQ(listing(Path("cache")), (std::vector<std::string>{"data", "data/pack.zip"}));
    }
    // A path that does not exist and a folder given as the archive must both fail.
    EXPECT_FALSE(QZCompress::MiniUnZip(Path("cache/data/missing.zip").c_str(), true));
    EXPECT_FALSE(QZCompress::MiniUnZip(Path("cache/data").c_str(), true));
}

TEST_F(QZCompressTest, BytesBeforeOrAfterTheArchiveAreAllowed)
{
    struct Case
    {
        const char* file;
        std::vector<std::pair<std::string, size_t>> entries; // names and sizes unpacked
    };
    const Case cases[] = {
        {"test-trailing-junk.zip", {{"test.txt", 26}, {"gophercolor16x16.png", 785}}},
        {"test-prefix.zip", {{"test.txt", 26}, {"gophercolor16x16.png", 785}}},
        {"exe_with_zip", {{"testdata_module_inside_zip.py", 69}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(unpackTestData(c.file));
        for (const auto& [name, size] : c.entries)
            EXPECT_EQ(fs::file_size(Path("cache/data/" + name)), size) << name;
    }

    // A program before the archive and bytes after it; the entry checks still hold.
    for (const bool hostile : {false, true})
    {
        SCOPED_TRACE(hostile);
        fs::remove_all(Path("cache/data"));
        fs::create_directories(Path("cache/data"));
        makeZip(m_archive,
                {{"scene.xml", "<ovl:Scene/>"}, {hostile ? "../evil.txt" : "ok.txt", "x"}});
        // The prefix is 17 bytes of script plus 3000 bytes of 0x7F, so every offset the archive
        // records is off by 3017; 100 NUL bytes follow its end record.
        WriteBytes(m_archive,
                   "#!/bin/sh\nexit 0\n" + std::string(3000, '\x7F') + ReadBytes(m_archive) +
                       std::string(100, '\0'));
        // The hostile variant must write nothing, not even scene.xml, which precedes the bad
        // entry.
        EXPECT_EQ(QZCompress::MiniUnZip(m_archive.c_str(), true), !hostile);
        EXPECT_EQ(fs::exists(Path("cache/data/scene.xml")), !hostile);
        EXPECT_FALSE(fs::exists(Path("cache/evil.txt")));
    }
}

// Archives whose sizes follow their data, or that need zip64 records, as other tools write them.
TEST_F(QZCompressTest, DataDescriptorsAndZip64RecordsAreRead)
{
    struct Case
    {
        const char* file;
        std::vector<std::pair<std::string, std::string>> entries; // names and contents
    };
    const Case cases[] = {
        {"dd.zip", {{"filename", "This is a test textfile.\n"}}},
        {"go-with-datadesc-sig.zip", {{"foo.txt", "foo\n"}, {"bar.txt", "bar\n"}}},
        {"crc32-not-streamed.zip", {{"foo.txt", "foo\n"}, {"bar.txt", "bar\n"}}},
        {"zip64.zip", {{"README", "This small file is in ZIP64 format.\n"}}},
        {"zip64-2.zip", {{"README", "This small file is in ZIP64 format.\n"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(unpackTestData(c.file));
        for (const auto& [name, content] : c.entries)
            EXPECT_EQ(ReadBytes(Path("cache/data/" + name)), content) << name;
    }
}

// The zip library finds an entry's data through its local header but takes its name and sizes
// from the directory; an archive whose two tell different stories is refused whole.
TEST_F(QZCompressTest, LocalHeaderThatDisagreesWithTheDirectoryRefusesTheArchive)
{
    makeZip(m_archive, {{"scene.xml", "<ovl:Scene/>"}, {"b.txt", "bbbb"}});
    const std::string good = ReadBytes(m_archive);
    // The second central-directory signature starts b.txt's directory record; its field at offset
    // 42 is the offset of its local header, which zeroing points at scene.xml's.
    const size_t secondEntry = good.find("PK\x01\x02", good.find("PK\x01\x02") + 4);
    ASSERT_NE(secondEntry, std::string::npos);
    const std::string descriptorArchive =
        ReadBytes(std::string(KOTOOLKIT_TEST_DATA) + "/go-with-datadesc-sig.zip");
    // The data descriptor's CRC-32 is at +4 and its uncompressed size at +12.
    const size_t descriptor = descriptorArchive.find("PK\x07\x08");
    ASSERT_NE(descriptor, std::string::npos);

    struct Case
    {
        const char* what;
        std::string base;
        size_t at;         // byte to change
        std::string bytes; // its new value
    };
    // ZIP local-header offsets used: 6 flags, 8 method, 14 CRC-32, 18 compressed size, 22
    // uncompressed size, 30 the name. "../../x.y" is 9 bytes like "scene.xml"; "other.xm"
    // overwrites 8, giving "other.xml".
    const Case cases[] = {
        // The first entry's local header starts the file.
        {"a local name leaving the folder", good, 30, "../../x.y"},
        {"a local name of another file", good, 30, "other.xm"},
        {"the encryption flag", good, 6, "\x01"},
        {"the data descriptor flag", good, 6, "\x08"},
        {"another compression method", good, 8, "\x08"},
        {"another check sum", good, 14, std::string(4, '\0')},
        {"a larger size", good, 22, "\xFF"},
        {"a smaller packed size", good, 18, "\x01"},
        {"two entries sharing one local header", good, secondEntry + 42, std::string(4, '\0')},
        {"a data descriptor with another check sum", descriptorArchive, descriptor + 4, "Z"},
        {"a data descriptor with another size", descriptorArchive, descriptor + 12, "\x09"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(Path("cache"));
        fs::create_directories(Path("cache/data"));
        std::string bytes = c.base;
        // Replacing as many bytes as are written keeps the file's length, so only the field under
        // test changes.
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        // Guards against a patch that writes a value already there and tests nothing.
        ASSERT_NE(bytes, c.base);
        WriteBytes(m_archive, bytes);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(QZCompress::MiniUnZip(m_archive.c_str(), true));
        EXPECT_TRUE(LoggedFailure());
        EXPECT_EQ(listing(Path("cache")), (std::vector<std::string>{"data", "data/pack.zip"}));
        // "../../x.y" from cache/data would land at the temporary folder's top.
        EXPECT_FALSE(fs::exists(Path("x.y")));
    }
}

// Depth 64 is accepted and 65 refused, for files and folders alike; a 1,025-byte name and 20,001
// entries are refused too. Each case must finish within 2 s of processor time.
TEST_F(QZCompressTest, ArchiveBeyondTheBoundsIsRefusedQuickly)
{
    std::string deep;
    for (int i = 0; i < 1000; ++i)
        deep += "d/";
    std::string deep64;
    for (int i = 0; i < 64; ++i)
        deep64 += "d/";
    std::vector<Entry> many;
    // i runs from 0 to 20000 inclusive, giving 20,001 empty entries f0 to f20000.
    for (int i = 0; i <= 20000; ++i)
        many.push_back({"f" + std::to_string(i), ""});

    struct Case
    {
        const char* what;
        std::vector<Entry> entries;
        bool accepted;
    };
    const Case cases[] = {
        {"a file 64 folders deep", {{deep64 + "f.txt", "x"}}, true},
        {"a folder 64 deep", {{deep64, ""}}, true},
        {"a file 65 folders deep", {{deep64 + "e/f.txt", "x"}}, false},
        {"a folder 65 deep", {{deep64 + "e/", ""}}, false},
        {"a file 1,000 folders deep", {{"scene.xml", "s"}, {deep + "f.txt", "x"}}, false},
        {"a name of 1,025 bytes", {{std::string(1025, 'n'), "x"}}, false},
        {"20,001 entries", many, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        fs::remove_all(Path("cache/data"));
        fs::create_directories(Path("cache/data"));
        makeZip(m_archive, c.entries);
        // The processor time of this process, not the wall clock: a busy machine stretches the
        // one and not the other, and a refusal that came late would cost both.
        const std::clock_t start = std::clock();
        EXPECT_EQ(QZCompress::MiniUnZip(m_archive.c_str(), true), c.accepted);
        EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, 2.0);
        if (c.accepted)
            continue;
        EXPECT_TRUE(LoggedFailure());
        EXPECT_EQ(listing(Path("cache")), (std::vector<std::string>{"data", "data/pack.zip"}));
    }
}

TEST_F(QZCompressTest, ZipBombIsRefusedBeforeItIsWritten)
{
    // 40 MB of zeros compress to some 40 KB, far more than the archive's size allows.
    const std::string zeros(40 << 20, '\0');
    int error = 0;
    zip_t* archive = zip_open(m_archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    zip_file_add(archive, "a.txt", zip_source_buffer(archive, "a", 1, 0), 0);
    zip_file_add(archive, "bomb.bin", zip_source_buffer(archive, zeros.data(), zeros.size(), 0), 0);
    ASSERT_EQ(zip_close(archive), 0);
    ASSERT_LT(fs::file_size(m_archive), 100000u);
    const std::string honest = ReadBytes(m_archive);

    // The same archive claiming 4 KB in its folder of names: it is stopped while unpacking.
    std::string lying = honest;
    // The last directory record is bomb.bin's; its uncompressed size is at +24, and small is
    // 0x1000 = 4096 read little-endian.
    const size_t directory = lying.rfind("PK\x01\x02");
    ASSERT_NE(directory, std::string::npos);
    const char small[4] = {0, 0x10, 0, 0};
    lying.replace(directory + 24, 4, small, 4);
    // Searching from 1 skips a.txt's local header at offset 0 and finds bomb.bin's, whose
    // uncompressed size is at +22; patching both keeps directory and local header in agreement.
    const size_t local = lying.find("PK\x03\x04", 1);
    ASSERT_NE(local, std::string::npos);
    lying.replace(local + 22, 4, small, 4);

    for (const std::string& bytes : {honest, lying})
    {
        QZR::QZLogFile::GetInstance()->ClearRecords();
        WriteBytes(m_archive, bytes);
        EXPECT_FALSE(QZCompress::MiniUnZip(m_archive.c_str(), true));
        EXPECT_TRUE(LoggedFailure());
        EXPECT_EQ(listing(Path("cache")), (std::vector<std::string>{"data", "data/pack.zip"}));
    }
}

// Without allowFolders any separator is refused; "..a/b.." shows that only a whole ".." part is
// refused, and the empty name is refused even with folders allowed.
TEST(QZCompressNames, IsSafeRelativeName)
{
    struct Case
    {
        const char* name;
        bool allowFolders;
        bool safe;
    };
    const Case cases[] = {
        {"scene.xml", false, true},
        {"models/tree.ggm", true, true},
        {"models/tree.ggm", false, false},
        {"models\\tree.ggm", false, false},
        {"..", true, false},
        {"..", false, false},
        {".", false, false},
        {"a/../b", true, false},
        {"a\\..\\b", true, false},
        {"..a/b..", true, true},
        {"/etc/passwd", true, false},
        {"\\\\server\\share", true, false},
        {"C:", false, false},
        {"d:\\x", true, false},
        {"tab\tname", false, false},
        {"del\x7F", false, false},
        {"c1\xC2\x85", false, false},
        {"", true, false},
        {"\xE4\xB8\xAD\xE6\x96\x87", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QZCompress::IsSafeRelativeName(c.name, c.allowFolders), c.safe);
    }
}

} // namespace
