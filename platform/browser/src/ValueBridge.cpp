/*
 * Converts values between Duktape and FireBreath variants and wraps plug-in scripting objects for
 * the page. pushApi makes a Proxy whose bare target holds a heap-allocated JSAPIPtr that a
 * finalizer deletes. Its traps forward property access, and a method comes back as a native
 * function named by a hidden key, which callMethod sends to ValueBridge::invoke or the NPAPI
 * bridge. push copies lists, maps and a plug-in's arrays and objects into new page values, returns
 * page objects as their kept value, and wraps plug-in function objects. get maps objects back to a
 * scripting object, a plug-in function or a new PageObject.
 */
#include <boost/make_shared.hpp>
#include <browser/NpapiBridge.h>
#include <browser/PageObject.h>
#include <browser/ScriptHeap.h>
#include <browser/ValueBridge.h>
#include <cmath>
#include <firebreath/JSAPIAuto.h>
#include <firebreath/SimpleJSObject.h>
#include <firebreath/variant.h>
#include <limits>
#include <memory>
#include <stdexcept>

namespace gavrona::browser
{

namespace
{

// Hidden keys: invisible to page code and never passed to Proxy traps.
constexpr const char* kApiKey = DUK_HIDDEN_SYMBOL("api");
constexpr const char* kNameKey = DUK_HIDDEN_SYMBOL("name");
constexpr const char* kForeignKey = DUK_HIDDEN_SYMBOL("foreign");

// Stash entries made once per heap.
constexpr const char* kHandler = "apiHandler";
constexpr const char* kApiFinalizer = "apiFinalizer";
constexpr const char* kForeignFinalizer = "foreignFinalizer";

// pushValue throws once depth passes this, which also stops a plug-in object that contains itself
// from recursing without end.
constexpr int kMaxDepth = 64;

// Copied properties are ordinary data properties that the page may change or delete.
constexpr duk_uint_t kPlainValue = DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE |
                                   DUK_DEFPROP_SET_ENUMERABLE | DUK_DEFPROP_SET_CONFIGURABLE;

// invoke handles these two names itself, so they work even on objects that do not list them as
// methods.
bool isListenerMethod(const std::string& name)
{
    return name == "addEventListener" || name == "removeEventListener";
}

// A finalizer that deletes the holder of type T under key of the object it finalizes.
template <class T> duk_ret_t finalizeHolder(duk_context* ctx, const char* key)
{
    // A null pointer is stored after the delete, so a later read of the key finds null instead of
    // freed memory.
    delete ScriptHeap::hiddenPointer<T>(ctx, 0, key);
    duk_push_pointer(ctx, nullptr);
    duk_put_prop_string(ctx, 0, key);
    return 0;
}

duk_ret_t finalizeApi(duk_context* ctx)
{
    return finalizeHolder<FB::JSAPIPtr>(ctx, kApiKey);
}

duk_ret_t finalizeForeign(duk_context* ctx)
{
    return finalizeHolder<FB::JSObjectPtr>(ctx, kForeignKey);
}

FB::VariantList argumentsOf(duk_context* ctx)
{
    FB::VariantList args;
    const duk_idx_t count = duk_get_top(ctx);
    args.reserve(static_cast<std::size_t>(count));
    for (duk_idx_t i = 0; i < count; ++i)
    {
        args.push_back(ValueBridge::get(ctx, i));
    }
    return args;
}

std::string currentFunctionName(duk_context* ctx)
{
    // The name is the one pushMethod stored under the hidden key.
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, kNameKey);
    std::string name = ScriptHeap::stringAt(ctx, -1);
    duk_pop_2(ctx);
    return name;
}

// The native functions below run guarded (ScriptHeap::native) and may throw.

// A wrapper's method: calls the script method named by the function on its "this".
duk_ret_t callMethod(duk_context* ctx)
{
    // The method's "this" picks the target. A scripting-object wrapper goes through invoke, and an
    // NPObject goes through the NPAPI bridge with arguments from index 0. Anything else throws. A
    // method taken from one object and called on another therefore calls that name on the other
    // object.
    const std::string name = currentFunctionName(ctx);
    duk_push_this(ctx);
    const FB::JSAPIPtr api = ValueBridge::apiAt(ctx, -1);
    // The wrapper stays alive as the call's "this".
    NPObject* object = api ? nullptr : NpapiBridge::objectAt(ctx, -1);
    duk_pop(ctx);
    if (object)
    {
        NpapiBridge::invoke(ctx, object, name, 0);
        return 1;
    }
    if (!api)
    {
        throw std::runtime_error(name + " was called on an object that is not a plug-in object");
    }
    const FB::variant result = ValueBridge::invoke(ctx, api, name, argumentsOf(ctx));
    ValueBridge::push(ctx, result);
    return 1;
}

// A page function made from a function object of the plug-in's own.
duk_ret_t callForeign(duk_context* ctx)
{
    duk_push_current_function(ctx);
    auto* holder = ScriptHeap::hiddenPointer<FB::JSObjectPtr>(ctx, -1, kForeignKey);
    duk_pop(ctx);
    // The holder is null once the finalizer has run.
    if (!holder || !*holder)
    {
        throw std::runtime_error("the function is gone");
    }
    const FB::JSObjectPtr function = *holder;
    const FB::VariantList args = argumentsOf(ctx);
    FB::variant result;
    {
        ScriptHeap::PluginCall call(ScriptHeap::of(ctx));
        // The function object is invoked with an empty method name.
        result = function->Invoke("", args);
    }
    ValueBridge::push(ctx, result);
    return 1;
}

bool isName(duk_context* ctx, duk_idx_t idx)
{
    return duk_is_string(ctx, idx) && !duk_is_symbol(ctx, idx);
}

// Proxy traps of a wrapper: (target, key, ...); the target holds the scripting object.
duk_ret_t getTrap(duk_context* ctx)
{
    // Symbol keys and unknown names give undefined. Properties win over methods. A method name, a
    // listener method or toString returns a new native function each time, so plugin.foo !==
    // plugin.foo.
    const FB::JSAPIPtr api = ValueBridge::apiAt(ctx, 0);
    if (!api || !isName(ctx, 1))
    {
        return 0;
    }
    const std::string name = ScriptHeap::stringAt(ctx, 1);
    FB::variant value;
    {
        ScriptHeap::PluginCall call(ScriptHeap::of(ctx));
        if (!api->HasProperty(name))
        {
            if (api->HasMethod(name) || isListenerMethod(name) || name == "toString")
            {
                ValueBridge::pushMethod(ctx, name);
                return 1;
            }
            return 0;
        }
        value = api->GetProperty(name);
    }
    ValueBridge::push(ctx, value);
    return 1;
}

// Any string name is forwarded to SetProperty, even one the object does not list. A symbol key
// returns false, which makes a strict-mode assignment throw a TypeError.
duk_ret_t setTrap(duk_context* ctx)
{
    const FB::JSAPIPtr api = ValueBridge::apiAt(ctx, 0);
    if (!api || !isName(ctx, 1))
    {
        duk_push_false(ctx);
        return 1;
    }
    const std::string name = ScriptHeap::stringAt(ctx, 1);
    const FB::variant value = ValueBridge::get(ctx, 2);
    {
        ScriptHeap::PluginCall call(ScriptHeap::of(ctx));
        api->SetProperty(name, value);
    }
    duk_push_true(ctx);
    return 1;
}

// Unlike getTrap, toString is not counted, so `"toString" in plugin` depends on the object itself.
duk_ret_t hasTrap(duk_context* ctx)
{
    const FB::JSAPIPtr api = ValueBridge::apiAt(ctx, 0);
    bool has = false;
    if (api && isName(ctx, 1))
    {
        const std::string name = ScriptHeap::stringAt(ctx, 1);
        ScriptHeap::PluginCall call(ScriptHeap::of(ctx));
        has = api->HasProperty(name) || api->HasMethod(name) || isListenerMethod(name);
    }
    duk_push_boolean(ctx, has);
    return 1;
}

void makeHandler(duk_context* ctx)
{
    // Made once per heap through pushShared, so every wrapper shares one handler object.
    ScriptHeap::pushHandler(
        ctx, ScriptHeap::native<getTrap>, ScriptHeap::native<setTrap>, ScriptHeap::native<hasTrap>);
}

void makeApiFinalizer(duk_context* ctx)
{
    // Duktape calls a finalizer with the object and a heap-destruction flag, hence two arguments.
    duk_push_c_function(ctx, finalizeApi, 2);
}

void makeForeignFinalizer(duk_context* ctx)
{
    duk_push_c_function(ctx, finalizeForeign, 2);
}

FB::variant numberValue(double number)
{
    // Whole numbers in int range become int, so 3.0 gives 3. 3.5 and 2^31 stay double.
    if (std::trunc(number) == number && number >= std::numeric_limits<int>::min() &&
        number <= std::numeric_limits<int>::max())
    {
        return static_cast<int>(number);
    }
    return number;
}

void pushValue(duk_context* ctx, const FB::variant& value, int depth);

// Pushes a page object: the page's own value, or a copy of a plug-in's own object.
void pushObject(duk_context* ctx, const FB::JSObjectPtr& object, int depth)
{
    ScriptHeap& heap = ScriptHeap::of(ctx);
    // A page value owned by this heap is pushed back as the same object rather than a copy.
    if (auto* page = dynamic_cast<PageObject*>(object.get()); page && page->belongsTo(heap))
    {
        heap.pushKept(page->id());
        return;
    }
    auto simple = boost::dynamic_pointer_cast<FB::SimpleJSObject>(object);
    if (simple && simple->isFunction())
    {
        // The native function owns a copy of the JSObjectPtr, which the shared foreign finalizer
        // deletes.
        auto holder = std::make_unique<FB::JSObjectPtr>(object);
        duk_push_c_function(ctx, ScriptHeap::native<callForeign>, DUK_VARARGS);
        duk_push_pointer(ctx, holder.release());
        duk_put_prop_string(ctx, -2, kForeignKey);
        ScriptHeap::pushShared(ctx, kForeignFinalizer, makeForeignFinalizer);
        duk_set_finalizer(ctx, -2);
        return;
    }
    if (object->isArray())
    {
        // Arrays are copied element by element up to their length property, and other objects
        // member by member. Later changes on either side are not shared.
        const int length = object->GetProperty("length").convert_cast<int>();
        duk_push_array(ctx);
        for (int i = 0; i < length; ++i)
        {
            duk_push_int(ctx, i);
            pushValue(ctx, object->GetProperty(i), depth + 1);
            duk_def_prop(ctx, -3, kPlainValue);
        }
        return;
    }
    duk_push_object(ctx);
    for (const std::string& name : object->getMemberNames())
    {
        ScriptHeap::pushString(ctx, name);
        pushValue(ctx, object->GetProperty(name), depth + 1);
        duk_def_prop(ctx, -3, kPlainValue);
    }
}

void pushValue(duk_context* ctx, const FB::variant& value, int depth)
{
    if (depth > kMaxDepth)
    {
        throw std::runtime_error("a value nested too deeply for the page");
    }
    // Each level reserves stack room first, so very deep values fail with a stack-full error.
    ScriptHeap::reserve(ctx, 4);
    using Type = FB::variant::Type;
    switch (value.type())
    {
    case Type::Empty:
        duk_push_undefined(ctx);
        break;
    case Type::Null:
        duk_push_null(ctx);
        break;
    case Type::Bool:
        duk_push_boolean(ctx, value.cast<bool>());
        break;
    case Type::Int:
        duk_push_int(ctx, value.cast<int>());
        break;
    case Type::Int64:
        // 64-bit values beyond 2^53 lose precision as doubles.
        duk_push_number(ctx, static_cast<double>(value.cast<std::int64_t>()));
        break;
    case Type::Double:
        duk_push_number(ctx, value.cast<double>());
        break;
    case Type::String:
        ScriptHeap::pushString(ctx, value.cast<std::string>());
        break;
    case Type::JSAPI:
        ValueBridge::pushApi(ctx, value.cast<FB::JSAPIPtr>());
        break;
    case Type::JSObject:
        pushObject(ctx, value.cast<FB::JSObjectPtr>(), depth);
        break;
    case Type::List:
    {
        const FB::VariantList& list = value.cast<FB::VariantList>();
        duk_push_array(ctx);
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            duk_push_uint(ctx, static_cast<duk_uint_t>(i));
            pushValue(ctx, list[i], depth + 1);
            duk_def_prop(ctx, -3, kPlainValue);
        }
        break;
    }
    case Type::Map:
        duk_push_object(ctx);
        for (const auto& [name, element] : value.cast<FB::VariantMap>())
        {
            ScriptHeap::pushString(ctx, name);
            pushValue(ctx, element, depth + 1);
            duk_def_prop(ctx, -3, kPlainValue);
        }
        break;
    }
}

} // namespace

