/*
 * Owns one Duktape heap and gives the bridge small helpers around it. Its jobs are finding the
 * heap from a context, keeping script values alive under numeric ids in a stash object, and
 * applying releases of those ids queued under a mutex in a shared Link. It also converts strings
 * between UTF-8 and the engine's form, describes thrown values without throwing, and builds Proxy
 * handlers and errors. The heap pointer is the allocator user data, which is how `of` finds it.
 * The destructor clears the Link's heap pointer and queue, so the Link stops referring to a
 * destroyed heap.
 */
#include <browser/ScriptHeap.h>
#include <browser/ScriptText.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace gavrona::browser
{

namespace
{

// Stash property holding the object that maps id strings to kept values. The constructor creates
// it, and keep, pushKept and releasePending rely on it being there.
constexpr const char* kKeptValues = "keptValues";

// Duktape's fatal handler must not return, so the message is printed and the process aborts.
void onFatal(void*, const char* message)
{
    std::fprintf(stderr, "fatal script engine error: %s\n", message ? message : "");
    std::abort();
}

// [value] -> [text]: the message of an Error, else the string form.
duk_ret_t safeMessage(duk_context* ctx, void*)
{
    // An Error whose message is a string gives that message. Anything else, including an Error
    // with a non-string message, gives its String() form.
    if (duk_is_error(ctx, -1))
    {
        duk_get_prop_string(ctx, -1, "message");
        if (duk_is_string(ctx, -1))
        {
            return 1;
        }
        duk_pop(ctx);
    }
    duk_to_string(ctx, -1);
    return 1;
}

// [value] -> [text]: the stack of an Error, else the string form.
duk_ret_t safeDescribe(duk_context* ctx, void*)
{
    if (duk_is_error(ctx, -1))
    {
        duk_get_prop_string(ctx, -1, "stack");
        if (duk_is_string(ctx, -1))
        {
            return 1;
        }
        duk_pop(ctx);
    }
    duk_to_string(ctx, -1);
    return 1;
}

// Pushes an Error with a UTF-8 message; its strings are gone before the caller throws.
void pushError(duk_context* ctx, const char* message)
{
    // The message is converted to the engine's text form first.
    const std::string text = ScriptText::fromUtf8(message);
    // No C file and line: the page sees its own call site only.
    duk_push_error_object_raw(ctx, DUK_ERR_ERROR, nullptr, 0, "%s", text.c_str());
}

// Requires two free stack slots before doing anything. Any error while converting yields a fixed
// placeholder text instead of a thrown error.
std::string textOf(duk_context* ctx, duk_idx_t idx, duk_safe_call_function function)
{
    if (!duk_check_stack(ctx, 2))
    {
        return "(no room to describe the error)";
    }
    ScriptHeap::StackMark mark(ctx);
    duk_dup(ctx, idx);
    if (duk_safe_call(ctx, function, nullptr, 1, 1) != DUK_EXEC_SUCCESS)
    {
        return "(an error that cannot be described)";
    }
    return ScriptHeap::stringAt(ctx, -1);
}

} // namespace

// The allocator user data is this, which `of` reads back. The Link records the creating thread and
// the heap. A failed heap creation throws.
ScriptHeap::ScriptHeap(void* userData)
    : m_userData(userData), m_ctx(duk_create_heap(nullptr, nullptr, nullptr, this, onFatal)),
      m_link(std::make_shared<Link>(std::this_thread::get_id(), this))
{
    if (!m_ctx)
    {
        throw std::runtime_error("cannot make a script heap");
    }
    duk_push_global_stash(m_ctx);
    duk_push_bare_object(m_ctx);
    duk_put_prop_string(m_ctx, -2, kKeptValues);
    duk_pop(m_ctx);
}

// The Link's heap pointer and queue are cleared under its mutex before the heap is destroyed.
ScriptHeap::~ScriptHeap()
{
    {
        std::lock_guard<std::mutex> lock(m_link->mutex);
        m_link->heap = nullptr;
        m_link->released.clear();
    }
    duk_destroy_heap(m_ctx);
}

ScriptHeap& ScriptHeap::of(duk_context* ctx)
{
    duk_memory_functions functions;
    duk_get_memory_functions(ctx, &functions);
    return *static_cast<ScriptHeap*>(functions.udata);
}

// The index is normalized first because the pushes below shift relative indices. Each call takes
// the next id from m_nextId, and the id's decimal string is the key.
std::uint64_t ScriptHeap::keep(duk_idx_t idx)
{
    idx = duk_normalize_index(m_ctx, idx);
    const std::uint64_t id = m_nextId++;
    const std::string key = std::to_string(id);
    duk_push_global_stash(m_ctx);
    duk_get_prop_string(m_ctx, -1, kKeptValues);
    duk_dup(m_ctx, idx);
    duk_put_prop_lstring(m_ctx, -2, key.data(), key.size());
    duk_pop_2(m_ctx);
    return id;
}

// [stash, kept, value] becomes [value, kept, stash] after the swap, and popping two leaves the
// value. An unknown id pushes undefined.
void ScriptHeap::pushKept(std::uint64_t id)
{
    const std::string key = std::to_string(id);
    duk_push_global_stash(m_ctx);
    duk_get_prop_string(m_ctx, -1, kKeptValues);
    duk_get_prop_lstring(m_ctx, -1, key.data(), key.size());
    duk_swap(m_ctx, -1, -3);
    duk_pop_2(m_ctx);
}

// The queue is swapped out under the lock, so no Duktape call runs while it is held. Deleting an
// entry lets the value be collected once nothing else refers to it.
void ScriptHeap::releasePending()
{
    std::vector<std::uint64_t> released;
    {
        std::lock_guard<std::mutex> lock(m_link->mutex);
        released.swap(m_link->released);
    }
    if (released.empty())
    {
        return;
    }
    duk_push_global_stash(m_ctx);
    duk_get_prop_string(m_ctx, -1, kKeptValues);
    for (std::uint64_t id : released)
    {
        const std::string key = std::to_string(id);
        duk_del_prop_lstring(m_ctx, -1, key.data(), key.size());
    }
    duk_pop_2(m_ctx);
}

// Only the first description is kept until takeUncaught clears it.
void ScriptHeap::reportUncaught(const std::string& description)
{
    if (!m_uncaught)
    {
        m_uncaught = description;
    }
}

std::optional<std::string> ScriptHeap::takeUncaught()
{
    return std::exchange(m_uncaught, std::nullopt);
}

std::string ScriptHeap::messageOf(duk_context* ctx, duk_idx_t idx)
{
    return textOf(ctx, duk_normalize_index(ctx, idx), safeMessage);
}

std::string ScriptHeap::describe(duk_context* ctx, duk_idx_t idx)
{
    return textOf(ctx, duk_normalize_index(ctx, idx), safeDescribe);
}

// Values that are not strings give an empty string. The engine's text is converted back to UTF-8.
std::string ScriptHeap::stringAt(duk_context* ctx, duk_idx_t idx)
{
    duk_size_t length = 0;
    const char* text = duk_is_string(ctx, idx) ? duk_get_lstring(ctx, idx, &length) : nullptr;
    return text ? ScriptText::toUtf8(std::string(text, length)) : std::string();
}

void ScriptHeap::pushString(duk_context* ctx, const std::string& utf8)
{
    const std::string text = ScriptText::fromUtf8(utf8);
    duk_push_lstring(ctx, text.data(), text.size());
}

// On a miss, make's value is pushed, duplicated and stored in the stash, leaving [stash, value]. A
// hit leaves the same shape, and removing the stash leaves only the value. So make runs once per
// heap and name.
void ScriptHeap::pushShared(duk_context* ctx, const char* name, void (*make)(duk_context*))
{
    duk_push_global_stash(ctx);
    if (!duk_get_prop_string(ctx, -1, name))
    {
        duk_pop(ctx);
        make(ctx);
        duk_dup_top(ctx);
        duk_put_prop_string(ctx, -3, name);
    }
    duk_remove(ctx, -2);
}

// Throws when the value stack cannot grow by count slots.
void ScriptHeap::reserve(duk_context* ctx, duk_idx_t count)
{
    if (!duk_check_stack(ctx, count))
    {
        throw std::runtime_error("the script engine's stack is full");
    }
}

// The safe* functions are bodies for duk_safe_call. They work on [object, key] or [object, key,
// value], so a throwing getter, setter or Proxy trap is caught by the safe call.
duk_ret_t ScriptHeap::safeGet(duk_context* ctx, void*)
{
    duk_get_prop(ctx, -2);
    return 1;
}

duk_ret_t ScriptHeap::safePut(duk_context* ctx, void*)
{
    duk_put_prop(ctx, -3);
    return 0;
}

duk_ret_t ScriptHeap::safeHas(duk_context* ctx, void*)
{
    duk_push_boolean(ctx, duk_has_prop(ctx, -2));
    return 1;
}

// Collects the object's own enumerable keys in enumeration order. duk_next pushes only the key,
// which goes into the array below the enumerator.
duk_ret_t ScriptHeap::safeKeys(duk_context* ctx, void*)
{
    duk_push_array(ctx);
    duk_enum(ctx, -2, DUK_ENUM_OWN_PROPERTIES_ONLY);
    duk_uarridx_t count = 0;
    while (duk_next(ctx, -1, 0))
    {
        duk_put_prop_index(ctx, -3, count++);
    }
    duk_pop(ctx);
    return 1;
}

namespace
{
// Script names cannot be deleted.
duk_ret_t refuseDelete(duk_context* ctx)
{
    duk_push_false(ctx);
    return 1;
}
} // namespace

// The argument counts match the trap signatures: get(target, key, receiver), set(target, key,
// value, receiver), has(target, key) and deleteProperty(target, key). Delete is always refused.
void ScriptHeap::pushHandler(duk_context* ctx,
                             duk_c_function get,
                             duk_c_function set,
                             duk_c_function has)
{
    duk_push_bare_object(ctx);
    duk_push_c_function(ctx, get, 3);
    duk_put_prop_string(ctx, -2, "get");
    duk_push_c_function(ctx, set, 4);
    duk_put_prop_string(ctx, -2, "set");
    duk_push_c_function(ctx, has, 2);
    duk_put_prop_string(ctx, -2, "has");
    duk_push_c_function(ctx, refuseDelete, 2);
    duk_put_prop_string(ctx, -2, "deleteProperty");
}

// A null message becomes empty. Longer text is cut to fit the fixed buffer.
void ScriptHeap::setMessage(Failure& failure, const char* message)
{
    failure.kind = Failure::Message;
    std::snprintf(failure.text, sizeof failure.text, "%s", message ? message : "");
}

// For a Message failure a new Error is pushed. Any other kind throws whatever value is already on
// the stack top.
duk_ret_t ScriptHeap::raise(duk_context* ctx, const Failure& failure)
{
    if (failure.kind == Failure::Message)
    {
        pushError(ctx, failure.text);
    }
    return duk_throw(ctx);
}

} // namespace gavrona::browser
