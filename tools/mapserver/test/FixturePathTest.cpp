/*
 * Tests resolveFixturePath, which maps a URL path onto a location under a root folder or refuses
 * it. ScopedMapServer serves here only for its temporary folder and writeFile. The first test
 * walks lexical cases, and the second walks symlinks that point inside or outside the root.
 */
#include "FixturePath.h"

#include "ScopedMapServer.h"

#include <gtest/gtest.h>

namespace gavrona
{
namespace
{
struct PathCase
{
    std::string path;
    /// The file expected relative to the root; nothing when refused.
    std::optional<std::string> relative;
};

TEST(FixturePathTest, ResolvesInsideRootAndRefusesTheRest)
{
    testsupport::ScopedMapServer folder;
    ASSERT_TRUE(folder.started());
    const auto root = folder.root();

    // Doubled slashes and "." segments collapse, a trailing slash is dropped, and names that
    // merely contain dots stay as they are; "C:" is an ordinary name. Refused: empty or relative
    // input, any ".." segment even one that stays inside, backslashes, and control bytes such as
    // NUL, line feed and 0x7f.
    const PathCase cases[] = {
        {"/", ""},
        {"/a.xml", "a.xml"},
        {"/Scenes/a.xml", "Scenes/a.xml"},
        {"//Scenes///a.xml", "Scenes/a.xml"},
        {"/./Scenes/./a.xml", "Scenes/a.xml"},
        {"/Scenes/", "Scenes"},
        {"/C:/x", "C:/x"},
        {"/...", "..."},
        {"/..a", "..a"},
        {"", std::nullopt},
        {"a.xml", std::nullopt},
        {"/..", std::nullopt},
        {"/../x", std::nullopt},
        {"/a/../../x", std::nullopt},
        {"/a/../b", std::nullopt},
        {"/a/..", std::nullopt},
        {"/a\\..\\..\\x", std::nullopt},
        {"/a\\b", std::nullopt},
        {std::string("/a\0b", 4), std::nullopt},
        {"/a\nb", std::nullopt},
        {"/a\x7f", std::nullopt},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.path);
        const auto resolved = resolveFixturePath(root, testCase.path);
        if (testCase.relative)
        {
            ASSERT_TRUE(resolved.has_value());
            const auto expected = testCase.relative->empty() ? root : root / *testCase.relative;
            // Both sides are normalised, so a resolved path with "." or doubled separators still
            // compares equal.
            EXPECT_EQ(expected.lexically_normal(), resolved->lexically_normal());
        }
        else
        {
            EXPECT_FALSE(resolved.has_value());
        }
    }
}

TEST(FixturePathTest, RefusesLinksLeadingOut)
{
    testsupport::ScopedMapServer folder;
    ASSERT_TRUE(folder.started());
    ASSERT_TRUE(folder.writeFile("public/inside.txt", "in"));
    ASSERT_TRUE(folder.writeFile("secret.txt", "out"));
    const auto root = folder.root() / "public";
    std::filesystem::create_directory_symlink(folder.root(), root / "out");
    std::filesystem::create_symlink(folder.root() / "secret.txt", root / "secret-link.txt");
    std::filesystem::create_symlink(root / "inside.txt", root / "inside-link.txt");

    // Links are followed: one whose target lies outside root is refused, whether reached directly
    // or through a folder link, while a link to a file inside is accepted. A path that does not
    // exist still resolves, so existence is left to the caller.
    EXPECT_FALSE(resolveFixturePath(root, "/out/secret.txt").has_value());
    EXPECT_FALSE(resolveFixturePath(root, "/out").has_value());
    EXPECT_FALSE(resolveFixturePath(root, "/secret-link.txt").has_value());
    EXPECT_TRUE(resolveFixturePath(root, "/inside-link.txt").has_value());
    EXPECT_TRUE(resolveFixturePath(root, "/missing/file.xml").has_value());
}
} // namespace
} // namespace gavrona
