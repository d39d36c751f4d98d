#pragma once

#include "NpapiAddressTable.h"

#include <memory>
#include <npapi/npfunctions.h>
#include <string>

// Xlib's macros that would rename the framework's own names (variant::Type::Bool and others).
#undef Bool
#undef None
#undef Status
#undef True
#undef False

namespace FB
{
namespace Npapi
{

/// What the plug-in's objects of one instance share: the instance, null once NPP_Destroy has
/// run, and the NPObject alive over each scripting object, so that the page gets the same
/// object for the same scripting object. Used on the browser thread alone: the browser makes and
/// releases NPObjects there (NPRuntime's rule), and the plug-in converts its values for the page
/// only there.
struct InstanceLink
{
    NPP npp = nullptr;
    AddressTable<NPObject*> objects;
};

using InstanceLinkPtr = std::shared_ptr<InstanceLink>;

/// The browser's functions as the plug-in library received them in NP_Initialize, and the
/// small helpers the library's NPAPI code calls them through. One table per plug-in library.
class Browser
{
public:
    Browser() = delete;

    /// Keeps a copy of funcs (the members its size covers; the rest null); null forgets it.
    static void Set(const NPNetscapeFuncs* funcs);
    /// True between NP_Initialize and NP_Shutdown.
    static bool IsSet();
    /// The browser's table; all null while none is set.
    static const NPNetscapeFuncs& Funcs();

    /// The string identifier of name.
    static NPIdentifier Identifier(const std::string& name);
    /// The name of a string identifier; null for an integer or unknown identifier. The name is
    /// the one kept for the identifier, valid until the browser's table changes, or, once many
    /// names are kept, spare filled with it. On the browser thread.
    static const std::string* NameOf(NPIdentifier identifier, std::string& spare);
    /// text copied into memory of the browser's allocator (NPN_MemAlloc), for a string variant;
    /// null when the browser gives none.
    static char* CopyString(const std::string& text);
    /// Releases what value holds (NPN_ReleaseVariantValue) and makes it void.
    static void Release(NPVariant& value);
};

} // namespace Npapi
} // namespace FB
