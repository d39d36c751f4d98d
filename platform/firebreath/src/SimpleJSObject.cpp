/*
 * An in-memory script object that can be a plain object, an array or a callable function. Arrays
 * keep elements in a list with "length" and canonical decimal indices mapped onto it; every other
 * name goes to a list of named properties kept in insertion order. Invoke with an empty name calls
 * the stored function; a named call looks up that property and calls it as a function.
 */
#include <algorithm>
#include <boost/make_shared.hpp>
#include <firebreath/SimpleJSObject.h>

namespace FB
{

boost::shared_ptr<SimpleJSObject> SimpleJSObject::makeObject()
{
    return boost::make_shared<SimpleJSObject>();
}

boost::shared_ptr<SimpleJSObject> SimpleJSObject::makeArray(VariantList elements)
{
    auto array = boost::make_shared<SimpleJSObject>();
    array->m_isArray = true;
    array->m_elements = std::move(elements);
    return array;
}

// The function object is a plain object otherwise, so it can hold named properties as well.
boost::shared_ptr<SimpleJSObject> SimpleJSObject::makeFunction(Function function)
{
    auto object = boost::make_shared<SimpleJSObject>();
    object->m_function = std::move(function);
    return object;
}

void SimpleJSObject::push(const variant& value)
{
    // Pushing onto a non-array does nothing.
    if (m_isArray)
    {
        m_elements.push_back(value);
    }
}

int SimpleJSObject::indexOf(const std::string& name)
{
    // Only canonical decimal indices pass: "0" and "12" give 0 and 12, while "", "01", "-1" and
    // "1e3" give -1; at most nine digits keeps stoi within int range.
    if (name.empty() || name.size() > 9 || (name.size() > 1 && name[0] == '0') ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
    {
        return -1;
    }
    return std::stoi(name);
}

bool SimpleJSObject::HasProperty(const std::string& name) const
{
    if (m_isArray)
    {
        const int index = indexOf(name);
        // An index past the end is not an element, so the named properties are searched next.
        if (name == "length" || (index >= 0 && static_cast<std::size_t>(index) < m_elements.size()))
        {
            return true;
        }
    }
    return std::any_of(m_properties.begin(),
                       m_properties.end(),
                       [&name](const auto& property) { return property.first == name; });
}

variant SimpleJSObject::GetProperty(const std::string& name) const
{
    if (m_isArray)
    {
        if (name == "length")
        {
            return static_cast<int>(m_elements.size());
        }
        if (const int index = indexOf(name); index >= 0)
        {
            // This path handles the index itself, returning an empty variant when it is past the
            // end.
            return GetProperty(index);
        }
    }
    for (const auto& [propertyName, value] : m_properties)
    {
        if (propertyName == name)
        {
            return value;
        }
    }
    // A missing property reads as an empty variant, not an error.
    return variant();
}

void SimpleJSObject::SetProperty(const std::string& name, const variant& value)
{
    if (m_isArray)
    {
        if (name == "length")
        {
            // Resizing cuts elements off or pads with empty variants; a negative length throws.
            const int length = value.convert_cast<int>();
            if (length < 0)
            {
                throw script_error("invalid array length");
            }
            m_elements.resize(static_cast<std::size_t>(length));
            return;
        }
        if (const int index = indexOf(name); index >= 0)
        {
            // Writing past the end grows the array: "5" on a two-element array gives length 6,
            // with 2 to 4 empty.
            SetProperty(index, value);
            return;
        }
    }
    for (auto& [propertyName, propertyValue] : m_properties)
    {
        if (propertyName == name)
        {
            propertyValue = value;
            return;
        }
    }
    // A new name is appended, so member names keep insertion order.
    m_properties.emplace_back(name, value);
}

variant SimpleJSObject::GetProperty(int index) const
{
    if (!m_isArray)
    {
        // A non-array stores a numeric index as the named property of its decimal text, such as
        // "3".
        return GetProperty(std::to_string(index));
    }
    if (index < 0 || static_cast<std::size_t>(index) >= m_elements.size())
    {
        return variant();
    }
    return m_elements[static_cast<std::size_t>(index)];
}

void SimpleJSObject::SetProperty(int index, const variant& value)
{
    if (!m_isArray)
    {
        SetProperty(std::to_string(index), value);
        return;
    }
    if (index < 0)
    {
        throw script_error("negative array index");
    }
    if (static_cast<std::size_t>(index) >= m_elements.size())
    {
        m_elements.resize(static_cast<std::size_t>(index) + 1);
    }
    m_elements[static_cast<std::size_t>(index)] = value;
}

std::vector<std::string> SimpleJSObject::getMemberNames() const
{
    std::vector<std::string> names;
    // Element names come first, then named properties; a non-array has no elements, so only named
    // properties appear.
    for (std::size_t i = 0; i < m_elements.size(); ++i)
    {
        names.push_back(std::to_string(i));
    }
    for (const auto& property : m_properties)
    {
        names.push_back(property.first);
    }
    return names;
}

variant SimpleJSObject::Invoke(const std::string& method, const VariantList& args)
{
    // An empty name calls this object itself and throws if it has no function.
    if (method.empty())
    {
        if (!m_function)
        {
            throw script_error("object is not a function");
        }
        return m_function(args);
    }
    // A property that is missing or converts to a null object reports "is not a function".
    const JSObjectPtr callee = GetProperty(method).convert_cast<JSObjectPtr>();
    if (!callee)
    {
        throw script_error(method + " is not a function");
    }
    return callee->Invoke("", args);
}

} // namespace FB
