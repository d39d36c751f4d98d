#include "NpapiScriptableObject.h"

#include "NpapiVariant.h"

#include <exception>
#include <firebreath/BrowserThread.h>
#include <firebreath/JSAPI.h>
#include <firebreath/JSAPIAuto.h>
#include <firebreath/JSObject.h>
#include <mutex>

namespace FB
{
namespace Npapi
{

namespace
{

// The page's ways to listen: the scripting object's own methods, in both spellings.
bool isListenerMethod(const std::string& name, bool& add)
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

VariantList argumentsOf(const InstanceLinkPtr& link, const NPVariant* args, uint32_t count)
{
    if (count && !args)
    {
        throw invalid_arguments("arguments missing");
    }
    VariantList list;
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        list.push_back(Variant::ToVariant(link, args[i]));
    }
    return list;
}

// The name of a string identifier; an integer or unknown identifier names nothing here.
bool nameOf(NPIdentifier identifier, std::string& name)
{
    return Browser::NameOf(identifier, name);
}

NPObject* allocate(NPP, NPClass*)
{
    return new (std::nothrow) ScriptableObject();
}

void deallocate(NPObject* npobj)
{
    auto* object = static_cast<ScriptableObject*>(npobj);
    if (object->cachedAs && object->link)
    {
        std::lock_guard<std::mutex> lock(object->link->objectsMutex);
        auto found = object->link->objects.find(object->cachedAs);
        if (found != object->link->objects.end() && found->second == npobj)
        {
            object->link->objects.erase(found);
        }
    }
    delete object;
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
                       std::string name;
                       bool add = false;
                       if (!nameOf(identifier, name))
                       {
                           return false;
                       }
                       if (object.api)
                       {
                           return isListenerMethod(name, add) || name == "toString" ||
                                  object.api->HasMethod(name);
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
            std::string name;
            if (!result || !nameOf(identifier, name))
            {
                throw invalid_member("no such method");
            }
            VOID_TO_NPVARIANT(*result);
            const VariantList list = argumentsOf(object.link, args, argCount);
            variant value;
            bool add = false;
            if (!object.api)
            {
                value = object.object->Invoke(name, list);
            }
            else if (isListenerMethod(name, add))
            {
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
            }
            else if (name == "toString" && !object.api->HasMethod(name))
            {
                // The object's description, as String(object) gives it on the page.
                const auto* automatic = dynamic_cast<const JSAPIAuto*>(object.api.get());
                value = automatic ? automatic->getDescription() : std::string("[object JSAPI]");
            }
            else
            {
                value = object.api->Invoke(name, list);
            }
            Variant::FromVariant(object.link, value, *result);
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
                       const variant value =
                           object.object->Invoke("", argumentsOf(object.link, args, argCount));
                       Variant::FromVariant(object.link, value, *result);
                       return true;
                   });
}

bool hasProperty(NPObject* npobj, NPIdentifier identifier)
{
    return guarded(npobj,
                   [&](ScriptableObject& object)
                   {
                       std::string name;
                       if (!nameOf(identifier, name))
                       {
                           return false;
                       }
                       return object.api ? object.api->HasProperty(name)
                                         : object.object->HasProperty(name);
                   });
}

bool getProperty(NPObject* npobj, NPIdentifier identifier, NPVariant* result)
{
    return guarded(npobj,
                   [&](ScriptableObject& object)
                   {
                       std::string name;
                       if (!result || !nameOf(identifier, name))
                       {
                           throw invalid_member("no such property");
                       }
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
                       std::string name;
                       if (!value || !nameOf(identifier, name))
                       {
                           throw invalid_member("no such property");
                       }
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
    std::lock_guard<std::mutex> lock(link->objectsMutex);
    auto found = link->objects.find(api.get());
    if (found != link->objects.end() && link->npp && Browser::Funcs().retainobject)
    {
        return Browser::Funcs().retainobject(found->second);
    }
    NPObject* npobj = create(link, api, JSObjectPtr());
    if (npobj)
    {
        static_cast<ScriptableObject*>(npobj)->cachedAs = api.get();
        link->objects[api.get()] = npobj;
    }
    return npobj;
}

NPObject* ScriptableObject::Create(const InstanceLinkPtr& link, const JSObjectPtr& object)
{
    return create(link, JSAPIPtr(), object);
}

ScriptableObject* ScriptableObject::From(NPObject* npobj)
{
    return npobj && npobj->_class == &g_class ? static_cast<ScriptableObject*>(npobj) : nullptr;
}

} // namespace Npapi
} // namespace FB
