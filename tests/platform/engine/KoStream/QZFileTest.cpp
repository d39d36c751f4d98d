/*
 * Checks QZFile's static helpers in two groups: pure path text (splitting, changing extensions,
 * resolving relative paths, the temporary folder taken from TMPDIR, a library's folder found
 * through the dynamic loader), and operations on a fresh temporary folder. The disk tests center
 * on the case-blind lookup of each path component, which keeps a cache of folder names. Several
 * tests make changes through QZFile and then directly on disk, and check that each later answer
 * still matches what the disk holds, including from several threads and past the cache's capacity.
 * The rest cover making and removing folders, deleting, renaming, copying, status and searching by
 * extension.
 */
#include "TempFolder.h"

#include <KoBase/PltxArray.h>
#include <KoBase/PltxList.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoStream/QZFile.h>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using PLTX::PltxUnicodeString;
using QZR::QZFile;

namespace
{
// Turns engine text into std::string so that expectations can be written as plain literals.
std::string Utf8(const PltxUnicodeString& text)
{
    return text.ToStd();
}

// Keeps the list's order, so comparisons with the expected vectors check order as well as content.
std::vector<std::string> Texts(const PLTX::PltxList<PltxUnicodeString>& list)
{
    std::vector<std::string> result;
    for (const PltxUnicodeString& text : list.List())
        result.push_back(Utf8(text));
    return result;
}

using gavrona::testsupport::ScopedEnv;
} // namespace

TEST(QZFilePathText, SplitsPathsIntoFolderNameTitleAndExtension)
{
    struct Case
    {
        const char* path;
        const char* dir;
        const char* name;
        const char* title;
        const char* ext;
    };
    // Only the last dot of the file name starts the extension, and dots in folder names never do.
    // A name that starts with a dot is all extension with an empty title. A path ending in a
    // separator has an empty name.
    const Case cases[] = {
        {"a/b/c.txt", "a/b/", "c.txt", "c", ".txt"},
        {"/srv/data.v2/file", "/srv/data.v2/", "file", "file", ""},
        {"dir.d/archive.tar.gz", "dir.d/", "archive.tar.gz", "archive.tar", ".gz"},
        {"/cache/Scenes/", "/cache/Scenes/", "", "", ""},
        {"name.XML", "", "name.XML", "name", ".XML"},
        {".hidden", "", ".hidden", "", ".hidden"},
        {"/cache/.//Temp/temp.xml", "/cache/.//Temp/", "temp.xml", "temp", ".xml"},
        {"trailing.", "", "trailing.", "trailing", "."},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const PltxUnicodeString path(c.path);
        EXPECT_EQ(Utf8(QZFile::GetDir(path)), c.dir);
        EXPECT_EQ(Utf8(QZFile::GetName(path)), c.name);
        EXPECT_EQ(Utf8(QZFile::GetTitle(path)), c.title);
        EXPECT_EQ(Utf8(QZFile::GetExt(path)), c.ext);

        // The outputs start non-empty, so the checks below show that SplitPath replaces them
        // rather than appending to them.
        PltxUnicodeString dir("x"), title("y"), ext("z");
        QZFile::SplitPath(path, dir, title, ext);
        EXPECT_EQ(Utf8(dir), c.dir);
        EXPECT_EQ(Utf8(title), c.title);
        EXPECT_EQ(Utf8(ext), c.ext);
        // For every case the three parts join back into the original path, so no character is lost
        // or doubled.
        EXPECT_EQ(dir + title + ext, path);
    }
}

TEST(QZFilePathText, ChangesTheExtensionOfTheFileNameOnly)
{
    struct Case
    {
        const char* path;
        const char* ext;
        const char* expected;
    };
    // The new extension may be given with or without its dot. An empty one removes the extension,
    // and a path ending in a separator is left as it is.
    const Case cases[] = {
        {"cache/layer.gci", ".gci3d", "cache/layer.gci3d"},
        {"cache/layer.gci", "gci3d", "cache/layer.gci3d"},
        {"data.v1/layer", ".gci", "data.v1/layer.gci"},
        {"cache/layer.gci", "", "cache/layer"},
        {"cache/folder/", ".gci", "cache/folder/"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " + " + c.ext);
        EXPECT_EQ(Utf8(QZFile::ChangeExt(c.path, c.ext)), c.expected);
    }
}

