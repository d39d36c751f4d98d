#pragma once

#include <cstddef>
#include <cstdint>
#include <duktape.h>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace gavrona::browser
{

/// The page's JavaScript heap (Duktape) and the rules for calling into it from C++: values the
/// plug-in keeps are held in the heap's stash under a number, page errors become C++
/// exceptions and back, and calls into the plug-in are counted so that an error of a page
/// event listener can be told apart from one of a page callback inside a plug-in call. Used on
/// the thread that made it; only Link may be touched from other threads.
class ScriptHeap
{
public:
    /// What outlives the heap: page objects hold it to learn whether the heap still exists and
    /// to hand back the values they kept, from whichever thread they die on.
    struct Link
    {
        Link(std::thread::id ownerThread, ScriptHeap* liveHeap) : owner(ownerThread), heap(liveHeap)
        {
        }

        const std::thread::id owner;
        std::mutex mutex;
        /// Null once the heap is gone; written on the owner thread only.
        ScriptHeap* heap;
        /// Stash numbers of values no longer kept, dropped at the next releasePending.
        std::vector<std::uint64_t> released;
    };

    /// Thrown from C++ code inside a guarded call to rethrow the JavaScript value on the top of
    /// the value stack unchanged.
    struct PendingError : std::exception
    {
        const char* what() const noexcept override { return "a page error is pending"; }
    };

    /// Counts a call into the plug-in while it lasts.
    class PluginCall
    {
    public:
        explicit PluginCall(ScriptHeap& heap) : m_heap(heap) { ++m_heap.m_pluginCallDepth; }
        ~PluginCall() { --m_heap.m_pluginCallDepth; }
        PluginCall(const PluginCall&) = delete;
        PluginCall& operator=(const PluginCall&) = delete;

    private:
        ScriptHeap& m_heap;
    };

    /// Restores the value stack's top when it goes, whatever was pushed meanwhile.
    class StackMark
    {
    public:
        explicit StackMark(duk_context* ctx) : m_ctx(ctx), m_top(duk_get_top(ctx)) {}
        ~StackMark() { duk_set_top(m_ctx, m_top); }
        StackMark(const StackMark&) = delete;
        StackMark& operator=(const StackMark&) = delete;

    private:
        duk_context* m_ctx;
        duk_idx_t m_top;
    };

    /// A new heap; userData is what userData() gives back to the heap's native functions.
    explicit ScriptHeap(void* userData);
    ScriptHeap(const ScriptHeap&) = delete;
    ScriptHeap& operator=(const ScriptHeap&) = delete;
    /// Frees the heap (its finalizers run); page objects still held elsewhere go inert.
    ~ScriptHeap();

    /// The heap that ctx belongs to.
    static ScriptHeap& of(duk_context* ctx);

    /// The heap's main context.
    duk_context* context() const { return m_ctx; }
    /// The user data given at construction.
    void* userData() const { return m_userData; }
    /// What page objects of this heap hold.
    const std::shared_ptr<Link>& link() const { return m_link; }

    /// Keeps the value at idx in the stash and returns its number.
    std::uint64_t keep(duk_idx_t idx);
    /// Pushes the kept value number id (undefined when it is not kept).
    void pushKept(std::uint64_t id);
    /// Drops the values whose page objects died since the last call.
    void releasePending();

    /// Depth of the calls into the plug-in now running (0 while a page event is delivered).
    int pluginCallDepth() const { return m_pluginCallDepth; }

    /// Records the first error of a page event listener that nothing caught.
    void reportUncaught(const std::string& description);
    /// The recorded listener error, once: empty when there is none.
    std::optional<std::string> takeUncaught();

    /// The text of the error value at idx for the page: its message when it is an Error, else
    /// its string form. Never throws.
    static std::string messageOf(duk_context* ctx, duk_idx_t idx);
    /// The error value at idx with its stack trace when it has one. Never throws.
    static std::string describe(duk_context* ctx, duk_idx_t idx);
    /// The UTF-8 text of the string at idx ("" for other values).
    static std::string stringAt(duk_context* ctx, duk_idx_t idx);
    /// Pushes UTF-8 text as a script string.
    static void pushString(duk_context* ctx, const std::string& utf8);

    /// Pushes the global stash's entry name, making it with make (which pushes it) on first use.
    static void pushShared(duk_context* ctx, const char* name, void (*make)(duk_context*));
    /// The pointer kept under the hidden key of the object at idx; null for other values.
    template <class T> static T* hiddenPointer(duk_context* ctx, duk_idx_t idx, const char* key)
    {
        if (!duk_is_object(ctx, idx))
        {
            return nullptr;
        }
        duk_get_prop_string(ctx, idx, key);
        auto* pointer = static_cast<T*>(duk_get_pointer(ctx, -1));
        duk_pop(ctx);
        return pointer;
    }
    /// Makes room for count more values on the stack; throws std::runtime_error when full.
    static void reserve(duk_context* ctx, duk_idx_t count);

    /// Page operations for duk_safe_call: [object key] -> [value]; [object key value] -> [];
    /// [object key] -> [boolean]; [object] -> [array of its own enumerable keys].
    static duk_ret_t safeGet(duk_context* ctx, void*);
    static duk_ret_t safePut(duk_context* ctx, void*);
    static duk_ret_t safeHas(duk_context* ctx, void*);
    static duk_ret_t safeKeys(duk_context* ctx, void*);

    /// Pushes a Proxy handler of a wrapper with the get, set and has traps given; names cannot
    /// be deleted through it.
    static void
    pushHandler(duk_context* ctx, duk_c_function get, duk_c_function set, duk_c_function has);

    /// A native function for Duktape that runs Body, which may throw: a thrown exception
    /// becomes a JavaScript Error with its message, and PendingError rethrows the value on the
    /// stack's top.
    template <duk_ret_t (*Body)(duk_context*)> static duk_ret_t native(duk_context* ctx)
    {
        return guarded(ctx, [ctx] { return Body(ctx); });
    }

private:
    // Runs body (C++ that may throw) for a native function and returns its result. A thrown
    // exception becomes a JavaScript Error with its message, and PendingError rethrows the
    // value on the stack's top; both only after body's C++ frames are gone, because Duktape
    // leaves by longjmp.
    template <class Body> static duk_ret_t guarded(duk_context* ctx, Body&& body)
    {
        Failure failure;
        const duk_ret_t result = runCatching(std::forward<Body>(body), failure);
        if (failure.kind != Failure::None)
        {
            return raise(ctx, failure);
        }
        return result;
    }

    // Trivially destructible on purpose: it is alive when raise() leaves by longjmp.
    struct Failure
    {
        enum Kind
        {
            None,
            Message,
            Pending
        } kind = None;
        char text[2048];
    };

    template <class Body> static duk_ret_t runCatching(Body&& body, Failure& failure) noexcept
    {
        try
        {
            return body();
        }
        catch (const PendingError&)
        {
            failure.kind = Failure::Pending;
        }
        catch (const std::exception& e)
        {
            setMessage(failure, e.what());
        }
        catch (...)
        {
            setMessage(failure, "unknown error");
        }
        return 0;
    }

    static void setMessage(Failure& failure, const char* message);
    static duk_ret_t raise(duk_context* ctx, const Failure& failure);

    void* m_userData;
    duk_context* m_ctx;
    std::shared_ptr<Link> m_link;
    std::uint64_t m_nextId = 1;
    int m_pluginCallDepth = 0;
    std::optional<std::string> m_uncaught;
};

} // namespace gavrona::browser
