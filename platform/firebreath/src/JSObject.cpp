/*
 * Indexed access maps onto the string-keyed property calls using the decimal index; identity is
 * pointer equality; any object with a "length" property counts as an array.
 */
#include <firebreath/JSObject.h>

namespace FB
{

JSObject::~JSObject() = default;

variant JSObject::GetProperty(int index) const
{
    return GetProperty(std::to_string(index));
}

void JSObject::SetProperty(int index, const variant& value)
{
    SetProperty(std::to_string(index), value);
}

bool JSObject::isSameObject(const JSObject& other) const
{
    return this == &other;
}

bool JSObject::isArray() const
{
    return HasProperty("length");
}

} // namespace FB