TEST(QZFilePathText, ResolvesRelativePathsAgainstAFolder)
{
    struct Case
    {
        const char* base;
        const char* relative;
        const char* expected;
    };
    // Both "." and repeated separators vanish, and ".." drops one folder. A base without a
    // trailing separator still counts as a folder, and a relative path that starts with a
    // separator ignores the base. At the root ".." stops, so "/a/b/" with four ".." gives "/x". A
    // relative base keeps the surplus: "rel/dir/" loses "dir", then "rel", and the third ".."
    // stays, giving "../up".
    const Case cases[] = {
        {"/home/u/AppData/LocalLow/temp/",
         "../Gavrona/Cache/",
         "/home/u/AppData/LocalLow/Gavrona/Cache/"},
        {"/opt/bin/", "./config/", "/opt/bin/config/"},
        {"/opt/bin", "./config/", "/opt/bin/config/"},
        {"/c/Cache/./", "./config/H_80/", "/c/Cache/config/H_80/"},
        {"/opt/bin/", "Config/", "/opt/bin/Config/"},
        {"/a/b/", "c.txt", "/a/b/c.txt"},
        {"/a//b/", "./x/../c.txt", "/a/b/c.txt"},
        {"/a/b/", "..", "/a/"},
        {"/a/b/", "", "/a/b/"},
        {"/a/b/", "../../../../x", "/x"},
        {"/a/b/", "/etc//x/../y", "/etc/y"},
        {"rel/dir/", "../../../up", "../up"},
        {"rel/", "..", "./"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.base) + " + " + c.relative);
        EXPECT_EQ(Utf8(QZFile::GetAbsolutePath(c.base, c.relative)), c.expected);
    }
}

TEST(QZFilePathText, TemporaryPathFollowsTmpdirAndEndsInASeparator)
{
    {
        ScopedEnv tmp("TMPDIR", "/var/tmp/gavrona");
        // The result ends in a separator even though TMPDIR has none; an unset or an empty TMPDIR
        // both give "/tmp/".
        EXPECT_EQ(Utf8(QZFile::GetTemporaryPath()), "/var/tmp/gavrona/");
    }
    {
        ScopedEnv tmp("TMPDIR", nullptr);
        EXPECT_EQ(Utf8(QZFile::GetTemporaryPath()), "/tmp/");
    }
    {
        ScopedEnv tmp("TMPDIR", "");
        EXPECT_EQ(Utf8(QZFile::GetTemporaryPath()), "/tmp/");
    }
}

TEST(QZFileModulePath, FindsTheFolderOfALoadedLibrary)
{
    // The folder of libKoBase as the dynamic loader reports it for one of its functions.
    Dl_info info = {};
    // From is overloaded, so the cast picks one overload so that its address can be taken.
    auto from = static_cast<PltxUnicodeString (*)(long long, int)>(&PltxUnicodeString::From);
    // The dynamic loader reports the file of the shared object that holds that address.
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(from), &info), 0);
    const std::filesystem::path library = std::filesystem::absolute(info.dli_fname);
    // The expected folder is absolute, normalized, and ends in a separator.
    const std::string expected = library.parent_path().lexically_normal().string() + "/";

    EXPECT_EQ(Utf8(QZFile::GetModulePath("KoBase")), expected);
    // A bare library name and the full file name find the same folder.
    EXPECT_EQ(Utf8(QZFile::GetModulePath("libKoBase.so")), expected);
    EXPECT_TRUE(QZFile::IsExist(QZFile::GetModulePath("KoBase") + "libKoBase.so"));

    // An unknown or empty name gives empty text rather than a folder.
    EXPECT_EQ(Utf8(QZFile::GetModulePath("NoSuchLibrary")), "");
    EXPECT_EQ(Utf8(QZFile::GetModulePath("")), "");
}

// The Step table below holds captureless lambdas that take a const QZFileDisk&, so the protected
// helpers are made public here for them.
class QZFileDisk : public TempFolderTest
{
public:
    using TempFolderTest::Disk;
    using TempFolderTest::Path;
    using TempFolderTest::WriteFile;
};

