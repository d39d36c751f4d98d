/* A browser's plug-in host written in C against the NPAPI declarations alone: it finds the
 * plug-in in a plug-in folder by its MIME description, initialises it with its own browser
 * table, embeds two windowless instances, scripts them through NPRuntime, listens to an event
 * the plug-in fires on a download thread, destroys the instances, shuts down, initialises
 * again, and counts that every NPObject made is released. Bad input at the entry points gets
 * the NPAPI failure values.
 *
 * Usage: npapi-host PLUGIN_FOLDER PICTURE_FILE
 * Exit status 0 when every check held; each failed check is written to standard error. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dirent.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <npapi/npfunctions.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

/* findPlugin accepts a plug-in only if its MIME description starts with this type followed
   directly by a colon. newInstance passes the same type to NPP_New, both as the argument and as
   the "type" attribute. */
static const char* const kMimeType = "application/x-gavronaorvalon";

/* Counts failed checks. The process exits with 1 when this is not zero, and with 0 otherwise. */
static int g_failures = 0;

/* Reports the failure and carries on, so one run lists every broken check. The do/while wrapper
   makes the macro one statement, which lets it stand as an unbraced else branch, as in
   scriptControl. The first variadic argument is the printf format. */
#define CHECK(condition, ...)                                                                      \
    do                                                                                             \
    {                                                                                              \
        if (!(condition))                                                                          \
        {                                                                                          \
            fprintf(stderr, "FAILED line %d: ", __LINE__);                                         \
            fprintf(stderr, __VA_ARGS__);                                                          \
            fputc('\n', stderr);                                                                   \
            ++g_failures;                                                                          \
        }                                                                                          \
    } while (0)

/* ---- Identifiers: interned strings and integers, living as long as the host. ---- */

typedef struct Identifier
{
    /* Decides which of name and number means anything. The lookup in intern compares only the one
       that matches this flag. */
    int isString;
    char* name;
    int32_t number;
    /* Links all identifiers ever made into one list headed by g_identifiers. */
    struct Identifier* next;
} Identifier;

/* Guards the list, because identifiers are also requested off the main thread, as readOffThread
   does. */
static pthread_mutex_t g_identifierMutex = PTHREAD_MUTEX_INITIALIZER;
/* Entries are freed only by freeIdentifiers at exit, so every NPIdentifier handed out stays valid
   for the host's whole life. */
static Identifier* g_identifiers = NULL;

/* Interns by linear search: a non-NULL name matches string entries by content, and a NULL name
   matches integer entries by number. Equal requests therefore return the same pointer, which lets
   hostFind compare identifiers with ==. For example, intern("X", 0) twice gives one pointer, while
   intern(NULL, 3) never matches a string entry. */
static NPIdentifier intern(const char* name, int32_t number)
{
    pthread_mutex_lock(&g_identifierMutex);
    Identifier* found = g_identifiers;
    while (found && !(name ? found->isString && strcmp(found->name, name) == 0
                           : !found->isString && found->number == number))
        found = found->next;
    if (!found)
    {
        /* A new entry goes to the head of the list, holding its own copy of the name. */
        found = calloc(1, sizeof(Identifier));
        found->isString = name != NULL;
        found->name = name ? strdup(name) : NULL;
        found->number = number;
        found->next = g_identifiers;
        g_identifiers = found;
    }
    pthread_mutex_unlock(&g_identifierMutex);
    return found;
}

/* main calls this last, after dlclose, so no plug-in code can still use an identifier whose memory
   is released here. */
static void freeIdentifiers(void)
{
    while (g_identifiers)
    {
        Identifier* next = g_identifiers->next;
        free(g_identifiers->name);
        free(g_identifiers);
        g_identifiers = next;
    }
}

static NPIdentifier getStringIdentifier(const NPUTF8* name)
{
    /* A NULL name yields a NULL identifier instead of an interned entry. */
    return name ? intern(name, 0) : NULL;
}

/* Fills the output in order. A NULL name gives a NULL slot, and a count of zero or less writes
   nothing. */
static void getStringIdentifiers(const NPUTF8** names, int32_t count, NPIdentifier* identifiers)
{
    for (int32_t i = 0; i < count; ++i)
        identifiers[i] = getStringIdentifier(names[i]);
}

/* Integers are interned too. This way, the array indexes the plug-in sets on host objects compare
   equal to the getIntIdentifier(i) values the checks look them up by. */
static NPIdentifier getIntIdentifier(int32_t number)
{
    return intern(NULL, number);
}

static bool identifierIsString(NPIdentifier identifier)
{
    /* A NULL identifier is treated as neither kind of name, so it is not a string here and yields
       0 from intFromIdentifier. */
    return identifier && ((Identifier*)identifier)->isString;
}

static NPUTF8* utf8FromIdentifier(NPIdentifier identifier)
{
    /* Returns a fresh copy the caller must free, as scriptControl does for each enumerated name.
       Integer identifiers give NULL. */
    return identifierIsString(identifier) ? strdup(((Identifier*)identifier)->name) : NULL;
}

static int32_t intFromIdentifier(NPIdentifier identifier)
{
    /* String and NULL identifiers also give 0, so a result of 0 alone does not show that the
       identifier was the integer 0. */
    return identifier && !identifierIsString(identifier) ? ((Identifier*)identifier)->number : 0;
}

/* ---- Objects: every NPObject made through the host is counted until its last release. ---- */

static int g_liveObjects = 0;
/* Set first thing in main. hostInvokeDefault and pluginThreadAsyncCall compare against it to tell
   calls on the browser thread from calls on others. */
static pthread_t g_mainThread;

/* Lets the class allocate the object when it has an allocator, else allocates a bare NPObject.
   Either way the host itself sets the class and a count of one, and counts the object as live.
   main requires that count to return to zero. A NULL class makes nothing and counts nothing. */
static NPObject* createObject(NPP npp, NPClass* aClass)
{
    if (!aClass)
        return NULL;
    NPObject* object =
        aClass->allocate ? aClass->allocate(npp, aClass) : calloc(1, sizeof(NPObject));
    if (!object)
        return NULL;
    object->_class = aClass;
    object->referenceCount = 1;
    ++g_liveObjects;
    return object;
}

static NPObject* retainObject(NPObject* object)
{
    if (object)
        ++object->referenceCount;
    return object;
}

/* Frees with the class's deallocate when it has one, which pairs with its allocate, and otherwise
   with free, which pairs with the calloc in createObject. The live count drops only when the last
   reference goes. */
static void releaseObject(NPObject* object)
{
    if (!object)
        return;
    /* The release is reported as a failed check when the count was already zero on entry. */
    CHECK(object->referenceCount > 0, "an object released more often than retained");
    if (--object->referenceCount != 0)
        return;
    if (object->_class->deallocate)
        object->_class->deallocate(object);
    else
        free(object);
    --g_liveObjects;
}

/* Strings are freed with free, which matches memAlloc and copyVariant, so only host-allocated
   strings may come here. The checks never pass the literal-backed variants they build with
   STRINGZ_TO_NPVARIANT. The variant is left void, so releasing it twice does nothing. */
