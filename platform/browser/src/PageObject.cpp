/*
 * Wraps a Duktape object from the page as an FB::JSObject that plug-in code can read, write and
 * call. Each wrapper shares a link with its ScriptHeap, holds the id under which the heap keeps
 * the value, and keeps the raw heap pointer for identity checks. Every access goes through heap(),
 * which checks the thread and that the heap still exists. It then reserves stack space, pushes the
 * kept object and a key, and runs a ScriptHeap helper in protected mode, so page errors surface as
 * FB::script_error. Destruction only queues the id on the link's released list under its mutex.
 */
#include <browser/PageObject.h>
#include <browser/ValueBridge.h>
#include <firebreath/variant.h>

namespace gavrona::browser
{

namespace
{

// Runs function on the count values at the top of the stack in protected mode; a page error
// becomes FB::script_error with its message.
void callSafely(duk_context* ctx, duk_safe_call_function function, duk_idx_t count)
{
    // One result is kept on the stack: the helper's value on success or the error value on
    // failure.
    if (duk_safe_call(ctx, function, nullptr, count, 1) != DUK_EXEC_SUCCESS)
    {
        throw FB::script_error(ScriptHeap::messageOf(ctx, -1));
    }
}

void pushKey(duk_context* ctx, const std::string& name)
{
    ScriptHeap::pushString(ctx, name);
}

void pushKey(duk_context* ctx, int index)
{
    duk_push_int(ctx, index);
}

void reserve(duk_context* ctx, duk_idx_t count)
{
    // duk_check_stack returns false when the stack cannot grow by count slots.
    if (!duk_check_stack(ctx, count))
    {
        throw FB::script_error("the script engine's stack is full");
    }
}

} // namespace

// keep() pins the value in the heap. The heap pointer is used only to compare wrappers.
PageObject::PageObject(ScriptHeap& heap, duk_idx_t idx)
    : m_link(heap.link()), m_id(heap.keep(idx)), m_heapPointer(duk_get_heapptr(heap.context(), idx))
{
}

PageObject::~PageObject()
{
    std::lock_guard<std::mutex> lock(m_link->mutex);
    // When the heap is already gone there is nothing to release, so the id is dropped.
    if (m_link->heap)
    {
        m_link->released.push_back(m_id);
    }
}

bool PageObject::belongsTo(const ScriptHeap& heap) const
{
    return m_link.get() == heap.link().get();
}

ScriptHeap& PageObject::heap() const
{
    if (std::this_thread::get_id() != m_link->owner)
    {
        throw FB::script_error("page objects are used on the browser thread only");
    }
    if (!m_link->heap)
    {
        throw FB::script_error("the page that made this object is gone");
    }
    return *m_link->heap;
}

bool PageObject::HasProperty(const std::string& name) const
{
    duk_context* ctx = heap().context();
    ScriptHeap::StackMark mark(ctx);
    // Room for the object, the key and the result.
    reserve(ctx, 3);
    heap().pushKept(m_id);
    pushKey(ctx, name);
    callSafely(ctx, ScriptHeap::safeHas, 2);
    return duk_get_boolean(ctx, -1);
}

FB::variant PageObject::GetProperty(const std::string& name) const
{
    return read(name);
}

void PageObject::SetProperty(const std::string& name, const FB::variant& value)
{
    write(name, value);
}

FB::variant PageObject::GetProperty(int index) const
{
    return read(index);
}

void PageObject::SetProperty(int index, const FB::variant& value)
{
    write(index, value);
}

template <class Key> FB::variant PageObject::read(const Key& key) const
{
    duk_context* ctx = heap().context();
    ScriptHeap::StackMark mark(ctx);
    reserve(ctx, 3);
    heap().pushKept(m_id);
    pushKey(ctx, key);
    callSafely(ctx, ScriptHeap::safeGet, 2);
    return ValueBridge::get(ctx, -1);
}

template <class Key> void PageObject::write(const Key& key, const FB::variant& value)
{
    duk_context* ctx = heap().context();
    ScriptHeap::StackMark mark(ctx);
    // Room for the object, the key, the value and the result.
    reserve(ctx, 4);
    heap().pushKept(m_id);
    pushKey(ctx, key);
    ValueBridge::push(ctx, value);
    callSafely(ctx, ScriptHeap::safePut, 3);
}

std::vector<std::string> PageObject::getMemberNames() const
{
    duk_context* ctx = heap().context();
    ScriptHeap::StackMark mark(ctx);
    reserve(ctx, 4);
    heap().pushKept(m_id);
    callSafely(ctx, ScriptHeap::safeKeys, 1);
    std::vector<std::string> names;
    // safeKeys leaves an array of names on the stack, which is read one element at a time.
    const duk_size_t count = duk_get_length(ctx, -1);
    for (duk_size_t i = 0; i < count; ++i)
    {
        duk_get_prop_index(ctx, -1, static_cast<duk_uarridx_t>(i));
        names.push_back(ScriptHeap::stringAt(ctx, -1));
        duk_pop(ctx);
    }
    return names;
}

FB::variant PageObject::Invoke(const std::string& method, const FB::VariantList& args)
{
    ScriptHeap& page = heap();
    duk_context* ctx = page.context();
    ScriptHeap::StackMark mark(ctx);
    reserve(ctx, static_cast<duk_idx_t>(args.size()) + 4);
    page.pushKept(m_id);
    // An empty method name calls the object itself with undefined as this. Both branches leave the
    // stack as [object function this].
    if (method.empty())
    {
        duk_dup_top(ctx);
        duk_push_undefined(ctx);
    }
    else
    {
        duk_dup_top(ctx);
        ScriptHeap::pushString(ctx, method);
        callSafely(ctx, ScriptHeap::safeGet, 2);
        // The object itself becomes this for the method call.
        duk_dup(ctx, -2);
    }
    // [object function this]
    if (!duk_is_callable(ctx, -2))
    {
        throw FB::script_error(method.empty() ? "the page object is not a function"
                                              : "the page object has no method " + method);
    }
    for (const FB::variant& arg : args)
    {
        ValueBridge::push(ctx, arg);
    }
    // duk_pcall_method consumes the function, this and the arguments, and leaves either the return
    // value or the error.
    if (duk_pcall_method(ctx, static_cast<duk_idx_t>(args.size())) != DUK_EXEC_SUCCESS)
    {
        // Outside any plug-in call this is a page event listener: nothing on the page can
        // catch its error any more.
        if (page.pluginCallDepth() == 0)
        {
            page.reportUncaught(ScriptHeap::describe(ctx, -1));
        }
        throw FB::script_error(ScriptHeap::messageOf(ctx, -1));
    }
    return ValueBridge::get(ctx, -1);
}

bool PageObject::isSameObject(const FB::JSObject& other) const
{
    // Wrappers of other JSObject kinds never match.
    const auto* page = dynamic_cast<const PageObject*>(&other);
    if (!page)
    {
        return false;
    }
    // Two wrappers match when they are the same wrapper, or when they share a link and have the
    // same non-null heap pointer.
    return page == this || (page->m_link == m_link && page->m_heapPointer == m_heapPointer &&
                            m_heapPointer != nullptr);
}

} // namespace gavrona::browser
