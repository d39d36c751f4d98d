/*
 * Converts values in both directions between browser NPVariants and framework variants. ToVariant
 * copies numbers and strings, unwraps the plug-in's own NPObjects back into their JSAPI or
 * JSObject, and wraps foreign ones in a PageObject. FromVariant fills an NPVariant that the caller
 * must release: it copies strings, reuses or creates NPObjects for scripting objects, and builds
 * lists and maps as fresh page arrays and objects. Those are made by evaluating a literal in the
 * page's window, then filled with one setproperty per entry.
 */
#include "NpapiVariant.h"

#include "NpapiPageObject.h"
#include "NpapiScriptableObject.h"

#include <boost/make_shared.hpp>
#include <climits>
#include <firebreath/JSObject.h>

namespace FB
{
namespace Npapi
{

namespace
{

// A new, empty array or plain object of the page, made by the page's own script engine.
NPObject* newPageObject(NPP npp, const char* source)
{
    const NPNetscapeFuncs& browser = Browser::Funcs();
    NPObject* window = nullptr;
    // getvalue and evaluate are optional in the browser's function table; without them no page
    // value can be built.
    if (!browser.getvalue || !browser.evaluate ||
        browser.getvalue(npp, NPNVWindowNPObject, &window) != NPERR_NO_ERROR || !window)
    {
        throw script_error("the browser gives no page to make an array or object in");
    }
    // The length is counted from the literal itself, so "[]" gives 2.
    NPString script{source, static_cast<uint32_t>(std::char_traits<char>::length(source))};
    NPVariant result;
    VOID_TO_NPVARIANT(result);
    const bool made = browser.evaluate(npp, window, &script, &result);
    // Per NPAPI, the caller owns the window object that getvalue returned, so it is released right
    // after evaluate, whether the script succeeded or not.
    browser.releaseobject(window);
    if (!made || !NPVARIANT_IS_OBJECT(result))
    {
        Browser::Release(result);
        throw script_error("the browser made no array or object");
    }
    // The evaluated object's reference passes to the caller and is not released here.
    return NPVARIANT_TO_OBJECT(result);
}

// Fills the page object target with the entries, then hands it to out.
template <class Entries, class Key>
void fill(
    const InstanceLinkPtr& link, NPObject* target, const Entries& entries, Key key, NPVariant& out)
{
    const NPNetscapeFuncs& browser = Browser::Funcs();
    try
    {
        for (const auto& entry : entries)
        {
            NPVariant element;
            Variant::FromVariant(link, entry.second, element);
            const bool set = browser.setproperty(link->npp, target, key(entry.first), &element);
            // The browser does not take ownership of a value passed to setproperty, so each
            // element is released once it has been set.
            Browser::Release(element);
            if (!set)
            {
                throw script_error("the browser refused an element of a list or map");
            }
        }
    }
    catch (...)
    {
        // On failure only the target is released; out keeps the void value that FromVariant gave
        // it, so the caller has nothing to release.
        browser.releaseobject(target);
        throw;
    }
    OBJECT_TO_NPVARIANT(target, out);
}

} // namespace

variant Variant::ToVariant(const InstanceLinkPtr& link, const NPVariant& value)
{
    switch (value.type)
    {
    case NPVariantType_Void:
        return variant();
    case NPVariantType_Null:
        return variant(nullptr);
    case NPVariantType_Bool:
        return variant(value.value.boolValue);
    case NPVariantType_Int32:
        return variant(static_cast<int>(value.value.intValue));
    case NPVariantType_Double:
        return variant(value.value.doubleValue);
    case NPVariantType_String:
    {
        const NPString& text = value.value.stringValue;
        // Uses UTF8Length rather than a terminator, so embedded NULs are kept; a null character
        // pointer gives an empty string.
        return text.UTF8Characters ? variant(std::string(text.UTF8Characters, text.UTF8Length))
                                   : variant(std::string());
    }
    case NPVariantType_Object:
    {
        NPObject* npobj = value.value.objectValue;
        if (!npobj)
        {
            return variant(nullptr);
        }
        // The plug-in's own objects are unwrapped, preferring api; one whose api and object have
        // both been reset becomes null.
        if (ScriptableObject* own = ScriptableObject::From(npobj))
        {
            if (own->api)
            {
                return variant(own->api);
            }
            return own->object ? variant(own->object) : variant(nullptr);
        }
        // The PageObject retains npobj itself, so the caller may release its NPVariant afterwards.
        return variant(JSObjectPtr(boost::make_shared<PageObject>(link, npobj)));
    }
    }
    // Reached only for a type value outside the cases above.
    throw invalid_arguments("a script value of an unknown type");
}

void Variant::FromVariant(const InstanceLinkPtr& link, const variant& value, NPVariant& out)
{
    // out is void from the start, so Empty leaves it void and an early throw leaves nothing to
    // release.
    VOID_TO_NPVARIANT(out);
    switch (value.type())
    {
    case variant::Type::Empty:
        return;
    case variant::Type::Null:
        NULL_TO_NPVARIANT(out);
        return;
    case variant::Type::Bool:
        BOOLEAN_TO_NPVARIANT(value.cast<bool>(), out);
        return;
    case variant::Type::Int:
        INT32_TO_NPVARIANT(value.cast<int>(), out);
        return;
    case variant::Type::Int64:
    {
        const std::int64_t number = value.cast<std::int64_t>();
        // For example, 5 becomes the Int32 value 5, while 3000000000 becomes the double 3e9;
        // magnitudes beyond 2^53 lose precision.
        if (number >= INT32_MIN && number <= INT32_MAX)
        {
            INT32_TO_NPVARIANT(static_cast<int32_t>(number), out);
        }
        else
        {
            DOUBLE_TO_NPVARIANT(static_cast<double>(number), out);
        }
        return;
    }
    case variant::Type::Double:
        DOUBLE_TO_NPVARIANT(value.cast<double>(), out);
        return;
    case variant::Type::String:
    {
        const std::string& text = value.cast<std::string>();
        char* copy = Browser::CopyString(text);
        if (!copy)
        {
            throw script_error("the browser gives no memory for a string");
        }
        // The length given is text.size(), so embedded NULs survive the trip.
        STRINGN_TO_NPVARIANT(copy, text.size(), out);
        return;
    }
    case variant::Type::JSAPI:
    {
        const JSAPIPtr& api = value.cast<JSAPIPtr>();
        if (!api)
        {
            NULL_TO_NPVARIANT(out);
            return;
        }
        // Create may hand back the NPObject already alive for this api with another reference, so
        // one scripting object reaches the page as one object.
        NPObject* npobj = ScriptableObject::Create(link, api);
        if (!npobj)
        {
            throw script_error("the browser made no object for a scripting object");
        }
        OBJECT_TO_NPVARIANT(npobj, out);
        return;
    }
    case variant::Type::JSObject:
    {
        const JSObjectPtr& object = value.cast<JSObjectPtr>();
        if (!object)
        {
            NULL_TO_NPVARIANT(out);
            return;
        }
        if (auto* page = dynamic_cast<PageObject*>(object.get()))
        {
            // A wrapped page object goes back as the browser's original object, retained once more
            // for out, rather than as a new wrapper.
            OBJECT_TO_NPVARIANT(Browser::Funcs().retainobject(page->object()), out);
            return;
        }
        if (object->isArray())
        {
            // Arrays are sent through toList as a copy into a new page array, not as a live view.
            FromVariant(link, variant(value.toList()), out);
            return;
        }
        NPObject* npobj = ScriptableObject::Create(link, object);
        if (!npobj)
        {
            throw script_error("the browser made no object for a page object");
        }
        OBJECT_TO_NPVARIANT(npobj, out);
        return;
    }
    case variant::Type::List:
    {
        // Building a page array needs the instance for evaluate and setproperty.
        if (!link->npp)
        {
            throw script_error("the instance is gone");
        }
        const VariantList& list = value.cast<VariantList>();
        std::vector<std::pair<int32_t, variant>> entries;
        entries.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            // Positions become integer keys, so the list {a, b} gives [] with 0 set to a and 1 set
            // to b.
            entries.emplace_back(static_cast<int32_t>(i), list[i]);
        }
        fill(
            link,
            newPageObject(link->npp, "[]"),
            entries,
            [](int32_t index) { return Browser::Funcs().getintidentifier(index); },
            out);
        return;
    }
    case variant::Type::Map:
    {
        if (!link->npp)
        {
            throw script_error("the instance is gone");
        }
        // Map keys become string identifiers; the parentheses make "({})" evaluate as an object
        // expression rather than an empty block.
        fill(
            link,
            newPageObject(link->npp, "({})"),
            value.cast<VariantMap>(),
            [](const std::string& name) { return Browser::Identifier(name); },
            out);
        return;
    }
    }
}

} // namespace Npapi
} // namespace FB
