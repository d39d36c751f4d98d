#pragma once

#include <browser/NpapiFunctions.h>
#include <browser/ScriptHeap.h>
#include <duktape.h>
#include <string>
#include <vector>

namespace gavrona::browser
{

/// The page's side of NPRuntime: a plug-in's NPObject reaches the page as a Proxy whose
/// property reads, writes and calls go through the browser's NPN functions into the object's
/// NPClass; a page object (array, plain object, function) reaches the plug-in as an NPObject of
/// the browser's page class, one per page object while the plug-in holds it, whose calls run in
/// the page. Values between: page numbers become int32 when integral and within 32 bits, else
/// double; strings UTF-8. A failing call throws the page error a page function raised inside
/// it, else the plug-in's NPN_SetException message. On the browser thread.
class NpapiBridge
{
public:
    NpapiBridge() = delete;

    /// Pushes the page's wrapper of object, which keeps a reference of its own (null for a
    /// null object).
    static void pushObject(duk_context* ctx, NPObject* object);

    /// The plug-in object whose wrapper is at idx; null for any other value.
    static NPObject* objectAt(duk_context* ctx, duk_idx_t idx);

    /// Pushes value for the page; value stays the caller's.
    static void push(duk_context* ctx, const NPVariant& value);

    /// The value at idx for the plug-in, owned by the caller (NPN_ReleaseVariantValue).
    static void get(duk_context* ctx, duk_idx_t idx, NPVariant& value);

    /// Calls method name of object with the page's values at first and above, as a wrapper's
    /// method does ("toString" included); pushes the result. Throws std::runtime_error with
    /// the page's message when the call fails.
    static void
    invoke(duk_context* ctx, NPObject* object, const std::string& name, duk_idx_t first);

    /// The script names of object, in the order NPN_Enumerate gives them.
    static std::vector<std::string> members(duk_context* ctx, NPObject* object);

    /// Runs script in the page's global scope (NPN_Evaluate); true with the result (the
    /// caller's) when it ran without an error.
    static bool evaluate(ScriptHeap& heap, const std::string& script, NPVariant& result);

    /// Page objects the plug-in holds now.
    static std::size_t LivePageObjects();
};

} // namespace gavrona::browser