static void releaseVariantValue(NPVariant* value)
{
    if (!value)
        return;
    if (value->type == NPVariantType_String)
        free((void*)value->value.stringValue.UTF8Characters);
    else if (value->type == NPVariantType_Object)
        releaseObject(value->value.objectValue);
    VOID_TO_NPVARIANT(*value);
}

/* The host's own objects: records of named values; a function records its calls. */

#define kMaxProperties 64

/* base comes first so an NPObject pointer of this class can be cast to a HostObject. Each object
   serves both as a record of named values, used for the window, location and arrays, and, with
   isFunction set, as a callable listener. */
typedef struct HostObject
{
    NPObject base;
    int isFunction;
    int calls;
    /* Counts calls that arrived on a thread other than g_mainThread. The listener checks require
       this to stay zero. */
    int callsOffMainThread;
    /* An owned copy of the first argument of the latest call that had arguments. It is released
       before it is replaced and again in hostDeallocate. */
    NPVariant firstArgument;
    /* names and values are parallel arrays filled in insertion order up to count. Nothing is ever
       removed from them. */
    NPIdentifier names[kMaxProperties];
    NPVariant values[kMaxProperties];
    int count;
} HostObject;

static NPObject* hostAllocate(NPP npp, NPClass* aClass)
{
    (void)npp;
    (void)aClass;
    /* Zeroed memory starts with count 0 and isFunction off. createObject fills base's class and
       count after this returns. */
    HostObject* object = calloc(1, sizeof(HostObject));
    /* Made void so that hostDeallocate and hostInvokeDefault can release it without checking
       whether a call ever stored an argument. */
    VOID_TO_NPVARIANT(object->firstArgument);
    return &object->base;
}

/* Releasing stored object values may free other objects in turn. For example, releasing the window
   drops the last reference to its location record. */
static void hostDeallocate(NPObject* npobj)
{
    HostObject* object = (HostObject*)npobj;
    for (int i = 0; i < object->count; ++i)
        releaseVariantValue(&object->values[i]);
    releaseVariantValue(&object->firstArgument);
    free(object);
}

/* Compares by pointer, which is correct only because intern returns one pointer per name or
   number. Returns -1 when the name is absent. */
static int hostFind(HostObject* object, NPIdentifier name)
{
    for (int i = 0; i < object->count; ++i)
        if (object->names[i] == name)
            return i;
    return -1;
}

/* Gives the destination its own ownership. A string gets a new NUL-terminated buffer of length + 1
   bytes, so "abc" takes 4. An object gains a reference. Other types are copied by value. The
   destination must later go through releaseVariantValue. */
static void copyVariant(const NPVariant* from, NPVariant* to)
{
    *to = *from;
    if (from->type == NPVariantType_String)
    {
        char* copy = malloc(from->value.stringValue.UTF8Length + 1);
        memcpy(copy, from->value.stringValue.UTF8Characters, from->value.stringValue.UTF8Length);
        copy[from->value.stringValue.UTF8Length] = 0;
        to->value.stringValue.UTF8Characters = copy;
    }
    else if (from->type == NPVariantType_Object)
        retainObject(from->value.objectValue);
}

static bool hostHasMethod(NPObject* npobj, NPIdentifier name)
{
    (void)npobj;
    (void)name;
    /* No host object has named methods, so a listener can only be called through invokeDefault. */
    return false;
}

static bool hostInvoke(
    NPObject* npobj, NPIdentifier name, const NPVariant* args, uint32_t argCount, NPVariant* result)
{
    (void)npobj;
    (void)name;
    (void)args;
    (void)argCount;
    (void)result;
    return false;
}

/* Only objects marked isFunction accept a call. A call with no arguments leaves the previous
   firstArgument in place. The result is always void. */
static bool
hostInvokeDefault(NPObject* npobj, const NPVariant* args, uint32_t argCount, NPVariant* result)
{
    HostObject* object = (HostObject*)npobj;
    if (!object->isFunction)
        return false;
    ++object->calls;
    if (!pthread_equal(pthread_self(), g_mainThread))
        ++object->callsOffMainThread;
    if (argCount > 0)
    {
        releaseVariantValue(&object->firstArgument);
        copyVariant(&args[0], &object->firstArgument);
    }
    VOID_TO_NPVARIANT(*result);
    return true;
}

static bool hostHasProperty(NPObject* npobj, NPIdentifier name)
{
    return hostFind((HostObject*)npobj, name) >= 0;
}

/* On success the caller owns a copy and must release it. A missing name leaves the result void and
   returns false. */
static bool hostGetProperty(NPObject* npobj, NPIdentifier name, NPVariant* result)
{
    HostObject* object = (HostObject*)npobj;
    int i = hostFind(object, name);
    if (i < 0)
    {
        VOID_TO_NPVARIANT(*result);
        return false;
    }
    copyVariant(&object->values[i], result);
    return true;
}

/* Appends a new name until 64 are held, after which it refuses without change. A new slot is made
   void first so that the release before copying does nothing. An existing name has its old value
   released and replaced. */
static bool hostSetProperty(NPObject* npobj, NPIdentifier name, const NPVariant* value)
{
    HostObject* object = (HostObject*)npobj;
    int i = hostFind(object, name);
    if (i < 0)
    {
        if (object->count == kMaxProperties)
            return false;
        i = object->count++;
        object->names[i] = name;
        VOID_TO_NPVARIANT(object->values[i]);
    }
    releaseVariantValue(&object->values[i]);
    copyVariant(value, &object->values[i]);
    return true;
}

static bool hostRemoveProperty(NPObject* npobj, NPIdentifier name)
{
    (void)npobj;
    (void)name;
    /* Removal is not supported, so removeProperty on a host object always fails. */
    return false;
}

/* Hands out a malloc'ed array in insertion order that the caller frees. One slot is allocated even
   for an empty object, so malloc is never asked for zero bytes. */
static bool hostEnumerate(NPObject* npobj, NPIdentifier** names, uint32_t* count)
{
    HostObject* object = (HostObject*)npobj;
    *count = (uint32_t)object->count;
    *names = malloc(sizeof(NPIdentifier) * (object->count ? object->count : 1));
    memcpy(*names, object->names, sizeof(NPIdentifier) * object->count);
    return true;
}

/* Slots follow NPClass order: version, allocate, deallocate, invalidate, hasMethod, invoke,
   invokeDefault, hasProperty, getProperty, setProperty, removeProperty, enumerate, construct.
   Version 3 lets enumerate run, while the NULL construct makes construct fail on host objects. */
static NPClass g_hostClass = {NP_CLASS_STRUCT_VERSION,
                              hostAllocate,
                              hostDeallocate,
                              NULL,
                              hostHasMethod,
                              hostInvoke,
                              hostInvokeDefault,
                              hostHasProperty,
                              hostGetProperty,
                              hostSetProperty,
                              hostRemoveProperty,
                              hostEnumerate,
                              NULL};

