#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdlib>
#include <cxxabi.h>
#include <firebreath/APITypes.h>
#include <firebreath/DeclaredScriptClass.h>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace FB
{

/// The script types of a registered row, as a page sees them: "number", "boolean", "string",
/// "void", "any", "any[]", "object", a scripting class's name, a type followed by "[]" for an
/// array, "?" after an argument that may be left out and "...any" for every remaining argument.
struct ScriptSignature
{
    /// The type a method returns or a property reads; empty when unknown.
    std::string result;
    /// A method's arguments in order, or the one value a property's setter takes.
    std::vector<std::string> parameters;
    /// The C++ class that declares the member function serving the row; empty for a function
    /// object.
    std::string declaringClass;
};

namespace detail
{

/// The readable C++ name of a type, namespaces included.
inline std::string className(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

/// The readable C++ name of T, namespaces included.
template <class T> std::string className()
{
    return className(typeid(T));
}

template <class T> struct ScriptType
{
    static std::string name()
    {
        using D = std::remove_cv_t<std::remove_reference_t<T>>;
        if constexpr (std::is_void_v<D>)
            return "void";
        else if constexpr (std::is_same_v<D, bool>)
            return "boolean";
        else if constexpr (std::is_arithmetic_v<D> || std::is_enum_v<D>)
            return "number";
        else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::wstring>)
            return "string";
        else if constexpr (std::is_same_v<D, VariantList> || std::is_same_v<D, CatchAll>)
            return std::is_same_v<D, CatchAll> ? "...any" : "any[]";
        else if constexpr (std::is_same_v<D, VariantMap>)
            return "object";
        else
            return "any";
    }
};

template <class T> struct ScriptType<boost::shared_ptr<T>>
{
    static std::string name()
    {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, JSAPI> ||
                      std::is_same_v<std::remove_cv_t<T>, JSObject>)
            return "object";
        else if constexpr (is_declared_script_class<std::remove_cv_t<T>>::value)
            return DeclaredScriptClass<std::remove_cv_t<T>>::name;
        else
            return className<std::remove_cv_t<T>>();
    }
};

template <class T> struct ScriptType<std::optional<T>>
{
    static std::string name() { return ScriptType<T>::name() + "?"; }
};

template <class T, class A> struct ScriptType<std::vector<T, A>>
{
    static std::string name() { return ScriptType<T>::name() + "[]"; }
};

template <class T> struct ScriptType<const T> : ScriptType<T>
{
};
template <class T> struct ScriptType<T&> : ScriptType<T>
{
};
template <class T> struct ScriptType<const T&> : ScriptType<T>
{
};

} // namespace detail

/// The script type name of the C++ type T.
template <class T> std::string scriptTypeName()
{
    return detail::ScriptType<T>::name();
}

/// The signature of a row served by a member function of Owner returning R and taking Args.
template <class Owner, class R, class... Args> ScriptSignature memberSignature()
{
    return ScriptSignature{
        scriptTypeName<R>(), {scriptTypeName<Args>()...}, detail::className<Owner>()};
}

namespace detail
{

template <class Self, class... Args> struct WithoutSelf
{
    static std::vector<std::string> parameters() { return {scriptTypeName<Args>()...}; }
};
// A first parameter that is the object the call is made on is not one of the page's arguments.
template <class Self, class First, class... Args> struct WithoutSelf<Self, First, Args...>
{
    static std::vector<std::string> parameters()
    {
        using D = std::remove_cv_t<std::remove_reference_t<First>>;
        if constexpr (std::is_class_v<D> && std::is_base_of_v<D, Self>)
            return {scriptTypeName<Args>()...};
        else
            return {scriptTypeName<First>(), scriptTypeName<Args>()...};
    }
};

template <class F> struct CallOperator : CallOperator<decltype(&F::operator())>
{
};
template <class F, class R, class... Args> struct CallOperator<R (F::*)(Args...) const>
{
    template <class Self> static ScriptSignature signature()
    {
        return ScriptSignature{scriptTypeName<R>(), WithoutSelf<Self, Args...>::parameters(), {}};
    }
};
template <class F, class R, class... Args>
struct CallOperator<R (F::*)(Args...)> : CallOperator<R (F::*)(Args...) const>
{
};

template <class F, class = void> struct HasFixedCall : std::false_type
{
};
template <class F> struct HasFixedCall<F, std::void_t<decltype(&F::operator())>> : std::true_type
{
};

} // namespace detail

/// The signature of a row served by the function object F; a first parameter taking the object
/// the call is made on (of class Self) is left out. A generic callable, whose
/// call operator has no fixed signature, gives an empty signature with result "any".
template <class Self, class F> ScriptSignature callableSignature()
{
    using D = std::remove_cv_t<std::remove_reference_t<F>>;
    if constexpr (detail::HasFixedCall<D>::value)
    {
        return detail::CallOperator<D>::template signature<Self>();
    }
    else
    {
        return ScriptSignature{"any", {}, {}};
    }
}

} // namespace FB
