#include <algorithm>
#include <cassert>
#include <exception>
#include <firebreath/JSAPIAuto.h>

namespace FB
{

namespace
{

// Runs call and turns anything it throws into a script_error that names the script name.
template <class Call> auto guarded(const std::string& name, Call&& call) -> decltype(call())
{
    try
    {
        return call();
    }
    catch (const invalid_arguments& e)
    {
        throw invalid_arguments(name + ": " + e.what());
    }
    catch (const script_error&)
    {
        throw;
    }
    catch (const std::exception& e)
    {
        throw script_error(name + ": " + e.what());
    }
    catch (...)
    {
        throw script_error(name + ": unknown error");
    }
}

} // namespace

JSAPIAuto::JSAPIAuto(const std::string& description) : m_description(description) {}

JSAPIAuto::~JSAPIAuto() = default;

void JSAPIAuto::registerMember(Member member, std::unordered_map<std::string, std::size_t>& index)
{
    const auto found = index.find(member.name);
    if (found != index.end())
    {
        m_members[found->second] = std::move(member);
        return;
    }
    index.emplace(member.name, m_members.size());
    m_members.push_back(std::move(member));
}

void JSAPIAuto::registerMethod(const std::string& name, CallMethodFunctor method)
{
    assert(method);
    registerMember({name, MemberKind::Method, std::move(method), {}, {}}, m_methodIndex);
}

void JSAPIAuto::registerProperty(const std::string& name, GetPropFunctor getter)
{
    registerProperty(name, PropertyFunctors{std::move(getter), {}});
}

void JSAPIAuto::registerProperty(const std::string& name,
                                 GetPropFunctor getter,
                                 SetPropFunctor setter)
{
    registerProperty(name, PropertyFunctors{std::move(getter), std::move(setter)});
}

void JSAPIAuto::registerProperty(const std::string& name, const PropertyFunctors& functors)
{
    assert(functors.get);
    const MemberKind kind =
        functors.set ? MemberKind::ReadWriteProperty : MemberKind::ReadOnlyProperty;
    registerMember({name, kind, {}, functors.get, functors.set}, m_propertyIndex);
}

std::vector<JSAPIAuto::MemberInfo> JSAPIAuto::getMemberList() const
{
    std::vector<MemberInfo> list;
    list.reserve(m_members.size());
    for (const Member& member : m_members)
    {
        list.push_back({member.name, member.kind});
    }
    return list;
}

std::vector<std::string> JSAPIAuto::getMemberNames() const
{
    std::vector<std::string> names;
    for (const Member& member : m_members)
    {
        if (std::find(names.begin(), names.end(), member.name) == names.end())
        {
            names.push_back(member.name);
        }
    }
    return names;
}

bool JSAPIAuto::HasMethod(const std::string& name) const
{
    return m_methodIndex.count(name) != 0;
}

bool JSAPIAuto::HasProperty(const std::string& name) const
{
    return m_propertyIndex.count(name) != 0;
}

variant JSAPIAuto::GetProperty(const std::string& name)
{
    const auto found = m_propertyIndex.find(name);
    if (found == m_propertyIndex.end())
    {
        throw invalid_member("no property " + name);
    }
    const GetPropFunctor& getter = m_members[found->second].getter;
    return guarded(name, [&getter] { return getter(); });
}

void JSAPIAuto::SetProperty(const std::string& name, const variant& value)
{
    const auto found = m_propertyIndex.find(name);
    if (found == m_propertyIndex.end())
    {
        throw invalid_member("no property " + name);
    }
    const SetPropFunctor& setter = m_members[found->second].setter;
    if (!setter)
    {
        throw invalid_member("property " + name + " is read-only");
    }
    guarded(name, [&setter, &value] { setter(value); });
}

variant JSAPIAuto::Invoke(const std::string& name, const VariantList& args)
{
    const auto found = m_methodIndex.find(name);
    if (found == m_methodIndex.end())
    {
        throw invalid_member("no method " + name);
    }
    const CallMethodFunctor& method = m_members[found->second].method;
    return guarded(name, [&method, &args] { return method(args); });
}

} // namespace FB
