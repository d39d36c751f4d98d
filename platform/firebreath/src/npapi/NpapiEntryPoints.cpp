// The plug-in library's NPAPI entry points and the instance functions of its table. Every one
// answers bad input with an NPAPI failure value; no C++ exception leaves it.
#include "NpapiBrowser.h"
#include "NpapiInstance.h"
#include "NpapiScriptableObject.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>
#include <firebreath/BrowserThread.h>
#include <firebreath/FactoryBase.h>
#include <firebreath/variant.h>
#include <mutex>
#include <string>

// Exports the NP_ functions with default visibility, so the browser can look them up by name
// whatever visibility the rest of the library is built with.
#define NPAPI_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{

using FB::Npapi::Browser;
using FB::Npapi::NpapiInstance;
using FB::Npapi::ScriptableObject;

// The last member of the browser's table the plug-in calls, and of the plug-in's table it
// fills; a table that ends before it is refused.
constexpr std::size_t kBrowserTableNeeds =
    offsetof(NPNetscapeFuncs, unscheduletimer) + sizeof(NPN_UnscheduleTimerPtr);
// Each need is the byte offset just past that member, so a table's size field must reach at least
// that far; fillEntryPoints checks the plug-in's table against it and NP_Initialize checks the
// browser's.
constexpr std::size_t kPluginTableNeeds =
    offsetof(NPPluginFuncs, setvalue) + sizeof(NPP_SetValueProcPtr);

struct Identity
{
    std::string mimeDescription;
    std::string name;
    std::string description;
};

// The plug-in's identity, asked of the factory once.
const Identity& identity()
{
    // A function-local static is built once, on the first call, and C++ makes that first build
    // thread-safe; the strings never change afterwards, so the c_str() pointers handed to the
    // browser stay valid.
    static const Identity value = []
    {
        Identity read;
        // Fields read before a throw keep their text; the rest stay empty.
        try
        {
            const FB::FactoryBasePtr factory = getFactoryInstance();
            read.mimeDescription = factory->getMIMEDescription();
            read.name = factory->getPluginName(std::string());
            read.description = factory->getPluginDescription(std::string());
        }
        catch (const std::exception&)
        {
            // A factory that cannot say who it is gives empty texts.
        }
        return read;
    }();
    return value;
}

// The mutex serializes NP_Initialize and NP_Shutdown. g_initialized, guarded by it, makes a second
// NP_Initialize without an NP_Shutdown between them fail, and an NP_Shutdown without an
// NP_Initialize fail.
std::mutex g_moduleMutex;
bool g_initialized = false;

// Runs the work queued for the browser thread; the browser calls it on its thread in answer to
// wakeBrowser's asynchronous call.
void runPending(void*)
{
    FB::BrowserThread::RunPending();
}

// Work posted for the browser thread asks the browser to pump it.
void wakeBrowser()
{
    // The result is dropped: with no live instance, or no async call in the browser's table,
    // nothing is asked of the browser.
    NpapiInstance::CallOnBrowserThread(runPending, nullptr);
}

NPError newInstance(NPMIMEType pluginType,
                    NPP instance,
                    uint16_t,
                    int16_t argc,
                    char* argn[],
                    char* argv[],
                    NPSavedData*)
{
    if (!instance)
    {
        return NPERR_INVALID_INSTANCE_ERROR;
    }
    // argc may be 0 with null arrays; a positive argc needs both arrays.
    if (!Browser::IsSet() || !pluginType || argc < 0 || (argc > 0 && (!argn || !argv)))
    {
        return NPERR_INVALID_PARAM;
    }
    // An NPP that already carries a live instance is refused rather than given a second one.
    if (NpapiInstance::From(instance))
    {
        return NPERR_INVALID_INSTANCE_ERROR;
    }
    try
    {
        FB::VariantMap params;
        // An attribute with a null name is skipped and a null value becomes an empty string; a
        // name given twice keeps its last value ("w" set to "1" and then to "2" holds "2").
        for (int16_t i = 0; i < argc; ++i)
        {
            if (argn[i])
            {
                params[argn[i]] = std::string(argv[i] ? argv[i] : "");
            }
        }
        // Windowless: the browser sends the X events and gives its drawable.
        if (Browser::Funcs().setvalue)
        {
            // A null value stands for false here, which asks the browser for a windowless
            // instance.
            Browser::Funcs().setvalue(instance, NPPVpluginWindowBool, nullptr);
        }
        // pdata is set only once the constructor has succeeded; a constructor that throws (no
        // plug-in for the MIME type) leaves pdata untouched, and its exception becomes one of the
        // NPAPI errors below.
        instance->pdata = new NpapiInstance(instance, pluginType, params);
        return NPERR_NO_ERROR;
    }
    catch (const std::bad_alloc&)
    {
        return NPERR_OUT_OF_MEMORY_ERROR;
    }
    catch (const std::exception&)
    {
        return NPERR_GENERIC_ERROR;
    }
}

