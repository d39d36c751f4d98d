/*
 * Connects a Duktape script heap with NPAPI plug-in objects in both directions. A plug-in NPObject
 * reaches the page as a callable Proxy wrapper whose traps and call target forward to the browser
 * function table. A page object reaches the plug-in as a PageNpObject of g_pageClass, kept in the
 * heap by id and looked up in g_pageObjects, so one page object maps to one NPObject while it
 * lives. push and get convert single values, retaining objects and allocating strings for the
 * receiver. Each call into the plug-in runs inside a PluginCall after beginCall; page errors
 * raised meanwhile are kept in g_callbackError and thrown by failCall.
 */
#include <browser/NpapiBridge.h>
#include <browser/ValueBridge.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

namespace gavrona::browser
{

namespace
{

// Hidden key of a wrapper and its target: the plug-in's object.
constexpr const char* kObjectKey = DUK_HIDDEN_SYMBOL("npobject");

// Stash entries made once per heap.
constexpr const char* kHandler = "npHandler";
constexpr const char* kFinalizer = "npFinalizer";

const NPNetscapeFuncs& npn()
{
    return *NpapiFunctions::Table();
}

// The result is passed straight to the browser's NPN calls as the property or method name.
NPIdentifier identifier(const std::string& name)
{
    return npn().getstringidentifier(name.c_str());
}

// ---- Errors of a call into the plug-in. ----

// The message of the first page error raised inside the current call into the plug-in, by a
// page function the plug-in called; it is the call's error when the call fails.
std::optional<std::string> g_callbackError;

// Forgets what an earlier call left behind.
void beginCall()
{
    // TakeException is called only to discard any exception message left pending; its return value
    // is dropped.
    g_callbackError.reset();
    NpapiFunctions::TakeException();
}

// The message is chosen in this order: a page error raised by a callback, then the plug-in's
// pending exception text, then fallback. Both sources are cleared as they are read, so the next
// call starts empty.
[[noreturn]] void failCall(const char* fallback)
{
    std::string message = NpapiFunctions::TakeException();
    if (g_callbackError)
    {
        message = *std::exchange(g_callbackError, std::nullopt);
    }
    throw std::runtime_error(message.empty() ? std::string(fallback) : message);
}

// The variants of a call's page arguments, released when the call is done.
class Arguments
{
public:
    // Converts the stack values from first to the top into NPVariants that own their strings and
    // object references. If first is at or above the top, count is 0; the max with 0 keeps a
    // negative difference from becoming a huge reserve size.
    Arguments(duk_context* ctx, duk_idx_t first)
    {
        const duk_idx_t top = duk_get_top(ctx);
        m_values.reserve(static_cast<std::size_t>(std::max<duk_idx_t>(0, top - first)));
        for (duk_idx_t i = first; i < top; ++i)
        {
            m_values.emplace_back();
            NpapiBridge::get(ctx, i, m_values.back());
        }
    }
    // Releases every converted argument after the plug-in call returns, because the plug-in does
    // not take ownership of arguments.
    ~Arguments()
    {
        for (NPVariant& value : m_values)
        {
            npn().releasevariantvalue(&value);
        }
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    // Pointer and count are passed as the argument array of invoke, invokeDefault and similar
    // calls.
    const NPVariant* data() const { return m_values.data(); }
    uint32_t count() const { return static_cast<uint32_t>(m_values.size()); }

private:
    std::vector<NPVariant> m_values;
};

// A call's result: pushed for the page, then released.
void pushResult(duk_context* ctx, NPVariant& result)
{
    // The result is released on both paths, so a string or object reference from the plug-in is
    // not leaked when push throws.
    try
    {
        NpapiBridge::push(ctx, result);
    }
    catch (...)
    {
        npn().releasevariantvalue(&result);
        throw;
    }
    npn().releasevariantvalue(&result);
}

// ---- The page's objects as NPObjects. ----

struct PageNpObject : NPObject
{
    // Shared link to the owning heap; pageDeallocate and heapOf read its mutex, heap pointer and
    // owner thread.
    std::shared_ptr<ScriptHeap::Link> link;
    // Key under which the heap keeps the page object alive; pushKept uses it to push the object
    // again.
    std::uint64_t id = 0;
    // Duktape's heap pointer of the object, used only with link as the g_pageObjects key.
    const void* heapPointer = nullptr;
};

// The page objects the plug-in holds, by heap and object: the same page object is the same
// NPObject while it lives, so that the plug-in knows a listener again.
std::mutex g_pageObjectsMutex;
// Keyed by heap link and Duktape heap pointer, so equal objects in different heaps never share an
// entry.
std::map<std::pair<const ScriptHeap::Link*, const void*>, PageNpObject*> g_pageObjects;

NPObject* pageAllocate(NPP, NPClass*)
{
    // With nothrow, a failed allocation returns null; pageObject turns that failure into
    // bad_alloc.
    return new (std::nothrow) PageNpObject();
}

// The map entry is erased first so pageObject cannot hand out this object again. The kept id is
// not dropped from the heap here; it is queued on link->released under the link's mutex, and
// nothing is queued once link->heap is null.
void pageDeallocate(NPObject* npobj)
{
    auto* object = static_cast<PageNpObject*>(npobj);
    {
        std::lock_guard<std::mutex> lock(g_pageObjectsMutex);
        g_pageObjects.erase({object->link.get(), object->heapPointer});
    }
    if (object->link)
    {
        std::lock_guard<std::mutex> lock(object->link->mutex);
        if (object->link->heap)
        {
            object->link->released.push_back(object->id);
        }
    }
    delete object;
}

// The page's heap of object when it may be used now: its own thread, the heap alive.
ScriptHeap* heapOf(NPObject* npobj)
{
    auto* object = static_cast<PageNpObject*>(npobj);
    // Access from a thread other than the heap's owner, or after the link has lost its heap, gives
    // null, so every page-class callback then returns false.
    if (!object || !object->link || std::this_thread::get_id() != object->link->owner)
    {
        return nullptr;
    }
    return object->link->heap;
}

// Pushes the property key of an identifier: a name or an index.
void pushKey(duk_context* ctx, NPIdentifier name)
{
    if (npn().identifierisstring(name))
    {
        ScriptHeap::pushString(ctx, NpapiFunctions::NameOf(name));
    }
    else
    {
        duk_push_int(ctx, npn().intfromidentifier(name));
    }
}

// [object key] -> [boolean]
duk_ret_t safeDelete(duk_context* ctx, void*)
{
    // Deletes the key at -1 from the object at -2 and returns one boolean; both inputs are
    // consumed by duk_safe_call.
    duk_push_boolean(ctx, duk_del_prop(ctx, -2));
    return 1;
}

// Runs a page operation on the count values on the stack's top in protected mode; a page
// error is kept as the error of the call into the plug-in that led here, or reported as a
// listener's uncaught error when no such call runs.
bool runSafely(ScriptHeap& heap, duk_safe_call_function function, duk_idx_t count)
{
    // Exactly one value is left on the stack either way: the result on success, or the error on
    // failure.
    duk_context* ctx = heap.context();
    if (duk_safe_call(ctx, function, nullptr, count, 1) == DUK_EXEC_SUCCESS)
    {
        return true;
    }
    // Depth zero means no plug-in call is under way. Otherwise, only the first page error of the
    // call is kept, so later errors cannot replace the cause.
    if (heap.pluginCallDepth() == 0)
    {
        heap.reportUncaught(ScriptHeap::describe(ctx, -1));
    }
    else if (!g_callbackError)
    {
        g_callbackError = ScriptHeap::messageOf(ctx, -1);
    }
    return false;
}

// Runs body(heap, ctx) for a call of the plug-in on a page object; false when the page is gone
// or body throws.
template <class Body> bool onPage(NPObject* npobj, Body&& body) noexcept
{
    // Runs noexcept so no C++ exception crosses into the plug-in; body starts with the page object
    // pushed on the stack top.
    ScriptHeap* heap = heapOf(npobj);
    if (!heap)
    {
        return false;
    }
    duk_context* ctx = heap->context();
    try
    {
        ScriptHeap::StackMark mark(ctx);
        ScriptHeap::reserve(ctx, 8);
        heap->pushKept(static_cast<PageNpObject*>(npobj)->id);
        return body(*heap, ctx);
    }
    catch (const std::exception& e)
    {
        // As with page errors, only the first failure message within a plug-in call is kept.
        if (!g_callbackError)
        {
            g_callbackError = e.what();
        }
        return false;
    }
}

bool pageHasProperty(NPObject* npobj, NPIdentifier name)
{
    return onPage(npobj,
                  [name](ScriptHeap& heap, duk_context* ctx)
                  {
                      pushKey(ctx, name);
                      // False covers both a page error and a key that is really absent.
                      return runSafely(heap, ScriptHeap::safeHas, 2) && duk_get_boolean(ctx, -1);
                  });
}

bool pageGetProperty(NPObject* npobj, NPIdentifier name, NPVariant* result)
{
    return result && onPage(npobj,
                            [name, result](ScriptHeap& heap, duk_context* ctx)
                            {
                                pushKey(ctx, name);
                                if (!runSafely(heap, ScriptHeap::safeGet, 2))
                                {
                                    return false;
                                }
                                // The result carries a retained object or an allocated string,
                                // which the plug-in owns and releases.
                                NpapiBridge::get(ctx, -1, *result);
                                return true;
                            });
}

bool pageSetProperty(NPObject* npobj, NPIdentifier name, const NPVariant* value)
{
    return value && onPage(npobj,
                           [name, value](ScriptHeap& heap, duk_context* ctx)
                           {
                               pushKey(ctx, name);
                               NpapiBridge::push(ctx, *value);
                               // The stack holds [object key value]; all three are consumed by
                               // safePut.
                               return runSafely(heap, ScriptHeap::safePut, 3);
                           });
}

bool pageRemoveProperty(NPObject* npobj, NPIdentifier name)
{
    return onPage(npobj,
                  [name](ScriptHeap& heap, duk_context* ctx)
                  {
                      pushKey(ctx, name);
                      // False covers both a delete that raised an error and one the object
                      // refused.
                      return runSafely(heap, safeDelete, 2) && duk_get_boolean(ctx, -1);
                  });
}

bool pageHasMethod(NPObject* npobj, NPIdentifier name)
{
    return onPage(npobj,
                  [name](ScriptHeap& heap, duk_context* ctx)
                  {
                      pushKey(ctx, name);
                      // A property counts as a method only when it holds a callable value; a
                      // getter that throws gives false.
                      return runSafely(heap, ScriptHeap::safeGet, 2) && duk_is_callable(ctx, -1);
                  });
}

// [function this] with args pushed after -> [result]
duk_ret_t safeCall(duk_context* ctx, void* count)
{
    // The argument count travels in the void* udata as an integer, so nothing needs to be
    // allocated to pass it.
    duk_call_method(ctx, static_cast<duk_idx_t>(reinterpret_cast<std::uintptr_t>(count)));
    return 1;
}

// Calls the function at -2 with "this" at -1 and the arguments; the result becomes result.
bool callPage(
    ScriptHeap& heap, duk_context* ctx, const NPVariant* args, uint32_t count, NPVariant* result)
{
    // Expects [function this] on the top; a non-callable target, or args missing for a nonzero
    // count, fails before anything is pushed.
    if (!duk_is_callable(ctx, -2) || (count && !args))
    {
        return false;
    }
    ScriptHeap::reserve(ctx, static_cast<duk_idx_t>(count) + 4);
    for (uint32_t i = 0; i < count; ++i)
    {
        NpapiBridge::push(ctx, args[i]);
    }
    // Consumes the function, this and count arguments, leaving one value: the result or the error.
    if (duk_safe_call(ctx,
                      safeCall,
                      reinterpret_cast<void*>(static_cast<std::uintptr_t>(count)),
                      static_cast<duk_idx_t>(count) + 2,
                      1) != DUK_EXEC_SUCCESS)
    {
        // Outside any call into the plug-in this is a page event listener: nothing on the page
        // can catch its error any more.
        if (heap.pluginCallDepth() == 0)
        {
            heap.reportUncaught(ScriptHeap::describe(ctx, -1));
        }
        else if (!g_callbackError)
        {
            g_callbackError = ScriptHeap::messageOf(ctx, -1);
        }
        return false;
    }
    // The converted result belongs to the plug-in, which must release it.
    NpapiBridge::get(ctx, -1, *result);
    return true;
}

bool pageInvoke(
    NPObject* npobj, NPIdentifier name, const NPVariant* args, uint32_t count, NPVariant* result)
{
    return result && onPage(npobj,
                            [&](ScriptHeap& heap, duk_context* ctx)
                            {
                                VOID_TO_NPVARIANT(*result);
                                // The stack goes [object] -> [object object key] -> (safeGet)
                                // [object function]; duplicating the first object keeps it as
                                // this.
                                duk_dup_top(ctx);
                                pushKey(ctx, name);
                                if (!runSafely(heap, ScriptHeap::safeGet, 2))
                                {
                                    return false;
                                }
                                // [object function] -> [object function object]
                                duk_dup(ctx, -2);
                                return callPage(heap, ctx, args, count, result);
                            });
}

bool pageInvokeDefault(NPObject* npobj, const NPVariant* args, uint32_t count, NPVariant* result)
{
    return result && onPage(npobj,
                            [&](ScriptHeap& heap, duk_context* ctx)
                            {
                                VOID_TO_NPVARIANT(*result);
                                // The page object at the top is the function itself; it is called
                                // with undefined as this.
                                duk_push_undefined(ctx);
                                return callPage(heap, ctx, args, count, result);
                            });
}

bool pageEnumerate(NPObject* npobj, NPIdentifier** names, uint32_t* count)
{
    return names && count &&
           onPage(npobj,
                  [names, count](ScriptHeap& heap, duk_context* ctx)
                  {
                      if (!runSafely(heap, ScriptHeap::safeKeys, 1))
                      {
                          return false;
                      }
                      const auto length = static_cast<uint32_t>(duk_get_length(ctx, -1));
                      auto* list = static_cast<NPIdentifier*>(
                          npn().memalloc(std::max<uint32_t>(1, length) * sizeof(NPIdentifier)));
                      if (!list)
                      {
                          return false;
                      }
                      for (uint32_t i = 0; i < length; ++i)
                      {
                          duk_get_prop_index(ctx, -1, i);
                          list[i] = identifier(ScriptHeap::stringAt(ctx, -1));
                          duk_pop(ctx);
                      }
                      *names = list;
                      *count = length;
                      return true;
                  });
}

// Invalidate and construct are left null; the rest route through onPage to the live heap.
NPClass g_pageClass = {NP_CLASS_STRUCT_VERSION,
                       pageAllocate,
                       pageDeallocate,
                       nullptr,
                       pageHasMethod,
                       pageInvoke,
                       pageInvokeDefault,
                       pageHasProperty,
                       pageGetProperty,
                       pageSetProperty,
                       pageRemoveProperty,
                       pageEnumerate,
                       nullptr};

// The page object at idx as an NPObject of the page class (a new reference).
NPObject* pageObject(duk_context* ctx, duk_idx_t idx)
{
    // The caller receives a new reference: a retained existing wrapper, or a freshly created
    // object, which is registered only after its link, id and pointer are set.
    ScriptHeap& heap = ScriptHeap::of(ctx);
    const void* heapPointer = duk_get_heapptr(ctx, idx);
    const std::pair<const ScriptHeap::Link*, const void*> key(heap.link().get(), heapPointer);
    {
        std::lock_guard<std::mutex> lock(g_pageObjectsMutex);
        auto found = g_pageObjects.find(key);
        if (found != g_pageObjects.end())
        {
            return npn().retainobject(found->second);
        }
    }
    auto* object = static_cast<PageNpObject*>(npn().createobject(nullptr, &g_pageClass));
    if (!object)
    {
        throw std::bad_alloc();
    }
    object->link = heap.link();
    object->id = heap.keep(idx);
    object->heapPointer = heapPointer;
    std::lock_guard<std::mutex> lock(g_pageObjectsMutex);
    g_pageObjects[key] = object;
    return object;
}

// ---- The plug-in's objects on the page. ----

bool isName(duk_context* ctx, duk_idx_t idx)
{
    // Symbols are strings in Duktape but are excluded, so hidden keys such as kObjectKey never
    // reach the plug-in as names.
    return duk_is_string(ctx, idx) && !duk_is_symbol(ctx, idx);
}

// Runs on the wrapper function at index 0. The stored pointer is cleared before the release so
// later objectAt reads give null rather than a released object.
duk_ret_t finalizeObject(duk_context* ctx)
{
    NPObject* object = ScriptHeap::hiddenPointer<NPObject>(ctx, 0, kObjectKey);
    duk_push_pointer(ctx, nullptr);
    duk_put_prop_string(ctx, 0, kObjectKey);
    npn().releaseobject(object);
    return 0;
}

// The wrapper's target, called when the page calls the wrapper: NPN_InvokeDefault.
duk_ret_t callObject(duk_context* ctx)
{
    // The pointer is read from the called function itself, since the function is the Proxy's
    // target, and not from this.
    duk_push_current_function(ctx);
    NPObject* object = NpapiBridge::objectAt(ctx, -1);
    duk_pop(ctx);
    if (!object)
    {
        throw std::runtime_error("the plug-in's object is gone");
    }
    ScriptHeap& heap = ScriptHeap::of(ctx);
    NPVariant result;
    VOID_TO_NPVARIANT(result);
    {
        // This scope ends the PluginCall and releases the arguments before releasePending and the
        // result push.
        Arguments args(ctx, 0);
        ScriptHeap::PluginCall call(heap);
        beginCall();
        if (!npn().invokeDefault(nullptr, object, args.data(), args.count(), &result))
        {
            failCall("the plug-in's object cannot be called");
        }
    }
    heap.releasePending();
    pushResult(ctx, result);
    return 1;
}

// Proxy traps of a wrapper: (target, key, ...); the target holds the plug-in's object. They
// run guarded (ScriptHeap::native) and may throw.
duk_ret_t getTrap(duk_context* ctx)
{
    // Non-name keys and a missing object give undefined. Properties are tried first; a method, or
    // any "toString", becomes a function pushed by pushMethod instead of a plug-in value.
    NPObject* object = NpapiBridge::objectAt(ctx, 0);
    if (!object || !isName(ctx, 1))
    {
        return 0;
    }
    const std::string name = ScriptHeap::stringAt(ctx, 1);
    const NPIdentifier id = identifier(name);
    ScriptHeap& heap = ScriptHeap::of(ctx);
    NPVariant result;
    VOID_TO_NPVARIANT(result);
    {
        ScriptHeap::PluginCall call(heap);
        beginCall();
        if (!npn().hasproperty(nullptr, object, id))
        {
            if (name == "toString" || npn().hasmethod(nullptr, object, id))
            {
                ValueBridge::pushMethod(ctx, name);
                return 1;
            }
            return 0;
        }
        if (!npn().getproperty(nullptr, object, id, &result))
        {
            failCall("the plug-in gave no value of the property");
        }
    }
    pushResult(ctx, result);
    return 1;
}

duk_ret_t setTrap(duk_context* ctx)
{
    NPObject* object = NpapiBridge::objectAt(ctx, 0);
    if (!object || !isName(ctx, 1))
    {
        duk_push_false(ctx);
        return 1;
    }
    const NPIdentifier id = identifier(ScriptHeap::stringAt(ctx, 1));
    NPVariant value;
    // The value is converted before the call and released afterwards whatever the outcome, since
    // the plug-in does not own it.
    NpapiBridge::get(ctx, 2, value);
    bool set = false;
    {
        ScriptHeap::PluginCall call(ScriptHeap::of(ctx));
        beginCall();
        set = npn().setproperty(nullptr, object, id, &value);
    }
    npn().releasevariantvalue(&value);
    // failCall is made after the PluginCall scope ends, so the thrown error leaves no call open.
    if (!set)
    {
        failCall("the plug-in refused the property");
    }
    ScriptHeap::of(ctx).releasePending();
    duk_push_true(ctx);
    return 1;
}

duk_ret_t hasTrap(duk_context* ctx)
{
    // A missing object or non-name key gives false instead of throwing; a method counts as present
    // as well as a property.
    NPObject* object = NpapiBridge::objectAt(ctx, 0);
    bool has = false;
    if (object && isName(ctx, 1))
    {
        const NPIdentifier id = identifier(ScriptHeap::stringAt(ctx, 1));
        ScriptHeap::PluginCall call(ScriptHeap::of(ctx));
        beginCall();
        has = npn().hasproperty(nullptr, object, id) || npn().hasmethod(nullptr, object, id);
    }
    duk_push_boolean(ctx, has);
    return 1;
}

void makeHandler(duk_context* ctx)
{
    // The three traps are wrapped in ScriptHeap::native, so exceptions they throw become page
    // errors.
    ScriptHeap::pushHandler(
        ctx, ScriptHeap::native<getTrap>, ScriptHeap::native<setTrap>, ScriptHeap::native<hasTrap>);
}

void makeFinalizer(duk_context* ctx)
{
    // Two arguments match what Duktape passes to a finalizer: the object and a flag set when the
    // heap is being destroyed.
    duk_push_c_function(ctx, finalizeObject, 2);
}

std::string copyOf(const NPString& text)
{
    // The length is taken from UTF8Length, not from a terminator, so the text may contain zero
    // bytes.
    return text.UTF8Characters ? std::string(text.UTF8Characters, text.UTF8Length) : std::string();
}

} // namespace

// The wrapper function holds one retained reference, released by its finalizer. The Proxy also
// stores the raw pointer without a retain, so objectAt on either the Proxy or the function finds
// the same object.
void NpapiBridge::pushObject(duk_context* ctx, NPObject* object)
{
    if (!object)
    {
        duk_push_null(ctx);
        return;
    }
    ScriptHeap::reserve(ctx, 4);
    // A function, so that the page can call the objects that are functions.
    duk_push_c_function(ctx, ScriptHeap::native<callObject>, DUK_VARARGS);
    duk_push_pointer(ctx, npn().retainobject(object));
    duk_put_prop_string(ctx, -2, kObjectKey);
    // The finalizer and the handler are made once per heap and shared from the stash by every
    // wrapper.
    ScriptHeap::pushShared(ctx, kFinalizer, makeFinalizer);
    duk_set_finalizer(ctx, -2);
    ScriptHeap::pushShared(ctx, kHandler, makeHandler);
    duk_push_proxy(ctx, 0);
    duk_push_pointer(ctx, object);
    duk_put_prop_string(ctx, -2, kObjectKey);
}

NPObject* NpapiBridge::objectAt(duk_context* ctx, duk_idx_t idx)
{
    return ScriptHeap::hiddenPointer<NPObject>(ctx, idx, kObjectKey);
}

// Does not take ownership of value; the caller still releases it.
void NpapiBridge::push(duk_context* ctx, const NPVariant& value)
{
    ScriptHeap::reserve(ctx, 4);
    switch (value.type)
    {
    case NPVariantType_Void:
        duk_push_undefined(ctx);
        return;
    case NPVariantType_Null:
        duk_push_null(ctx);
        return;
    case NPVariantType_Bool:
        duk_push_boolean(ctx, value.value.boolValue);
        return;
    case NPVariantType_Int32:
        duk_push_int(ctx, value.value.intValue);
        return;
    case NPVariantType_Double:
        duk_push_number(ctx, value.value.doubleValue);
        return;
    case NPVariantType_String:
        ScriptHeap::pushString(ctx, copyOf(value.value.stringValue));
        return;
    case NPVariantType_Object:
    {
        NPObject* object = value.value.objectValue;
        // A page object from this heap is pushed as the original object. One from another heap is
        // wrapped like any plug-in object.
        if (object && object->_class == &g_pageClass)
        {
            auto* page = static_cast<PageNpObject*>(object);
            if (page->link == ScriptHeap::of(ctx).link())
            {
                ScriptHeap::of(ctx).pushKept(page->id);
                return;
            }
        }
        pushObject(ctx, object);
        return;
    }
    }
    duk_push_undefined(ctx);
}

// value always ends in a defined state: void for undefined, symbols and unhandled types. The
// caller owns any string or object reference it receives.
void NpapiBridge::get(duk_context* ctx, duk_idx_t idx, NPVariant& value)
{
    VOID_TO_NPVARIANT(value);
    idx = duk_normalize_index(ctx, idx);
    switch (duk_get_type(ctx, idx))
    {
    case DUK_TYPE_NULL:
        NULL_TO_NPVARIANT(value);
        return;
    case DUK_TYPE_BOOLEAN:
        BOOLEAN_TO_NPVARIANT(duk_get_boolean(ctx, idx) != 0, value);
        return;
    case DUK_TYPE_NUMBER:
    {
        const double number = duk_get_number(ctx, idx);
        // Whole numbers within int32 become Int32, so 3.0 gives 3; 2.5 and 3e10 stay double.
        if (std::trunc(number) == number && number >= std::numeric_limits<int32_t>::min() &&
            number <= std::numeric_limits<int32_t>::max())
        {
            INT32_TO_NPVARIANT(static_cast<int32_t>(number), value);
        }
        else
        {
            DOUBLE_TO_NPVARIANT(number, value);
        }
        return;
    }
    case DUK_TYPE_STRING:
    {
        if (duk_is_symbol(ctx, idx))
        {
            return;
        }
        const std::string text = ScriptHeap::stringAt(ctx, idx);
        // One byte more than the text, for the terminator copied by memcpy, though the variant
        // records the length without it.
        auto* copy = static_cast<NPUTF8*>(npn().memalloc(static_cast<uint32_t>(text.size() + 1)));
        if (!copy)
        {
            throw std::bad_alloc();
        }
        std::memcpy(copy, text.c_str(), text.size() + 1);
        STRINGN_TO_NPVARIANT(copy, static_cast<uint32_t>(text.size()), value);
        return;
    }
    case DUK_TYPE_OBJECT:
    case DUK_TYPE_BUFFER:
    case DUK_TYPE_LIGHTFUNC:
        // A wrapper of a plug-in object gives back the original NPObject, retained, rather than a
        // page-class object around it.
        if (NPObject* object = objectAt(ctx, idx))
        {
            OBJECT_TO_NPVARIANT(npn().retainobject(object), value);
            return;
        }
        OBJECT_TO_NPVARIANT(pageObject(ctx, idx), value);
        return;
    default:
        return;
    }
}

// Calls a named method of object with the stack values from first onward and pushes its result. A
// "toString" the plug-in lacks pushes "[object Object]" and returns early, leaving the PluginCall
// and arguments to their destructors.
void NpapiBridge::invoke(duk_context* ctx,
                         NPObject* object,
                         const std::string& name,
                         duk_idx_t first)
{
    ScriptHeap& heap = ScriptHeap::of(ctx);
    const NPIdentifier id = identifier(name);
    NPVariant result;
    VOID_TO_NPVARIANT(result);
    {
        Arguments args(ctx, first);
        ScriptHeap::PluginCall call(heap);
        beginCall();
        if (name == "toString" && !npn().hasmethod(nullptr, object, id))
        {
            duk_push_string(ctx, "[object Object]");
            return;
        }
        if (!npn().invoke(nullptr, object, id, args.data(), args.count(), &result))
        {
            failCall(("the plug-in's method " + name + " failed").c_str());
        }
    }
    heap.releasePending();
    pushResult(ctx, result);
}

// Names are copied into strings, then the identifier array the plug-in allocated is freed with
// memfree.
std::vector<std::string> NpapiBridge::members(duk_context* ctx, NPObject* object)
{
    NPIdentifier* names = nullptr;
    uint32_t count = 0;
    std::vector<std::string> members;
    {
        ScriptHeap::PluginCall call(ScriptHeap::of(ctx));
        beginCall();
        if (!npn().enumerate(nullptr, object, &names, &count))
        {
            failCall("the plug-in gave no names of the object");
        }
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        members.push_back(NpapiFunctions::NameOf(names[i]));
    }
    npn().memfree(names);
    return members;
}

// Evaluates script in the heap. On success, result owns a converted value for the caller. Both an
// evaluation error and a thrown exception give false with result void, and no message is kept.
bool NpapiBridge::evaluate(ScriptHeap& heap, const std::string& script, NPVariant& result)
{
    VOID_TO_NPVARIANT(result);
    duk_context* ctx = heap.context();
    try
    {
        ScriptHeap::StackMark mark(ctx);
        ScriptHeap::reserve(ctx, 4);
        ScriptHeap::pushString(ctx, script);
        if (duk_peval(ctx) != DUK_EXEC_SUCCESS)
        {
            return false;
        }
        get(ctx, -1, result);
        return true;
    }
    catch (const std::exception&)
    {
        npn().releasevariantvalue(&result);
        return false;
    }
}

// Counts the page objects currently registered as NPObjects across all heaps.
std::size_t NpapiBridge::LivePageObjects()
{
    std::lock_guard<std::mutex> lock(g_pageObjectsMutex);
    return g_pageObjects.size();
}

} // namespace gavrona::browser
