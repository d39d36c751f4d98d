#pragma once

#include <duktape.h>
#include <firebreath/APITypes.h>
#include <string>

namespace gavrona::browser
{

/// Script values between the page's JavaScript and the plug-in. Plug-in scripting objects
/// reach the page as Proxy objects whose property reads, writes and calls go to the object's
/// script names; page objects reach the plug-in as PageObject; lists and maps are copied; page
/// numbers become int when integral and within 32 bits, else double.
class ValueBridge
{
public:
    ValueBridge() = delete;

    /// Pushes value for the page. Throws std::exception when a plug-in's own page object fails
    /// to be read or a value is nested too deeply; the stack is then unchanged.
    static void push(duk_context* ctx, const FB::variant& value);

    /// The value at idx for the plug-in.
    static FB::variant get(duk_context* ctx, duk_idx_t idx);

    /// Pushes the page's wrapper of a scripting object (null for an empty pointer).
    static void pushApi(duk_context* ctx, const FB::JSAPIPtr& api);

    /// The scripting object whose wrapper is at idx; empty for any other value.
    static FB::JSAPIPtr apiAt(duk_context* ctx, duk_idx_t idx);

    /// Pushes a function for the page that calls the script method name of the object it is
    /// called on ("addEventListener" and "removeEventListener" included).
    static void pushMethod(duk_context* ctx, const std::string& name);

    /// Calls the script method name of api with the page's arguments, as a wrapper's method does.
    static FB::variant invoke(duk_context* ctx,
                              const FB::JSAPIPtr& api,
                              const std::string& name,
                              const FB::VariantList& args);
};

} // namespace gavrona::browser