/* ---- The scripting functions: dispatch to the object's class. ---- */

static bool invoke(NPP npp,
                   NPObject* obj,
                   NPIdentifier name,
                   const NPVariant* args,
                   uint32_t argCount,
                   NPVariant* result)
{
    (void)npp;
    /* Like the other dispatchers below, this fails on a NULL object or a class lacking the
       function, and ignores the instance. */
    return obj && obj->_class->invoke && obj->_class->invoke(obj, name, args, argCount, result);
}

static bool
invokeDefault(NPP npp, NPObject* obj, const NPVariant* args, uint32_t argCount, NPVariant* result)
{
    (void)npp;
    return obj && obj->_class->invokeDefault &&
           obj->_class->invokeDefault(obj, args, argCount, result);
}

static NPObject* newHostObject(void);

/* The result is made void first, so a failed evaluation never leaves garbage in it. Only the exact
   two-byte "[]" and four-byte "({})" succeed. Both yield a new host record whose single reference
   belongs to the caller. */
static bool evaluate(NPP npp, NPObject* obj, NPString* script, NPVariant* result)
{
    /* This host has no script engine: it makes the empty array and the empty record alone. */
    (void)npp;
    (void)obj;
    VOID_TO_NPVARIANT(*result);
    if (!script || !script->UTF8Characters)
        return false;
    if ((script->UTF8Length == 2 && memcmp(script->UTF8Characters, "[]", 2) == 0) ||
        (script->UTF8Length == 4 && memcmp(script->UTF8Characters, "({})", 4) == 0))
    {
        OBJECT_TO_NPVARIANT(newHostObject(), *result);
        return true;
    }
    return false;
}

static bool getProperty(NPP npp, NPObject* obj, NPIdentifier name, NPVariant* result)
{
    (void)npp;
    return obj && obj->_class->getProperty && obj->_class->getProperty(obj, name, result);
}

static bool setProperty(NPP npp, NPObject* obj, NPIdentifier name, const NPVariant* value)
{
    (void)npp;
    return obj && obj->_class->setProperty && obj->_class->setProperty(obj, name, value);
}

static bool removeProperty(NPP npp, NPObject* obj, NPIdentifier name)
{
    (void)npp;
    return obj && obj->_class->removeProperty && obj->_class->removeProperty(obj, name);
}

static bool hasProperty(NPP npp, NPObject* obj, NPIdentifier name)
{
    (void)npp;
    return obj && obj->_class->hasProperty && obj->_class->hasProperty(obj, name);
}

static bool hasMethod(NPP npp, NPObject* obj, NPIdentifier name)
{
    (void)npp;
    return obj && obj->_class->hasMethod && obj->_class->hasMethod(obj, name);
}

static bool enumerate(NPP npp, NPObject* obj, NPIdentifier** names, uint32_t* count)
{
    (void)npp;
    /* Checks the class version first, because classes older than NP_CLASS_STRUCT_VERSION_ENUM have
       no enumerate slot to read. */
    return obj && obj->_class->structVersion >= NP_CLASS_STRUCT_VERSION_ENUM &&
           obj->_class->enumerate && obj->_class->enumerate(obj, names, count);
}

static bool
construct(NPP npp, NPObject* obj, const NPVariant* args, uint32_t argCount, NPVariant* result)
{
    (void)npp;
    /* The class version is checked the same way, against the version that added construct. */
    return obj && obj->_class->structVersion >= NP_CLASS_STRUCT_VERSION_CTOR &&
           obj->_class->construct && obj->_class->construct(obj, args, argCount, result);
}

/* Holds the message of the latest setException call, replacing the one before. The bad-input
   checks only test that some message is recorded. It is freed at exit. */
static char* g_lastException = NULL;

static void setException(NPObject* obj, const NPUTF8* message)
{
    (void)obj;
    free(g_lastException);
    /* A NULL message is stored as an empty string, so the pointer still becomes non-NULL. */
    g_lastException = strdup(message ? message : "");
}

/* ---- The instances' browser side: user agent, window object, timers, async calls. ---- */

typedef struct HostInstance
{
    const char* userAgent;
    /* Set by setValue when the plug-in declares itself windowless. main checks it for both
       instances after NPP_New. */
    int windowless;
} HostInstance;

/* Answers NPNVWindowNPObject and carries a location record with an href. main creates it before
   any instance exists and releases it after the last run. */
static NPObject* g_window = NULL;

static const char* userAgent(NPP npp)
{
    /* Read through ndata, which newInstance sets before NPP_New. A NULL instance or missing ndata
       gives the empty string. */
    return npp && npp->ndata ? ((HostInstance*)npp->ndata)->userAgent : "";
}

static void* memAlloc(uint32_t size)
{
    /* memalloc and memfree map onto malloc and free, so memory from one side can be freed by the
       other, as releaseVariantValue and the free of enumerated names do. */
    return malloc(size);
}

static void memFree(void* pointer)
{
    free(pointer);
}

static NPError getValue(NPP npp, NPNVariable variable, void* value)
{
    (void)npp;
    switch (variable)
    {
    case NPNVWindowNPObject:
        *(NPObject**)value = retainObject(g_window);
        return NPERR_NO_ERROR;
    case NPNVSupportsWindowless:
        *(NPBool*)value = 1;
        return NPERR_NO_ERROR;
    /* Every other variable, including the toolkit and the plug-in element, is refused. */
    default:
        return NPERR_GENERIC_ERROR;
    }
}

/* For NPPVpluginWindowBool the boolean travels as the pointer value itself, so a NULL pointer
   means windowless. Only that variable is accepted, and only for an instance that has host data. */
static NPError setValue(NPP npp, NPPVariable variable, void* value)
{
    if (variable == NPPVpluginWindowBool && npp && npp->ndata)
    {
        ((HostInstance*)npp->ndata)->windowless = value == NULL;
        return NPERR_NO_ERROR;
    }
    return NPERR_GENERIC_ERROR;
}

typedef struct Timer
{
    NPP npp;
    uint32_t id;
    uint32_t interval;
    /* Cleared by unscheduleTimer instead of removing the slot, so ids and slot positions never
       shift. */
    int live;
    void (*func)(NPP, uint32_t);
} Timer;

#define kMaxTimers 16
/* Slots are never reused within a run. At most 16 timers can be scheduled before main resets
   g_timerCount between runs. */
static Timer g_timers[kMaxTimers];
static int g_timerCount = 0;

/* The id is the slot count after the increment, so timers get ids 1 to 16 and 0 signals that all
   slots are taken. The repeat flag and interval are not honoured: every live timer fires once per
   runRound, and the interval is only kept for timerIntervalOf. */
static uint32_t
scheduleTimer(NPP npp, uint32_t interval, NPBool repeat, void (*func)(NPP npp, uint32_t timerID))
{
    (void)repeat;
    if (g_timerCount == kMaxTimers)
        return 0;
    Timer* timer = &g_timers[g_timerCount++];
    timer->npp = npp;
    timer->id = (uint32_t)g_timerCount;
    timer->interval = interval;
    timer->live = 1;
    timer->func = func;
    return timer->id;
}

