#pragma once

#include <mapserver/MapServerRule.h>
#include <mapserver/RecordedRequest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gavrona
{
class RequestLog;
class RuleBook;

/// The map server's control API under MapServer::kControlPrefix, for shell and page scripts.
/// Parameters come from the query string and from a form body ("a=1&b=2", any content type; a
/// body sent as application/x-www-form-urlencoded is limited to 8 KiB by the HTTP library).
///
/// - GET ping: "ok".
/// - POST rule: sets a rule (MapServerRule) from path (required), prefix (0/1), method, status,
///   delay (ms), body, type (content type of body), truncate (bytes sent) and count; "ok", or
///   400 with the reason.
/// - POST clear-rules: drops every rule; "ok".
/// - POST clear-log: empties the request log; "ok".
/// - POST reset: both of the above; "ok".
/// - GET log: the request log; format=text (default, formatLogText) or format=json
///   (formatLogJson).
/// - GET count: the number of logged requests of the path given as path (required), of the
///   method given as method when present, in decimal.
///
/// Other paths under the prefix answer 404; the wrong method answers 405. Every text answer ends
/// with a line feed.
class ControlApi
{
public:
    /// One answer of the control API.
    struct Answer
    {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
    };

    /// The result of reading a rule from parameters: the rule, or the reason it was refused.
    struct RuleParse
    {
        std::optional<MapServerRule> rule;
        std::string error;
    };

    ControlApi(RuleBook& rules, RequestLog& log);

    /// Answers one control request; `command` is the decoded path after the prefix.
    Answer handle(const std::string& method,
                  const std::string& command,
                  const std::vector<std::pair<std::string, std::string>>& params) const;

    /// Reads a rule from the "rule" parameters; unknown names and malformed numbers are refused.
    static RuleParse parseRule(const std::vector<std::pair<std::string, std::string>>& params);
    /// One line per request: method, target and status, separated by single spaces.
    static std::string formatLogText(const std::vector<RecordedRequest>& requests);
    /// A JSON array with one object per request: "method", "target", "path", "query", "params"
    /// (object, first value of each name), "headers" (object, first value of each name), "body"
    /// and "status". Text that is not valid UTF-8 has each byte above 0x7F written as a code
    /// point of the same value.
    static std::string formatLogJson(const std::vector<RecordedRequest>& requests);

private:
    RuleBook& m_rules;
    RequestLog& m_log;
};

} // namespace gavrona
