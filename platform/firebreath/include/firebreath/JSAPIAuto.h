#pragma once

#include <deque>
#include <firebreath/JSAPIImpl.h>
#include <firebreath/MethodConverter.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace FB
{

/// A scripting object whose methods and properties are registered by name in its constructor,
/// one line each: registerMethod("Add", make_method(this, &VXFoo::Add)). Registration order is
/// kept; a name may be both a method and a property; registering a name again as the same kind
/// replaces the functor and keeps the first position. Every failure inside a call, including
/// a C++ exception thrown by the member, reaches the caller as script_error.
class JSAPIAuto : public JSAPIImpl
{
public:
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

    /// An object with no script names; description is what the page sees as its text.
    explicit JSAPIAuto(const std::string& description = "<JSAPI-Auto Javascript Object>");
    ~JSAPIAuto() override;

    /// Registers the script method name.
    void registerMethod(const std::string& name, CallMethodFunctor method);
    /// Registers the read-only property name.
    void registerProperty(const std::string& name, GetPropFunctor getter);
    /// Registers the read-write property name.
    void registerProperty(const std::string& name, GetPropFunctor getter, SetPropFunctor setter);
    /// Registers name as made by make_property: read-write when it has a setter.
    void registerProperty(const std::string& name, const PropertyFunctors& functors);

    /// Every registration in order, a name registered as method and property appearing twice.
    std::vector<MemberInfo> getMemberList() const;
    /// The description given at construction.
    const std::string& getDescription() const { return m_description; }

    bool HasMethod(const std::string& name) const override;
    bool HasProperty(const std::string& name) const override;
    variant GetProperty(const std::string& name) override;
    void SetProperty(const std::string& name, const variant& value) override;
    variant Invoke(const std::string& name, const VariantList& args) override;
    std::vector<std::string> getMemberNames() const override;

private:
    struct Member
    {
        std::string name;
        MemberKind kind;
        CallMethodFunctor method;
        GetPropFunctor getter;
        SetPropFunctor setter;
    };

    void registerMember(Member member, std::unordered_map<std::string, std::size_t>& index);

    std::string m_description;
    // A deque, so registering names during a call does not move the functor being run.
    std::deque<Member> m_members;
    std::unordered_map<std::string, std::size_t> m_methodIndex;
    std::unordered_map<std::string, std::size_t> m_propertyIndex;
};

using JSAPIAutoPtr = boost::shared_ptr<JSAPIAuto>;

} // namespace FB