NPError destroyInstance(NPP instance, NPSavedData** save)
{
    NpapiInstance* object = NpapiInstance::From(instance);
    if (!object)
    {
        return NPERR_INVALID_INSTANCE_ERROR;
    }
    // Saved data is not used; the browser always gets null back.
    if (save)
    {
        *save = nullptr;
    }
    // pdata is cleared before the delete, so a lookup of this NPP during the destructor finds
    // nothing.
    instance->pdata = nullptr;
    delete object;
    return NPERR_NO_ERROR;
}

NPError setWindow(NPP instance, NPWindow* window)
{
    NpapiInstance* object = NpapiInstance::From(instance);
    if (!object)
    {
        return NPERR_INVALID_INSTANCE_ERROR;
    }
    if (!window)
    {
        return NPERR_INVALID_PARAM;
    }
    try
    {
        return object->setWindow(*window);
    }
    catch (const std::exception&)
    {
        return NPERR_GENERIC_ERROR;
    }
}

int16_t handleEvent(NPP instance, void* event)
{
    NpapiInstance* object = NpapiInstance::From(instance);
    if (!object || !event)
    {
        return 0;
    }
    try
    {
        // On X11 the event pointer is an XEvent; 1 tells the browser that the plug-in took the
        // event, and 0 that it did not.
        return object->handleEvent(*static_cast<const XEvent*>(event)) ? 1 : 0;
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

NPError newStream(NPP instance, NPMIMEType, NPStream*, NPBool, uint16_t*)
{
    // The plug-in fetches what it needs itself; it takes no streams from the browser.
    return NpapiInstance::From(instance) ? NPERR_GENERIC_ERROR : NPERR_INVALID_INSTANCE_ERROR;
}

NPError destroyStream(NPP instance, NPStream*, NPReason)
{
    return NpapiInstance::From(instance) ? NPERR_NO_ERROR : NPERR_INVALID_INSTANCE_ERROR;
}

// Zero bytes ready means the browser is never offered stream data, and -1 from write makes it end
// a stream.
int32_t writeReady(NPP, NPStream*)
{
    return 0;
}

int32_t write(NPP, NPStream*, int32_t, int32_t, void*)
{
    return -1;
}

// The plug-in's name and description for NP_GetValue and NPP_GetValue.
NPError identityValue(NPPVariable variable, void* value)
{
    if (!value)
    {
        return NPERR_INVALID_PARAM;
    }
    // The strings come from identity(), so the pointers stay valid after the call.
    switch (variable)
    {
    case NPPVpluginNameString:
        *static_cast<const char**>(value) = identity().name.c_str();
        return NPERR_NO_ERROR;
    case NPPVpluginDescriptionString:
        *static_cast<const char**>(value) = identity().description.c_str();
        return NPERR_NO_ERROR;
    default:
        return NPERR_INVALID_PARAM;
    }
}

NPError getValue(NPP instance, NPPVariable variable, void* value)
{
    NpapiInstance* object = NpapiInstance::From(instance);
    if (!object)
    {
        return NPERR_INVALID_INSTANCE_ERROR;
    }
    if (!value)
    {
        return NPERR_INVALID_PARAM;
    }
    switch (variable)
    {
    case NPPVpluginScriptableNPObject:
        try
        {
            // This is null when the plug-in has no root object, and the browser then also gets
            // NPERR_GENERIC_ERROR.
            NPObject* scriptable = object->scriptableObject();
            *static_cast<NPObject**>(value) = scriptable;
            return scriptable ? NPERR_NO_ERROR : NPERR_GENERIC_ERROR;
        }
        catch (const std::exception&)
        {
            *static_cast<NPObject**>(value) = nullptr;
            return NPERR_GENERIC_ERROR;
        }
    // XEmbed is declined; together with the windowless request in newInstance, the browser passes
    // X events and its drawable through NPP_HandleEvent and NPP_SetWindow.
    case NPPVpluginNeedsXEmbed:
        *static_cast<NPBool*>(value) = 0;
        return NPERR_NO_ERROR;
    default:
        // Other variables fall through to the name and description answers, which refuse anything
        // else with NPERR_INVALID_PARAM.
        return identityValue(variable, value);
    }
}

NPError setValue(NPP instance, NPNVariable, void*)
{
    // No browser variable is accepted; the error code tells a live NPP apart from an unknown one.
    return NpapiInstance::From(instance) ? NPERR_GENERIC_ERROR : NPERR_INVALID_INSTANCE_ERROR;
}

NPError fillEntryPoints(NPPluginFuncs* funcs)
{
    if (!funcs)
    {
        return NPERR_INVALID_FUNCTABLE_ERROR;
    }
    if (funcs->size < kPluginTableNeeds)
    {
        return NPERR_INVALID_FUNCTABLE_ERROR;
    }
    // The table is built in a local copy, and only min(browser size, sizeof(NPPluginFuncs)) bytes
    // are copied out. A browser table larger than this struct keeps its trailing members as they
    // were, and its size is set to the bytes written.
    NPPluginFuncs filled{};
    filled.size = funcs->size;
    // The major version goes in the high byte and the minor in the low byte.
    filled.version = (NP_VERSION_MAJOR << 8) | NP_VERSION_MINOR;
    filled.newp = newInstance;
    filled.destroy = destroyInstance;
    filled.setwindow = setWindow;
    filled.newstream = newStream;
    filled.destroystream = destroyStream;
    filled.writeready = writeReady;
    filled.write = write;
    filled.event = handleEvent;
    filled.getvalue = getValue;
    filled.setvalue = setValue;
    // Only the members the browser's table has room for.
    const std::size_t size = std::min<std::size_t>(filled.size, sizeof(NPPluginFuncs));
    std::memcpy(funcs, &filled, size);
    funcs->size = static_cast<uint16_t>(size);
    return NPERR_NO_ERROR;
}

} // namespace

NPAPI_EXPORT const char* NP_GetMIMEDescription(void)
{
    return identity().mimeDescription.c_str();
}

NPAPI_EXPORT NPError NP_GetValue(void*, NPPVariable variable, void* value)
{
    return identityValue(variable, value);
}

NPAPI_EXPORT NPError NP_GetEntryPoints(NPPluginFuncs* pFuncs)
{
    return fillEntryPoints(pFuncs);
}

NPAPI_EXPORT NPError NP_Initialize(NPNetscapeFuncs* bFuncs, NPPluginFuncs* pFuncs)
{
    if (!bFuncs || !pFuncs)
    {
        return NPERR_INVALID_FUNCTABLE_ERROR;
    }
    // Only the major version is compared: a browser whose major number is above the plug-in's is
    // refused, and any minor number passes.
    if ((bFuncs->version >> 8) > NP_VERSION_MAJOR)
    {
        return NPERR_INCOMPATIBLE_VERSION_ERROR;
    }
    if (bFuncs->size < kBrowserTableNeeds)
    {
        return NPERR_INVALID_FUNCTABLE_ERROR;
    }
    std::lock_guard<std::mutex> lock(g_moduleMutex);
    if (g_initialized)
    {
        return NPERR_GENERIC_ERROR;
    }
    // Entry points come first, then the global initialization, then the browser table is kept. A
    // step that fails returns before Browser::Set and g_initialized, so the library stays
    // uninitialized and a later NP_Initialize can try again.
    const NPError filled = fillEntryPoints(pFuncs);
    if (filled != NPERR_NO_ERROR)
    {
        return filled;
    }
    try
    {
        getFactoryInstance()->globalPluginInitialize();
    }
    catch (const std::exception&)
    {
        return NPERR_MODULE_LOAD_FAILED_ERROR;
    }
    Browser::Set(bFuncs);
    // NP_Initialize comes on the browser's thread.
    FB::BrowserThread::SetCurrentThread();
    // From here on, BrowserThread's wake-ups go through wakeBrowser, which needs the table set
    // just above.
    FB::BrowserThread::SetWakeUp(wakeBrowser);
    g_initialized = true;
    return NPERR_NO_ERROR;
}

NPAPI_EXPORT NPError NP_Shutdown(void)
{
    std::lock_guard<std::mutex> lock(g_moduleMutex);
    // Shutdown is refused while any instance is alive, because instances use the browser table and
    // the factory.
    if (!g_initialized || NpapiInstance::LiveCount() != 0)
    {
        return NPERR_GENERIC_ERROR;
    }
    // The wake-up is dropped first, so work posted during deinitialisation no longer calls through
    // a table about to be cleared.
    FB::BrowserThread::SetWakeUp(nullptr);
    try
    {
        getFactoryInstance()->globalPluginDeinitialize();
    }
    catch (const std::exception&)
    {
        // The browser unloads the library whatever its deinitialisation says.
    }
    // This also drops every cached identifier name, and IsSet becomes false, so a later
    // newInstance is refused until NP_Initialize runs again.
    Browser::Set(nullptr);
    ScriptableObject::ReleaseKeptMemory();
    g_initialized = false;
    return NPERR_NO_ERROR;
}