TEST_F(QZFileDisk, MakesFoldersOneLevelOrAllLevels)
{
    // MkDir makes a single level: with "x" missing, "x/y/" fails and leaves no "x" behind.
    EXPECT_FALSE(QZFile::MkDir(Path("x/y/")));
    EXPECT_FALSE(QZFile::IsExist(Path("x")));

    EXPECT_TRUE(QZFile::MkDirEx(Path("x/y/z/")));
    EXPECT_TRUE(std::filesystem::is_directory(Disk("x/y/z")));
    // Asking again for a folder that exists succeeds, with or without a trailing separator, for
    // both MkDirEx and MkDir.
    EXPECT_TRUE(QZFile::MkDirEx(Path("x/y/z")));
    EXPECT_TRUE(QZFile::MkDir(Path("x/y")));
    EXPECT_TRUE(QZFile::MkDir(Path("x/y/w/")));
    EXPECT_TRUE(std::filesystem::is_directory(Disk("x/y/w")));

    // A file standing where a folder should be.
    WriteFile("blocker", "data");
    // A file in the way makes both calls fail, and the file's contents are untouched.
    EXPECT_FALSE(QZFile::MkDir(Path("blocker")));
    EXPECT_FALSE(QZFile::MkDirEx(Path("blocker/sub/")));
    EXPECT_EQ(ReadFile("blocker"), "data");
}

TEST_F(QZFileDisk, RemovesAFolderWithEverythingInItButNothingOutside)
{
    WriteFile("tree/a.txt", "a");
    WriteFile("tree/sub/b.txt", "b");
    WriteFile("outside/keep.txt", "keep");
    // The link inside the tree points out of it, so following it while removing the tree would
    // delete "outside".
    std::filesystem::create_directory_symlink(Disk("outside"), Disk("tree/link"));

    EXPECT_TRUE(QZFile::RmDirEx(Path("tree/")));
    EXPECT_FALSE(OnDisk("tree"));
    EXPECT_EQ(ReadFile("outside/keep.txt"), "keep");

    // A second removal fails because the tree is gone, and a path naming a file is refused.
    EXPECT_FALSE(QZFile::RmDirEx(Path("tree")));
    EXPECT_FALSE(QZFile::RmDirEx(Path("outside/keep.txt")));
    EXPECT_TRUE(OnDisk("outside/keep.txt"));
    // A path ending in ".." names another folder than it seems to: refused.
    EXPECT_FALSE(QZFile::RmDirEx(Path("outside/..")));
    // A path ending in "./" is refused as well.
    EXPECT_FALSE(QZFile::RmDirEx(Path("outside/./")));
    EXPECT_TRUE(OnDisk("outside/keep.txt"));
}

TEST_F(QZFileDisk, LooksUpEachComponentWithoutRegardToCase)
{
    WriteFile("config/x.xml", "<x/>");

    EXPECT_TRUE(QZFile::IsExist(Path("Config/x.xml")));
    EXPECT_TRUE(QZFile::IsExist(Path("CONFIG/X.XML")));
    EXPECT_TRUE(QZFile::IsExist(Path("Config/")));
    EXPECT_FALSE(QZFile::IsExist(Path("Config/y.xml")));
    // The answer uses the disk's spelling of each component, not the one asked for.
    EXPECT_EQ(Utf8(QZFile::GetActualPath(Path("Config/X.xml"))), Disk("config/x.xml"));
    // A name that does not exist yet keeps its own spelling inside the folder that does.
    EXPECT_EQ(Utf8(QZFile::GetActualPath(Path("CONFIG/New/y.xml"))), Disk("config/New/y.xml"));

    // Making a folder under "Config/" uses "config/"; no second folder appears.
    EXPECT_TRUE(QZFile::MkDirEx(Path("Config/sub/")));
    EXPECT_TRUE(std::filesystem::is_directory(Disk("config/sub")));
    EXPECT_FALSE(OnDisk("Config"));

    QZR::QZFile::QZFileStatus status;
    EXPECT_TRUE(QZFile::GetStatus(Path("CONFIG/x.XML"), status));
    EXPECT_EQ(status.m_size, 4);

    // Delete finds the file by any case, as GetStatus did just before.
    EXPECT_TRUE(QZFile::Delete(Path("Config/X.XML")));
    EXPECT_FALSE(OnDisk("config/x.xml"));
}