void ValueBridge::push(duk_context* ctx, const FB::variant& value)
{
    // On any exception the stack is cut back to its height before the call, dropping partly built
    // containers.
    const duk_idx_t top = duk_get_top(ctx);
    try
    {
        pushValue(ctx, value, 0);
    }
    catch (...)
    {
        duk_set_top(ctx, top);
        throw;
    }
}

FB::variant ValueBridge::get(duk_context* ctx, duk_idx_t idx)
{
    idx = duk_normalize_index(ctx, idx);
    // Undefined, symbols and unlisted types give an empty variant. Objects are checked in order: a
    // wrapper gives its JSAPIPtr, a wrapped plug-in function gives its original JSObjectPtr, and
    // anything else gives a new PageObject for the value.
    switch (duk_get_type(ctx, idx))
    {
    case DUK_TYPE_NULL:
        return FB::variant(nullptr);
    case DUK_TYPE_BOOLEAN:
        return FB::variant(static_cast<bool>(duk_get_boolean(ctx, idx)));
    case DUK_TYPE_NUMBER:
        return numberValue(duk_get_number(ctx, idx));
    case DUK_TYPE_STRING:
        return duk_is_symbol(ctx, idx) ? FB::variant()
                                       : FB::variant(ScriptHeap::stringAt(ctx, idx));
    case DUK_TYPE_OBJECT:
    case DUK_TYPE_BUFFER:
    case DUK_TYPE_LIGHTFUNC:
    {
        if (FB::JSAPIPtr api = apiAt(ctx, idx))
        {
            return api;
        }
        if (auto* foreign = ScriptHeap::hiddenPointer<FB::JSObjectPtr>(ctx, idx, kForeignKey))
        {
            return *foreign;
        }
        return FB::JSObjectPtr(boost::make_shared<PageObject>(ScriptHeap::of(ctx), idx));
    }
    default:
        return FB::variant();
    }
}

