#pragma once

#include <boost/shared_ptr.hpp>
#include <firebreath/APITypes.h>
#include <type_traits>

namespace FB
{

/// Lets a file hand the page objects of a scripting class it only declares: a row may return
/// boost::shared_ptr<T>, and a variant be made from one, while T is incomplete. A small header
/// beside the class specialises it, and the class's own source defines the conversion:
///     class VXFoo;
///     template <> struct FB::DeclaredScriptClass<VXFoo>
///     {
///         static constexpr const char* name = "VXFoo";
///         static FB::JSAPIPtr object(const boost::shared_ptr<VXFoo>& foo);
///     };
/// `name` is the class's name as the rows record it; `object` gives the same object as a
/// scripting object (empty for empty). The class's own header includes the small header, so
/// that every file naming the class sees the specialisation. A class without one must be
/// complete wherever a row or a variant uses it.
template <class T> struct DeclaredScriptClass;

namespace detail
{
template <class T, class = void> struct is_declared_script_class : std::false_type
{
};
template <class T>
struct is_declared_script_class<T, std::void_t<decltype(sizeof(DeclaredScriptClass<T>))>>
    : std::true_type
{
};
} // namespace detail

} // namespace FB
