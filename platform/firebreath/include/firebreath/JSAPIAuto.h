#pragma once

#include <deque>
#include <firebreath/JSAPIImpl.h>
#include <firebreath/MethodConverter.h>
#include <firebreath/ScriptRegistrar.h>
#include <firebreath/ScriptTable.h>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace FB
{

/// A scripting object whose methods and properties are script names of its class, registered
/// one line each in the constructor into one table shared by every object of the class:
///     registerClassMembers<VXFoo>([](auto& r) { r.Method("Add", &VXFoo::Add); });
/// A derived class's table is its base's table followed by its own rows. Registration order is
/// kept; a name may be both a method and a property; registering a name again as the same kind
/// replaces the functor and keeps the first position. registerMethod and registerProperty add
/// names to one object only, after its class's names. Every failure inside a call, including a
/// C++ exception thrown by the member, reaches the caller as script_error.
class JSAPIAuto : public JSAPIImpl
{
public:
    /// How a script name is registered.
    using MemberKind = FB::MemberKind;
    /// One registered script name.
    using MemberInfo = FB::MemberInfo;

    /// An object with no script names, which the page sees as "<JSAPI-Auto Javascript Object>".
    JSAPIAuto();
    /// An object with no script names; description is what the page sees as its text.
    explicit JSAPIAuto(const std::string& description);
    ~JSAPIAuto() override;

    /// Registers the script method name on this object only.
    void registerMethod(const std::string& name, CallMethodFunctor method);
    /// Registers the read-only property name on this object only.
    void registerProperty(const std::string& name, GetPropFunctor getter);
    /// Registers the read-write property name on this object only.
    void registerProperty(const std::string& name, GetPropFunctor getter, SetPropFunctor setter);
    /// Registers name on this object only as made by make_property: read-write when it has a
    /// setter.
    void registerProperty(const std::string& name, const PropertyFunctors& functors);

    /// Every registration in order, a name registered as method and property appearing twice.
    std::vector<MemberInfo> getMemberList() const;
    /// Every row of this object's table in order, with the functors and script types.
    const std::deque<ScriptTable::Member>& getMemberRows() const { return table().members(); }
    /// The description given at construction.
    const std::string& getDescription() const;

    bool HasMethod(const std::string& name) const override;
    bool HasProperty(const std::string& name) const override;
    variant GetProperty(const std::string& name) override;
    void SetProperty(const std::string& name, const variant& value) override;
    variant Invoke(const std::string& name, const VariantList& args) override;
    std::vector<std::string> getMemberNames() const override;

protected:
    /// Gives this object the script names of class C (which calls it from its constructor): the
    /// names its base classes gave, then the rows describe adds through a ScriptRegistrar<C>.
    /// The table is built once, by the first object of C, and shared by all of them.
    template <class C, class Describe> void registerClassMembers(Describe describe)
    {
        static_assert(std::is_base_of_v<JSAPIAuto, C>, "C must be a scripting class");
        static const ScriptTable table = [this, &describe]
        {
            ScriptTable built = *m_classTable;
            ScriptRegistrar<C> registrar(built);
            describe(registrar);
            return built;
        }();
        useClassTable(table);
    }

private:
    struct ObjectMembers;

    const ScriptTable& table() const;
    void useClassTable(const ScriptTable& table);
    void addObjectMember(const ScriptTable::Member& member);

    const ScriptTable* m_classTable;
    // Names this object registered for itself and its table with them; null when it has none.
    std::unique_ptr<ObjectMembers> m_objectMembers;
    // Null for the default description, which most objects keep.
    std::unique_ptr<const std::string> m_description;
};

using JSAPIAutoPtr = boost::shared_ptr<JSAPIAuto>;

} // namespace FB