static void unscheduleTimer(NPP npp, uint32_t id)
{
    /* Unknown ids, or ids of another instance, are ignored. */
    for (int i = 0; i < g_timerCount; ++i)
        if (g_timers[i].npp == npp && g_timers[i].id == id)
            g_timers[i].live = 0;
}

/* Reports the first live timer of the instance, or 0 when it has none. main expects this to differ
   between the two instances' user agents. */
static uint32_t timerIntervalOf(NPP npp)
{
    for (int i = 0; i < g_timerCount; ++i)
        if (g_timers[i].npp == npp && g_timers[i].live)
            return g_timers[i].interval;
    return 0;
}

typedef struct AsyncCall
{
    void (*func)(void*);
    void* data;
    struct AsyncCall* next;
} AsyncCall;

static pthread_mutex_t g_asyncMutex = PTHREAD_MUTEX_INITIALIZER;
static AsyncCall* g_asyncFirst = NULL;
/* Points at the link the next call is written into, so appending takes constant time and keeps
   calls in first-in first-out order. */
static AsyncCall** g_asyncLast = &g_asyncFirst;
/* Counts calls queued from threads other than the main one. scriptControl requires at least one,
   from the plug-in's download thread. */
static int g_asyncFromOtherThreads = 0;

/* May be called from any thread and only queues the call. It runs later, on the main thread, when
   runRound drains the queue. */
static void pluginThreadAsyncCall(NPP npp, void (*func)(void*), void* data)
{
    (void)npp;
    AsyncCall* call = calloc(1, sizeof(AsyncCall));
    call->func = func;
    call->data = data;
    pthread_mutex_lock(&g_asyncMutex);
    if (!pthread_equal(pthread_self(), g_mainThread))
        ++g_asyncFromOtherThreads;
    *g_asyncLast = call;
    g_asyncLast = &call->next;
    pthread_mutex_unlock(&g_asyncMutex);
}

/* Runs the queued async calls on the main thread, and one tick of every live timer. */
static void runRound(void)
{
    /* Takes the whole queue under the lock and then runs it unlocked. A callback can then queue
       further calls without deadlocking, and those wait for the next round. */
    pthread_mutex_lock(&g_asyncMutex);
    AsyncCall* calls = g_asyncFirst;
    g_asyncFirst = NULL;
    g_asyncLast = &g_asyncFirst;
    pthread_mutex_unlock(&g_asyncMutex);
    while (calls)
    {
        AsyncCall* next = calls->next;
        calls->func(calls->data);
        free(calls);
        calls = next;
    }
    /* The count is reread on each pass, so a timer scheduled by an earlier callback in this round
       also ticks. */
    for (int i = 0; i < g_timerCount; ++i)
        if (g_timers[i].live)
            g_timers[i].func(g_timers[i].npp, g_timers[i].id);
}

static NPNetscapeFuncs browserTable(void)
{
    NPNetscapeFuncs table;
    /* Zeroing leaves every entry the host does not provide as NULL. */
    memset(&table, 0, sizeof table);
    /* The size and version are what NP_Initialize validates. checkEntryPointsRefuseBadTables
       corrupts each of them in turn. */
    table.size = sizeof table;
    /* Major version in the high byte and minor in the low one. Adding one to the major version is
       how the incompatible table is made. */
    table.version = (NP_VERSION_MAJOR << 8) | NP_VERSION_MINOR;
    table.uagent = userAgent;
    table.memalloc = memAlloc;
    table.memfree = memFree;
    table.getvalue = getValue;
    table.setvalue = setValue;
    table.getstringidentifier = getStringIdentifier;
    table.getstringidentifiers = getStringIdentifiers;
    table.getintidentifier = getIntIdentifier;
    table.identifierisstring = identifierIsString;
    table.utf8fromidentifier = utf8FromIdentifier;
    table.intfromidentifier = intFromIdentifier;
    table.createobject = createObject;
    table.retainobject = retainObject;
    table.releaseobject = releaseObject;
    table.invoke = invoke;
    table.invokeDefault = invokeDefault;
    table.evaluate = evaluate;
    table.getproperty = getProperty;
    table.setproperty = setProperty;
    table.removeproperty = removeProperty;
    table.hasproperty = hasProperty;
    table.hasmethod = hasMethod;
    table.releasevariantvalue = releaseVariantValue;
    table.setexception = setException;
    table.enumerate = enumerate;
    table.pluginthreadasynccall = pluginThreadAsyncCall;
    table.construct = construct;
    table.scheduletimer = scheduleTimer;
    table.unscheduletimer = unscheduleTimer;
    return table;
}

/* ---- A one-file web server on the loopback interface, for the plug-in's download thread. ---- */

typedef struct Server
{
    /* The listening socket. Closing it in stopServer is what ends serve. */
    int socket;
    int port;
    char* body;
    long length;
    pthread_t thread;
} Server;

static void* serve(void* argument)
{
    Server* server = argument;
    for (;;)
    {
        /* Fails once stopServer has shut down and closed the socket, which ends the thread. */
        int client = accept(server->socket, NULL, NULL);
        if (client < 0)
            return NULL;
        char request[4096];
        size_t got = 0;
        /* Reads until the blank line ending the headers, until the peer stops, or until the buffer
           is full. One byte is always kept for the terminator so strstr sees a string. The request
           itself is never parsed, so every path gets the same file. */
        while (got < sizeof request - 1)
        {
            ssize_t n = recv(client, request + got, sizeof request - 1 - got, 0);
            if (n <= 0)
                break;
            got += (size_t)n;
            request[got] = 0;
            if (strstr(request, "\r\n\r\n"))
                break;
        }
        char head[256];
        int headLength = snprintf(head,
                                  sizeof head,
                                  "HTTP/1.0 200 OK\r\nContent-Type: image/jpeg\r\n"
                                  "Content-Length: %ld\r\nConnection: close\r\n\r\n",
                                  server->length);
        /* MSG_NOSIGNAL turns a client hanging up early into an error return instead of a SIGPIPE
           that would end the host. */
        send(client, head, (size_t)headLength, MSG_NOSIGNAL);
        send(client, server->body, (size_t)server->length, MSG_NOSIGNAL);
        close(client);
    }
}

/* Reads the whole file into memory before listening, then returns 0 on any failure. */
static int startServer(Server* server, const char* file)
{
    FILE* in = fopen(file, "rb");
    if (!in)
        return 0;
    fseek(in, 0, SEEK_END);
    server->length = ftell(in);
    fseek(in, 0, SEEK_SET);
    server->body = malloc((size_t)server->length);
    size_t read = fread(server->body, 1, (size_t)server->length, in);
    fclose(in);
    if ((long)read != server->length)
        return 0;
    server->socket = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in address;
    /* The zeroed address asks for port 0, so the kernel picks a free port and getsockname reports
       it. */
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(server->socket, (struct sockaddr*)&address, sizeof address) != 0 ||
        listen(server->socket, 8) != 0 ||
        getsockname(server->socket, (struct sockaddr*)&address, &size) != 0)
        return 0;
    server->port = ntohs(address.sin_port);
    return pthread_create(&server->thread, NULL, serve, server) == 0;
}

