#pragma once

#include <boost/shared_ptr.hpp>
#include <firebreath/JSObject.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace FB
{

/// A page object kept in memory: a plain object, an array or a function. The plug-in hands
/// arrays to the page with it; tests use it as the page's arrays and event listeners.
/// Not thread-safe: used on one thread at a time.
class SimpleJSObject : public JSObject
{
public:
    /// What a function object runs when called.
    using Function = std::function<variant(const VariantList&)>;

    /// An empty plain object.
    SimpleJSObject() = default;

    /// A new empty plain object.
    static boost::shared_ptr<SimpleJSObject> makeObject();
    /// A new array holding elements.
    static boost::shared_ptr<SimpleJSObject> makeArray(VariantList elements = {});
    /// A new function object that runs function when called.
    static boost::shared_ptr<SimpleJSObject> makeFunction(Function function);

    /// True for an array.
    bool isArrayObject() const { return m_isArray; }
    /// True for a function object.
    bool isFunction() const { return static_cast<bool>(m_function); }
    /// Appends an element to an array (does nothing on other objects).
    void push(const variant& value);
    /// The elements of an array (empty for other objects).
    const VariantList& elements() const { return m_elements; }

    using JSObject::GetProperty;
    using JSObject::SetProperty;

    bool HasProperty(const std::string& name) const override;
    variant GetProperty(const std::string& name) const override;
    void SetProperty(const std::string& name, const variant& value) override;
    variant GetProperty(int index) const override;
    void SetProperty(int index, const variant& value) override;
    std::vector<std::string> getMemberNames() const override;
    variant Invoke(const std::string& method, const VariantList& args) override;

private:
    // Index named by a whole decimal text ("0", "12"), or -1.
    static int indexOf(const std::string& name);

    bool m_isArray = false;
    VariantList m_elements;
    std::vector<std::pair<std::string, variant>> m_properties;
    Function m_function;
};

} // namespace FB
