#include "NpapiScriptableObject.h"

#include "NpapiVariant.h"

#include <array>
#include <exception>
#include <firebreath/BrowserThread.h>
#include <firebreath/JSAPI.h>
#include <firebreath/JSAPIAuto.h>
#include <firebreath/JSObject.h>
#include <new>
#include <sanitizer/asan_interface.h>
#include <string_view>
#include <vector>

namespace FB
{
namespace Npapi
{

namespace
{

// The page's ways to listen: the scripting object's own methods, in both spellings.
bool isListenerMethod(std::string_view name, bool& add)
{
    add = name == "addEventListener" || name == "attachEvent";
    return add || name == "removeEventListener" || name == "detachEvent";
}

// The object when a call on it may run now: its instance lives and this is the browser thread.
ScriptableObject* usable(NPObject* npobj)
{
    auto* object = static_cast<ScriptableObject*>(npobj);
    // The thread first: the instance's link is the browser thread's alone.
    if (!BrowserThread::IsBrowserThread() || !object || !object->link || !object->link->npp ||
        (!object->api && !object->object))
    {
        return nullptr;
    }
    return object;
}

void raise(NPObject* npobj, const char* message)
{
    if (Browser::Funcs().setexception)
    {
        Browser::Funcs().setexception(npobj, message);
    }
}

// Runs body for a call of the page; a thrown error becomes the page's exception and false.
template <class Body> bool guarded(NPObject* npobj, Body&& body) noexcept
{
    ScriptableObject* object = usable(npobj);
    if (!object)
    {
        return false;
    }
    try
    {
        return body(*object);
    }
    catch (const std::exception& e)
    {
        raise(npobj, e.what());
    }
    catch (...)
    {
        raise(npobj, "unknown error");
    }
    return false;
}

// The arguments of a call as the framework's values. Their list's storage passes from one call
// to the next (calls come on the browser thread alone; a call made from inside another finds
// none kept and takes its own).
class Arguments
{
public:
    Arguments(const InstanceLinkPtr& link, const NPVariant* args, uint32_t count)
        : m_list(std::move(s_kept))
    {
        m_list.clear();
        if (count && !args)
        {
            throw invalid_arguments("arguments missing");
        }
        m_list.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            m_list.push_back(Variant::ToVariant(link, args[i]));
        }
    }
    ~Arguments()
    {
        m_list.clear();
        if (m_list.capacity() > s_kept.capacity() && m_list.capacity() <= kMaxKept)
        {
            s_kept = std::move(m_list);
        }
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    const VariantList& list() const { return m_list; }

private:
    // A list of many arguments gives its storage back to the heap.
    static constexpr std::size_t kMaxKept = 16;
    static inline VariantList s_kept;
    VariantList m_list;
};

// The name of the member a call asks for, read in place (spare holds it when the browser's names
// are not kept). Throws invalid_member(missing) for an integer or unknown identifier, which
// names nothing here, and for a call without the place its value comes in or goes to.
const std::string&
memberName(NPIdentifier identifier, std::string& spare, const void* place, const char* missing)
{
    const std::string* name = place ? Browser::NameOf(identifier, spare) : nullptr;
    if (!name)
    {
        throw invalid_member(missing);
    }
    return *name;
}

// Runs the method name of object with the page's arguments: the listener methods of a scripting
// object first, then its own.
variant call(ScriptableObject& object, const std::string& name, const VariantList& list)
{
    if (!object.api)
    {
        return object.object->Invoke(name, list);
    }
    bool add = false;
    if (!isListenerMethod(name, add))
    {
        if (name == "toString" && !object.api->HasMethod(name))
        {
            // The object's description, as String(object) gives it on the page.
            const auto* automatic = dynamic_cast<const JSAPIAuto*>(object.api.get());
            return automatic ? automatic->getDescription() : std::string("[object JSAPI]");
        }
        return object.api->Invoke(name, list);
    }
    if (list.size() != 2)
    {
        throw invalid_arguments(name + " takes an event name and a function");
    }
    const JSObjectPtr listener = list[1].toJSObject();
    if (!listener)
    {
        throw invalid_arguments(name + " takes a function");
    }
    if (add)
    {
        object.api->addEventListener(list[0].convert_cast<std::string>(), listener);
    }
    else
    {
        object.api->removeEventListener(list[0].convert_cast<std::string>(), listener);
    }
    return variant();
}

// Memory of the objects the browser released, for the next ones it makes: the page drops most
// objects a call hands out right after the call. The browser makes and releases its objects on
// its thread alone. Memory is kept only between NP_Initialize and NP_Shutdown, which gives it
// back, so nothing is kept when the library goes; memory kept here is out of bounds to the
// address checker until it is taken.
class KeptMemory
{
public:
    // Memory for one object; null when the heap has none.
    void* take()
    {
        if (m_count == 0)
        {
            return ::operator new(sizeof(ScriptableObject), std::nothrow);
        }
        void* memory = m_kept[--m_count];
        ASAN_UNPOISON_MEMORY_REGION(memory, sizeof(ScriptableObject));
        return memory;
    }

