#include <Scene/WaitingConfigues.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{
using PLTX::PltxUnicodeString;

// One configuration asked for by a scene entry.
struct Ask
{
    std::string path;
    const char* name;
    bool pending;
    const char* url;
};

// What the configurations an opening waits for must answer, kept the plain way: the names by
// path in the order they came, each once, and the pending addresses by path, the last one given
// standing.
struct Expected
{
    std::map<std::string, std::vector<PltxUnicodeString>> names;
    std::map<PltxUnicodeString, PltxUnicodeString> pending;

    void Add(const Ask& ask)
    {
        std::vector<PltxUnicodeString>& waiting = names[ask.path];
        if (std::find(waiting.begin(), waiting.end(), PltxUnicodeString(ask.name)) == waiting.end())
            waiting.emplace_back(ask.name);
        if (ask.pending)
            pending[PltxUnicodeString(ask.path.c_str())] = PltxUnicodeString(ask.url);
    }
};

void addAll(WaitingConfigues& waiting, Expected& expected, const std::vector<Ask>& asks)
{
    for (const Ask& ask : asks)
    {
        waiting.Add(ask.path, PltxUnicodeString(ask.name), ask.pending, PltxUnicodeString(ask.url));
        expected.Add(ask);
    }
}

void expectSame(const WaitingConfigues& waiting, const Expected& expected)
{
    for (const auto& [path, names] : expected.names)
    {
        SCOPED_TRACE(path);
        std::vector<PltxUnicodeString> found{PltxUnicodeString("untouched")};
        ASSERT_TRUE(waiting.NamesOf(path, found));
        EXPECT_EQ(names, found);
    }
    EXPECT_EQ(expected.pending, waiting.Pending());
    EXPECT_EQ(!expected.pending.empty(), waiting.AnyPending());
}

// Many scene entries, the paths sharing long beginnings as a scene's do, some asked for twice:
// enough that the table grows several times.
std::vector<Ask> manyEntries(bool pending)
{
    std::vector<Ask> asks;
    for (int i = 0; i < 1000; ++i)
    {
        const std::string path =
            "/cache/host_8080/Vectors/d" + std::to_string(i) + "/l" + std::to_string(i) + ".gcv";
        asks.push_back({path, "layer", pending, "u1"});
        if (i % 7 == 0)
            asks.push_back({path, i % 2 ? "layer" : "other", pending, "u2"});
    }
    return asks;
}

// The configurations waited for answer as the plain maps do, however they were asked for.
TEST(WaitingConfiguesTest, AnswersForEveryPathAsItWasAskedFor)
{
    struct Case
    {
        const char* what;
        std::vector<Ask> asks;
    };
    const Case cases[] = {
        {"one entry, downloaded on its own", {{"/c/a.gcv", "a", false, "ua"}}},
        {"one entry, pending", {{"/c/a.gcv", "a", true, "ua"}}},
        {"a data set shared by entries: each name once, in order",
         {{"/c/d/s.gcv", "b", false, ""},
          {"/c/d/s.gcv", "a", false, ""},
          {"/c/d/s.gcv", "b", false, ""},
          {"/c/d/s.gcv", "c", false, ""},
          {"/c/d/s.gcv", "a", false, ""}}},
        {"the address given last stands",
         {{"/c/a.gcv", "a", true, "first"}, {"/c/a.gcv", "b", true, "second"}}},
        {"paths of another case are other paths",
         {{"/c/A.gcv", "upper", true, "u"},
          {"/c/a.gcv", "lower", true, "l"},
          {"/C/a.gcv", "root", false, ""}}},
        {"paths beyond ASCII, in path order",
         {{"/c/\xc3\xa9t\xc3\xa9.gcv", "e", true, "ue"},
          {"/c/\xe6\x97\xa5.gcv", "j", true, "uj"},
          {"/c/z.gcv", "z", true, "uz"}}},
        {"many entries, pending", manyEntries(true)},
        {"many entries, downloaded on their own", manyEntries(false)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WaitingConfigues waiting;
        Expected expected;
        addAll(waiting, expected, c.asks);
        expectSame(waiting, expected);
        std::vector<PltxUnicodeString> names{PltxUnicodeString("untouched")};
        EXPECT_FALSE(waiting.NamesOf("/c/never.gcv", names));
        EXPECT_FALSE(waiting.NamesOf("/c/a.gc", names));
        EXPECT_EQ(std::vector<PltxUnicodeString>{PltxUnicodeString("untouched")}, names);
    }
}

// An opening forgets what the one before waited for, and the next one finds only its own.
TEST(WaitingConfiguesTest, ClearingForgetsEveryPathAndTheNextOpeningStartsAfresh)
{
    WaitingConfigues waiting;
    Expected first;
    addAll(waiting, first, manyEntries(true));
    waiting.Clear();
    std::vector<PltxUnicodeString> names;
    EXPECT_FALSE(waiting.NamesOf(manyEntries(true).front().path, names));
    EXPECT_TRUE(waiting.Pending().empty());
    EXPECT_FALSE(waiting.AnyPending());

    Expected second;
    addAll(waiting,
           second,
           {{"/c/x.gcv", "x", false, ""}, {manyEntries(true).back().path, "again", true, "u"}});
    expectSame(waiting, second);
    EXPECT_FALSE(waiting.NamesOf(manyEntries(true)[5].path, names));

    // A table that never had an entry answers too.
    WaitingConfigues empty;
    EXPECT_FALSE(empty.NamesOf("/c/a.gcv", names));
    EXPECT_TRUE(empty.Pending().empty());
}
} // namespace
