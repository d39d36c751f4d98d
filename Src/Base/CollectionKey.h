#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoToolkit/QZLogFile.h>
#include <firebreath/variant.h>
#include <optional>
#include <string>

/// A key a page passes to a collection to name one entry: a name when the script value is a
/// text, else a position, the value converted to a whole number as the framework converts it.
struct CollectionKey
{
    /// The name, for a text key; empty otherwise.
    std::optional<std::string> name;
    /// The position, for any other key; -1 for a text key.
    int index = -1;

    /// True for a key that names its entry.
    bool IsName() const { return name.has_value(); }

    /// The key `value` holds; nullopt for a value that is neither a text nor converts to a whole
    /// number (an object, null, a text-free array). Each collection decides what such a key
    /// gives.
    static std::optional<CollectionKey> Parse(const FB::variant& value)
    {
        if (value.is_of_type<std::string>())
            return CollectionKey{value.cast<std::string>(), -1};
        try
        {
            return CollectionKey{std::nullopt, value.convert_cast<int>()};
        }
        catch (const FB::bad_variant_cast&)
        {
            return std::nullopt;
        }
    }
};

/// True when `index` is the position of an entry of a collection of `count` entries (0 to
/// `count` - 1). Any other position, a negative one above all (which the engine may take for
/// "every entry"), is logged with the name of the call, which then removes or changes nothing.
inline bool IsEntryPosition(int index, int count, const char* call)
{
    if (index >= 0 && index < count)
        return true;
    QZ_LOG(
        300,
        PLTX::PltxUnicodeString().Format("%s: no entry at position %d of %d", call, index, count));
    return false;
}