void ValueBridge::pushApi(duk_context* ctx, const FB::JSAPIPtr& api)
{
    // A null scripting object is pushed as null.
    if (!api)
    {
        duk_push_null(ctx);
        return;
    }
    ScriptHeap::reserve(ctx, 4);
    // The unique_ptr owns the holder until the finalizer is attached.
    auto holder = std::make_unique<FB::JSAPIPtr>(api);
    duk_push_bare_object(ctx);
    duk_push_pointer(ctx, holder.get());
    duk_put_prop_string(ctx, -2, kApiKey);
    ScriptHeap::pushShared(ctx, kApiFinalizer, makeApiFinalizer);
    duk_set_finalizer(ctx, -2);
    // The target owns the holder from here; the wrapper repeats the pointer so that apiAt reads
    // it without going through a trap.
    FB::JSAPIPtr* owned = holder.release();
    ScriptHeap::pushShared(ctx, kHandler, makeHandler);
    // duk_push_proxy turns [target, handler] into the Proxy.
    duk_push_proxy(ctx, 0);
    duk_push_pointer(ctx, owned);
    duk_put_prop_string(ctx, -2, kApiKey);
}

FB::JSAPIPtr ValueBridge::apiAt(duk_context* ctx, duk_idx_t idx)
{
    auto* holder = ScriptHeap::hiddenPointer<FB::JSAPIPtr>(ctx, idx, kApiKey);
    return holder ? *holder : FB::JSAPIPtr();
}

