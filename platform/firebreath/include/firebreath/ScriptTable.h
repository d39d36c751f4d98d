#pragma once

#include <cstddef>
#include <deque>
#include <firebreath/APITypes.h>
#include <firebreath/ScriptSignature.h>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace FB
{

class JSAPIAuto;

/// How a script name is registered.
enum class MemberKind
{
    Method,
    ReadOnlyProperty,
    ReadWriteProperty
};

/// One registered script name.
struct MemberInfo
{
    std::string name;
    MemberKind kind;

    friend bool operator==(const MemberInfo& a, const MemberInfo& b)
    {
        return a.name == b.name && a.kind == b.kind;
    }
};

/// The script names of a scripting class in registration order, each with the functors that
/// serve it for the object a call is made on. Registering a name again as the same kind replaces
/// its functors and keeps its first position; a name may be both a method and a property.
class ScriptTable
{
public:
    /// A method: takes the object and the page's arguments, returns the result.
    using Method = std::function<variant(JSAPIAuto&, const VariantList&)>;
    /// A property getter of the object.
    using Getter = std::function<variant(JSAPIAuto&)>;
    /// A property setter of the object; empty for a read-only property.
    using Setter = std::function<void(JSAPIAuto&, const variant&)>;

    /// One row: a method has method set, a property getter and, when writable, setter.
    struct Member
    {
        std::string name;
        MemberKind kind;
        Method method;
        Getter getter;
        Setter setter;
        /// The script types of the row, for the reference of the object model.
        ScriptSignature signature;
    };

    /// Registers the script method name; signature gives its script types.
    void addMethod(const std::string& name, Method method, ScriptSignature signature = {});
    /// Registers the property name, read-write when setter is not empty; signature gives its
    /// script types.
    void addProperty(const std::string& name,
                     Getter getter,
                     Setter setter = {},
                     ScriptSignature signature = {});
    /// Registers a row made by addMethod or addProperty again.
    void add(const Member& member);

    /// The method row of name; nullptr when there is none.
    const Member* findMethod(const std::string& name) const;
    /// The property row of name; nullptr when there is none.
    const Member* findProperty(const std::string& name) const;

    /// Every row's name and kind in order.
    std::vector<MemberInfo> memberList() const;
    /// Every row in order.
    const std::deque<Member>& members() const { return m_members; }
    /// Every name once, in order of first registration.
    std::vector<std::string> memberNames() const;

    /// The table without names.
    static const ScriptTable& none();

private:
    using Index = std::unordered_map<std::string, std::size_t>;

    void add(Member member, Index& index);

    // A deque, so registering names during a call does not move the functor being run.
    std::deque<Member> m_members;
    Index m_methodIndex;
    Index m_propertyIndex;
};

} // namespace FB