TEST_F(QZFileDisk, PrefersTheExactNameWhenSeveralDifferOnlyInCase)
{
    WriteFile("Data/a.txt", "upper");
    WriteFile("data/a.txt", "lower");

    // An exact spelling wins; without one, "Data" comes first because upper-case letters sort
    // before lower-case ones in byte order.
    EXPECT_EQ(Utf8(QZFile::GetActualPath(Path("data/a.txt"))), Disk("data/a.txt"));
    EXPECT_EQ(Utf8(QZFile::GetActualPath(Path("Data/a.txt"))), Disk("Data/a.txt"));
    // No exact match: the first in name order.
    EXPECT_EQ(Utf8(QZFile::GetActualPath(Path("DATA/A.TXT"))), Disk("Data/a.txt"));
}

TEST_F(QZFileDisk, LookupsFollowChangesMadeThroughQZFileAndBehindItsBack)
{
    WriteFile("data/a.txt", "a");
    // The folder's names are read once here and kept from then on.
    EXPECT_EQ(Utf8(QZFile::GetActualPath(Path("DATA/A.TXT"))), Disk("data/a.txt"));

    struct Step
    {
        const char* what;
        // A plain function pointer, which each captureless lambda converts to.
        void (*change)(const QZFileDisk& disk);
        const char* asked;
        const char* expected;
    };
    // The steps run in order and each builds on the last. After the delete, the missing name keeps
    // its asked spelling "B.TXT" inside the real folder "data". The QZFile rename finds
    // "Data/c.txt" as "data/c.txt", and the last step removes the whole cached folder and makes it
    // again.
    const Step steps[] = {
        {"made behind its back",
         [](const QZFileDisk& disk) { disk.WriteFile("data/b.txt", "b"); },
         "DATA/B.TXT",
         "data/b.txt"},
        {"deleted behind its back",
         [](const QZFileDisk& disk) { std::filesystem::remove(disk.Disk("data/b.txt")); },
         "DATA/B.TXT",
         "data/B.TXT"},
        {"renamed behind its back",
         [](const QZFileDisk& disk)
         { std::filesystem::rename(disk.Disk("data/a.txt"), disk.Disk("data/c.txt")); },
         "DATA/A.TXT",
         "data/A.TXT"},
        {"renamed through QZFile",
         [](const QZFileDisk& disk)
         { EXPECT_TRUE(QZFile::Rename(disk.Path("Data/c.txt"), disk.Path("data/D.txt"))); },
         "DATA/d.TXT",
         "data/D.txt"},
        {"folder made through QZFile",
         [](const QZFileDisk& disk) { EXPECT_TRUE(QZFile::MkDirEx(disk.Path("data/Sub/"))); },
         "data/SUB/x",
         "data/Sub/x"},
        {"deleted through QZFile",
         [](const QZFileDisk& disk) { EXPECT_TRUE(QZFile::Delete(disk.Path("DATA/D.TXT"))); },
         "data/d.txt",
         "data/d.txt"},
        {"folder replaced behind its back",
         [](const QZFileDisk& disk)
         {
             std::filesystem::remove_all(disk.Disk("data"));
             disk.WriteFile("data/e.txt", "e");
         },
         "Data/E.txt",
         "data/e.txt"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        // The change comes first, so each lookup must see the disk as that step left it.
        step.change(*this);
        EXPECT_EQ(Utf8(QZFile::GetActualPath(Path(step.asked))), Disk(step.expected));
    }
}

TEST_F(QZFileDisk, ManyFoldersMadeAndLookedUpAtOnceAllResolve)
{
    WriteFile("Cache/keep.txt", "k");
    // 4 threads times 50 folders make 200 folders, and with keep.txt the folder must hold 201
    // entries.
    constexpr int kThreads = 4;
    constexpr int kFolders = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [this, t]
            {
                for (int i = 0; i < kFolders; ++i)
                {
                    const std::string name = "Set" + std::to_string(t) + "_" + std::to_string(i);
                    // "cache" must resolve to the existing "Cache" while other threads are adding
                    // names to it.
                    EXPECT_TRUE(QZFile::MkDirEx(Path("cache/" + name + "/")));
                    EXPECT_EQ(Utf8(QZFile::GetActualPath(Path("CACHE/" + name + "/A"))),
                              Disk("Cache/" + name + "/A"));
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The count shows that no thread made a second "cache" folder or lost one of its folders.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Disk("Cache")),
                            std::filesystem::directory_iterator()),
              kThreads * kFolders + 1);
}

