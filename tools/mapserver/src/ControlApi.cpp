/*
 * Parses and answers control requests: handle dispatches on the command name, checks the method,
 * then reads or changes the RuleBook and RequestLog it holds by reference, so both must outlive
 * it. A rule passes parseRule and then RuleBook::problemOf before it is set. The log is written as
 * text lines or as hand-built JSON, with strings escaped here.
 */
#include "ControlApi.h"

#include "RequestLog.h"
#include "RuleBook.h"

#include <charconv>
#include <cstdio>
#include <set>

namespace gavrona
{
namespace
{
// Accepts only text that from_chars consumes whole: "250" gives 250, while "", "250ms" and " 250"
// give nothing.
template <class Number> std::optional<Number> readNumber(const std::string& text)
{
    Number value{};
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// An empty value counts as true, so "prefix=" raises the flag; anything not listed is refused.
std::optional<bool> readFlag(const std::string& text)
{
    if (text == "1" || text == "true" || text == "yes" || text.empty())
        return true;
    if (text == "0" || text == "false" || text == "no")
        return false;
    return std::nullopt;
}

// The first value given for the name; an absent name and an empty value both give an empty string.
std::string findParam(const std::vector<std::pair<std::string, std::string>>& params,
                      const std::string& name)
{
    for (const auto& [key, value] : params)
    {
        if (key == name)
            return value;
    }
    return {};
}

// Checks well-formed UTF-8 by decoding each sequence: the lead byte fixes the length, each
// following byte must be 10xxxxxx, and the decoded value must be within Unicode and outside the
// surrogate range.
bool isValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned int codePoint = 0;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0)
        {
            length = 2;
            codePoint = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            length = 3;
            codePoint = lead & 0x0F;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            length = 4;
            codePoint = lead & 0x07;
        }
        else
        {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // The smallest value each length may carry, indexed by length, so overlong forms are
        // refused: C0 80 decodes to 0, below 0x80, and fails.
        static const unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

void appendJsonString(std::string& out, const std::string& text)
{
    const bool utf8 = isValidUtf8(text);
    out.push_back('"');
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        char escape[8];
        if (c == '"' || c == '\\')
        {
            out.push_back('\\');
            out.push_back(c);
        }
        else if (c == '\n')
        {
            out += "\\n";
        }
        else if (c == '\r')
        {
            out += "\\r";
        }
        else if (c == '\t')
        {
            out += "\\t";
        }
        else if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && !utf8))
        {
            // Other control bytes and DEL get a four-digit escape; the buffer holds its six
            // characters plus the terminator.
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        }
        else
        {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

void appendJsonObject(std::string& out,
                      const std::vector<std::pair<std::string, std::string>>& pairs)
{
    // Keys already written are skipped, so the first value of a repeated name wins:
    // (a,1),(a,2),(b,3) gives {"a":"1","b":"3"}.
    std::set<std::string> written;
    out.push_back('{');
    for (const auto& [key, value] : pairs)
    {
        if (!written.insert(key).second)
            continue;
        if (written.size() > 1)
            out.push_back(',');
        appendJsonString(out, key);
        out.push_back(':');
        appendJsonString(out, value);
    }
    out.push_back('}');
}

ControlApi::Answer plainAnswer(int status, const std::string& text)
{
    ControlApi::Answer answer;
    answer.status = status;
    // Every plain answer ends in a line feed.
    answer.body = text + "\n";
    return answer;
}
} // namespace

ControlApi::ControlApi(RuleBook& rules, RequestLog& log) : m_rules(rules), m_log(log) {}

ControlApi::Answer
ControlApi::handle(const std::string& method,
                   const std::string& command,
                   const std::vector<std::pair<std::string, std::string>>& params) const
{
    // HEAD is treated as GET; any other method is neither, so it answers 405 for every known
    // command.
    const bool isGet = method == "GET" || method == "HEAD";
    const bool isPost = method == "POST";

    if (command == "ping")
        return isGet ? plainAnswer(200, "ok") : plainAnswer(405, "use GET");
    if (command == "log")
    {
        if (!isGet)
            return plainAnswer(405, "use GET");
        const auto format = findParam(params, "format");
        // The JSON log gets a trailing line feed and the JSON type; the text log already ends each
        // line with one, and an empty log gives an empty body.
        if (format == "json")
        {
            Answer answer;
            answer.body = formatLogJson(m_log.snapshot()) + "\n";
            answer.contentType = "application/json";
            return answer;
        }
        // An unknown format is refused only after json was ruled out; an absent format falls
        // through to text.
        if (!format.empty() && format != "text")
            return plainAnswer(400, "format must be text or json");
        Answer answer;
        answer.body = formatLogText(m_log.snapshot());
        return answer;
    }
    if (command == "count")
    {
        if (!isGet)
            return plainAnswer(405, "use GET");
        const auto path = findParam(params, "path");
        if (path.empty())
            return plainAnswer(400, "path is required");
        // The method filter is passed as given, empty when the parameter is absent.
        return plainAnswer(200, std::to_string(m_log.count(path, findParam(params, "method"))));
    }
    if (command == "rule" || command == "clear-rules" || command == "clear-log" ||
        command == "reset")
    {
        if (!isPost)
            return plainAnswer(405, "use POST");
        if (command == "rule")
        {
            // Parsing checks only names and number syntax; ranges, such as a status of 600, are
            // left to RuleBook::problemOf, so nothing is set unless both accept the rule.
            const auto parse = parseRule(params);
            if (!parse.rule)
                return plainAnswer(400, parse.error);
            if (const auto problem = RuleBook::problemOf(*parse.rule))
                return plainAnswer(400, *problem);
            m_rules.set(*parse.rule);
            return plainAnswer(200, "ok");
        }
        if (command == "clear-rules" || command == "reset")
            m_rules.clear();
        if (command == "clear-log" || command == "reset")
            m_log.clear();
        return plainAnswer(200, "ok");
    }
    return plainAnswer(404, "unknown control request");
}

ControlApi::RuleParse
ControlApi::parseRule(const std::vector<std::pair<std::string, std::string>>& params)
{
    // Parameters are read in order; a repeated name overwrites the earlier value, and the first
    // unknown name or malformed value ends the parse with the rule left unset.
    RuleParse parse;
    MapServerRule rule;
    bool hasPath = false;
    for (const auto& [name, value] : params)
    {
        bool good = true;
        if (name == "path")
        {
            rule.path = value;
            hasPath = true;
        }
        else if (name == "prefix")
        {
            const auto flag = readFlag(value);
            good = flag.has_value();
            rule.prefix = flag.value_or(false);
        }
        else if (name == "method")
        {
            rule.method = value;
        }
        else if (name == "status")
        {
            const auto status = readNumber<int>(value);
            good = status.has_value();
            rule.status = status.value_or(0);
        }
        else if (name == "delay")
        {
            const auto delay = readNumber<long long>(value);
            good = delay.has_value();
            rule.delay = std::chrono::milliseconds(delay.value_or(0));
        }
        else if (name == "trickle")
        {
            const auto interval = readNumber<long long>(value);
            good = interval.has_value();
            rule.trickleInterval = std::chrono::milliseconds(interval.value_or(0));
        }
        else if (name == "body")
        {
            rule.body = value;
        }
        else if (name == "type")
        {
            rule.contentType = value;
        }
        else if (name == "truncate")
        {
            const auto bytes = readNumber<std::size_t>(value);
            good = bytes.has_value();
            // Stores the parsed count directly; on failure the parse returns just below, so the
            // empty value is never used.
            rule.truncateAfter = bytes;
        }
        else if (name == "count")
        {
            const auto count = readNumber<int>(value);
            good = count.has_value();
            rule.count = count.value_or(0);
        }
        else
        {
            parse.error = "unknown parameter \"" + name + "\"";
            return parse;
        }
        if (!good)
        {
            parse.error = "malformed value of \"" + name + "\"";
            return parse;
        }
    }
    // A path is the only required parameter; every other field keeps its MapServerRule default.
    if (!hasPath)
    {
        parse.error = "path is required";
        return parse;
    }
    parse.rule = rule;
    return parse;
}

// Each line reads "method target status", e.g. "GET /tiles/1.png?z=3 200", with the target still
// percent-encoded.
std::string ControlApi::formatLogText(const std::vector<RecordedRequest>& requests)
{
    std::string out;
    for (const auto& request : requests)
        out += request.method + " " + request.target + " " + std::to_string(request.status) + "\n";
    return out;
}

// Builds the array by hand, one object per request with the fields in a fixed order and commas
// only between objects; an empty log gives "[]".
std::string ControlApi::formatLogJson(const std::vector<RecordedRequest>& requests)
{
    std::string out = "[";
    for (std::size_t i = 0; i < requests.size(); ++i)
    {
        const auto& request = requests[i];
        if (i > 0)
            out.push_back(',');
        out += "{\"method\":";
        appendJsonString(out, request.method);
        out += ",\"target\":";
        appendJsonString(out, request.target);
        out += ",\"path\":";
        appendJsonString(out, request.path);
        out += ",\"query\":";
        appendJsonString(out, request.query);
        out += ",\"params\":";
        appendJsonObject(out, request.params);
        out += ",\"headers\":";
        appendJsonObject(out, request.headers);
        out += ",\"body\":";
        appendJsonString(out, request.body);
        out += ",\"status\":" + std::to_string(request.status) + "}";
    }
    out += "]";
    return out;
}

} // namespace gavrona
