#include "SystemSupport.h"
#include "TestSupport.h"

#include <Base/FilePaths.h>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{
using gavrona::testsupport::TemporaryFolder;
using gavrona::testsupport::writeText;
using Look = FolderListing::Look;

// A path is written, and shown in records, without its "." steps and doubled "/"; ".." steps, a
// leading "./" and a closing "/" stay.
TEST(NormalPathTest, LeavesOutDotStepsAndDoubledSeparators)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/c/Cache/./127_0_0_1_80/Images/q.gci", "/c/Cache/127_0_0_1_80/Images/q.gci"},
        {"/c/Cache/././resource/downloads/1.png", "/c/Cache/resource/downloads/1.png"},
        {"/c/Cache/.//Temp/temp.xml", "/c/Cache/Temp/temp.xml"},
        {"/c/Cache/./", "/c/Cache/"},
        {"/c/Cache/.", "/c/Cache/"},
        {"/c//a///b", "/c/a/b"},
        {"/c/a/../b/.hidden/x.", "/c/a/../b/.hidden/x."},
        {"./relative/./x", "./relative/x"},
        {"/plain/path", "/plain/path"},
        {"", ""},
    };
    for (const auto& [path, normal] : cases)
        EXPECT_EQ(normal, NormalPath(PLTX::PltxUnicodeString(path)).ToStd()) << path;
}

// A listing of a folder of many entries answers for each name as a look at the folder would:
// folders spelled so are there, names of no entry in any case are missing, and anything else
// (another case, a file, a link) cannot be told. Enough entries that the listing grows its table
// several times.
TEST(FolderListingTest, ALargeFolderIsToldEntryByEntry)
{
    TemporaryFolder top;
    ASSERT_TRUE(top.ok());
    const std::filesystem::path kind = top / "Vectors";
    constexpr int kFolders = 1500;
    for (int i = 0; i < kFolders; ++i)
        std::filesystem::create_directories(kind / ("Set" + std::to_string(i)));
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(writeText(kind / ("file" + std::to_string(i)), "x"));
    std::filesystem::create_directory_symlink(kind / "Set1", kind / "link");

    FolderListing known;
    const std::string base = kind.string() + "/";
    for (int i = 0; i < kFolders; ++i)
    {
        const std::string name = "Set" + std::to_string(i);
        SCOPED_TRACE(name);
        ASSERT_EQ(Look::There, known.Find(base + name));
        ASSERT_EQ(Look::Unknown, known.Find(base + "set" + std::to_string(i) + "/"));
        ASSERT_EQ(Look::Missing, known.Find(base + "Set" + std::to_string(i + kFolders)));
    }
    struct Case
    {
        const char* name;
        Look look;
    };
    const Case cases[] = {
        {"Set7/", Look::There},
        {"SET7", Look::Unknown},
        {"file3", Look::Unknown},
        {"FILE3", Look::Unknown},
        {"link", Look::Unknown},
        {"fresh", Look::Missing},
        {"FRESH", Look::Missing},
        {".", Look::Unknown},
        {"..", Look::Unknown},
        {"Set", Look::Missing},
        {"Set15000", Look::Missing},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.look, known.Find(base + c.name));
    }

    // Names of entries equal without regard to case: the first one listed answers, as the
    // folder's own listing orders them.
    const std::vector<std::pair<std::string, bool>> twins = {
        {"Twin", true}, {"TWIN", true}, {"Mix", true}, {"mix", false}, {"cased", false}};
    for (const auto& [name, folder] : twins)
    {
        if (folder)
            std::filesystem::create_directory(kind / name);
        else
            ASSERT_TRUE(writeText(kind / name, "x"));
    }
    FolderListing relisted;
    std::vector<std::string> listed;
    for (const auto& entry : std::filesystem::directory_iterator(kind))
        listed.push_back(entry.path().filename().string());
    const auto noCase = [](std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (const char* asked : {"Twin", "TWIN", "twin", "Mix", "mix", "MIX", "cased", "Cased"})
    {
        SCOPED_TRACE(asked);
        const auto first =
            std::find_if(listed.begin(),
                         listed.end(),
                         [&](const std::string& name) { return noCase(name) == noCase(asked); });
        ASSERT_NE(listed.end(), first);
        const bool isFolder = std::filesystem::is_directory(kind / *first);
        EXPECT_EQ(isFolder && *first == asked ? Look::There : Look::Unknown,
                  relisted.Find(base + asked));
    }

    // What the walk made is there as spelled, and no other case of it is missing any more.
    known.Made(base + "fresh");
    EXPECT_EQ(Look::There, known.Find(base + "fresh"));
    EXPECT_EQ(Look::Unknown, known.Find(base + "FRESH"));
    // Made in another case than an entry listed: the listed spelling keeps the name.
    known.Made(base + "SET7");
    EXPECT_EQ(Look::Unknown, known.Find(base + "SET7"));
    EXPECT_EQ(Look::There, known.Find(base + "Set7"));
}

// A folder that cannot be listed, and one with a name beyond ASCII, tell nothing of what they do
// not list as spelled.
TEST(FolderListingTest, UnlistableAndNonAsciiParentsTellOnlyWhatIsThere)
{
    TemporaryFolder top;
    ASSERT_TRUE(top.ok());
    std::filesystem::create_directories(top / u8"Wide/Ärger");
    std::filesystem::create_directories(top / "Wide/plain");

    FolderListing known;
    const std::string wide = (top / "Wide").string() + "/";
    EXPECT_EQ(Look::There, known.Find(wide + "plain"));
    EXPECT_EQ(Look::There, known.Find(wide + u8"Ärger"));
    EXPECT_EQ(Look::Unknown, known.Find(wide + "fresh"));
    EXPECT_EQ(Look::Unknown, known.Find(wide + u8"ärger"));
    EXPECT_EQ(Look::Unknown, known.Find((top / "none/fresh").string()));
    EXPECT_EQ(Look::Unknown, known.Find("fresh"));
}
} // namespace