static void stopServer(Server* server)
{
    /* shutdown makes the accept blocked in serve return with an error, so the join below cannot
       wait forever. */
    shutdown(server->socket, SHUT_RDWR);
    close(server->socket);
    pthread_join(server->thread, NULL);
    free(server->body);
}

/* ---- Helpers for the checks. ---- */

static NPIdentifier id(const char* name)
{
    return getStringIdentifier(name);
}

/* Returns a reference the caller owns and must release. A value that is not an object is released
   and reported as NULL. */
static NPObject* objectProperty(NPObject* object, const char* name)
{
    NPVariant value;
    if (!getProperty(NULL, object, id(name), &value))
        return NULL;
    if (value.type != NPVariantType_Object)
    {
        releaseVariantValue(&value);
        return NULL;
    }
    return value.value.objectValue;
}

static double numberOf(const NPVariant* value)
{
    /* Integers and doubles both come back as doubles. Any other type gives -1, a value none of the
       checks expect. */
    return value->type == NPVariantType_Int32    ? value->value.intValue
           : value->type == NPVariantType_Double ? value->value.doubleValue
                                                 : -1;
}

static NPObject* newHostObject(void)
{
    /* The new record holds one reference for the caller and counts toward g_liveObjects. */
    return createObject(NULL, &g_hostClass);
}

static void* findPlugin(const char* folder)
{
    DIR* dir = opendir(folder);
    if (!dir)
        return NULL;
    void* found = NULL;
    struct dirent* entry;
    while (!found && (entry = readdir(dir)))
    {
        size_t length = strlen(entry->d_name);
        /* Accepts only names starting with "np" and ending in ".so" with at least one character
           between, which is why fewer than 6 characters are skipped. */
        if (length < 6 || strncmp(entry->d_name, "np", 2) != 0 ||
            strcmp(entry->d_name + length - 3, ".so") != 0)
            continue;
        char path[4096];
        snprintf(path, sizeof path, "%s/%s", folder, entry->d_name);
        /* RTLD_NOW makes a library with unresolved symbols fail here instead of at a later call. */
        void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            continue;
        NP_GetMIMEDescriptionFunc describe =
            (NP_GetMIMEDescriptionFunc)dlsym(library, "NP_GetMIMEDescription");
        const char* description = describe ? describe() : NULL;
        /* When several libraries match, the first in readdir order wins. Every library that does
           not match is closed again. */
        if (description && strncmp(description, kMimeType, strlen(kMimeType)) == 0 &&
            description[strlen(kMimeType)] == ':')
            found = library;
        else
            dlclose(library);
    }
    closedir(dir);
    return found;
}

static NPError newInstance(NPPluginFuncs* plugin, NPP npp, HostInstance* host)
{
    char* names[] = {"type", "width", "height"};
    char* values[] = {(char*)kMimeType, "640", "480"};
    /* ndata must be set before NPP_New, because uagent and setValue read it while the plug-in is
       still starting up. */
    npp->ndata = host;
    npp->pdata = NULL;
    return plugin->newp((NPMIMEType)kMimeType, npp, NP_EMBED, 3, names, values, NULL);
}

static void attachWindow(NPPluginFuncs* plugin, NPP npp)
{
    NPWindow window;
    /* Zeroing leaves the window handle NULL, as a windowless drawable has none. The clip rectangle
       covers the whole 640 × 480 area. */
    memset(&window, 0, sizeof window);
    window.width = 640;
    window.height = 480;
    window.clipRect.right = 640;
    window.clipRect.bottom = 480;
    window.type = NPWindowTypeDrawable;
    CHECK(plugin->setwindow(npp, &window) == NPERR_NO_ERROR, "NPP_SetWindow failed");
}

static NPObject* scriptable(NPPluginFuncs* plugin, NPP npp)
{
    NPObject* object = NULL;
    /* The object comes with a reference the caller owns. main releases both controls only after
       their instances are destroyed. */
    CHECK(plugin->getvalue(npp, NPPVpluginScriptableNPObject, &object) == NPERR_NO_ERROR && object,
          "no scriptable object");
    return object;
}

/* A script call made on a thread other than the browser's. */
typedef struct OffThreadCall
{
    NPObject* control;
    /* Starts true, so a thread that never runs also fails the check. */
    bool read;
} OffThreadCall;

static void* readOffThread(void* argument)
{
    OffThreadCall* call = argument;
    NPVariant value;
    call->read = getProperty(NULL, call->control, id("Identifier"), &value);
    if (call->read)
        releaseVariantValue(&value);
    return NULL;
}

/* Scripts the first instance's control and the objects it hands out, listens to a picture
 * fetched on a download thread. */
