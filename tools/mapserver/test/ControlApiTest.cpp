/*
 * Tests ControlApi on its own: parseRule turns name/value pairs into a rule or an error text,
 * handle runs a method and command name against a RuleBook and RequestLog, and formatLogJson
 * renders recorded requests as a JSON array. The handle tests change state through commands, then
 * read the sizes of the shared RuleBook and RequestLog to see which store each command touched.
 */
#include "ControlApi.h"

#include "RequestLog.h"
#include "RuleBook.h"

#include <gtest/gtest.h>

namespace gavrona
{
namespace
{
using Params = std::vector<std::pair<std::string, std::string>>;

TEST(ControlApiTest, ParseRuleReadsEveryParameter)
{
    // Every known parameter at once: prefix takes "1" as true, delay is read as milliseconds and
    // truncate as a byte count.
    const auto parse = ControlApi::parseRule({{"path", "/Scenes/"},
                                              {"prefix", "1"},
                                              {"method", "GET"},
                                              {"status", "503"},
                                              {"delay", "40"},
                                              {"body", "<a/>"},
                                              {"type", "text/xml"},
                                              {"truncate", "7"},
                                              {"count", "3"}});
    ASSERT_TRUE(parse.rule.has_value()) << parse.error;
    const auto& rule = *parse.rule;
    EXPECT_EQ("/Scenes/", rule.path);
    EXPECT_TRUE(rule.prefix);
    EXPECT_EQ("GET", rule.method);
    EXPECT_EQ(503, rule.status);
    EXPECT_EQ(std::chrono::milliseconds(40), rule.delay);
    EXPECT_EQ(std::optional<std::string>("<a/>"), rule.body);
    EXPECT_EQ("text/xml", rule.contentType);
    EXPECT_EQ(std::optional<std::size_t>(7), rule.truncateAfter);
    EXPECT_EQ(3, rule.count);
}

TEST(ControlApiTest, ParseRuleDefaults)
{
    // Only path is required; an absent status leaves 0 and an absent count leaves -1.
    const auto parse = ControlApi::parseRule({{"path", "/a"}});
    ASSERT_TRUE(parse.rule.has_value());
    EXPECT_FALSE(parse.rule->prefix);
    EXPECT_EQ(0, parse.rule->status);
    EXPECT_FALSE(parse.rule->body.has_value());
    EXPECT_FALSE(parse.rule->truncateAfter.has_value());
    EXPECT_EQ(-1, parse.rule->count);
}

struct RefusedCase
{
    const char* name;
    Params params;
};

TEST(ControlApiTest, ParseRuleRefusesMalformedParameters)
{
    // Each case breaks one rule: path is mandatory, names come from a fixed set, numbers must be
    // digits with nothing after them, an empty value is no number, truncate cannot be negative,
    // and prefix refuses words it does not know.
    const RefusedCase cases[] = {
        {"no path", {{"status", "500"}}},
        {"unknown name", {{"path", "/a"}, {"colour", "red"}}},
        {"status text", {{"path", "/a"}, {"status", "five"}}},
        {"status trailing", {{"path", "/a"}, {"status", "500x"}}},
        {"empty delay", {{"path", "/a"}, {"delay", ""}}},
        {"negative truncate", {{"path", "/a"}, {"truncate", "-1"}}},
        {"prefix word", {{"path", "/a"}, {"prefix", "maybe"}}},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        const auto parse = ControlApi::parseRule(testCase.params);
        EXPECT_FALSE(parse.rule.has_value());
        EXPECT_FALSE(parse.error.empty());
    }
}

// m_control is declared after both stores, so they are already built when it is constructed from
// them.
class ControlApiHandleTest : public ::testing::Test
{
protected:
    RuleBook m_rules;
    RequestLog m_log;
    ControlApi m_control{m_rules, m_log};
};

TEST_F(ControlApiHandleTest, RuleSetsAndRefuses)
{
    // handle checks ranges as well as parsing: status 700 and a 60000 ms delay are 400, a missing
    // path is 400, and GET on rule is 405; none of these adds a rule, so the book stays at one.
    EXPECT_EQ(200, m_control.handle("POST", "rule", {{"path", "/a"}, {"status", "500"}}).status);
    EXPECT_EQ(1u, m_rules.size());
    EXPECT_EQ(400, m_control.handle("POST", "rule", {{"path", "/a"}, {"status", "700"}}).status);
    EXPECT_EQ(400, m_control.handle("POST", "rule", {{"path", "/a"}, {"delay", "60000"}}).status);
    EXPECT_EQ(400, m_control.handle("POST", "rule", {{"status", "500"}}).status);
    EXPECT_EQ(405, m_control.handle("GET", "rule", {{"path", "/a"}}).status);
    EXPECT_EQ(1u, m_rules.size());
}

TEST_F(ControlApiHandleTest, CountLogAndResets)
{
    RecordedRequest request;
    request.method = "GET";
    request.target = "/a.xml?x=1";
    request.path = "/a.xml";
    request.query = "x=1";
    request.params = {{"x", "1"}};
    request.status = 200;
    m_log.add(request);
    request.method = "POST";
    m_log.add(request);

    // count matches the path exactly and, when given, the method without regard to case, so "post"
    // finds only the second entry; a missing path is 400.
    EXPECT_EQ("2\n", m_control.handle("GET", "count", {{"path", "/a.xml"}}).body);
    EXPECT_EQ("1\n",
              m_control.handle("GET", "count", {{"path", "/a.xml"}, {"method", "post"}}).body);
    EXPECT_EQ("0\n", m_control.handle("GET", "count", {{"path", "/b.xml"}}).body);
    EXPECT_EQ(400, m_control.handle("GET", "count", {}).status);

    // The plain log has one line per request, in the order added: method, full target with its
    // query, and status.
    EXPECT_EQ("GET /a.xml?x=1 200\nPOST /a.xml?x=1 200\n", m_control.handle("GET", "log", {}).body);
    const auto json = m_control.handle("GET", "log", {{"format", "json"}});
    EXPECT_EQ("application/json", json.contentType);
    EXPECT_EQ('[', json.body.front());
    EXPECT_EQ(400, m_control.handle("GET", "log", {{"format", "yaml"}}).status);

    // clear-log and clear-rules each empty only their own store; reset empties both and, like
    // rule, is refused for GET with 405.
    ASSERT_TRUE(m_control.handle("POST", "rule", {{"path", "/a"}}).status == 200);
    EXPECT_EQ(200, m_control.handle("POST", "clear-log", {}).status);
    EXPECT_EQ(0u, m_log.size());
    EXPECT_EQ(1u, m_rules.size());
    EXPECT_EQ(200, m_control.handle("POST", "clear-rules", {}).status);
    EXPECT_EQ(0u, m_rules.size());

    m_log.add(request);
    ASSERT_TRUE(m_control.handle("POST", "rule", {{"path", "/a"}}).status == 200);
    EXPECT_EQ(405, m_control.handle("GET", "reset", {}).status);
    EXPECT_EQ(200, m_control.handle("POST", "reset", {}).status);
    EXPECT_EQ(0u, m_log.size());
    EXPECT_EQ(0u, m_rules.size());

    EXPECT_EQ("ok\n", m_control.handle("GET", "ping", {}).body);
    EXPECT_EQ(404, m_control.handle("GET", "nothing", {}).status);
}

TEST(ControlApiTest, FormatLogJsonEscapes)
{
    RecordedRequest request;
    request.method = "POST";
    request.target = "/login?a=1&a=2";
    request.path = "/login";
    request.query = "a=1&a=2";
    request.params = {{"a", "1"}, {"a", "2"}};
    request.headers = {{"Content-Type", "text/plain"}};
    request.body = "{\"k\":\"v\"}\n\x01\xc3\xa9";
    request.status = 404;

    EXPECT_EQ("[{\"method\":\"POST\",\"target\":\"/login?a=1&a=2\",\"path\":\"/login\","
              "\"query\":\"a=1&a=2\",\"params\":{\"a\":\"1\"},"
              "\"headers\":{\"Content-Type\":\"text/plain\"},"
              "\"body\":\"{\\\"k\\\":\\\"v\\\"}\\n\\u0001\xc3\xa9\",\"status\":404}]",
              ControlApi::formatLogJson({request}));

    request.body = "\xff";
    EXPECT_NE(std::string::npos, ControlApi::formatLogJson({request}).find("\"body\":\"\\u00ff\""));
    EXPECT_EQ("[]", ControlApi::formatLogJson({}));
}
} // namespace
} // namespace gavrona