TEST_F(QZFileDisk, MoreFoldersThanTheNameCacheKeepsStillResolveAsTheDiskIs)
{
    // The name cache keeps at most 16,384 folders. Each folder here is looked up once, so the
    // first ones are dropped to make room for the last; then every tenth changes behind its
    // back. Dropped or still kept, each answer is what the disk holds.
    constexpr int kFolders = 16384 + 512;
    for (int i = 0; i < kFolders; ++i)
    {
        const std::string folder = "d" + std::to_string(i);
        ASSERT_TRUE(std::filesystem::create_directory(Disk(folder)));
        // Each folder is found empty here, which is the answer the second loop must not reuse once
        // a file exists.
        ASSERT_FALSE(QZFile::IsExist(Path(folder + "/A.txt")));
    }
    // Stepping by 10 through 16896 folders visits 1690 of them, from the earliest, likely dropped
    // from the cache, to the latest, likely still kept.
    for (int i = 0; i < kFolders; i += 10)
    {
        SCOPED_TRACE(i);
        const std::string folder = "d" + std::to_string(i);
        // The file is written directly, without QZFile, so only a fresh reading of the folder can
        // find it.
        WriteFile(folder + "/a.txt", "a");
        ASSERT_TRUE(QZFile::IsExist(Path(folder + "/A.txt")));
        ASSERT_EQ(Utf8(QZFile::GetActualPath(Path("D" + std::to_string(i) + "/A.TXT"))),
                  Disk(folder + "/a.txt"));
    }
}

TEST_F(QZFileDisk, DeletesFilesButNotFolders)
{
    WriteFile("file.txt", "x");
    ASSERT_TRUE(QZFile::MkDir(Path("folder")));

    EXPECT_TRUE(QZFile::Delete(Path("file.txt")));
    EXPECT_FALSE(OnDisk("file.txt"));
    // A missing file, a folder and an empty path all make Delete fail.
    EXPECT_FALSE(QZFile::Delete(Path("file.txt")));
    EXPECT_FALSE(QZFile::Delete(Path("folder")));
    EXPECT_TRUE(OnDisk("folder"));
    EXPECT_FALSE(QZFile::Delete(""));
}

TEST_F(QZFileDisk, LinksAndOtherCasesGiveTheSameAnswersWhateverIsSpelled)
{
    // A dangling link is an entry but no file; a link to a folder is a folder.
    ASSERT_TRUE(QZFile::MkDir(Path("Data")));
    // The link points at a file that does not exist, so it is dangling.
    std::filesystem::create_symlink(Disk("nowhere.txt"), Disk("Data/dangling.txt"));
    std::filesystem::create_directory_symlink(Disk("Data"), Disk("linked"));
    EXPECT_FALSE(QZFile::IsExist(Path("Data/dangling.txt")));
    EXPECT_FALSE(QZFile::IsExist(Path("data/DANGLING.TXT")));
    EXPECT_TRUE(QZFile::IsExist(Path("LINKED")));
    // MkDir on a link to a folder succeeds as if the folder were already there.
    EXPECT_TRUE(QZFile::MkDir(Path("Linked/")));
    EXPECT_TRUE(QZFile::MkDirEx(Path("DATA/New/")));
    EXPECT_TRUE(std::filesystem::is_directory(Disk("Data/New")));
    // "DATA" resolved to the existing "Data", so no second folder was made.
    EXPECT_FALSE(OnDisk("DATA"));

    // Deleting removes the link itself, by any case, and never what it points at.
    WriteFile("target.txt", "kept");
    std::filesystem::create_symlink(Disk("target.txt"), Disk("Data/link.txt"));
    EXPECT_TRUE(QZFile::Delete(Path("DATA/LINK.TXT")));
    EXPECT_TRUE(QZFile::Delete(Path("data/dangling.txt")));
    // symlink_status looks at the link itself rather than at its target.
    EXPECT_FALSE(
        std::filesystem::is_symlink(std::filesystem::symlink_status(Disk("Data/link.txt"))));
    EXPECT_EQ(ReadFile("target.txt"), "kept");
    // The dangling link was removed by the earlier delete, so deleting it again fails.
    EXPECT_FALSE(QZFile::Delete(Path("Data/dangling.txt")));
    // Deleting a link to a folder removes only the link; the folder and its contents stay.
    EXPECT_TRUE(QZFile::Delete(Path("LINKED")));
    EXPECT_FALSE(OnDisk("linked"));
    EXPECT_TRUE(OnDisk("Data/New"));
}

