/*
 * Script-callable object whose methods and properties live in a ScriptTable. Each object reads a
 * shared class table until it registers its own member; then it keeps a private copy of the class
 * table plus its own registrations, rebuilt whenever the class table is swapped. GetProperty,
 * SetProperty and Invoke look a name up in the active table, report missing or read-only members
 * as invalid_member, and run the functor through guarded so failures reach the script as errors
 * that name the member.
 */
#include <cassert>
#include <exception>
#include <firebreath/JSAPIAuto.h>

namespace FB
{

namespace
{

// One shared string for every object that keeps the default description.
const std::string& defaultDescription()
{
    static const std::string description = "<JSAPI-Auto Javascript Object>";
    return description;
}

// Runs call and turns anything it throws into a script_error that names the script name.
template <class Call> auto guarded(const std::string& name, Call&& call) -> decltype(call())
{
    try
    {
        return call();
    }
    catch (const invalid_arguments& e)
    {
        // Argument errors keep their type, with the member name prefixed: "bad count" from method
        // resize becomes "resize: bad count".
        throw invalid_arguments(name + ": " + e.what());
    }
    catch (const script_error&)
    {
        // Other script errors pass through unchanged, without a prefix.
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

// Created on the first per-object registration only.
struct JSAPIAuto::ObjectMembers
{
    // The object's own registrations in order, replayed over a new class table.
    std::vector<ScriptTable::Member> added;
    // The class table followed by the object's own registrations.
    ScriptTable table;
};

// The class table pointer is never null: it starts at the shared empty table.
JSAPIAuto::JSAPIAuto() : m_classTable(&ScriptTable::none()) {}

JSAPIAuto::JSAPIAuto(const std::string& description) : m_classTable(&ScriptTable::none())
{
    if (description != defaultDescription())
    {
        // Only a description that differs from the default is stored, so the common case costs one
        // null pointer.
        m_description = std::make_unique<const std::string>(description);
    }
}

JSAPIAuto::~JSAPIAuto() = default;

const std::string& JSAPIAuto::getDescription() const
{
    return m_description ? *m_description : defaultDescription();
}

const ScriptTable& JSAPIAuto::table() const
{
    // Without own registrations the class table is read directly and nothing is copied.
    return m_objectMembers ? m_objectMembers->table : *m_classTable;
}

void JSAPIAuto::useClassTable(const ScriptTable& table)
{
    m_classTable = &table;
    if (m_objectMembers)
    {
        // The own registrations are replayed in order over the new class table, and
        // ScriptTable::add replaces by name, so an own member still hides a class member of the
        // same name.
        m_objectMembers->table = table;
        for (const ScriptTable::Member& member : m_objectMembers->added)
        {
            m_objectMembers->table.add(member);
        }
    }
}

void JSAPIAuto::addObjectMember(const ScriptTable::Member& member)
{
    if (!m_objectMembers)
    {
        m_objectMembers = std::make_unique<ObjectMembers>();
        // The first registration copies the class table, so the object keeps every class member
        // beside its own.
        m_objectMembers->table = *m_classTable;
    }
    m_objectMembers->added.push_back(member);
    m_objectMembers->table.add(member);
}

void JSAPIAuto::registerMethod(const std::string& name, CallMethodFunctor method)
{
    assert(method);
    // The stored method ignores the object argument and calls the functor with the arguments
    // alone.
    addObjectMember({name,
                     MemberKind::Method,
                     [method = std::move(method)](JSAPIAuto&, const VariantList& args)
                     { return method(args); },
                     {},
                     {},
                     {}});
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
    ScriptTable::Setter setter;
    // Without a set functor the member has no setter and is read-only, which SetProperty reports.
    if (functors.set)
    {
        setter = [set = functors.set](JSAPIAuto&, const variant& value) { set(value); };
    }
    addObjectMember({name,
                     functors.set ? MemberKind::ReadWriteProperty : MemberKind::ReadOnlyProperty,
                     {},
                     [get = functors.get](JSAPIAuto&) { return get(); },
                     std::move(setter),
                     {}});
}

std::vector<JSAPIAuto::MemberInfo> JSAPIAuto::getMemberList() const
{
    return table().memberList();
}

std::vector<std::string> JSAPIAuto::getMemberNames() const
{
    return table().memberNames();
}

bool JSAPIAuto::HasMethod(const std::string& name) const
{
    return table().findMethod(name) != nullptr;
}

bool JSAPIAuto::HasProperty(const std::string& name) const
{
    return table().findProperty(name) != nullptr;
}

variant JSAPIAuto::GetProperty(const std::string& name)
{
    const ScriptTable::Member* member = table().findProperty(name);
    if (!member)
    {
        throw invalid_member("no property " + name);
    }
    // getter refers into the active table member and is used at once, before anything else changes
    // the table.
    const ScriptTable::Getter& getter = member->getter;
    return guarded(name, [this, &getter] { return getter(*this); });
}

void JSAPIAuto::SetProperty(const std::string& name, const variant& value)
{
    const ScriptTable::Member* member = table().findProperty(name);
    if (!member)
    {
        throw invalid_member("no property " + name);
    }
    const ScriptTable::Setter& setter = member->setter;
    // Read-only is checked before guarded runs, so it comes out as invalid_member without a name
    // prefix.
    if (!setter)
    {
        throw invalid_member("property " + name + " is read-only");
    }
    guarded(name, [this, &setter, &value] { setter(*this, value); });
}

variant JSAPIAuto::Invoke(const std::string& name, const VariantList& args)
{
    // Methods and properties have separate indexes, so invoking a name registered only as a
    // property fails here with "no method".
    const ScriptTable::Member* member = table().findMethod(name);
    if (!member)
    {
        throw invalid_member("no method " + name);
    }
    const ScriptTable::Method& method = member->method;
    return guarded(name, [this, &method, &args] { return method(*this, args); });
}

} // namespace FB
