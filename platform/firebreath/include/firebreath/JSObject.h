#pragma once

#include <firebreath/APITypes.h>
#include <firebreath/variant.h>
#include <string>
#include <vector>

namespace FB
{

/// An object of the page: a plain object, an array (with "length" and indexes) or a function.
/// The browser stand-in wraps its script objects in this interface; tests and the plug-in use
/// SimpleJSObject. Calls come on the browser thread.
class JSObject
{
public:
    virtual ~JSObject();

    /// True when the object has the named property.
    virtual bool HasProperty(const std::string& name) const = 0;
    /// The named property; undefined (empty) when the object has none.
    virtual variant GetProperty(const std::string& name) const = 0;
    /// Sets or adds the named property.
    virtual void SetProperty(const std::string& name, const variant& value) = 0;

    /// The element at an index (the property named by the index's decimal text).
    virtual variant GetProperty(int index) const;
    /// Sets the element at an index.
    virtual void SetProperty(int index, const variant& value);

    /// Names of the object's own properties, in the object's order.
    virtual std::vector<std::string> getMemberNames() const = 0;

    /// Calls the object as a function when method is empty, else calls its method of that name.
    /// Throws script_error when the object or the property is not callable.
    virtual variant Invoke(const std::string& method, const VariantList& args) = 0;

    /// True when this and other are the same page object (used to remove event listeners).
    virtual bool isSameObject(const JSObject& other) const;

    /// True when the object has a "length" property (an array as the framework sees it).
    bool isArray() const;
};

} // namespace FB