TEST_F(QZFileDisk, RenameReplacesAnExistingTarget)
{
    WriteFile("new.tmp", "new");
    WriteFile("doc.xml", "old");

    // The target is replaced by the source's contents, and the source name is gone.
    EXPECT_TRUE(QZFile::Rename(Path("new.tmp"), Path("doc.xml")));
    EXPECT_EQ(ReadFile("doc.xml"), "new");
    EXPECT_FALSE(OnDisk("new.tmp"));

    // A missing source fails and leaves no target behind.
    EXPECT_FALSE(QZFile::Rename(Path("missing"), Path("other")));
    EXPECT_FALSE(OnDisk("other"));

    // A change of case renames the file rather than finding it again.
    EXPECT_TRUE(QZFile::Rename(Path("doc.xml"), Path("Doc.XML")));
    EXPECT_TRUE(OnDisk("Doc.XML"));
    EXPECT_FALSE(OnDisk("doc.xml"));
}

TEST_F(QZFileDisk, CopyOverwritesOnlyWhenAskedAndNeverOntoItself)
{
    WriteFile("src.gci", "source");
    WriteFile("dst.gci", "target");

    // Without overwrite, an existing target makes the copy fail and keeps its contents.
    EXPECT_FALSE(QZFile::Copy(Path("src.gci"), Path("dst.gci"), false));
    EXPECT_EQ(ReadFile("dst.gci"), "target");
    EXPECT_TRUE(QZFile::Copy(Path("src.gci"), Path("dst.gci"), true));
    EXPECT_EQ(ReadFile("dst.gci"), "source");
    EXPECT_TRUE(QZFile::Copy(Path("src.gci"), Path("fresh.gci"), false));
    EXPECT_EQ(ReadFile("fresh.gci"), "source");

    // "SRC.gci" is found as src.gci itself, so the copy would be onto its own source and is
    // refused with the contents intact.
    EXPECT_FALSE(QZFile::Copy(Path("src.gci"), Path("SRC.gci"), true));
    EXPECT_EQ(ReadFile("src.gci"), "source");
    EXPECT_FALSE(QZFile::Copy(Path("missing.gci"), Path("dst.gci"), true));
    EXPECT_EQ(ReadFile("dst.gci"), "source");
    // A target folder that does not exist makes the copy fail.
    EXPECT_FALSE(QZFile::Copy(Path("src.gci"), Path("no/such/folder/x.gci"), true));
}

TEST_F(QZFileDisk, StatusGivesSizeAndTimesOrLeavesTheRecordAlone)
{
    WriteFile("data.gc", std::string(1234, 'x'));
    QZR::QZFile::QZFileStatus status;
    ASSERT_TRUE(QZFile::GetStatus(Path("data.gc"), status));
    EXPECT_EQ(status.m_size, 1234);
    // Only m_size is known exactly; the time is only checked as being set.
    EXPECT_GT(status.m_mtime, 0);

    QZR::QZFile::QZFileStatus untouched;
    // The field is given a value first so that a failed call can be seen to leave it alone.
    untouched.m_size = 77;
    EXPECT_FALSE(QZFile::GetStatus(Path("missing.gc"), untouched));
    EXPECT_EQ(untouched.m_size, 77);
}

