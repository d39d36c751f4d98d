#pragma once

#include "ScriptNames.h"

#include <boost/make_shared.hpp>
#include <firebreath/variant.h>
#include <string>
#include <vector>

namespace gavrona::testsupport
{
using Strings = std::vector<std::string>;

/// The page's list of texts.
inline FB::variant List(const Strings& texts)
{
    FB::VariantList list;
    for (const std::string& text : texts)
        list.push_back(text);
    return list;
}

inline Strings Texts(const FB::variant& value)
{
    return value.convert_cast<Strings>();
}

/// The script object the page receives, as T; null when it is another kind.
template <class T> boost::shared_ptr<T> ObjectAs(const FB::variant& value)
{
    return value.convert_cast<boost::shared_ptr<T>>();
}
} // namespace gavrona::testsupport
