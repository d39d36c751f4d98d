/*
 * Keeps script-visible members in registration order in one container, with separate
 * name-to-position indexes for methods and properties, so one name can be both a method and a
 * property. Adding a name already present for its kind replaces that member in place, keeping its
 * position. Lookups return pointers into the container or null, and the lists are built in
 * registration order.
 */
#include <algorithm>
#include <cassert>
#include <firebreath/ScriptTable.h>
#include <firebreath/variant.h>

namespace FB
{

void ScriptTable::add(Member member, Index& index)
{
    const auto found = index.find(member.name);
    if (found != index.end())
    {
        // Replacement keeps the old position, so listing order follows the first registration of a
        // name.
        m_members[found->second] = std::move(member);
        return;
    }
    // The index records the position the member is about to take.
    index.emplace(member.name, m_members.size());
    m_members.push_back(std::move(member));
}

void ScriptTable::addMethod(const std::string& name, Method method, ScriptSignature signature)
{
    assert(method);
    add(Member{name, MemberKind::Method, std::move(method), {}, {}, std::move(signature)},
        m_methodIndex);
}

void ScriptTable::addProperty(const std::string& name,
                              Getter getter,
                              Setter setter,
                              ScriptSignature signature)
{
    assert(getter);
    const MemberKind kind = setter ? MemberKind::ReadWriteProperty : MemberKind::ReadOnlyProperty;
    add(Member{name, kind, {}, std::move(getter), std::move(setter), std::move(signature)},
        m_propertyIndex);
}

void ScriptTable::add(const Member& member)
{
    // The member's kind picks the index, so a method named "x" never replaces a property named
    // "x".
    add(member, member.kind == MemberKind::Method ? m_methodIndex : m_propertyIndex);
}

const ScriptTable::Member* ScriptTable::findMethod(const std::string& name) const
{
    const auto found = m_methodIndex.find(name);
    return found == m_methodIndex.end() ? nullptr : &m_members[found->second];
}

const ScriptTable::Member* ScriptTable::findProperty(const std::string& name) const
{
    const auto found = m_propertyIndex.find(name);
    return found == m_propertyIndex.end() ? nullptr : &m_members[found->second];
}

std::vector<MemberInfo> ScriptTable::memberList() const
{
    std::vector<MemberInfo> list;
    list.reserve(m_members.size());
    for (const Member& member : m_members)
    {
        list.push_back({member.name, member.kind});
    }
    return list;
}

std::vector<std::string> ScriptTable::memberNames() const
{
    std::vector<std::string> names;
    names.reserve(m_members.size());
    for (const Member& member : m_members)
    {
        // A name is listed twice only when it is both a method and a property.
        const bool both =
            m_methodIndex.count(member.name) != 0 && m_propertyIndex.count(member.name) != 0;
        // A name that is both a method and a property has two entries but is listed once, at its
        // first position.
        if (!both || std::find(names.begin(), names.end(), member.name) == names.end())
        {
            names.push_back(member.name);
        }
    }
    return names;
}

const ScriptTable& ScriptTable::none()
{
    // Shared empty table, used as the starting class table of every JSAPIAuto.
    static const ScriptTable table;
    return table;
}

} // namespace FB
