/*
 * Implements the browser's side of the NPAPI function table that a loaded plug-in calls into.
 * Identifiers are interned in one process-wide table behind a mutex, and an NPIdentifier is simply
 * a pointer into that table. Objects are reference-counted, and a global counter tracks how many
 * are live. A small built-in record class backs each instance's window object and its location.
 * Per-instance state (user agent, window, zoom, windowless flag, timers) is reached through
 * NpapiInstanceData::Of. Calls queued from other threads wait in a locked deque until
 * RunAsyncCalls runs them, and setException keeps one message until TakeException collects it.
 */
#include <algorithm>
#include <atomic>
#include <browser/NpapiFunctions.h>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>

namespace gavrona::browser
{

namespace
{

// ---- Identifiers: one per name or number for the process, never freed. ----

struct Identifier
{
    // isString chooses which of name and number holds the identifier's value; the other stays
    // empty or zero.
    bool isString;
    std::string name;
    std::int32_t number;
};

// A deque keeps element addresses stable across push_back, so the map values and every
// NPIdentifier handed out stay valid as the table grows.
struct IdentifierTable
{
    std::mutex mutex;
    std::deque<Identifier> all;
    std::unordered_map<std::string, Identifier*> byName;
    std::unordered_map<std::int32_t, Identifier*> byNumber;
};

// A function-local static is built on first use, and its construction is thread-safe, so early
// callers all see the same table.
IdentifierTable& identifiers()
{
    static IdentifierTable table;
    return table;
}

// Equal names always return the same pointer, so callers can compare identifiers with ==. For
// example, two calls with "href" yield one Identifier, which is what recordFind relies on.
NPIdentifier getStringIdentifier(const NPUTF8* name)
{
    if (!name)
    {
        return nullptr;
    }
    IdentifierTable& table = identifiers();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.byName.find(name);
    if (found != table.byName.end())
    {
        return found->second;
    }
    // The name is copied into the table, so the caller's buffer may be freed afterwards.
    table.all.push_back(Identifier{true, name, 0});
    table.byName.emplace(name, &table.all.back());
    return &table.all.back();
}

// A count of zero or less writes nothing, and a null entry in names yields a null identifier in
// the same slot.
void getStringIdentifiers(const NPUTF8** names, int32_t count, NPIdentifier* result)
{
    if (!names || !result)
    {
        return;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        result[i] = getStringIdentifier(names[i]);
    }
}

// Numbers use their own map, so getIntIdentifier(5) and getStringIdentifier("5") are different
// identifiers.
NPIdentifier getIntIdentifier(int32_t number)
{
    IdentifierTable& table = identifiers();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.byNumber.find(number);
    if (found != table.byNumber.end())
    {
        return found->second;
    }
    table.all.push_back(Identifier{false, std::string(), number});
    table.byNumber.emplace(number, &table.all.back());
    return &table.all.back();
}

bool identifierIsString(NPIdentifier identifier)
{
    // A null identifier counts as not a string.
    return identifier && static_cast<const Identifier*>(identifier)->isString;
}

// Strings inside variants are freed with memFree, so any string buffer a variant owns must come
// from memAlloc.
void* memAlloc(uint32_t size)
{
    return std::malloc(size);
}

void memFree(void* pointer)
{
    std::free(pointer);
}

NPUTF8* utf8FromIdentifier(NPIdentifier identifier)
{
    if (!identifierIsString(identifier))
    {
        return nullptr;
    }
    const std::string& name = static_cast<const Identifier*>(identifier)->name;
    // The extra byte holds the terminator, and the caller frees the copy with memFree.
    auto* copy = static_cast<NPUTF8*>(memAlloc(static_cast<uint32_t>(name.size() + 1)));
    if (copy)
    {
        std::memcpy(copy, name.c_str(), name.size() + 1);
    }
    return copy;
}

int32_t intFromIdentifier(NPIdentifier identifier)
{
    if (!identifier || identifierIsString(identifier))
    {
        // The lowest int32 value is what a null or string identifier yields, since no number can
        // be reported for it.
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<const Identifier*>(identifier)->number;
}

// ---- Objects and values. ----

std::atomic<std::size_t> g_liveObjects{0};

// Whether the class's allocate hook or plain malloc provides the memory, _class and the count of 1
// are set here, so allocate need not fill them in.
NPObject* createObject(NPP npp, NPClass* aClass)
{
    if (!aClass)
    {
        return nullptr;
    }
    NPObject* object = aClass->allocate ? aClass->allocate(npp, aClass)
                                        : static_cast<NPObject*>(std::malloc(sizeof(NPObject)));
    if (!object)
    {
        return nullptr;
    }
    object->_class = aClass;
    object->referenceCount = 1;
    ++g_liveObjects;
    return object;
}

NPObject* retainObject(NPObject* object)
{
    if (object)
    {
        ++object->referenceCount;
    }
    return object;
}

// A count already at zero is left alone. When the last reference goes, deallocate is used if the
// class has one; otherwise free matches the malloc fallback in createObject.
void releaseObject(NPObject* object)
{
    if (!object || object->referenceCount == 0 || --object->referenceCount != 0)
    {
        return;
    }
    if (object->_class && object->_class->deallocate)
    {
        object->_class->deallocate(object);
    }
    else
    {
        std::free(object);
    }
    --g_liveObjects;
}

// The variant is reset to void afterwards, so releasing the same variant a second time frees
// nothing.
void releaseVariantValue(NPVariant* value)
{
    if (!value)
    {
        return;
    }
    if (NPVARIANT_IS_STRING(*value))
    {
        memFree(const_cast<NPUTF8*>(NPVARIANT_TO_STRING(*value).UTF8Characters));
    }
    else if (NPVARIANT_IS_OBJECT(*value))
    {
        releaseObject(NPVARIANT_TO_OBJECT(*value));
    }
    VOID_TO_NPVARIANT(*value);
}

// A copy of from that the receiver owns: strings copied, objects retained.
bool copyVariant(const NPVariant& from, NPVariant& to)
{
    // The shallow copy comes first; a string then gets its own buffer. For example, "abc" with
    // length 3 gets a 4-byte buffer with the terminator at index 3.
    to = from;
    if (NPVARIANT_IS_STRING(from))
    {
        const NPString& text = NPVARIANT_TO_STRING(from);
        // A zero-length string still gets a one-byte buffer, so the copy is never a null pointer.
        auto* copy = static_cast<NPUTF8*>(memAlloc(text.UTF8Length + 1));
        if (!copy)
        {
            // On failure the target is made void, so a later release cannot free the source's
            // borrowed buffer.
            VOID_TO_NPVARIANT(to);
            return false;
        }
        if (text.UTF8Length)
        {
            std::memcpy(copy, text.UTF8Characters, text.UTF8Length);
        }
        copy[text.UTF8Length] = '\0';
        STRINGN_TO_NPVARIANT(copy, text.UTF8Length, to);
    }
    else if (NPVARIANT_IS_OBJECT(from))
    {
        retainObject(NPVARIANT_TO_OBJECT(from));
    }
    return true;
}

// These forwarding functions ignore the NPP. They return false when the object, its class, the
// hook or a required out-pointer is missing; otherwise they return the hook's own result.
bool invoke(
    NPP, NPObject* obj, NPIdentifier name, const NPVariant* args, uint32_t count, NPVariant* result)
{
    return obj && obj->_class && obj->_class->invoke && result &&
           obj->_class->invoke(obj, name, args, count, result);
}

bool invokeDefault(NPP, NPObject* obj, const NPVariant* args, uint32_t count, NPVariant* result)
{
    return obj && obj->_class && obj->_class->invokeDefault && result &&
           obj->_class->invokeDefault(obj, args, count, result);
}

bool evaluate(NPP npp, NPObject* obj, NPString* script, NPVariant* result)
{
    // Null characters with a nonzero length are rejected, while null characters with length 0
    // become an empty script.
    NpapiInstanceData* data = NpapiInstanceData::Of(npp);
    if (!data || !data->evaluator() || !obj || !script || !result ||
        (script->UTF8Length && !script->UTF8Characters))
    {
        return false;
    }
    // The result starts out void, so the evaluator never sees stale contents in it.
    VOID_TO_NPVARIANT(*result);
    return data->evaluator()(
        std::string(script->UTF8Characters ? script->UTF8Characters : "", script->UTF8Length),
        *result);
}

bool getProperty(NPP, NPObject* obj, NPIdentifier name, NPVariant* result)
{
    return obj && obj->_class && obj->_class->getProperty && result &&
           obj->_class->getProperty(obj, name, result);
}

bool setProperty(NPP, NPObject* obj, NPIdentifier name, const NPVariant* value)
{
    return obj && obj->_class && obj->_class->setProperty && value &&
           obj->_class->setProperty(obj, name, value);
}

bool removeProperty(NPP, NPObject* obj, NPIdentifier name)
{
    return obj && obj->_class && obj->_class->removeProperty &&
           obj->_class->removeProperty(obj, name);
}

bool hasProperty(NPP, NPObject* obj, NPIdentifier name)
{
    return obj && obj->_class && obj->_class->hasProperty && obj->_class->hasProperty(obj, name);
}

bool hasMethod(NPP, NPObject* obj, NPIdentifier name)
{
    return obj && obj->_class && obj->_class->hasMethod && obj->_class->hasMethod(obj, name);
}

bool enumerate(NPP, NPObject* obj, NPIdentifier** names, uint32_t* count)
{
    if (!obj || !obj->_class || !names || !count)
    {
        return false;
    }
    // A class too old for enumeration, or one without the hook, reports success with no names.
    if (obj->_class->structVersion < NP_CLASS_STRUCT_VERSION_ENUM || !obj->_class->enumerate)
    {
        *names = nullptr;
        *count = 0;
        return true;
    }
    return obj->_class->enumerate(obj, names, count);
}

bool construct(NPP, NPObject* obj, const NPVariant* args, uint32_t count, NPVariant* result)
{
    // Construction needs a class struct that is at least the constructor version and has a
    // construct hook.
    return obj && obj->_class && obj->_class->structVersion >= NP_CLASS_STRUCT_VERSION_CTOR &&
           obj->_class->construct && result && obj->_class->construct(obj, args, count, result);
}

std::mutex g_exceptionMutex;
// One slot only: each setException overwrites the previous message until it is taken.
std::string g_exception;

void setException(NPObject*, const NPUTF8* message)
{
    std::lock_guard<std::mutex> lock(g_exceptionMutex);
    // A null message stores an empty string.
    g_exception = message ? message : "";
}

// ---- The browser's record objects: named values, in the order they were first set. ----

struct Record : NPObject
{
    // Entries keep the order in which they were first set, and keys are compared as identifier
    // pointers.
    std::vector<std::pair<NPIdentifier, NPVariant>> values;
};

NPObject* recordAllocate(NPP, NPClass*)
{
    // nothrow new means a failed allocation makes createObject return null instead of throwing.
    return new (std::nothrow) Record();
}

// Every value the record owns is released before the record itself is deleted.
void recordDeallocate(NPObject* object)
{
    auto* record = static_cast<Record*>(object);
    for (auto& entry : record->values)
    {
        releaseVariantValue(&entry.second);
    }
    delete record;
}

NPVariant* recordFind(NPObject* object, NPIdentifier name)
{
    auto& values = static_cast<Record*>(object)->values;
    auto found = std::find_if(
        values.begin(), values.end(), [name](const auto& entry) { return entry.first == name; });
    return found == values.end() ? nullptr : &found->second;
}

bool recordHas(NPObject* object, NPIdentifier name)
{
    return recordFind(object, name) != nullptr;
}

// Records expose no methods, and their invoke hooks are null.
bool recordHasMethod(NPObject*, NPIdentifier)
{
    return false;
}

// The result is an owned copy, which the caller must release with releaseVariantValue.
bool recordGet(NPObject* object, NPIdentifier name, NPVariant* result)
{
    const NPVariant* value = recordFind(object, name);
    return value && copyVariant(*value, *result);
}

// Only string identifiers are accepted. The value is copied before anything changes, so a failed
// copy leaves the record as it was. Replacing a key keeps its position: setting a, then b, then a
// again leaves the order a, b.
bool recordSet(NPObject* object, NPIdentifier name, const NPVariant* value)
{
    NPVariant copy;
    if (!identifierIsString(name) || !copyVariant(*value, copy))
    {
        return false;
    }
    if (NPVariant* old = recordFind(object, name))
    {
        releaseVariantValue(old);
        *old = copy;
    }
    else
    {
        static_cast<Record*>(object)->values.emplace_back(name, copy);
    }
    return true;
}

bool recordRemove(NPObject* object, NPIdentifier name)
{
    auto& values = static_cast<Record*>(object)->values;
    auto found = std::find_if(
        values.begin(), values.end(), [name](const auto& entry) { return entry.first == name; });
    if (found == values.end())
    {
        return false;
    }
    releaseVariantValue(&found->second);
    // erase keeps the remaining entries in their order.
    values.erase(found);
    return true;
}

// At least one slot is allocated, so an empty record still returns a non-null array with count 0.
// The caller frees it with memFree.
bool recordEnumerate(NPObject* object, NPIdentifier** names, uint32_t* count)
{
    const auto& values = static_cast<Record*>(object)->values;
    *count = static_cast<uint32_t>(values.size());
    *names = static_cast<NPIdentifier*>(memAlloc(
        static_cast<uint32_t>(std::max<std::size_t>(1, values.size())) * sizeof(NPIdentifier)));
    if (!*names)
    {
        *count = 0;
        return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        (*names)[i] = values[i].first;
    }
    return true;
}

// The null slots are invalidate, invoke, invokeDefault and construct, so invoke, invokeDefault and
// construct all return false on a record.
NPClass g_recordClass = {NP_CLASS_STRUCT_VERSION,
                         recordAllocate,
                         recordDeallocate,
                         nullptr,
                         recordHasMethod,
                         nullptr,
                         nullptr,
                         recordHas,
                         recordGet,
                         recordSet,
                         recordRemove,
                         recordEnumerate,
                         nullptr};

// ---- Instances: user agent, window, windowless, timers. ----

const char* userAgent(NPP npp)
{
    NpapiInstanceData* data = NpapiInstanceData::Of(npp);
    // An NPP that does not belong to an instance gets an empty user agent.
    return data ? data->userAgent().c_str() : "";
}

NPError getValue(NPP npp, NPNVariable variable, void* value)
{
    if (!value)
    {
        return NPERR_INVALID_PARAM;
    }
    switch (variable)
    {
    case NPNVWindowNPObject:
    {
        NpapiInstanceData* data = NpapiInstanceData::Of(npp);
        if (!data)
        {
            return NPERR_INVALID_INSTANCE_ERROR;
        }
        *static_cast<NPObject**>(value) = retainObject(data->window());
        return NPERR_NO_ERROR;
    }
    case NPNVCSSZoomFactor:
    {
        NpapiInstanceData* data = NpapiInstanceData::Of(npp);
        if (!data)
        {
            return NPERR_INVALID_INSTANCE_ERROR;
        }
        *static_cast<double*>(value) = data->zoom();
        return NPERR_NO_ERROR;
    }
    // Windowless mode is always reported as supported, while XEmbed and private mode are reported
    // as off; any other variable is a generic error.
    case NPNVSupportsWindowless:
        *static_cast<NPBool*>(value) = 1;
        return NPERR_NO_ERROR;
    case NPNVSupportsXEmbedBool:
    case NPNVprivateModeBool:
        *static_cast<NPBool*>(value) = 0;
        return NPERR_NO_ERROR;
    default:
        return NPERR_GENERIC_ERROR;
    }
}

NPError setValue(NPP npp, NPPVariable variable, void* value)
{
    NpapiInstanceData* data = NpapiInstanceData::Of(npp);
    if (!data)
    {
        return NPERR_INVALID_INSTANCE_ERROR;
    }
    if (variable == NPPVpluginWindowBool)
    {
        // The value is a boolean passed in pointer form, so null means false, which marks the
        // instance as windowless.
        data->setWindowless(value == nullptr);
        return NPERR_NO_ERROR;
    }
    return NPERR_GENERIC_ERROR;
}

uint32_t scheduleTimer(NPP npp, uint32_t interval, NPBool repeat, void (*func)(NPP, uint32_t))
{
    NpapiInstanceData* data = NpapiInstanceData::Of(npp);
    // Zero is returned when there is no instance or no callback.
    return data && func ? data->schedule(interval, repeat != 0, func) : 0;
}

void unscheduleTimer(NPP npp, uint32_t id)
{
    if (NpapiInstanceData* data = NpapiInstanceData::Of(npp))
    {
        data->unschedule(id);
    }
}

// ---- Calls from other threads. ----

std::mutex g_asyncMutex;
// Pending (function, data) pairs, in the order they were queued.
std::deque<std::pair<void (*)(void*), void*>> g_asyncCalls;

// The call is only queued here; it runs when the owner calls RunAsyncCalls.
void pluginThreadAsyncCall(NPP, void (*func)(void*), void* data)
{
    if (!func)
    {
        return;
    }
    std::lock_guard<std::mutex> lock(g_asyncMutex);
    g_asyncCalls.emplace_back(func, data);
}

NPNetscapeFuncs makeTable()
{
    NPNetscapeFuncs table{};
    table.size = sizeof(NPNetscapeFuncs);
    // The major version goes in the high byte and the minor version in the low byte.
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

} // namespace

NPNetscapeFuncs* NpapiFunctions::Table()
{
    // Built once and kept for the whole process, since plug-ins hold on to this pointer.
    static NPNetscapeFuncs table = makeTable();
    return &table;
}

std::size_t NpapiFunctions::LiveObjects()
{
    return g_liveObjects.load();
}

std::size_t NpapiFunctions::RunAsyncCalls()
{
    // The queue is swapped out under the lock and run without it, so a call may queue further
    // calls without deadlock. Those wait for the next run, and the return value counts only the
    // calls run now.
    std::deque<std::pair<void (*)(void*), void*>> calls;
    {
        std::lock_guard<std::mutex> lock(g_asyncMutex);
        calls.swap(g_asyncCalls);
    }
    for (const auto& call : calls)
    {
        call.first(call.second);
    }
    return calls.size();
}

std::size_t NpapiFunctions::DiscardAsyncCalls()
{
    std::lock_guard<std::mutex> lock(g_asyncMutex);
    const std::size_t dropped = g_asyncCalls.size();
    // Dropped calls are never run.
    g_asyncCalls.clear();
    return dropped;
}

std::string NpapiFunctions::TakeException()
{
    std::lock_guard<std::mutex> lock(g_exceptionMutex);
    // The message is returned and the slot is left empty.
    return std::exchange(g_exception, std::string());
}

NPObject* NpapiFunctions::NewRecord(const std::map<std::string, std::string>& strings)
{
    NPObject* record = createObject(nullptr, &g_recordClass);
    if (!record)
    {
        return nullptr;
    }
    for (const auto& entry : strings)
    {
        NPVariant value;
        // The variant only borrows the map's string, because recordSet stores its own copy. An
        // entry whose copy fails is left out of the record.
        STRINGN_TO_NPVARIANT(
            entry.second.data(), static_cast<uint32_t>(entry.second.size()), value);
        recordSet(record, getStringIdentifier(entry.first.c_str()), &value);
    }
    return record;
}

std::string NpapiFunctions::NameOf(NPIdentifier identifier)
{
    // Number identifiers and null yield an empty string.
    return identifierIsString(identifier) ? static_cast<const Identifier*>(identifier)->name
                                          : std::string();
}

NpapiInstanceData::NpapiInstanceData(std::string userAgent, const std::string& pageAddress)
    : m_userAgent(std::move(userAgent))
{
    // Of() finds this instance through ndata.
    m_npp.ndata = this;
    m_window = NpapiFunctions::NewRecord({});
    NPObject* location = NpapiFunctions::NewRecord({{"href", pageAddress}});
    // releaseObject ignores null, so whichever record was created is freed before the throw.
    if (!m_window || !location)
    {
        releaseObject(location);
        releaseObject(m_window);
        throw std::bad_alloc();
    }
    NPVariant value;
    OBJECT_TO_NPVARIANT(location, value);
    // recordSet retains location (count 2), and the release below drops the constructor's own
    // reference (back to 1), leaving the window as its only owner.
    recordSet(m_window, getStringIdentifier("location"), &value);
    releaseObject(location);
}

NpapiInstanceData::~NpapiInstanceData()
{
    releaseObject(m_window);
}

NpapiInstanceData* NpapiInstanceData::Of(NPP npp)
{
    if (!npp || !npp->ndata)
    {
        return nullptr;
    }
    auto* data = static_cast<NpapiInstanceData*>(npp->ndata);
    // An ndata value is trusted only when it points back at an instance whose own m_npp is this
    // NPP.
    return &data->m_npp == npp ? data : nullptr;
}

std::uint32_t
NpapiInstanceData::schedule(std::uint32_t interval, bool repeat, void (*func)(NPP, std::uint32_t))
{
    const std::uint32_t id = m_nextTimer++;
    // An interval of 0 counts as 1, so a timer is never due at the current time. For example, at
    // m_now 100 with interval 0 the timer is due at 101.
    m_timers[id] = Timer{interval, repeat, m_now + std::max<std::uint32_t>(interval, 1), func};
    return id;
}

void NpapiInstanceData::unschedule(std::uint32_t id)
{
    m_timers.erase(id);
}

// Timers fire one at a time in due order up to now plus ms. A timer that a callback schedules
// within the step also fires in it. For example, a repeating 10 ms timer set at time 0 and
// advanced by 25 fires at 10 and 20, is next due at 30, leaves m_now at 25 and returns 2.
std::size_t NpapiInstanceData::advanceTime(unsigned int ms)
{
    const std::uint64_t end = m_now + ms;
    std::size_t fired = 0;
    for (;;)
    {
        // The earliest due timer within the step, by due time then id.
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
        {
            if (it->second.due <= end &&
                (next == m_timers.end() || it->second.due < next->second.due))
            {
                next = it;
            }
        }
        if (next == m_timers.end())
        {
            break;
        }
        const std::uint32_t id = next->first;
        // The timer is copied because erase, or an unschedule inside the callback, can remove the
        // map entry.
        Timer timer = next->second;
        // The clock is moved to the firing time first, so timers scheduled inside the callback
        // count from that moment.
        m_now = timer.due;
        if (timer.repeat)
        {
            // A repeating timer is rescheduled before its callback runs, so the callback can
            // unschedule it.
            next->second.due += std::max<std::uint32_t>(timer.interval, 1);
        }
        else
        {
            m_timers.erase(next);
        }
        timer.func(&m_npp, id);
        ++fired;
    }
    // The clock ends at the end of the step even when nothing fired.
    m_now = end;
    return fired;
}

} // namespace gavrona::browser
