#pragma once

#include <string>
#include <type_traits>

namespace EngineRowsDetail
{
template <class F> struct Member;
template <class E, class R> struct Member<R (E::*)() const>
{
    using Result = std::decay_t<R>;
};
template <class E, class R, class A> struct Member<R (E::*)(A)>
{
    using Argument = std::decay_t<A>;
};
template <class F> struct Function;
template <class R, class A> struct Function<R (*)(A)>
{
    using Result = std::decay_t<R>;
    using Argument = std::decay_t<A>;
};

template <auto Getter, auto Convert> struct Read
{
    using Type = typename Function<decltype(Convert)>::Result;
};
template <auto Getter> struct Read<Getter, nullptr>
{
    using Type = typename Member<decltype(Getter)>::Result;
};
template <auto Setter, auto Convert> struct Write
{
    using Type = typename Function<decltype(Convert)>::Argument;
};
template <auto Setter> struct Write<Setter, nullptr>
{
    using Type = typename Member<decltype(Setter)>::Argument;
};
} // namespace EngineRowsDetail

/// True when `value` is a finite number. Otherwise false, with a log record at 300 that the script
/// property `property` refused it and keeps its value.
bool IsFiniteSetting(double value, const char* property);

/// True when the UTF-8 `text` holds none of U+0000, U+FFFE and U+FFFF, which no XML document can
/// hold. Otherwise false, with a log record at 300 that the script property `property` refused it
/// and keeps its value.
bool IsXmlTextSetting(const std::string& text, const char* property);

/// `value` as a `To`: a `Convert` for rows whose engine keeps a narrower or wider type than the
/// page reads and writes.
template <class To, class From> To Converted(From value)
{
    return static_cast<To>(value);
}

/// Script accessors that pass straight through to a wrapper's engine object, so that a
/// registration row names the engine's own getter and setter:
///     r.GetSet("Pitch", &S::Read<&E::GetPitch>, &S::Write<&E::SetPitch>);
/// `Wrapper` (the class deriving from this one) gives its engine object of class `Engine`
/// through `Engine* GetEngine() const`, null when it has none. Without an engine object a read
/// gives the value type's zero (0, false, "") and a write does nothing.
///
/// `Convert` is a plain function between the engine's type and the page's (a colour packing, a
/// narrowing): read through it, or written through it before the setter runs. The accessors
/// are ordinary member functions with fixed signatures, so the registrar sees their types.
template <class Wrapper, class Engine> class EngineRows
{
public:
    /// What the engine getter `Getter` reads, through `Convert` when one is named; zero without
    /// an engine object.
    template <auto Getter, auto Convert = nullptr>
    typename EngineRowsDetail::Read<Getter, Convert>::Type Read() const
    {
        using R = typename EngineRowsDetail::Read<Getter, Convert>::Type;
        const Engine* engine = static_cast<const Wrapper&>(*this).GetEngine();
        if (!engine)
            return R{};
        if constexpr (std::is_same_v<decltype(Convert), std::nullptr_t>)
            return (engine->*Getter)();
        else
            return Convert((engine->*Getter)());
    }

    /// Hands the value, through `Convert` when one is named, to the engine setter `Setter`,
    /// dropping whatever it answers; nothing without an engine object.
    template <auto Setter, auto Convert = nullptr>
    void Write(typename EngineRowsDetail::Write<Setter, Convert>::Type value)
    {
        Engine* engine = static_cast<const Wrapper&>(*this).GetEngine();
        if (!engine)
            return;
        if constexpr (std::is_same_v<decltype(Convert), std::nullptr_t>)
            (engine->*Setter)(value);
        else
            (engine->*Setter)(Convert(value));
    }

    /// As `Write`, for a number that a file keeps and must read back: a value that is not finite
    /// is refused with a log record naming the script property `Property`, and the engine object
    /// keeps its value.
    template <auto Setter, const char* Property> void WriteFinite(double value)
    {
        if (IsFiniteSetting(value, Property))
            Write<Setter>(value);
    }

    /// As `Write` through `Convert`, for a text that a file keeps and must read back: a text
    /// holding U+0000, U+FFFE or U+FFFF is refused with a log record naming the script property
    /// `Property`, and the engine object keeps its value.
    template <auto Setter, const char* Property, auto Convert>
    void WriteXmlText(const std::string& value)
    {
        if (IsXmlTextSetting(value, Property))
            Write<Setter, Convert>(value);
    }
};
