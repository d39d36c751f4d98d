#pragma once

#include <boost/make_shared.hpp>
#include <cstddef>
#include <firebreath/JSAPIAuto.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace gavrona::testsupport
{
/// Shorthands for the kinds of a scripting class's table.
constexpr auto kMethod = FB::JSAPIAuto::MemberKind::Method;
constexpr auto kGet = FB::JSAPIAuto::MemberKind::ReadOnlyProperty;
constexpr auto kGetSet = FB::JSAPIAuto::MemberKind::ReadWriteProperty;

/// Compares the registered script names, kinds and order of `object` with a class's table,
/// reporting the first row that differs.
inline void ExpectScriptNames(const FB::JSAPIAuto& object,
                              const std::vector<FB::JSAPIAuto::MemberInfo>& table)
{
    const std::vector<FB::JSAPIAuto::MemberInfo> members = object.getMemberList();
    for (std::size_t i = 0; i < table.size() && i < members.size(); ++i)
    {
        EXPECT_EQ(table[i].name, members[i].name) << "row " << i + 1;
        EXPECT_EQ(static_cast<int>(table[i].kind), static_cast<int>(members[i].kind))
            << "row " << i + 1 << " (" << table[i].name << ")";
    }
    EXPECT_EQ(table.size(), members.size());
}

/// The page's view of a scripting object: calls and property access by name.
template <class T>
FB::variant Call(const T& object, const std::string& name, FB::VariantList args = {})
{
    return object->Invoke(name, args);
}
template <class T> FB::variant Get(const T& object, const std::string& name)
{
    return object->GetProperty(name);
}
template <class T> void Set(const T& object, const std::string& name, const FB::variant& value)
{
    object->SetProperty(name, value);
}

/// One property written and read back through the page's names.
struct RoundTrip
{
    const char* name;
    FB::variant written;
    FB::variant read;
};

/// Writes each property on a new `T` and expects what the page reads back.
template <class T, std::size_t N> void ExpectRoundTrips(const RoundTrip (&cases)[N])
{
    for (const RoundTrip& r : cases)
    {
        SCOPED_TRACE(r.name);
        auto object = boost::make_shared<T>();
        Set(object, r.name, r.written);
        EXPECT_EQ(r.read, Get(object, r.name));
    }
}

} // namespace gavrona::testsupport
