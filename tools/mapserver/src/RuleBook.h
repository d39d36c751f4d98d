#pragma once

#include <cstddef>
#include <mapserver/MapServerRule.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace gavrona
{
/// The map server's misbehaviour rules; every member may be called from any thread.
class RuleBook
{
public:
    /// Why `rule` cannot be used (see MapServer::setRule), or nothing when it can.
    static std::optional<std::string> problemOf(const MapServerRule& rule);

    /// Adds a rule, replacing one with the same path, prefix flag and method (ignoring case);
    /// false when problemOf finds a problem.
    bool set(const MapServerRule& rule);
    /// Drops every rule.
    void clear();
    /// The number of rules in force.
    std::size_t size() const;
    /// The rule that applies to one request, counted against its count (a rule whose count runs
    /// out is dropped); nothing when none matches. Exact beats prefix, a longer prefix beats a
    /// shorter one, a rule naming the method beats one that does not.
    std::optional<MapServerRule> take(const std::string& method, const std::string& path);

private:
    mutable std::mutex m_mutex;
    std::vector<MapServerRule> m_rules;
};

} // namespace gavrona