TEST_F(QZFileDisk, FindsFilesByExtensionWithOrWithoutTheDot)
{
    // Of these files only "a.gc" and "B.GC" match at the top level. "c.gc00", "d.cf" and the
    // dotless "gc" do not match, and "folder.gc" is a folder, not a file.
    WriteFile("cache/a.gc", "");
    WriteFile("cache/B.GC", "");
    WriteFile("cache/c.gc00", "");
    WriteFile("cache/d.cf", "");
    WriteFile("cache/gc", "");
    WriteFile("cache/Texture/e.Gc", "");
    WriteFile("cache/Texture/deeper/f.gc", "");
    ASSERT_TRUE(QZFile::MkDir(Path("cache/folder.gc")));
    // Nothing at the top but a link to a folder: the first file is the first subfolder's.
    WriteFile("below/z/b.gc", "");
    WriteFile("below/a/y/c.gc", "");
    WriteFile("below/a/d.gc", "");
    // A link named like a match but pointing at a folder: it is never listed, and the recursive
    // search does not enter it, since "below" lists none of the cache's files.
    std::filesystem::create_directory_symlink(Disk("cache"), Disk("below/link.gc"));

    // "B.GC" comes before "a.gc" in byte order. In the deep search a folder's own files come
    // before its subfolders' files, and subfolders go in name order: a/d.gc, then a/y/c.gc, then
    // z/b.gc.
    const std::vector<std::string> flat = {Disk("cache/B.GC"), Disk("cache/a.gc")};
    const std::vector<std::string> deep = {Disk("cache/B.GC"),
                                           Disk("cache/a.gc"),
                                           Disk("cache/Texture/e.Gc"),
                                           Disk("cache/Texture/deeper/f.gc")};
    const std::vector<std::string> below = {
        Disk("below/a/d.gc"), Disk("below/a/y/c.gc"), Disk("below/z/b.gc")};
    struct Case
    {
        const char* folder;
        const char* ext;
        bool recursive;
        const std::vector<std::string>& expected;
    };
    // The extension matches without regard to case, with or without its dot.
    const Case cases[] = {
        {"cache/", ".gc", false, flat},
        {"cache/", "gc", false, flat},
        {"cache/", ".GC", false, flat},
        {"cache/", ".gc", true, deep},
        {"below/", ".gc", true, below},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.folder) + c.ext + (c.recursive ? " recursive" : ""));
        PLTX::PltxList<PltxUnicodeString> found;
        EXPECT_TRUE(QZFile::FindFileExtPaths(Path(c.folder), c.ext, found, c.recursive));
        EXPECT_EQ(Texts(found), c.expected);
        // The search for the first file ends with the one the whole search lists first.
        EXPECT_EQ(Utf8(QZFile::FindFirstFileExtPath(Path(c.folder), c.ext, c.recursive)),
                  c.expected.front());
    }
    // A search that does not recurse finds nothing in "below", because its only top-level entry is
    // the link; a missing folder also gives empty text.
    EXPECT_EQ(Utf8(QZFile::FindFirstFileExtPath(Path("below/"), ".gc", false)), "");
    EXPECT_EQ(Utf8(QZFile::FindFirstFileExtPath(Path("missing/"), ".gc", true)), "");
}

TEST_F(QZFileDisk, FindAppendsToWhatTheListHolds)
{
    WriteFile("models/house.3DS", "");
    WriteFile("models/readme.txt", "");

    PLTX::PltxList<PltxUnicodeString> list;
    // The list holds an entry beforehand, so the search must append to it rather than replace it.
    list.AddTail("earlier");
    // "Models" resolves to "models", and "3ds" matches ".3DS".
    EXPECT_TRUE(QZFile::FindFileExtPaths(Path("Models"), "3ds", list, true));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"earlier", Disk("models/house.3DS")}));

    // No match, an empty extension and a missing folder each return false and add nothing, so the
    // count stays at 2.
    EXPECT_FALSE(QZFile::FindFileExtPaths(Path("models/"), ".ggm", list, true));
    EXPECT_FALSE(QZFile::FindFileExtPaths(Path("models/"), "", list, true));
    EXPECT_FALSE(QZFile::FindFileExtPaths(Path("missing/"), ".3ds", list, true));
    EXPECT_EQ(list.GetCount(), 2);

    // The same search also fills a PltxArray.
    PLTX::PltxArray<PltxUnicodeString> array;
    EXPECT_TRUE(QZFile::FindFileExtPaths(Path("models/"), ".3ds", array, false));
    ASSERT_EQ(array.GetSize(), 1u);
    EXPECT_EQ(Utf8(array[0]), Disk("models/house.3DS"));
}