static void scriptControl(NPObject* control, int port)
{
    NPVariant value;
    /* Every read value is released right after, so the plug-in's objects and strings are balanced
       for the final live-object count. */
    CHECK(hasProperty(NULL, control, id("Identifier")), "no Identifier");
    CHECK(getProperty(NULL, control, id("Identifier"), &value), "Identifier unreadable");
    releaseVariantValue(&value);

    NPVariant on;
    BOOLEAN_TO_NPVARIANT(true, on);
    CHECK(setProperty(NULL, control, id("IsFPSVisible"), &on), "IsFPSVisible not written");
    CHECK(getProperty(NULL, control, id("IsFPSVisible"), &value) &&
              value.type == NPVariantType_Bool && value.value.boolValue,
          "IsFPSVisible not read back");
    releaseVariantValue(&value);

    /* The name is interned as a string, so the control must answer it as a method call rather than
       as a property. */
    CHECK(invoke(NULL, control, id("GetPluginVersion"), NULL, 0, &value) &&
              value.type == NPVariantType_String && value.value.stringValue.UTF8Length > 0,
          "GetPluginVersion gave no text");
    releaseVariantValue(&value);

    /* Bad input: a wrong count, an unknown name, an integer name, a wrong value type. */
    CHECK(!invoke(NULL, control, id("PixelToGlobe"), NULL, 0, &value) && g_lastException,
          "a call with too few arguments did not fail as a script error");
    CHECK(!getProperty(NULL, control, id("NoSuchProperty"), &value), "an unknown name was read");
    /* Integer identifiers must never name a member of the control, whether asked as property, read
       or method. */
    CHECK(!hasProperty(NULL, control, getIntIdentifier(3)), "an integer name is a property");
    CHECK(!getProperty(NULL, control, getIntIdentifier(3), &value), "an integer name was read");
    CHECK(!hasMethod(NULL, control, getIntIdentifier(3)), "an integer name is a method");
    NPVariant text;
    STRINGZ_TO_NPVARIANT("not a number", text);
    CHECK(!setProperty(NULL, control, id("SceneAntialiasValue"), &text),
          "a text was taken as a number");
    CHECK(!construct(NULL, control, NULL, 0, &value), "the control was constructed");
    /* The same property that was read on this thread must fail when read from another one. */
    OffThreadCall call = {control, true};
    pthread_t thread;
    CHECK(pthread_create(&thread, NULL, readOffThread, &call) == 0, "no thread");
    pthread_join(thread, NULL);
    CHECK(!call.read, "the control was read off the browser thread");
    CHECK(!invokeDefault(NULL, control, NULL, 0, &value), "the control was called");

    NPIdentifier* names = NULL;
    uint32_t count = 0;
    /* Asks for more than 10 names, including Scene. The array is freed with free, which matches
       memAlloc. */
    CHECK(enumerate(NULL, control, &names, &count) && count > 10, "the control lists no names");
    int sawScene = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        NPUTF8* name = utf8FromIdentifier(names[i]);
        sawScene |= name && strcmp(name, "Scene") == 0;
        free(name);
    }
    free(names);
    CHECK(sawScene, "the control's names lack Scene");

    /* An object the control hands out. */
    NPObject* factory = objectProperty(control, "ObjectManager");
    CHECK(factory != NULL, "no ObjectManager");
    if (!factory)
        return;
    /* The factory is handed out as an object of the same NPClass as the control. */
    CHECK(factory->_class == control->_class, "the factory is of another class");
    NPObject* point = NULL;
    CHECK(invoke(NULL, factory, id("CreatePoint3D"), NULL, 0, &value) &&
              value.type == NPVariantType_Object,
          "CreatePoint3D gave no object");
    /* The object is taken only when the call produced one, so a failed call leaves point NULL and
       skips the point checks. */
    if (value.type == NPVariantType_Object)
        point = value.value.objectValue;
    if (point)
    {
        NPVariant x;
        DOUBLE_TO_NPVARIANT(12.5, x);
        CHECK(setProperty(NULL, point, id("X"), &x), "X of the point not written");
        /* Written as a double, the value may come back as either integer or double, which numberOf
           accepts. */
        CHECK(getProperty(NULL, point, id("X"), &value) && numberOf(&value) == 12.5,
              "X of the point not read back");
        releaseVariantValue(&value);
        releaseObject(point);
    }

    /* A list the plug-in hands out becomes an array the browser makes, its elements set by index.
     */
    NPObject* setting = NULL;
    CHECK(invoke(NULL, factory, id("CreateHypsometricSetting"), NULL, 0, &value) &&
              value.type == NPVariantType_Object,
          "CreateHypsometricSetting gave no object");
    if (value.type == NPVariantType_Object)
        setting = value.value.objectValue;
    if (setting)
    {
        /* Arrays of the page go in: the plug-in reads their length and elements by index. */
        NPVariant arrays[2];
        const int32_t elements[2][2] = {{10, 20}, {16711680, 255}};
        /* Each page array is a host record with "length" 2 and elements under the integer
           identifiers 0 and 1, the shape the plug-in reads by index. */
        for (int a = 0; a < 2; ++a)
        {
            NPObject* array = newHostObject();
            NPVariant element;
            INT32_TO_NPVARIANT(2, element);
            setProperty(NULL, array, id("length"), &element);
            for (int32_t i = 0; i < 2; ++i)
            {
                INT32_TO_NPVARIANT(elements[a][i], element);
                setProperty(NULL, array, getIntIdentifier(i), &element);
            }
            OBJECT_TO_NPVARIANT(array, arrays[a]);
        }
        /* The host's references to both arrays are dropped right after, so anything the plug-in
           keeps from them must be its own copy or reference. */
        CHECK(invoke(NULL, setting, id("SetColorDictTable"), arrays, 2, &value),
              "SetColorDictTable failed");
        releaseVariantValue(&value);
        releaseVariantValue(&arrays[0]);
        releaseVariantValue(&arrays[1]);
        /* The returned table must be an object of the host's class rather than one of the
           plug-in's own. */
        CHECK(invoke(NULL, setting, id("GetColorDictTable"), NULL, 0, &value) &&
                  value.type == NPVariantType_Object &&
                  value.value.objectValue->_class == &g_hostClass,
              "the colour table did not come as the browser's array");
        if (value.type == NPVariantType_Object && value.value.objectValue->_class == &g_hostClass)
        {
            HostObject* array = (HostObject*)value.value.objectValue;
            /* Exactly two entries named by integers 0 and 1 in order, so the plug-in stored only
               the elements and no other named property. */
            CHECK(array->count == 2, "the colour table has %d entries", array->count);
            for (int i = 0; i < array->count; ++i)
                CHECK(!identifierIsString(array->names[i]) &&
                          intFromIdentifier(array->names[i]) == i,
                      "element %d of the array has another index",
                      i);
        }
        releaseVariantValue(&value);
        releaseObject(setting);
    }

    /* A listener hears the fetched picture on the host's thread. */
    NPObject* listener = newHostObject();
    ((HostObject*)listener)->isFunction = 1;
    NPVariant args[2];
    STRINGZ_TO_NPVARIANT("onFetchPicture3DFinished", args[0]);
    OBJECT_TO_NPVARIANT(listener, args[1]);
    /* The event name and the function are passed together. The one-argument form below must be
       refused. */
    CHECK(invoke(NULL, control, id("addEventListener"), args, 2, &value), "listener not added");
    releaseVariantValue(&value);
    CHECK(!invoke(NULL, control, id("addEventListener"), args, 1, &value),
          "addEventListener took one argument");

    char address[128];
    /* Built on the port the server chose. serve ignores the path and answers with the picture
       file. */
    snprintf(address, sizeof address, "http://127.0.0.1:%d/fetch/sphere.jpg", port);
    NPVariant url;
    STRINGZ_TO_NPVARIANT(address, url);
    CHECK(invoke(NULL, factory, id("AsyncFetchPicture3D"), &url, 1, &value),
          "AsyncFetchPicture3D failed");
    releaseVariantValue(&value);

    HostObject* heard = (HostObject*)listener;
    /* Polls for up to 1000 rounds 10 ms apart, about 10 seconds, running queued calls and timers
       each time. It stops as soon as the listener has been called. */
    for (int round = 0; round < 1000 && heard->calls == 0; ++round)
    {
        runRound();
        struct timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    /* Exactly one call, made on the main thread, with at least one queued call from another
       thread. Together these show the download result was routed through pluginThreadAsyncCall. */
    CHECK(heard->calls == 1, "the listener was called %d times", heard->calls);
    CHECK(heard->callsOffMainThread == 0, "the listener ran on another thread");
    CHECK(g_asyncFromOtherThreads > 0, "no call came from the download thread");
    if (heard->firstArgument.type == NPVariantType_Object)
    {
        /* The fetched picture object must report a Type of 1202. */
        CHECK(getProperty(NULL, heard->firstArgument.value.objectValue, id("Type"), &value) &&
                  numberOf(&value) == 1202,
              "the fetched picture is not a ground picture");
        releaseVariantValue(&value);
    }
    else
        CHECK(0, "the listener got no picture");

    CHECK(invoke(NULL, control, id("removeEventListener"), args, 2, &value),
          "listener not removed");
    releaseVariantValue(&value);
    /* Released only after removeEventListener, so the host's reference outlives the plug-in's
       registration. */
    releaseObject(listener);
    releaseObject(factory);
}

