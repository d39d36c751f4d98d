#pragma once

#include "Base/MessageLog.h"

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

/// Logs, as a warning, that `call` of the collection found nothing for `key`, as the page passed
/// it: a name (saying whether the collection's names count letter case), a position, or a value
/// that is neither.
inline void LogNoEntry(const char* call,
                       const char* collection,
                       const FB::variant& key,
                       bool caseSensitive = true)
{
    const std::optional<CollectionKey> parsed = CollectionKey::Parse(key);
    PLTX::PltxUnicodeString text = PLTX::PltxUnicodeString(call) + ": " + collection;
    if (!parsed)
        text += " has no entry for a key that is neither a name nor a position";
    else if (parsed->IsName())
        text += PLTX::PltxUnicodeString(" has no entry named \"") +
                LoggablePageText(*parsed->name) +
                (caseSensitive ? "\" (names are case-sensitive)" : "\" (in any letter case)");
    else
        text += PLTX::PltxUnicodeString().Format(" has no entry at %d", parsed->index);
    QZ_LOG(300, text);
}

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

/// True when a collection of `count` entries takes one more, `most` being the most it holds (the
/// most its file format reads back). Otherwise the call is logged by its name and adds nothing.
inline bool HasRoomForEntry(int count, int most, const char* call)
{
    if (count < most)
        return true;
    QZ_LOG(300,
           PLTX::PltxUnicodeString().Format(
               "%s: the collection holds its most entries, %d; nothing is added", call, most));
    return false;
}
