/*
 * Checks the URL text helpers. percentDecode decodes each escape once, accepts either hex case,
 * keeps a decoded NUL, turns '+' into a space only when asked, and yields nullopt for a truncated
 * or non-hex escape. splitTarget cuts at the first '?', and parseQuery splits on '&'.
 */
#include "UrlText.h"

#include <gtest/gtest.h>

namespace gavrona
{
namespace
{
struct DecodeCase
{
    const char* text;
    bool plusAsSpace;
    std::optional<std::string> decoded;
};

TEST(UrlTextTest, PercentDecode)
{
    const DecodeCase cases[] = {
        {"/a/b.xml", false, "/a/b.xml"},
        {"/a%20b", false, "/a b"},
        {"/%2e%2E/x", false, "/../x"},
        {"/a+b", false, "/a+b"},
        {"a+b", true, "a b"},
        {"%252e", false, "%2e"},
        {"%00", false, std::string(1, '\0')},
        {"%", false, std::nullopt},
        {"%4", false, std::nullopt},
        {"ab%4", false, std::nullopt},
        {"%zz", false, std::nullopt},
        {"", false, ""},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(testCase.decoded, percentDecode(testCase.text, testCase.plusAsSpace));
    }
}

TEST(UrlTextTest, SplitTargetAtFirstQuestionMark)
{
    EXPECT_EQ((std::pair<std::string, std::string>{"/a", "b=1?c"}), splitTarget("/a?b=1?c"));
    EXPECT_EQ((std::pair<std::string, std::string>{"/a", ""}), splitTarget("/a"));
    EXPECT_EQ((std::pair<std::string, std::string>{"/a", ""}), splitTarget("/a?"));
}

TEST(UrlTextTest, ParseQueryKeepsOrderAndDuplicates)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"name", "a b"},
        {"flag", ""},
        {"name", "x&y"},
        {"bad", "%zz"},
        {"compressType", "zip"},
    };
    // The empty piece between "&&" is dropped, a key without '=' gets an empty value, and a value
    // that cannot be decoded is kept raw rather than failing the whole query.
    EXPECT_EQ(expected, parseQuery("name=a+b&flag&&name=x%26y&bad=%zz&compressType=zip"));
    EXPECT_TRUE(parseQuery("").empty());
}
} // namespace
} // namespace gavrona
