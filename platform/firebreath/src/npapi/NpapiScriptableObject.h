#pragma once

#include "NpapiBrowser.h"

#include <firebreath/APITypes.h>

namespace FB
{
namespace Npapi
{

/// The NPObject through which the page reaches one of the plug-in's scripting objects (or one
/// of the plug-in's own page objects, a function or record it hands out): every such object is
/// of the one NPClass below. Its operations run on the browser thread; after the instance is
/// destroyed, or on another thread, they fail. A failing call raises the script error with
/// NPN_SetException and returns false.
struct ScriptableObject : NPObject
{
    InstanceLinkPtr link;
    JSAPIPtr api;
    JSObjectPtr object;
    // The scripting object this NPObject stands for in the link's objects; null for a page
    // object.
    const void* cachedAs = nullptr;

    /// The NPObject over api, one reference the caller's: the one alive for it, else a new one
    /// (NPN_CreateObject); null when the browser makes none.
    static NPObject* Create(const InstanceLinkPtr& link, const JSAPIPtr& api);
    /// A new NPObject over one of the plug-in's own page objects.
    static NPObject* Create(const InstanceLinkPtr& link, const JSObjectPtr& object);
    /// The object behind npobj when it is of the plug-in's class, else null.
    static ScriptableObject* From(NPObject* npobj);
    /// Gives the memory kept for the next objects back to the heap (NP_Shutdown); objects
    /// released later give theirs back at once.
    static void ReleaseKeptMemory();
};

} // namespace Npapi
} // namespace FB
