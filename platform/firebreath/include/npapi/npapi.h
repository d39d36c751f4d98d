/* The NPAPI plug-in interface as Linux browsers load it: the types, constants and values that
 * cross between a browser and a plug-in library, laid out as the published NPAPI interface
 * has them (x86_64 and every other LP64 or ILP32 Unix). Plain C, so that a browser's
 * plug-in host written in C can include it. The X event types a windowless plug-in receives
 * come from Xlib. */
#ifndef GAVRONA_NPAPI_NPAPI_H
#define GAVRONA_NPAPI_NPAPI_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C"
{
#endif

/* The interface's version: the major number a plug-in built against this header accepts, and
 * the minor number (the newest feature) it knows. */
#define NP_VERSION_MAJOR 0
#define NP_VERSION_MINOR 27

/* Minor versions from which a browser offers a feature. */
#define NPVERS_HAS_WINDOWLESS 11
#define NPVERS_HAS_NPRUNTIME_SCRIPTING 14
#define NPVERS_HAS_NPOBJECT_ENUM 18
#define NPVERS_HAS_PLUGIN_THREAD_ASYNC_CALL 19

    typedef unsigned char NPBool;
    typedef int16_t NPError;
    typedef int16_t NPReason;
    typedef char* NPMIMEType;

    /* One plug-in instance: the plug-in's own data and the browser's. */
    typedef struct _NPP
    {
        void* pdata;
        void* ndata;
    } NPP_t;
    typedef NPP_t* NPP;

    typedef struct _NPStream
    {
        void* pdata;
        void* ndata;
        const char* url;
        uint32_t end;
        uint32_t lastmodified;
        void* notifyData;
        const char* headers;
    } NPStream;

    typedef struct _NPByteRange
    {
        int32_t offset;
        uint32_t length;
        struct _NPByteRange* next;
    } NPByteRange;

    typedef struct _NPSavedData
    {
        int32_t len;
        void* buf;
    } NPSavedData;

    typedef struct _NPRect
    {
        uint16_t top;
        uint16_t left;
        uint16_t bottom;
        uint16_t right;
    } NPRect;

    typedef struct _NPSize
    {
        int32_t width;
        int32_t height;
    } NPSize;

    typedef enum
    {
        NPFocusNext = 0,
        NPFocusPrevious = 1
    } NPFocusDirection;

    typedef enum
    {
        NPWindowTypeWindow = 1,
        NPWindowTypeDrawable
    } NPWindowType;

    /* Where and how large the instance is; for a windowless instance window is the drawable and x,
     * y its position in it. */
    typedef struct _NPWindow
    {
        void* window;
        int32_t x;
        int32_t y;
        uint32_t width;
        uint32_t height;
        NPRect clipRect;
        void* ws_info;
        NPWindowType type;
    } NPWindow;

    /* The X display data the browser gives with a window (ws_info). */
    typedef struct
    {
        int32_t type;
        Display* display;
        Visual* visual;
        Colormap colormap;
        unsigned int depth;
    } NPSetWindowCallbackStruct;

    typedef struct
    {
        int32_t type;
        FILE* fp;
    } NPPrintCallbackStruct;

    typedef struct _NPFullPrint
    {
        NPBool pluginPrinted;
        NPBool printOne;
        void* platformPrint;
    } NPFullPrint;

    typedef struct _NPEmbedPrint
    {
        NPWindow window;
        void* platformPrint;
    } NPEmbedPrint;

    typedef struct _NPPrint
    {
        uint16_t mode;
        union
        {
            NPFullPrint fullPrint;
            NPEmbedPrint embedPrint;
        } print;
    } NPPrint;

    /* A windowless instance's events are X events. */
    typedef XEvent NPEvent;
    typedef Region NPRegion;

    typedef enum
    {
        NPImageFormatBGRA32 = 0x1,
        NPImageFormatBGRX32 = 0x2
    } NPImageFormat;

    typedef struct _NPAsyncSurface
    {
        uint32_t version;
        NPSize size;
        NPImageFormat format;
        union
        {
            struct
            {
                uint32_t stride;
                void* data;
            } bitmap;
        };
    } NPAsyncSurface;

    typedef enum
    {
        NPCoordinateSpacePlugin = 1,
        NPCoordinateSpaceWindow,
        NPCoordinateSpaceFlippedWindow,
        NPCoordinateSpaceScreen,
        NPCoordinateSpaceFlippedScreen
    } NPCoordinateSpace;

    typedef void* NPMenu;

    /* What a browser asks a plug-in (NPP_GetValue, NP_GetValue). */
    typedef enum
    {
        NPPVpluginNameString = 1,
        NPPVpluginDescriptionString,
        NPPVpluginWindowBool,
        NPPVpluginTransparentBool,
        NPPVjavaClass,
        NPPVpluginWindowSize,
        NPPVpluginTimerInterval,
        NPPVpluginScriptableInstance = 10,
        NPPVpluginScriptableIID = 11,
        NPPVjavascriptPushCallerBool = 12,
        NPPVpluginKeepLibraryInMemory = 13,
        NPPVpluginNeedsXEmbed = 14,
        NPPVpluginScriptableNPObject = 15,
        NPPVformValue = 16,
        NPPVpluginUrlRequestsDisplayedBool = 17,
        NPPVpluginWantsAllNetworkStreams = 18,
        NPPVpluginNativeAccessibleAtkPlugId = 19,
        NPPVpluginCancelSrcStream = 20,
        NPPVsupportsAdvancedKeyHandling = 21,
        NPPVpluginUsesDOMForCursorBool = 22
    } NPPVariable;

    /* What a plug-in asks a browser (NPN_GetValue). */
    typedef enum
    {
        NPNVxDisplay = 1,
        NPNVxtAppContext,
        NPNVnetscapeWindow,
        NPNVjavascriptEnabledBool,
        NPNVasdEnabledBool,
        NPNVisOfflineBool,
        NPNVserviceManager = 10,
        NPNVDOMElement = 11,
        NPNVDOMWindow = 12,
        NPNVToolkit = 13,
        NPNVSupportsXEmbedBool = 14,
        NPNVWindowNPObject = 15,
        NPNVPluginElementNPObject = 16,
        NPNVSupportsWindowless = 17,
        NPNVprivateModeBool = 18,
        NPNVsupportsAdvancedKeyHandling = 21,
        NPNVdocumentOrigin = 22,
        NPNVCSSZoomFactor = 23
    } NPNVariable;

    typedef enum
    {
        NPNVGtk12 = 1,
        NPNVGtk2
    } NPNToolkitType;

    typedef enum
    {
        NPNURLVCookie = 501,
        NPNURLVProxy
    } NPNURLVariable;

/* Instance modes of NPP_New. */
#define NP_EMBED 1
#define NP_FULL 2

/* Stream types. */
#define NP_NORMAL 1
#define NP_SEEK 2
#define NP_ASFILE 3
#define NP_ASFILEONLY 4

#define NP_MAXREADY (((unsigned)(~0) << 1) >> 1)

/* Error codes. */
#define NPERR_BASE 0
#define NPERR_NO_ERROR (NPERR_BASE + 0)
#define NPERR_GENERIC_ERROR (NPERR_BASE + 1)
#define NPERR_INVALID_INSTANCE_ERROR (NPERR_BASE + 2)
#define NPERR_INVALID_FUNCTABLE_ERROR (NPERR_BASE + 3)
#define NPERR_MODULE_LOAD_FAILED_ERROR (NPERR_BASE + 4)
#define NPERR_OUT_OF_MEMORY_ERROR (NPERR_BASE + 5)
#define NPERR_INVALID_PLUGIN_ERROR (NPERR_BASE + 6)
#define NPERR_INVALID_PLUGIN_DIR_ERROR (NPERR_BASE + 7)
#define NPERR_INCOMPATIBLE_VERSION_ERROR (NPERR_BASE + 8)
#define NPERR_INVALID_PARAM (NPERR_BASE + 9)
#define NPERR_INVALID_URL (NPERR_BASE + 10)
#define NPERR_FILE_NOT_FOUND (NPERR_BASE + 11)
#define NPERR_NO_DATA (NPERR_BASE + 12)
#define NPERR_STREAM_NOT_SEEKABLE (NPERR_BASE + 13)

/* Reasons a stream or a URL notification ends. */
#define NPRES_BASE 0
#define NPRES_DONE (NPRES_BASE + 0)
#define NPRES_NETWORK_ERR (NPRES_BASE + 1)
#define NPRES_USER_BREAK (NPRES_BASE + 2)

#ifdef __cplusplus
}
#endif

#endif