/* A new listener of the host's, added to the control for the event name. */
static NPObject* addListener(NPObject* control, const char* name)
{
    /* Uses attachEvent instead of addEventListener. The caller receives the host's reference and
       releases it after detachEvent. */
    NPObject* listener = newHostObject();
    ((HostObject*)listener)->isFunction = 1;
    NPVariant args[2];
    NPVariant value;
    STRINGZ_TO_NPVARIANT(name, args[0]);
    OBJECT_TO_NPVARIANT(listener, args[1]);
    CHECK(invoke(NULL, control, id("attachEvent"), args, 2, &value), "%s not listened to", name);
    releaseVariantValue(&value);
    return listener;
}

/* Sends a zeroed button event at (10, 20) with the given time, and returns whether the plug-in
   handled it. */
static int16_t sendButton(NPPluginFuncs* plugin, NPP npp, int type, unsigned button, Time time)
{
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xbutton.type = type;
    event.xbutton.button = button;
    event.xbutton.x = 10;
    event.xbutton.y = 20;
    event.xbutton.time = time;
    return plugin->event(npp, &event);
}

/* X events sent to the second instance reach its page as the control's events. */
static void sendInput(NPPluginFuncs* plugin, NPP npp, NPObject* control)
{
    const char* names[] = {"onLButtonDown",
                           "onLButtonUp",
                           "onLButtonDblClick",
                           "onMouseWheel",
                           "onMouseMove",
                           "onFocusChanged"};
    enum
    {
        kEvents = sizeof names / sizeof names[0]
    };
    NPObject* listeners[kEvents];
    for (int i = 0; i < kEvents; ++i)
        listeners[i] = addListener(control, names[i]);

    /* Each listener below must hear exactly one event, so the two Button1 presses must yield one
       onLButtonDown and one onLButtonDblClick. Button5 must reach the page as onMouseWheel. */
    CHECK(sendButton(plugin, npp, ButtonPress, Button1, 1000), "a press was not handled");
    CHECK(sendButton(plugin, npp, ButtonRelease, Button1, 1050), "a release was not handled");
    CHECK(sendButton(plugin, npp, ButtonPress, Button1, 1200), "a second press was not handled");
    CHECK(sendButton(plugin, npp, ButtonPress, Button5, 1300), "a wheel turn was not handled");
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xmotion.type = MotionNotify;
    event.xmotion.x = 30;
    event.xmotion.y = 40;
    CHECK(plugin->event(npp, &event), "a move was not handled");
    memset(&event, 0, sizeof event);
    event.xfocus.type = FocusIn;
    CHECK(plugin->event(npp, &event), "the focus was not handled");
    memset(&event, 0, sizeof event);
    event.xkey.type = KeyPress;
    /* A key press must be reported as not handled. */
    CHECK(!plugin->event(npp, &event), "a key of no display was handled");
    /* One round delivers any listener calls the plug-in queued through pluginThreadAsyncCall
       before the counts are read. */
    runRound();

    const int expected[kEvents] = {1, 1, 1, 1, 1, 1};
    for (int i = 0; i < kEvents; ++i)
    {
        HostObject* heard = (HostObject*)listeners[i];
        CHECK(heard->calls == expected[i], "%s heard %d times", names[i], heard->calls);
        /* The press listener's first argument must carry the press's x of 10. */
        if (i == 0)
            CHECK(numberOf(&heard->firstArgument) == 10, "the press came at another x");
        NPVariant args[2];
        NPVariant value;
        STRINGZ_TO_NPVARIANT(names[i], args[0]);
        OBJECT_TO_NPVARIANT(listeners[i], args[1]);
        CHECK(
            invoke(NULL, control, id("detachEvent"), args, 2, &value), "%s not detached", names[i]);
        releaseObject(listeners[i]);
    }
}

/* Every bad table must fail without initialising the plug-in. main checks this right after,
   expecting NP_Shutdown to fail. */
