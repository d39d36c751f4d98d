/*
 * Holds the misbehaviour rules in one vector under one mutex. set rejects what problemOf finds
 * wrong and otherwise replaces the rule with the same path, prefix flag and method, or appends.
 * take ranks the matching rules with isBetter, returns a copy of the best and spends one use of
 * its count.
 */
#include "RuleBook.h"

#include <mapserver/MapServer.h>
#include <strings.h>

namespace gavrona
{
namespace
{
bool sameMethod(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool matches(const MapServerRule& rule, const std::string& method, const std::string& path)
{
    // An empty rule method matches any request method.
    if (!rule.method.empty() && !sameMethod(rule.method, method))
        return false;
    if (rule.prefix)
        return path.compare(0, rule.path.size(), rule.path) == 0;
    return path == rule.path;
}

/// Orders matching rules: exact, then longer prefix, then naming the method.
bool isBetter(const MapServerRule& candidate, const MapServerRule& best)
{
    if (candidate.prefix != best.prefix)
        return !candidate.prefix;
    if (candidate.path.size() != best.path.size())
        return candidate.path.size() > best.path.size();
    // When neither rule wins, the earlier rule in the vector stays best, since take replaces only
    // when this is strictly true.
    return !candidate.method.empty() && best.method.empty();
}
} // namespace

std::optional<std::string> RuleBook::problemOf(const MapServerRule& rule)
{
    if (rule.path.empty() || rule.path.front() != '/')
        return "the path must begin with \"/\"";
    if (rule.status != 0 && (rule.status < 100 || rule.status > 599))
        return "the status must be 0 or 100 to 599";
    if (rule.delay.count() < 0 || rule.delay > MapServer::kMaxDelay)
        return "the delay must be 0 to " + std::to_string(MapServer::kMaxDelay.count()) + " ms";
    if (rule.trickleInterval.count() < 0 || rule.trickleInterval > MapServer::kMaxDelay)
        return "the trickle interval must be 0 to " + std::to_string(MapServer::kMaxDelay.count()) +
               " ms";
    // A count of -1 means the rule never runs out; take only counts down positive counts.
    if (rule.count == 0 || rule.count < -1)
        return "the count must be -1 or above 0";
    return std::nullopt;
}

bool RuleBook::set(const MapServerRule& rule)
{
    if (problemOf(rule))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& existing : m_rules)
    {
        // Paths compare exactly but methods ignore case, so "get" replaces a "GET" rule.
        if (existing.path == rule.path && existing.prefix == rule.prefix &&
            sameMethod(existing.method, rule.method))
        {
            existing = rule;
            return true;
        }
    }
    m_rules.push_back(rule);
    return true;
}

void RuleBook::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rules.clear();
}

std::size_t RuleBook::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rules.size();
}

std::optional<MapServerRule> RuleBook::take(const std::string& method, const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto best = m_rules.end();
    for (auto it = m_rules.begin(); it != m_rules.end(); ++it)
    {
        if (matches(*it, method, path) && (best == m_rules.end() || isBetter(*it, *best)))
            best = it;
    }
    if (best == m_rules.end())
        return std::nullopt;

    MapServerRule taken = *best;
    // The copy is made before the count drops, so the caller sees the count as it was; a rule with
    // count 1 is erased on this take.
    if (best->count > 0 && --best->count == 0)
        m_rules.erase(best);
    return taken;
}

} // namespace gavrona
