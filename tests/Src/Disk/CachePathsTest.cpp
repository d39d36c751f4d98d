/*
 * Checks that IsSafeFileName accepts plain, dotted and non-ASCII names but refuses empty or
 * dot-only names, separators, colons and control characters, and that BuildCachePath joins only
 * such names below the cache root. It refuses the whole path when any name fails or when
 * g_strCachePath is unsettled or lacks its trailing separator.
 */
#include "TemporaryCacheRoot.h"

#include <Disk/CachePaths.h>
#include <GlobalConstants.h>
#include <gtest/gtest.h>

using PLTX::PltxUnicodeString;

// The one check every page, server and archive name passes before it becomes a path.
TEST(CachePaths, IsSafeFileNameRefusesAnythingThatCouldLeaveItsFolder)
{
    struct Case
    {
        // Built with an explicit length in the NUL case, so the embedded "\0" stays part of the
        // name.
        PltxUnicodeString name;
        bool safe;
    };
    const Case cases[] = {
        {u"-1234567.png", true},
        {u"Scene 1 (copy)", true},
        {u"地形.gct", true},
        {u".hidden", true},
        {u"", false},
        {u".", false},
        {u"..", false},
        {u"a/b", false},
        {u"a\\b", false},
        {u"/etc", false},
        {u"C:evil", false},
        {u"name:stream", false},
        {PltxUnicodeString(u"a\0b", 3), false},
        {u"line\nbreak", false},
        {u"del\x7f", false},
        {u"c1\x85", false},
    };
    for (const Case& c : cases)
    {
        // Names the failing entry, since the table gives no other clue.
        SCOPED_TRACE(c.name.ToStd());
        EXPECT_EQ(c.safe, IsSafeFileName(c.name));
    }
}

TEST(CachePaths, BuildCachePathJoinsCheckedNamesBelowTheRoot)
{
    gavrona::testsupport::TemporaryCacheRoot cache;
    // The trailing "/" lets the expected paths be joined by plain concatenation.
    const std::string root = cache.root().string() + "/";

    auto path = BuildCachePath(g_strDownloadsFolder, {u"123", u"123.zip"});
    ASSERT_TRUE(path);
    // Written without the folder's "./".
    EXPECT_EQ(root + "resource/downloads/123/123.zip", path->ToStd());
    // With no names the result is the folder itself, still ending in "/".
    auto folder = BuildCachePath(g_strDownloadsFolder, {});
    ASSERT_TRUE(folder);
    EXPECT_EQ(root + "resource/downloads/", folder->ToStd());

    // One unsafe name refuses the whole path, even after a safe one.
    EXPECT_FALSE(BuildCachePath(g_strDownloadsFolder, {u"ok", u".."}));
    EXPECT_FALSE(BuildCachePath(g_strDownloadsFolder, {u"../../etc/passwd"}));

    // These later steps leave g_strCachePath unusable for anything that runs after them here.
    g_strCachePath.Set(PltxUnicodeString(u"default"));
    EXPECT_FALSE(BuildCachePath(g_strDownloadsFolder, {u"a.png"})) << "root not settled";
    g_strCachePath.Set(PltxUnicodeString(u"/no/trailing/separator"));
    EXPECT_FALSE(BuildCachePath(g_strDownloadsFolder, {u"a.png"}));
}
