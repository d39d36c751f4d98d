#pragma once

#include <firebreath/APITypes.h>
#include <firebreath/variant.h>
#include <string>
#include <vector>

namespace FB
{

/// A scripting object as the page sees it: named methods and properties, and events the page
/// listens to. Every failure reaches the caller as script_error. Calls come on the browser
/// thread, except FireEvent, which any thread may call.
class JSAPI
{
public:
    virtual ~JSAPI();

    /// True when name is a method of the object.
    virtual bool HasMethod(const std::string& name) const = 0;
    /// True when name is a property of the object.
    virtual bool HasProperty(const std::string& name) const = 0;
    /// Value of the named property. Throws script_error for an unknown name or a failing getter.
    virtual variant GetProperty(const std::string& name) = 0;
    /// Sets the named property. Throws script_error for an unknown or read-only name, a value
    /// of the wrong type or a failing setter.
    virtual void SetProperty(const std::string& name, const variant& value) = 0;
    /// Calls the named method. Throws script_error for an unknown name, a wrong argument count
    /// or type, or a failing method.
    virtual variant Invoke(const std::string& name, const VariantList& args) = 0;
    /// Every script name of the object, each once, in registration order.
    virtual std::vector<std::string> getMemberNames() const = 0;

    /// Adds listener (a page function) for the event name ("onX" and "X" name the same event).
    virtual void addEventListener(const std::string& name, const JSObjectPtr& listener) = 0;
    /// Removes listener from the event name; unknown listeners are ignored.
    virtual void removeEventListener(const std::string& name, const JSObjectPtr& listener) = 0;
    /// Raises the event name with args: every listener of that name is called later, on the
    /// browser thread, when it pumps (BrowserThread::RunPending). Callable from any thread.
    virtual void FireEvent(const std::string& name, const VariantList& args) = 0;

    /// Tells the object that its plug-in instance is going away.
    virtual void shutdown();
};

} // namespace FB
