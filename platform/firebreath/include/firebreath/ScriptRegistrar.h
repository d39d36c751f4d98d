#pragma once

#include <firebreath/MethodConverter.h>
#include <firebreath/ScriptSignature.h>
#include <firebreath/ScriptTable.h>
#include <string>
#include <tuple>
#include <utility>

namespace FB
{

/// Adds rows for the members of class C to a script table, one call per script name:
/// r.Get("Fov", &VXScene::GetFov), r.GetSet("Fov", &VXScene::GetFov, &VXScene::SetFov),
/// r.Method("Open", &VXScene::Open). The functors it makes take the object a call is made on,
/// which must be a C; arguments and values convert as make_method and make_property convert them.
/// Each row records its script types (ScriptSignature) for the reference of the object model.
template <class C> class ScriptRegistrar
{
public:
    explicit ScriptRegistrar(ScriptTable& table) : m_table(table) {}

    /// A read-only property read with getter.
    template <class B, class R> void Get(const std::string& name, R (B::*getter)() const)
    {
        m_table.addProperty(name, makeGetter<R>(getter), {}, memberSignature<B, R>());
    }
    template <class B, class R> void Get(const std::string& name, R (B::*getter)())
    {
        m_table.addProperty(name, makeGetter<R>(getter), {}, memberSignature<B, R>());
    }

    /// A read-write property read with getter and written with setter (its result ignored).
    template <class B, class R, class B2, class SR, class A>
    void GetSet(const std::string& name, R (B::*getter)() const, SR (B2::*setter)(A))
    {
        m_table.addProperty(
            name, makeGetter<R>(getter), makeSetter<A>(setter), memberSignature<B, R, A>());
    }
    template <class B, class R, class B2, class SR, class A>
    void GetSet(const std::string& name, R (B::*getter)(), SR (B2::*setter)(A))
    {
        m_table.addProperty(
            name, makeGetter<R>(getter), makeSetter<A>(setter), memberSignature<B, R, A>());
    }

    /// A script method calling fn with the page's arguments.
    template <class B, class R, class... Args>
    void Method(const std::string& name, R (B::*fn)(Args...))
    {
        m_table.addMethod(name, makeMethod<R, Args...>(fn), memberSignature<B, R, Args...>());
    }
    template <class B, class R, class... Args>
    void Method(const std::string& name, R (B::*fn)(Args...) const)
    {
        m_table.addMethod(name, makeMethod<R, Args...>(fn), memberSignature<B, R, Args...>());
    }

private:
    static C& objectOf(JSAPIAuto& self) { return static_cast<C&>(self); }

    template <class R, class Fn> static ScriptTable::Getter makeGetter(Fn getter)
    {
        return [getter](JSAPIAuto& self) { return variant((objectOf(self).*getter)()); };
    }

    template <class A, class Fn> static ScriptTable::Setter makeSetter(Fn setter)
    {
        return [setter](JSAPIAuto& self, const variant& value)
        {
            C& object = objectOf(self);
            try
            {
                (object.*setter)(value.convert_cast<detail::param_t<A>>());
            }
            catch (const bad_variant_cast& e)
            {
                throw invalid_arguments(e.what());
            }
        };
    }

    template <class R, class... Args, class Fn> static ScriptTable::Method makeMethod(Fn fn)
    {
        return [fn](JSAPIAuto& self, const VariantList& args)
        {
            C& object = objectOf(self);
            return detail::callWithArguments<R>(
                [&object, fn](auto&&... a) -> R
                { return (object.*fn)(std::forward<decltype(a)>(a)...); },
                args,
                std::index_sequence_for<Args...>{},
                static_cast<const std::tuple<Args...>*>(nullptr));
        };
    }

    ScriptTable& m_table;
};

} // namespace FB