static void checkEntryPointsRefuseBadTables(NP_InitializeFunc initialize)
{
    NPNetscapeFuncs table = browserTable();
    NPPluginFuncs plugin;
    memset(&plugin, 0, sizeof plugin);
    plugin.size = sizeof plugin;
    CHECK(initialize(NULL, &plugin) == NPERR_INVALID_FUNCTABLE_ERROR, "no table accepted");
    CHECK(initialize(&table, NULL) == NPERR_INVALID_FUNCTABLE_ERROR, "no plug-in table accepted");
    table.size = 8;
    CHECK(initialize(&table, &plugin) == NPERR_INVALID_FUNCTABLE_ERROR, "a short table accepted");
    table = browserTable();
    table.version = (uint16_t)((NP_VERSION_MAJOR + 1) << 8);
    CHECK(initialize(&table, &plugin) == NPERR_INCOMPATIBLE_VERSION_ERROR,
          "a newer major version accepted");
}

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: npapi-host PLUGIN_FOLDER PICTURE_FILE\n");
        return 2;
    }
    /* Set before anything that compares threads, including the plug-in's own calls. */
    g_mainThread = pthread_self();
    void* library = findPlugin(argv[1]);
    CHECK(library != NULL, "no plug-in in %s offers %s", argv[1], kMimeType);
    if (!library)
        return 1;
    NP_GetValueFunc getPluginValue = (NP_GetValueFunc)dlsym(library, "NP_GetValue");
    NP_InitializeFunc initialize = (NP_InitializeFunc)dlsym(library, "NP_Initialize");
    NP_ShutdownFunc shutdownPlugin = (NP_ShutdownFunc)dlsym(library, "NP_Shutdown");
    NP_GetEntryPointsFunc entryPoints = (NP_GetEntryPointsFunc)dlsym(library, "NP_GetEntryPoints");
    CHECK(getPluginValue && initialize && shutdownPlugin && entryPoints,
          "an entry point is missing");
    if (!getPluginValue || !initialize || !shutdownPlugin || !entryPoints)
        return 1;

    const char* name = NULL;
    const char* description = NULL;
    CHECK(getPluginValue(NULL, NPPVpluginNameString, &name) == NPERR_NO_ERROR && name &&
              strcmp(name, "GavronaOrvalon") == 0,
          "the plug-in's name is %s",
          name ? name : "missing");
    CHECK(getPluginValue(NULL, NPPVpluginDescriptionString, &description) == NPERR_NO_ERROR &&
              description && strcmp(description, "GavronaOrvalon") == 0,
          "the plug-in's description is %s",
          description ? description : "missing");
    /* name is reused as the output slot. NP_GetValue, which has no instance, must refuse the
       scriptable object with NPERR_INVALID_PARAM. */
    CHECK(getPluginValue(NULL, NPPVpluginScriptableNPObject, &name) == NPERR_INVALID_PARAM,
          "NP_GetValue answered what it cannot");

    checkEntryPointsRefuseBadTables(initialize);
    CHECK(shutdownPlugin() == NPERR_GENERIC_ERROR, "a shutdown before initialising succeeded");

    g_window = newHostObject();
    NPObject* location = newHostObject();
    NPVariant href;
    STRINGZ_TO_NPVARIANT("http://pages.example.org:8080/globe/index.html", href);
    /* The plug-in can read the page's location through the window object that getValue returns. */
    setProperty(NULL, location, id("href"), &href);
    NPVariant locationValue;
    OBJECT_TO_NPVARIANT(location, locationValue);
    setProperty(NULL, g_window, id("location"), &locationValue);
    /* The window now holds its own reference through copyVariant, so the count goes from 1 to 2
       and back to 1, and location lives on inside the window. */
    releaseObject(location);

    Server server;
    /* A failed start is only recorded. The download check then fails by timing out. */
    CHECK(startServer(&server, argv[2]), "the loopback server did not start");

    /* Two full cycles of initialise, instances, destroy and shutdown show the plug-in can be
       initialised again. Scripting and input are exercised only in the first. */
    for (int run = 0; run < 2; ++run)
    {
        NPNetscapeFuncs table = browserTable();
        NPPluginFuncs plugin;
        memset(&plugin, 0, sizeof plugin);
        plugin.size = sizeof plugin;
        CHECK(initialize(&table, &plugin) == NPERR_NO_ERROR, "NP_Initialize failed (run %d)", run);
        /* A copy is used so that a second, refused initialisation cannot overwrite the table the
           plug-in filled. */
        NPPluginFuncs again = plugin;
        CHECK(initialize(&table, &again) == NPERR_GENERIC_ERROR, "a second NP_Initialize passed");
        NPPluginFuncs listed;
        memset(&listed, 0, sizeof listed);
        listed.size = sizeof listed;
        /* NP_GetEntryPoints must describe the same plug-in functions that NP_Initialize filled in. */
        CHECK(entryPoints(&listed) == NPERR_NO_ERROR && listed.newp == plugin.newp,
              "NP_GetEntryPoints gave another table");

        /* Two different user agents. The timer checks below expect the plug-in to pick its timer
           interval from them. */
        HostInstance firefox = {
            "Mozilla/5.0 (X11; Linux x86_64; rv:52.0) Gecko/20100101 Firefox/52.0", 0};
        HostInstance other = {"Mozilla/5.0 (X11; Linux x86_64) StandInBrowser/1.0", 0};
        NPP_t first;
        NPP_t second;
        CHECK(newInstance(&plugin, &first, &firefox) == NPERR_NO_ERROR, "first NPP_New failed");
        CHECK(newInstance(&plugin, &second, &other) == NPERR_NO_ERROR, "second NPP_New failed");
        CHECK(firefox.windowless && other.windowless, "an instance is not windowless");
        CHECK(plugin.newp((NPMIMEType)kMimeType, NULL, NP_EMBED, 0, NULL, NULL, NULL) ==
                  NPERR_INVALID_INSTANCE_ERROR,
              "NPP_New took no instance");
        attachWindow(&plugin, &first);
        attachWindow(&plugin, &second);
        /* By the time the windows are attached, each instance must have scheduled a timer: 20 ms
           for the first user agent and 15 ms for the other. */
        CHECK(timerIntervalOf(&first) == 20,
              "the Firefox timer runs every %u ms",
              timerIntervalOf(&first));
        CHECK(timerIntervalOf(&second) == 15,
              "the other timer runs every %u ms",
              timerIntervalOf(&second));

        NPObject* control = scriptable(&plugin, &first);
        NPObject* otherControl = scriptable(&plugin, &second);
        /* The first control is scripted only in run 0. In run 1 both controls are just obtained,
           read and released. */
        if (control && run == 0)
            scriptControl(control, server.port);
        if (otherControl)
        {
            NPVariant value;
            CHECK(getProperty(NULL, otherControl, id("Identifier"), &value),
                  "the second control is not reachable");
            releaseVariantValue(&value);
            if (run == 0)
                sendInput(&plugin, &second, otherControl);
        }

        /* NP_Shutdown must be refused while any instance is alive. */
        CHECK(shutdownPlugin() == NPERR_GENERIC_ERROR, "NP_Shutdown passed with live instances");
        CHECK(plugin.destroy(&first, NULL) == NPERR_NO_ERROR, "first NPP_Destroy failed");
        CHECK(plugin.destroy(&second, NULL) == NPERR_NO_ERROR, "second NPP_Destroy failed");

        /* The instances are gone: their functions and their objects fail. */
        CHECK(plugin.destroy(&first, NULL) == NPERR_INVALID_INSTANCE_ERROR,
              "a destroyed instance was destroyed again");
        CHECK(plugin.destroy(NULL, NULL) == NPERR_INVALID_INSTANCE_ERROR, "no instance destroyed");
        NPWindow window;
        memset(&window, 0, sizeof window);
        CHECK(plugin.setwindow(&first, &window) == NPERR_INVALID_INSTANCE_ERROR,
              "a destroyed instance took a window");
        NPObject* late = NULL;
        CHECK(plugin.getvalue(&first, NPPVpluginScriptableNPObject, &late) ==
                  NPERR_INVALID_INSTANCE_ERROR,
              "a destroyed instance gave its object");
        /* A destroyed instance must report a NULL event as not handled. */
        CHECK(plugin.event(&first, NULL) == 0, "a destroyed instance handled an event");
        if (control)
        {
            NPVariant value;
            /* The control is still a live object the host owns, but its members must fail now that
               its instance is gone. The host's reference is released afterwards. */
            CHECK(!getProperty(NULL, control, id("Identifier"), &value),
                  "a control was read after its instance went");
            releaseObject(control);
        }
        if (otherControl)
            releaseObject(otherControl);
        /* Drains calls queued during destruction, so none run after the plug-in shuts down. */
        runRound();
        CHECK(shutdownPlugin() == NPERR_NO_ERROR, "NP_Shutdown failed");
        CHECK(shutdownPlugin() == NPERR_GENERIC_ERROR, "a second NP_Shutdown passed");
        /* The next run's NPP_t variables may occupy the same addresses. Old live timers would
           otherwise answer timerIntervalOf and tick with destroyed instances. */
        g_timerCount = 0;
    }

    stopServer(&server);
    /* Releasing the window also releases its location record, so the live count below covers every
       object made. */
    releaseObject(g_window);
    CHECK(g_liveObjects == 0, "%d objects were never released", g_liveObjects);
    /* Identifiers are freed only after the library is closed, since the plug-in may keep
       NPIdentifier pointers until then. */
    dlclose(library);
    free(g_lastException);
    freeIdentifiers();
    if (g_failures == 0)
        printf("npapi-host: every check held\n");
    return g_failures == 0 ? 0 : 1;
}
