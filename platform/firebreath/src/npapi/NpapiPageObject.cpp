/*
 * Wraps a browser NPObject so framework code can read, write, enumerate and call it. Every member
 * first goes through instance(), which requires the browser thread and a live npp. Values cross
 * over through Variant::FromVariant and Variant::ToVariant, and each NPVariant built for or filled
 * by the browser is released with Browser::Release once it has been converted. The reference taken
 * in the constructor is dropped in the destructor: directly on the browser thread, or through a
 * task posted to it from any other thread.
 */
#include "NpapiPageObject.h"

#include "NpapiVariant.h"

#include <firebreath/BrowserThread.h>
#include <vector>

namespace FB
{
namespace Npapi
{

namespace
{

// The NPVariants of a call's arguments, released when the call is done.
class Arguments
{
public:
    Arguments(const InstanceLinkPtr& link, const VariantList& args) : m_values(args.size())
    {
        for (auto& value : m_values)
        {
            VOID_TO_NPVARIANT(value);
        }
        // Each argument is converted in order into its own slot, and the browser gets the vector's
        // contiguous storage through data() and count().
        for (std::size_t i = 0; i < args.size(); ++i)
        {
            Variant::FromVariant(link, args[i], m_values[i]);
        }
    }
    // Runs after the browser call returns, so strings copied and objects retained for the
    // arguments are handed back once the call is done with them.
    ~Arguments()
    {
        for (auto& value : m_values)
        {
            Browser::Release(value);
        }
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    const NPVariant* data() const { return m_values.data(); }
    // Narrowed to the 32-bit count the browser's invoke functions take.
    uint32_t count() const { return static_cast<uint32_t>(m_values.size()); }

private:
    std::vector<NPVariant> m_values;
};

// The result of a browser call, released when read.
variant take(const InstanceLinkPtr& link, NPVariant& result)
{
    // Release runs on both paths, after a successful conversion and before rethrowing, so the
    // browser's result never outlives the call; an object result that is wrapped as a PageObject
    // has already been retained again by that wrapper.
    try
    {
        variant value = Variant::ToVariant(link, result);
        Browser::Release(result);
        return value;
    }
    catch (...)
    {
        Browser::Release(result);
        throw;
    }
}

} // namespace

// Holds its own reference until the destructor, so the page object stays valid however long the
// framework keeps this wrapper.
PageObject::PageObject(const InstanceLinkPtr& link, NPObject* npobj)
    : m_link(link), m_object(Browser::Funcs().retainobject(npobj))
{
}

PageObject::~PageObject()
{
    // Copied into a local so the posted task never touches this object, which is gone by the time
    // the task runs.
    NPObject* npobj = m_object;
    if (BrowserThread::IsBrowserThread())
    {
        // After NP_Shutdown the browser has taken its objects back.
        if (Browser::IsSet())
        {
            Browser::Funcs().releaseobject(npobj);
        }
        return;
    }
    // Kept by a download thread: the browser's object is released on its own thread.
    BrowserThread::Post(
        [npobj]
        {
            if (Browser::IsSet())
            {
                Browser::Funcs().releaseobject(npobj);
            }
        });
}

NPP PageObject::instance() const
{
    // Both conditions are checked on every call; per the header, calls are valid only while the
    // instance lives and only on the browser thread.
    if (!m_link->npp || !BrowserThread::IsBrowserThread())
    {
        throw script_error("the page object cannot be reached here");
    }
    return m_link->npp;
}

variant PageObject::read(NPIdentifier identifier) const
{
    NPP npp = instance();
    NPVariant result;
    VOID_TO_NPVARIANT(result);
    // A missing identifier or a refused get gives an empty variant instead of an error, unlike
    // write, which throws.
    if (!identifier || !Browser::Funcs().getproperty(npp, m_object, identifier, &result))
    {
        return variant();
    }
    return take(m_link, result);
}

void PageObject::write(NPIdentifier identifier, const variant& value)
{
    NPP npp = instance();
    NPVariant converted;
    Variant::FromVariant(m_link, value, converted);
    const bool set =
        identifier && Browser::Funcs().setproperty(npp, m_object, identifier, &converted);
    // Released before the check, so the converted value is handed back whether the browser took it
    // or not.
    Browser::Release(converted);
    if (!set)
    {
        throw script_error("the page refused the property");
    }
}

bool PageObject::HasProperty(const std::string& name) const
{
    NPP npp = instance();
    NPIdentifier identifier = Browser::Identifier(name);
    // A name that yields no identifier counts as absent rather than as an error.
    return identifier && Browser::Funcs().hasproperty(npp, m_object, identifier);
}

variant PageObject::GetProperty(const std::string& name) const
{
    return read(Browser::Identifier(name));
}

void PageObject::SetProperty(const std::string& name, const variant& value)
{
    write(Browser::Identifier(name), value);
}

// Integer identifiers address positions, so GetProperty(2) on a page array reads its third
// element.
variant PageObject::GetProperty(int index) const
{
    return read(Browser::Funcs().getintidentifier(index));
}

void PageObject::SetProperty(int index, const variant& value)
{
    write(Browser::Funcs().getintidentifier(index), value);
}

std::vector<std::string> PageObject::getMemberNames() const
{
    NPP npp = instance();
    NPIdentifier* identifiers = nullptr;
    uint32_t count = 0;
    std::vector<std::string> names;
    // enumerate is optional in the browser's function table; an absent or failing enumerate gives
    // an empty list.
    if (!Browser::Funcs().enumerate ||
        !Browser::Funcs().enumerate(npp, m_object, &identifiers, &count))
    {
        return names;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        // Names that NameOf can read are kept, integer identifiers are written in decimal (3
        // becomes "3"), and string identifiers it cannot read are skipped.
        std::string spare;
        if (const std::string* name = Browser::NameOf(identifiers[i], spare))
        {
            names.push_back(*name);
        }
        else if (!Browser::Funcs().identifierisstring(identifiers[i]))
        {
            names.push_back(std::to_string(Browser::Funcs().intfromidentifier(identifiers[i])));
        }
    }
    // The list was allocated by the browser, so it goes back through memfree; a browser that
    // reports no members may leave it null.
    if (identifiers)
    {
        Browser::Funcs().memfree(identifiers);
    }
    return names;
}

variant PageObject::Invoke(const std::string& method, const VariantList& args)
{
    NPP npp = instance();
    Arguments arguments(m_link, args);
    NPVariant result;
    VOID_TO_NPVARIANT(result);
    bool called = false;
    // An empty method name calls the object itself, so Invoke("", args) runs a page function.
    if (method.empty())
    {
        called = Browser::Funcs().invokeDefault(
            npp, m_object, arguments.data(), arguments.count(), &result);
    }
    else
    {
        NPIdentifier identifier = Browser::Identifier(method);
        called = identifier &&
                 Browser::Funcs().invoke(
                     npp, m_object, identifier, arguments.data(), arguments.count(), &result);
    }
    if (!called)
    {
        // result starts void and is only filled by a successful call, so releasing it here is
        // harmless either way.
        Browser::Release(result);
        throw script_error(method.empty() ? "the page function failed"
                                          : "the page method " + method + " failed");
    }
    return take(m_link, result);
}

bool PageObject::isSameObject(const JSObject& other) const
{
    // Two wrappers count as the same object only when both are PageObjects over the identical
    // NPObject pointer.
    const auto* page = dynamic_cast<const PageObject*>(&other);
    return page && page->m_object == m_object;
}

} // namespace Npapi
} // namespace FB
