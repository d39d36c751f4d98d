#include <browser/ScriptText.h>
#include <gtest/gtest.h>

namespace
{

using gavrona::browser::ScriptText;

// UTF-8 and the script engine's form of the same text.
struct Pair
{
    const char* utf8;
    const char* script;
};

TEST(ScriptTextTest, ConvertsCharactersBeyondTheBasicPlaneBothWays)
{
    const Pair cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"h\xC3\xA9 \xE2\x82\xAC", "h\xC3\xA9 \xE2\x82\xAC"},
        {"\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},
        {"a\xF0\x90\x80\x80z\xF4\x8F\xBF\xBF",
         "a\xED\xA0\x80\xED\xB0\x80z\xED\xAF\xBF\xED\xBF\xBF"},
    };
    for (const Pair& pair : cases)
    {
        SCOPED_TRACE(pair.utf8);
        EXPECT_EQ(pair.script, ScriptText::fromUtf8(pair.utf8));
        EXPECT_EQ(pair.utf8, ScriptText::toUtf8(pair.script));
    }
}

TEST(ScriptTextTest, LoneSurrogatesAndBrokenSequences)
{
    const Pair toUtf8[] = {
        {"\xEF\xBF\xBD", "\xED\xA0\xBD"},                         // high surrogate alone
        {"\xEF\xBF\xBDx", "\xED\xB8\x80x"},                       // low surrogate alone
        {"\xEF\xBF\xBD\xEF\xBF\xBD", "\xED\xB8\x80\xED\xA0\xBD"}, // pair in the wrong order
        {"\xED\xA0", "\xED\xA0"},                                 // cut short: kept
    };
    for (const Pair& pair : toUtf8)
    {
        SCOPED_TRACE(pair.script);
        EXPECT_EQ(pair.utf8, ScriptText::toUtf8(pair.script));
    }
    // A four-byte lead without its continuation bytes is kept as it is.
    EXPECT_EQ("\xF0\x9F", ScriptText::fromUtf8("\xF0\x9F"));
}

} // namespace
