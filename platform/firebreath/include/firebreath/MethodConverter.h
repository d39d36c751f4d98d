#pragma once

#include <cstddef>
#include <firebreath/APITypes.h>
#include <firebreath/variant.h>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace FB
{

/// A property's getter and, for a read-write property, its setter.
struct PropertyFunctors
{
    GetPropFunctor get;
    SetPropFunctor set;
};

namespace detail
{

template <class P> using param_t = std::remove_cv_t<std::remove_reference_t<P>>;

template <class P> constexpr bool is_catch_all = std::is_same_v<param_t<P>, CatchAll>;

template <class P> constexpr bool is_optional_param = is_std_optional<param_t<P>>::value;

// Arguments a call must give at least: the parameters before the first optional or CatchAll.
template <class... Args> constexpr std::size_t requiredArgumentCount()
{
    constexpr bool optional[] = {(is_optional_param<Args> || is_catch_all<Args>)..., true};
    std::size_t count = 0;
    while (count < sizeof...(Args) && !optional[count])
    {
        ++count;
    }
    return count;
}

template <class... Args> constexpr bool endsWithCatchAll()
{
    constexpr bool catchAll[] = {false, is_catch_all<Args>...};
    return catchAll[sizeof...(Args)];
}

// Throws invalid_arguments unless count arguments fit the parameter list Args.
template <class... Args> void checkArgumentCount(std::size_t count)
{
    constexpr std::size_t required = requiredArgumentCount<Args...>();
    constexpr bool unbounded = endsWithCatchAll<Args...>();
    if (count < required || (!unbounded && count > sizeof...(Args)))
    {
        std::string expected = std::to_string(required);
        if (unbounded)
        {
            expected += " or more";
        }
        else if (required != sizeof...(Args))
        {
            expected += " to " + std::to_string(sizeof...(Args));
        }
        throw invalid_arguments("expected " + expected + " arguments, got " +
                                std::to_string(count));
    }
}

// The argument at index converted to the parameter type P.
template <class P> param_t<P> convertArgument(const VariantList& args, std::size_t index)
{
    using D = param_t<P>;
    if constexpr (std::is_same_v<D, CatchAll>)
    {
        CatchAll rest;
        if (index < args.size())
        {
            rest.value.assign(args.begin() + static_cast<std::ptrdiff_t>(index), args.end());
        }
        return rest;
    }
    else
    {
        if constexpr (is_std_optional<D>::value)
        {
            if (index >= args.size())
            {
                return D();
            }
        }
        try
        {
            return args[index].convert_cast<D>();
        }
        catch (const bad_variant_cast& e)
        {
            throw invalid_arguments("argument " + std::to_string(index + 1) + ": " + e.what());
        }
    }
}

template <class R, class Call, class... Args, std::size_t... I>
variant callWithArguments(const Call& call,
                          const VariantList& args,
                          std::index_sequence<I...>,
                          const std::tuple<Args...>*)
{
    checkArgumentCount<Args...>(args.size());
    // Braced initialisation converts the arguments left to right.
    std::tuple<param_t<Args>...> converted{convertArgument<Args>(args, I)...};
    if constexpr (std::is_void_v<R>)
    {
        std::apply([&call](auto&&... a) { call(std::forward<decltype(a)>(a)...); },
                   std::move(converted));
        return variant();
    }
    else
    {
        return variant(std::apply([&call](auto&&... a) -> R
                                  { return call(std::forward<decltype(a)>(a)...); },
                                  std::move(converted)));
    }
}

template <class R, class... Args, class Call> CallMethodFunctor makeCallFunctor(Call call)
{
    return [call](const VariantList& args)
    {
        return callWithArguments<R>(call,
                                    args,
                                    std::index_sequence_for<Args...>{},
                                    static_cast<const std::tuple<Args...>*>(nullptr));
    };
}

template <class R, class Call> GetPropFunctor makeGetter(Call call)
{
    return [call]() { return variant(call()); };
}

template <class A, class Call> SetPropFunctor makeSetter(Call call)
{
    return [call](const variant& value)
    {
        try
        {
            call(value.convert_cast<param_t<A>>());
        }
        catch (const bad_variant_cast& e)
        {
            throw invalid_arguments(e.what());
        }
    };
}

} // namespace detail

/// The script method that calls fn on obj with the page's arguments converted to fn's parameter
/// types (std::optional parameters may be left out, a last CatchAll parameter takes every
/// remaining argument) and returns fn's result as a variant (empty for void).
template <class Obj, class C, class R, class... Args>
CallMethodFunctor make_method(Obj* obj, R (C::*fn)(Args...))
{
    return detail::makeCallFunctor<R, Args...>(
        [obj, fn](auto&&... a) -> R { return (obj->*fn)(std::forward<decltype(a)>(a)...); });
}

template <class Obj, class C, class R, class... Args>
CallMethodFunctor make_method(Obj* obj, R (C::*fn)(Args...) const)
{
    return detail::makeCallFunctor<R, Args...>(
        [obj, fn](auto&&... a) -> R { return (obj->*fn)(std::forward<decltype(a)>(a)...); });
}

/// A read-only property whose getter calls getter on obj.
template <class Obj, class C, class R>
PropertyFunctors make_property(Obj* obj, R (C::*getter)() const)
{
    return {detail::makeGetter<R>([obj, getter]() -> R { return (obj->*getter)(); }), {}};
}

template <class Obj, class C, class R> PropertyFunctors make_property(Obj* obj, R (C::*getter)())
{
    return {detail::makeGetter<R>([obj, getter]() -> R { return (obj->*getter)(); }), {}};
}

/// A read-write property: getter reads it, setter (whose result is ignored) writes it with the
/// page's value converted to the setter's parameter type.
template <class Obj, class C, class R, class C2, class SR, class A>
PropertyFunctors make_property(Obj* obj, R (C::*getter)() const, SR (C2::*setter)(A))
{
    PropertyFunctors functors = make_property(obj, getter);
    functors.set = detail::makeSetter<A>([obj, setter](auto&& a)
                                         { (obj->*setter)(std::forward<decltype(a)>(a)); });
    return functors;
}

template <class Obj, class C, class R, class C2, class SR, class A>
PropertyFunctors make_property(Obj* obj, R (C::*getter)(), SR (C2::*setter)(A))
{
    PropertyFunctors functors = make_property(obj, getter);
    functors.set = detail::makeSetter<A>([obj, setter](auto&& a)
                                         { (obj->*setter)(std::forward<decltype(a)>(a)); });
    return functors;
}

} // namespace FB
