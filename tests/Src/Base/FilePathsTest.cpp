#include "SystemSupport.h"
#include "TestSupport.h"

#include <Base/FilePaths.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{
using gavrona::testsupport::TemporaryFolder;
using gavrona::testsupport::writeText;
using Look = FolderListing::Look;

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