    // Takes back the memory of an object already destroyed.
    void give(void* memory)
    {
        if (m_count == m_kept.size() || !Browser::IsSet())
        {
            ::operator delete(memory);
            return;
        }
        ASAN_POISON_MEMORY_REGION(memory, sizeof(ScriptableObject));
        m_kept[m_count++] = memory;
    }

    // Gives everything kept back to the heap.
    void clear()
    {
        while (m_count > 0)
        {
            void* memory = m_kept[--m_count];
            ASAN_UNPOISON_MEMORY_REGION(memory, sizeof(ScriptableObject));
            ::operator delete(memory);
        }
    }

private:
    std::array<void*, 64> m_kept{};
    std::size_t m_count = 0;
};

KeptMemory g_keptMemory;

NPObject* allocate(NPP, NPClass*)
{
    void* memory = g_keptMemory.take();
    return memory ? new (memory) ScriptableObject() : nullptr;
}

void deallocate(NPObject* npobj)
{
    auto* object = static_cast<ScriptableObject*>(npobj);
    if (object->cachedAs && object->link)
    {
        object->link->objects.remove(object->cachedAs, npobj);
    }
    object->~ScriptableObject();
    g_keptMemory.give(object);
}

void invalidate(NPObject* npobj)
{
    auto* object = static_cast<ScriptableObject*>(npobj);
    object->api.reset();
    object->object.reset();
}

bool hasMethod(NPObject* npobj, NPIdentifier identifier)
{
    return guarded(npobj,
                   [&](ScriptableObject& object)
                   {
                       std::string spare;
                       const std::string* name = Browser::NameOf(identifier, spare);
                       bool add = false;
                       if (!name)
                       {
                           return false;
                       }
                       if (object.api)
                       {
                           return isListenerMethod(*name, add) || *name == "toString" ||
                                  object.api->HasMethod(*name);
                       }
                       return false;
                   });
}

bool invoke(NPObject* npobj,
            NPIdentifier identifier,
            const NPVariant* args,
            uint32_t argCount,
            NPVariant* result)
{
    return guarded(
        npobj,
        [&](ScriptableObject& object)
        {
            std::string spare;
            const std::string& name = memberName(identifier, spare, result, "no such method");
            VOID_TO_NPVARIANT(*result);
            const Arguments arguments(object.link, args, argCount);
            Variant::FromVariant(object.link, call(object, name, arguments.list()), *result);
            return true;
        });
}

bool invokeDefault(NPObject* npobj, const NPVariant* args, uint32_t argCount, NPVariant* result)
{
    return guarded(npobj,
                   [&](ScriptableObject& object)
                   {
                       if (!result || object.api)
                       {
                           throw invalid_member("the object cannot be called");
                       }
                       VOID_TO_NPVARIANT(*result);
                       const Arguments arguments(object.link, args, argCount);
                       const variant value = object.object->Invoke("", arguments.list());
                       Variant::FromVariant(object.link, value, *result);
                       return true;
                   });
}

bool hasProperty(NPObject* npobj, NPIdentifier identifier)
{
    return guarded(npobj,
                   [&](ScriptableObject& object)
                   {
                       std::string spare;
                       const std::string* name = Browser::NameOf(identifier, spare);
                       if (!name)
                       {
                           return false;
                       }
                       return object.api ? object.api->HasProperty(*name)
                                         : object.object->HasProperty(*name);
                   });
}

bool getProperty(NPObject* npobj, NPIdentifier identifier, NPVariant* result)
{
    return guarded(npobj,
                   [&](ScriptableObject& object)
                   {
                       std::string spare;
                       const std::string& name =
                           memberName(identifier, spare, result, "no such property");
                       VOID_TO_NPVARIANT(*result);
                       const variant value = object.api ? object.api->GetProperty(name)
                                                        : object.object->GetProperty(name);
                       Variant::FromVariant(object.link, value, *result);
                       return true;
                   });
}

bool setProperty(NPObject* npobj, NPIdentifier identifier, const NPVariant* value)
{
    return guarded(npobj,
                   [&](ScriptableObject& object)
                   {
                       std::string spare;
                       const std::string& name =
                           memberName(identifier, spare, value, "no such property");
                       const variant converted = Variant::ToVariant(object.link, *value);
                       if (object.api)
                       {
                           object.api->SetProperty(name, converted);
                       }
                       else
                       {
                           object.object->SetProperty(name, converted);
                       }
                       return true;
                   });
}

bool removeProperty(NPObject*, NPIdentifier)
{
    return false;
}

bool enumerate(NPObject* npobj, NPIdentifier** identifiers, uint32_t* count)
{
    return guarded(npobj,
                   [&](ScriptableObject& object)
                   {
                       if (!identifiers || !count)
                       {
                           return false;
                       }
                       *identifiers = nullptr;
                       *count = 0;
                       const std::vector<std::string> names = object.api
                                                                  ? object.api->getMemberNames()
                                                                  : object.object->getMemberNames();
                       if (names.empty())
                       {
                           return true;
                       }
                       const NPNetscapeFuncs& browser = Browser::Funcs();
                       auto* list = static_cast<NPIdentifier*>(browser.memalloc(
                           static_cast<uint32_t>(names.size() * sizeof(NPIdentifier))));
                       if (!list)
                       {
                           return false;
                       }
                       for (std::size_t i = 0; i < names.size(); ++i)
                       {
                           list[i] = Browser::Identifier(names[i]);
                       }
                       *identifiers = list;
                       *count = static_cast<uint32_t>(names.size());
                       return true;
                   });
}

bool construct(NPObject* npobj, const NPVariant*, uint32_t, NPVariant*)
{
    return guarded(npobj,
                   [](ScriptableObject&) -> bool
                   { throw invalid_member("a scripting object cannot be constructed"); });
}

NPClass g_class = {NP_CLASS_STRUCT_VERSION,
                   allocate,
                   deallocate,
                   invalidate,
                   hasMethod,
                   invoke,
                   invokeDefault,
                   hasProperty,
                   getProperty,
                   setProperty,
                   removeProperty,
                   enumerate,
                   construct};

// A new object of the class over api or object, its one reference the caller's.
NPObject* create(const InstanceLinkPtr& link, const JSAPIPtr& api, const JSObjectPtr& object)
{
    const NPNetscapeFuncs& browser = Browser::Funcs();
    if (!link || !link->npp || !browser.createobject)
    {
        return nullptr;
    }
    NPObject* npobj = browser.createobject(link->npp, &g_class);
    if (npobj)
    {
        auto* made = static_cast<ScriptableObject*>(npobj);
        made->link = link;
        made->api = api;
        made->object = object;
    }
    return npobj;
}

} // namespace

NPObject* ScriptableObject::Create(const InstanceLinkPtr& link, const JSAPIPtr& api)
{
    if (!link || !api)
    {
        return create(link, api, JSObjectPtr());
    }
    NPObject* alive = link->objects.find(api.get());
    if (alive && link->npp && Browser::Funcs().retainobject)
    {
        return Browser::Funcs().retainobject(alive);
    }
    NPObject* npobj = create(link, api, JSObjectPtr());
    if (npobj)
    {
        static_cast<ScriptableObject*>(npobj)->cachedAs = api.get();
        link->objects.put(api.get(), npobj);
    }
    return npobj;
}

NPObject* ScriptableObject::Create(const InstanceLinkPtr& link, const JSObjectPtr& object)
{
    return create(link, JSAPIPtr(), object);
}

void ScriptableObject::ReleaseKeptMemory()
{
    g_keptMemory.clear();
}

ScriptableObject* ScriptableObject::From(NPObject* npobj)
{
    return npobj && npobj->_class == &g_class ? static_cast<ScriptableObject*>(npobj) : nullptr;
}

} // namespace Npapi
} // namespace FB