void ValueBridge::pushMethod(duk_context* ctx, const std::string& name)
{
    // The function carries only the name, so the object it acts on is the "this" of each call.
    ScriptHeap::reserve(ctx, 2);
    duk_push_c_function(ctx, ScriptHeap::native<callMethod>, DUK_VARARGS);
    ScriptHeap::pushString(ctx, name);
    duk_put_prop_string(ctx, -2, kNameKey);
}

FB::variant ValueBridge::invoke(duk_context* ctx,
                                const FB::JSAPIPtr& api,
                                const std::string& name,
                                const FB::VariantList& args)
{
    // A declared method is tried first. Next come the two listener methods, which need exactly an
    // event name and a page object, then toString, which gives the JSAPIAuto description or
    // "[object JSAPI]". Any other name is still passed to Invoke, leaving the result to the
    // scripting object. Queued releases are applied after the call.
    ScriptHeap& heap = ScriptHeap::of(ctx);
    FB::variant result;
    {
        ScriptHeap::PluginCall call(heap);
        if (api->HasMethod(name))
        {
            result = api->Invoke(name, args);
        }
        else if (isListenerMethod(name))
        {
            if (args.size() != 2 || !args[0].is_of_type<std::string>() ||
                !args[1].is_of_type<FB::JSObjectPtr>())
            {
                throw FB::invalid_arguments(name + " needs an event name and a function");
            }
            if (name == "addEventListener")
            {
                api->addEventListener(args[0].cast<std::string>(), args[1].toJSObject());
            }
            else
            {
                api->removeEventListener(args[0].cast<std::string>(), args[1].toJSObject());
            }
        }
        else if (name == "toString")
        {
            const auto* automatic = dynamic_cast<const FB::JSAPIAuto*>(api.get());
            result = automatic ? automatic->getDescription() : std::string("[object JSAPI]");
        }
        else
        {
            result = api->Invoke(name, args);
        }
    }
    heap.releasePending();
    return result;
}

} // namespace gavrona::browser
