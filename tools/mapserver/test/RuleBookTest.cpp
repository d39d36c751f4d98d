/*
 * Checks RuleBook with table-driven and scenario tests. problemOf and set must agree on which
 * MapServerRule values are usable. take(method, path) must pick the most specific matching rule
 * and consume counted rules, and set must replace an entry that has the same key. Each test builds
 * its own RuleBook, so no state carries from one test to the next.
 */
#include "RuleBook.h"

#include <gtest/gtest.h>
#include <mapserver/MapServer.h>

namespace gavrona
{
namespace
{
// Fills only path, status and the prefix flag and leaves every other field at its default; with
// prefix false the precedence test shows the rule matching only the exact path.
MapServerRule ruleWithStatus(const std::string& path, int status, bool prefix = false)
{
    MapServerRule rule;
    rule.path = path;
    rule.status = status;
    rule.prefix = prefix;
    return rule;
}

struct ProblemCase
{
    const char* name;
    MapServerRule rule;
    bool usable;
};

TEST(RuleBookTest, ProblemOf)
{
    // withDelay and withTrickle start from status 0, which is usable on its own (the "no status"
    // row), so each of their rows passes or fails only on the field the lambda sets.
    auto withDelay = [](std::chrono::milliseconds delay)
    {
        auto rule = ruleWithStatus("/a", 0);
        rule.delay = delay;
        return rule;
    };
    auto withTrickle = [](std::chrono::milliseconds interval)
    {
        auto rule = ruleWithStatus("/a", 0);
        rule.trickleInterval = interval;
        return rule;
    };
    auto withCount = [](int count)
    {
        auto rule = ruleWithStatus("/a", 500);
        rule.count = count;
        return rule;
    };
    // The rows pin the bounds: the path is non-empty and starts with '/', the status is 0 or 100
    // through 599 inclusive, and the delay and trickle interval run from 0 to MapServer::kMaxDelay
    // inclusive. The count is positive or -1, and 0 and -2 are rejected.
    const ProblemCase cases[] = {
        {"plain", ruleWithStatus("/a", 500), true},
        {"no status", ruleWithStatus("/a", 0), true},
        {"empty path", ruleWithStatus("", 500), false},
        {"relative path", ruleWithStatus("a", 500), false},
        {"status 99", ruleWithStatus("/a", 99), false},
        {"status 600", ruleWithStatus("/a", 600), false},
        {"status 100", ruleWithStatus("/a", 100), true},
        {"status 599", ruleWithStatus("/a", 599), true},
        {"longest delay", withDelay(MapServer::kMaxDelay), true},
        {"too long delay", withDelay(MapServer::kMaxDelay + std::chrono::milliseconds(1)), false},
        {"negative delay", withDelay(std::chrono::milliseconds(-1)), false},
        {"longest trickle", withTrickle(MapServer::kMaxDelay), true},
        {"too slow trickle",
         withTrickle(MapServer::kMaxDelay + std::chrono::milliseconds(1)),
         false},
        {"negative trickle", withTrickle(std::chrono::milliseconds(-1)), false},
        {"count 1", withCount(1), true},
        {"count forever", withCount(-1), true},
        {"count 0", withCount(0), false},
        {"count -2", withCount(-2), false},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // problemOf is static and reports a problem as an engaged optional, so a usable rule is
        // one for which it returns nothing.
        EXPECT_EQ(testCase.usable, !RuleBook::problemOf(testCase.rule).has_value());
        RuleBook book;
        // set must reject exactly the rules problemOf flags, and a rejected rule must leave the
        // fresh book empty, which the size check confirms.
        EXPECT_EQ(testCase.usable, book.set(testCase.rule));
        EXPECT_EQ(testCase.usable ? 1u : 0u, book.size());
    }
}

TEST(RuleBookTest, ExactBeatsPrefixAndLongerPrefixBeatsShorter)
{
    RuleBook book;
    ASSERT_TRUE(book.set(ruleWithStatus("/", 501, true)));
    ASSERT_TRUE(book.set(ruleWithStatus("/Scenes/", 502, true)));
    ASSERT_TRUE(book.set(ruleWithStatus("/Scenes/a.xml", 503)));

    struct Case
    {
        const char* path;
        int status;
    };
    // "/Scenes/a.xml/more" falls to the "/Scenes/" prefix, so the exact rule needs full equality;
    // "/login.xml" is caught only by the root prefix.
    const Case cases[] = {
        {"/Scenes/a.xml", 503},
        {"/Scenes/b.xml", 502},
        {"/Scenes/a.xml/more", 502},
        {"/login.xml", 501},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.path);
        const auto rule = book.take("GET", testCase.path);
        ASSERT_TRUE(rule.has_value());
        EXPECT_EQ(testCase.status, rule->status);
    }
}

TEST(RuleBookTest, MethodRuleBeatsAnyMethodRule)
{
    RuleBook book;
    auto post = ruleWithStatus("/login", 401);
    // The lower-case method is still chosen for a "POST" request below, so method matching ignores
    // case.
    post.method = "post";
    ASSERT_TRUE(book.set(ruleWithStatus("/login", 500)));
    ASSERT_TRUE(book.set(post));

    EXPECT_EQ(401, book.take("POST", "/login")->status);
    EXPECT_EQ(500, book.take("GET", "/login")->status);
    // Neither rule has the prefix flag, so the longer path misses both of them.
    EXPECT_FALSE(book.take("GET", "/login.xml").has_value());
}

TEST(RuleBookTest, CountRunsOutAndDropsTheRule)
{
    RuleBook book;
    auto rule = ruleWithStatus("/a", 500);
    rule.count = 2;
    ASSERT_TRUE(book.set(rule));

    // With count 2, the two matching takes use the rule up, while the miss on "/b" uses nothing;
    // the third take finds the rule already removed, and the size drops to 0.
    EXPECT_TRUE(book.take("GET", "/a").has_value());
    EXPECT_FALSE(book.take("GET", "/b").has_value());
    EXPECT_TRUE(book.take("GET", "/a").has_value());
    EXPECT_FALSE(book.take("GET", "/a").has_value());
    EXPECT_EQ(0u, book.size());
}

TEST(RuleBookTest, SetReplacesTheSameKey)
{
    RuleBook book;
    ASSERT_TRUE(book.set(ruleWithStatus("/a", 500)));
    // The same path and prefix flag replace the 500 rule with 404. The prefix rule that follows
    // has a different key, which gives two entries, and the exact 404 rule beats the 403 prefix
    // rule.
    ASSERT_TRUE(book.set(ruleWithStatus("/a", 404)));
    ASSERT_TRUE(book.set(ruleWithStatus("/a", 403, true)));
    EXPECT_EQ(2u, book.size());
    EXPECT_EQ(404, book.take("GET", "/a")->status);

    book.clear();
    EXPECT_EQ(0u, book.size());
    EXPECT_FALSE(book.take("GET", "/a").has_value());
}
} // namespace
} // namespace gavrona
