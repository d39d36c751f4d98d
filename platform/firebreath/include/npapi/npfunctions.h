/* The two function tables of the NPAPI plug-in interface, in their published member order: the
 * browser's (NPNetscapeFuncs), which NP_Initialize hands to the plug-in, and the plug-in's
 * (NPPluginFuncs), which NP_Initialize or NP_GetEntryPoints fills; and the library's entry
 * points as a Linux browser finds them with dlsym. Plain C. */
#ifndef GAVRONA_NPAPI_NPFUNCTIONS_H
#define GAVRONA_NPAPI_NPFUNCTIONS_H

#include <npapi/npapi.h>
#include <npapi/npruntime.h>

#ifdef __cplusplus
/* Under C++ these declarations get C linkage, so the function types match the ones a browser's C
   plug-in host declares and calls through. */
extern "C"
{
#endif

    /* The plug-in's operations on an instance. */
    typedef NPError (*NPP_NewProcPtr)(NPMIMEType pluginType,
                                      NPP instance,
                                      uint16_t mode,
                                      int16_t argc,
                                      char* argn[],
                                      char* argv[],
                                      NPSavedData* saved);
    /* The plug-in may set *save to an NPSavedData it allocated; the browser can hand that block
       back as saved to a later NPP_New for the same page. */
    typedef NPError (*NPP_DestroyProcPtr)(NPP instance, NPSavedData** save);
    /* Called again whenever the instance's position, size or clip changes; for an X instance
       window->ws_info points to an NPSetWindowCallbackStruct carrying the display, visual,
       colormap and depth. */
    typedef NPError (*NPP_SetWindowProcPtr)(NPP instance, NPWindow* window);
    /* stype is in and out: the browser passes NP_NORMAL, and the plug-in may overwrite it with
       NP_SEEK, NP_ASFILE or NP_ASFILEONLY to choose how the data arrives; NP_SEEK only makes sense
       when seekable is true. */
    typedef NPError (*NPP_NewStreamProcPtr)(
        NPP instance, NPMIMEType type, NPStream* stream, NPBool seekable, uint16_t* stype);
    /* reason is one of the NPRES_ values, so NPRES_DONE tells a complete stream from one cut short
       by a network error or the user. */
    typedef NPError (*NPP_DestroyStreamProcPtr)(NPP instance, NPStream* stream, NPReason reason);
    /* Returns how many bytes the plug-in will accept in the next NPP_Write; NP_MAXREADY, all bits
       but the sign bit of an unsigned int, means no limit. */
    typedef int32_t (*NPP_WriteReadyProcPtr)(NPP instance, NPStream* stream);
    /* Returns how many bytes of buffer it consumed; offset is the position of buffer within the
       stream, and a negative return makes the browser end the stream. */
    typedef int32_t (*NPP_WriteProcPtr)(
        NPP instance, NPStream* stream, int32_t offset, int32_t len, void* buffer);
    /* fname is the local path of the whole downloaded data, delivered when the plug-in chose
       NP_ASFILE or NP_ASFILEONLY. */
    typedef void (*NPP_StreamAsFileProcPtr)(NPP instance, NPStream* stream, const char* fname);
    typedef void (*NPP_PrintProcPtr)(NPP instance, NPPrint* platformPrint);
    /* For a windowless instance event points to an NPEvent, an XEvent; a nonzero return tells the
       browser the plug-in consumed it. */
    typedef int16_t (*NPP_HandleEventProcPtr)(NPP instance, void* event);
    /* notifyData is the pointer the plug-in passed to NPN_GetURLNotify or NPN_PostURLNotify, which
       lets it match the answer to its request. */
    typedef void (*NPP_URLNotifyProcPtr)(NPP instance,
                                         const char* url,
                                         NPReason reason,
                                         void* notifyData);
    /* What ret_value points to depends on variable: a char** for the name strings, an NPObject**
       for NPPVpluginScriptableNPObject, whose object goes to the caller already retained. */
    typedef NPError (*NPP_GetValueProcPtr)(NPP instance, NPPVariable variable, void* ret_value);
    typedef NPError (*NPP_SetValueProcPtr)(NPP instance, NPNVariable variable, void* value);
    typedef NPBool (*NPP_GotFocusPtr)(NPP instance, NPFocusDirection direction);
    typedef void (*NPP_LostFocusPtr)(NPP instance);
    typedef void (*NPP_URLRedirectNotifyPtr)(NPP instance,
                                             const char* url,
                                             int32_t status,
                                             void* notifyData);
    typedef NPError (*NPP_ClearSiteDataPtr)(const char* site, uint64_t flags, uint64_t maxAge);
    typedef char** (*NPP_GetSitesWithDataPtr)(void);
    typedef void (*NPP_DidCompositePtr)(NPP instance);

    /* The browser's services. */
    typedef NPError (*NPN_GetValueProcPtr)(NPP instance, NPNVariable variable, void* ret_value);
    /* The plug-in states its properties here, for example NPPVpluginWindowBool with a false value
       to become windowless; the value travels in the pointer itself for such flags. */
    typedef NPError (*NPN_SetValueProcPtr)(NPP instance, NPPVariable variable, void* value);
    /* With window null the response comes back to the plug-in as a stream, and NPP_URLNotify later
       reports the outcome with the same notifyData. */
    typedef NPError (*NPN_GetURLNotifyProcPtr)(NPP instance,
                                               const char* url,
                                               const char* window,
                                               void* notifyData);
    /* When file is true buf names a local file whose contents are posted; otherwise buf holds len
       bytes of data. */
    typedef NPError (*NPN_PostURLNotifyProcPtr)(NPP instance,
                                                const char* url,
                                                const char* window,
                                                uint32_t len,
                                                const char* buf,
                                                NPBool file,
                                                void* notifyData);
    typedef NPError (*NPN_GetURLProcPtr)(NPP instance, const char* url, const char* window);
    typedef NPError (*NPN_PostURLProcPtr)(NPP instance,
                                          const char* url,
                                          const char* window,
                                          uint32_t len,
                                          const char* buf,
                                          NPBool file);
    /* Only for a stream the plug-in opened as NP_SEEK; rangeList is a chain of NPByteRange linked
       through next. */
    typedef NPError (*NPN_RequestReadProcPtr)(NPStream* stream, NPByteRange* rangeList);
    typedef NPError (*NPN_NewStreamProcPtr)(NPP instance,
                                            NPMIMEType type,
                                            const char* window,
                                            NPStream** stream);
    /* Writes into a stream the plug-in opened with NPN_NewStream; returns the number of bytes
       taken, or a negative value on failure. */
    typedef int32_t (*NPN_WriteProcPtr)(NPP instance, NPStream* stream, int32_t len, void* buffer);
    typedef NPError (*NPN_DestroyStreamProcPtr)(NPP instance, NPStream* stream, NPReason reason);
    typedef void (*NPN_StatusProcPtr)(NPP instance, const char* message);
    typedef const char* (*NPN_UserAgentProcPtr)(NPP instance);
    /* Memory the browser will free itself, such as strings placed in NPVariant results, must come
       from here and not from malloc. */
    typedef void* (*NPN_MemAllocProcPtr)(uint32_t size);
    typedef void (*NPN_MemFreeProcPtr)(void* ptr);
    /* Asks the browser to free up to size bytes of its memory and returns how many it freed. */
    typedef uint32_t (*NPN_MemFlushProcPtr)(uint32_t size);
    typedef void (*NPN_ReloadPluginsProcPtr)(NPBool reloadPages);
    typedef void* (*NPN_GetJavaEnvProcPtr)(void);
    typedef void* (*NPN_GetJavaPeerProcPtr)(NPP instance);
    typedef void (*NPN_InvalidateRectProcPtr)(NPP instance, NPRect* rect);
    typedef void (*NPN_InvalidateRegionProcPtr)(NPP instance, NPRegion region);
    typedef void (*NPN_ForceRedrawProcPtr)(NPP instance);
    typedef NPIdentifier (*NPN_GetStringIdentifierProcPtr)(const NPUTF8* name);
    /* Fills identifiers[0] to identifiers[nameCount - 1], one per name, in the same order. */
    typedef void (*NPN_GetStringIdentifiersProcPtr)(const NPUTF8** names,
                                                    int32_t nameCount,
                                                    NPIdentifier* identifiers);
    typedef NPIdentifier (*NPN_GetIntIdentifierProcPtr)(int32_t intid);
    typedef bool (*NPN_IdentifierIsStringProcPtr)(NPIdentifier identifier);
    /* The returned text is allocated by the browser; the caller frees it with NPN_MemFree. */
    typedef NPUTF8* (*NPN_UTF8FromIdentifierProcPtr)(NPIdentifier identifier);
    typedef int32_t (*NPN_IntFromIdentifierProcPtr)(NPIdentifier identifier);
    /* The browser builds the object through aClass->allocate when the class has one, so a larger
       structure beginning with NPObject is possible, and returns it with a reference count of one. */
    typedef NPObject* (*NPN_CreateObjectProcPtr)(NPP npp, NPClass* aClass);
    typedef NPObject* (*NPN_RetainObjectProcPtr)(NPObject* obj);
    /* Drops one reference; when the count reaches zero the class's deallocate runs and the object
       must not be used again. */
    typedef void (*NPN_ReleaseObjectProcPtr)(NPObject* obj);
    /* result is the caller's afterwards and must be released with NPN_ReleaseVariantValue; args
       stay the caller's. */
    typedef bool (*NPN_InvokeProcPtr)(NPP npp,
                                      NPObject* obj,
                                      NPIdentifier methodName,
                                      const NPVariant* args,
                                      uint32_t argCount,
                                      NPVariant* result);
    typedef bool (*NPN_InvokeDefaultProcPtr)(
        NPP npp, NPObject* obj, const NPVariant* args, uint32_t argCount, NPVariant* result);
    /* script is an NPString, so its length comes from UTF8Length and not from a terminating NUL. */
    typedef bool (*NPN_EvaluateProcPtr)(NPP npp,
                                        NPObject* obj,
                                        NPString* script,
                                        NPVariant* result);
    typedef bool (*NPN_GetPropertyProcPtr)(NPP npp,
                                           NPObject* obj,
                                           NPIdentifier propertyName,
                                           NPVariant* result);
    typedef bool (*NPN_SetPropertyProcPtr)(NPP npp,
                                           NPObject* obj,
                                           NPIdentifier propertyName,
                                           const NPVariant* value);
    typedef bool (*NPN_RemovePropertyProcPtr)(NPP npp, NPObject* obj, NPIdentifier propertyName);
    typedef bool (*NPN_HasPropertyProcPtr)(NPP npp, NPObject* obj, NPIdentifier propertyName);
    typedef bool (*NPN_HasMethodProcPtr)(NPP npp, NPObject* obj, NPIdentifier propertyName);
    /* Frees what the variant owns, the string through NPN_MemFree or a reference to the object,
       and leaves it void. */
    typedef void (*NPN_ReleaseVariantValueProcPtr)(NPVariant* variant);
    typedef void (*NPN_SetExceptionProcPtr)(NPObject* obj, const NPUTF8* message);
    typedef void (*NPN_PushPopupsEnabledStateProcPtr)(NPP npp, NPBool enabled);
    typedef void (*NPN_PopPopupsEnabledStateProcPtr)(NPP npp);
    /* The browser allocates the identifier array; the caller frees it with NPN_MemFree and reads
       count entries. */
    typedef bool (*NPN_EnumerateProcPtr)(NPP npp,
                                         NPObject* obj,
                                         NPIdentifier** identifier,
                                         uint32_t* count);
    /* Offered from minor version 19; func runs later with userData on the plug-in's main thread,
       which lets another thread hand work back to it. */
    typedef void (*NPN_PluginThreadAsyncCallProcPtr)(NPP instance,
                                                     void (*func)(void*),
                                                     void* userData);
    typedef bool (*NPN_ConstructProcPtr)(
        NPP npp, NPObject* obj, const NPVariant* args, uint32_t argCount, NPVariant* result);
    /* On success *value holds browser-allocated text of *len bytes, which the caller frees with
       NPN_MemFree. */
    typedef NPError (*NPN_GetValueForURLPtr)(
        NPP npp, NPNURLVariable variable, const char* url, char** value, uint32_t* len);
    typedef NPError (*NPN_SetValueForURLPtr)(
        NPP npp, NPNURLVariable variable, const char* url, const char* value, uint32_t len);
    typedef NPError (*NPN_GetAuthenticationInfoPtr)(NPP npp,
                                                    const char* protocol,
                                                    const char* host,
                                                    int32_t port,
                                                    const char* scheme,
                                                    const char* realm,
                                                    char** username,
                                                    uint32_t* ulen,
                                                    char** password,
                                                    uint32_t* plen);
    /* Returns an identifier for NPN_UnscheduleTimer; interval is in milliseconds and with repeat
       nonzero timerFunc runs on each interval instead of once. */
    typedef uint32_t (*NPN_ScheduleTimerPtr)(NPP instance,
                                             uint32_t interval,
                                             NPBool repeat,
                                             void (*timerFunc)(NPP npp, uint32_t timerID));
    typedef void (*NPN_UnscheduleTimerPtr)(NPP instance, uint32_t timerID);
    typedef NPError (*NPN_PopUpContextMenuPtr)(NPP instance, NPMenu* menu);
    typedef NPBool (*NPN_ConvertPointPtr)(NPP instance,
                                          double sourceX,
                                          double sourceY,
                                          NPCoordinateSpace sourceSpace,
                                          double* destX,
                                          double* destY,
                                          NPCoordinateSpace destSpace);
    /* handled tells the browser whether the plug-in consumed an event it is passing back. */
    typedef NPBool (*NPN_HandleEventPtr)(NPP instance, void* event, NPBool handled);
    typedef NPBool (*NPN_UnfocusInstancePtr)(NPP instance, NPFocusDirection direction);
    typedef void (*NPN_URLRedirectResponsePtr)(NPP instance, void* notifyData, NPBool allow);
    /* Fills surface with a buffer of the given size and format that the plug-in draws into and
       then shows with setcurrentasyncsurface. */
    typedef NPError (*NPN_InitAsyncSurfacePtr)(
        NPP instance, NPSize* size, NPImageFormat format, void* initData, NPAsyncSurface* surface);
    typedef NPError (*NPN_FinalizeAsyncSurfacePtr)(NPP instance, NPAsyncSurface* surface);
    typedef void (*NPN_SetCurrentAsyncSurfacePtr)(NPP instance,
                                                  NPAsyncSurface* surface,
                                                  NPRect* changed);

    /* The plug-in's table; size is the structure's size in bytes, version the interface's
     * (major << 8) | minor. */
    typedef struct _NPPluginFuncs
    {
        /* The plug-in's caller sets this to the table's size; the browser reads only members that
           lie within it. */
        uint16_t size;
        /* Encoded as (major << 8) | minor: with NP_VERSION_MAJOR 0 and NP_VERSION_MINOR 27 that is
           27. */
        uint16_t version;
        NPP_NewProcPtr newp;
        NPP_DestroyProcPtr destroy;
        NPP_SetWindowProcPtr setwindow;
        NPP_NewStreamProcPtr newstream;
        NPP_DestroyStreamProcPtr destroystream;
        NPP_StreamAsFileProcPtr asfile;
        NPP_WriteReadyProcPtr writeready;
        NPP_WriteProcPtr write;
        NPP_PrintProcPtr print;
        NPP_HandleEventProcPtr event;
        NPP_URLNotifyProcPtr urlnotify;
        /* This slot keeps every later member at its published offset; moving or removing it would
           shift getvalue and the rest. */
        void* javaClass;
        NPP_GetValueProcPtr getvalue;
        NPP_SetValueProcPtr setvalue;
        NPP_GotFocusPtr gotfocus;
        NPP_LostFocusPtr lostfocus;
        NPP_URLRedirectNotifyPtr urlredirectnotify;
        NPP_ClearSiteDataPtr clearsitedata;
        NPP_GetSitesWithDataPtr getsiteswithdata;
        /* The last member; a browser whose size stops earlier never reads it. */
        NPP_DidCompositePtr didComposite;
    } NPPluginFuncs;

    /* The browser's table; members past size are absent. */
    typedef struct _NPNetscapeFuncs
    {
        /* Before calling a later member, a plug-in must check that the member's offset lies below
           size, since an older browser's table ends earlier. */
        uint16_t size;
        /* The minor part is version & 0xff; comparing it with the NPVERS_HAS_ values tells which
           services exist, for example 27 is at least 19, so pluginthreadasynccall is offered. */
        uint16_t version;
        NPN_GetURLProcPtr geturl;
        NPN_PostURLProcPtr posturl;
        NPN_RequestReadProcPtr requestread;
        NPN_NewStreamProcPtr newstream;
        NPN_WriteProcPtr write;
        NPN_DestroyStreamProcPtr destroystream;
        NPN_StatusProcPtr status;
        NPN_UserAgentProcPtr uagent;
        NPN_MemAllocProcPtr memalloc;
        NPN_MemFreeProcPtr memfree;
        NPN_MemFlushProcPtr memflush;
        NPN_ReloadPluginsProcPtr reloadplugins;
        NPN_GetJavaEnvProcPtr getJavaEnv;
        NPN_GetJavaPeerProcPtr getJavaPeer;
        NPN_GetURLNotifyProcPtr geturlnotify;
        NPN_PostURLNotifyProcPtr posturlnotify;
        NPN_GetValueProcPtr getvalue;
        NPN_SetValueProcPtr setvalue;
        NPN_InvalidateRectProcPtr invalidaterect;
        NPN_InvalidateRegionProcPtr invalidateregion;
        NPN_ForceRedrawProcPtr forceredraw;
        /* The identifier and object members from here on belong to scripting, offered from minor
           version 14. */
        NPN_GetStringIdentifierProcPtr getstringidentifier;
        NPN_GetStringIdentifiersProcPtr getstringidentifiers;
        NPN_GetIntIdentifierProcPtr getintidentifier;
        NPN_IdentifierIsStringProcPtr identifierisstring;
        NPN_UTF8FromIdentifierProcPtr utf8fromidentifier;
        NPN_IntFromIdentifierProcPtr intfromidentifier;
        NPN_CreateObjectProcPtr createobject;
        NPN_RetainObjectProcPtr retainobject;
        NPN_ReleaseObjectProcPtr releaseobject;
        NPN_InvokeProcPtr invoke;
        NPN_InvokeDefaultProcPtr invokeDefault;
        NPN_EvaluateProcPtr evaluate;
        NPN_GetPropertyProcPtr getproperty;
        NPN_SetPropertyProcPtr setproperty;
        NPN_RemovePropertyProcPtr removeproperty;
        NPN_HasPropertyProcPtr hasproperty;
        NPN_HasMethodProcPtr hasmethod;
        NPN_ReleaseVariantValueProcPtr releasevariantvalue;
        NPN_SetExceptionProcPtr setexception;
        NPN_PushPopupsEnabledStateProcPtr pushpopupsenabledstate;
        NPN_PopPopupsEnabledStateProcPtr poppopupsenabledstate;
        /* Offered from minor version 18. */
        NPN_EnumerateProcPtr enumerate;
        NPN_PluginThreadAsyncCallProcPtr pluginthreadasynccall;
        NPN_ConstructProcPtr construct;
        NPN_GetValueForURLPtr getvalueforurl;
        NPN_SetValueForURLPtr setvalueforurl;
        NPN_GetAuthenticationInfoPtr getauthenticationinfo;
        NPN_ScheduleTimerPtr scheduletimer;
        NPN_UnscheduleTimerPtr unscheduletimer;
        NPN_PopUpContextMenuPtr popupcontextmenu;
        NPN_ConvertPointPtr convertpoint;
        NPN_HandleEventPtr handleevent;
        NPN_UnfocusInstancePtr unfocusinstance;
        NPN_URLRedirectResponsePtr urlredirectresponse;
        NPN_InitAsyncSurfacePtr initasyncsurface;
        NPN_FinalizeAsyncSurfacePtr finalizeasyncsurface;
        NPN_SetCurrentAsyncSurfacePtr setcurrentasyncsurface;
    } NPNetscapeFuncs;

    /* The library's entry points on Linux, found by name. */
    typedef const char* (*NP_GetMIMEDescriptionFunc)(void);
    /* Called before any instance exists, to ask library-wide values such as NPPVpluginNameString. */
    typedef NPError (*NP_GetValueFunc)(void* future, NPPVariable variable, void* value);
    /* On Linux both tables pass through this call: the plug-in reads bFuncs and fills pFuncs. */
    typedef NPError (*NP_InitializeFunc)(NPNetscapeFuncs* bFuncs, NPPluginFuncs* pFuncs);
    /* Called once the browser no longer needs the library, after its instances are destroyed. */
    typedef NPError (*NP_ShutdownFunc)(void);
    /* Fills pFuncs alone, for a browser that asks for the plug-in's table apart from
       NP_Initialize. */
    typedef NPError (*NP_GetEntryPointsFunc)(NPPluginFuncs* pFuncs);

#ifdef __cplusplus
}
#endif

#endif
