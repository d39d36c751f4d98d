/* NPRuntime, the scripting half of the NPAPI plug-in interface: identifiers, script values
 * (NPVariant), script objects (NPObject) and the table of an object's operations (NPClass),
 * laid out as the published NPAPI interface has them. Plain C.
 *
 * Rules both sides follow: a value or object a call returns belongs to the caller, who frees it
 * (NPN_ReleaseVariantValue, NPN_ReleaseObject); arguments stay the caller's; strings inside
 * variants are allocated with NPN_MemAlloc; identifiers live as long as the browser. */
#ifndef GAVRONA_NPAPI_NPRUNTIME_H
#define GAVRONA_NPAPI_NPRUNTIME_H

#include <npapi/npapi.h>
#include <stdbool.h>
#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C"
{
#endif

    typedef char NPUTF8;

    /* UTF-8 text, not NUL-terminated. */
    typedef struct _NPString
    {
        const NPUTF8* UTF8Characters;
        uint32_t UTF8Length;
    } NPString;

    typedef struct NPObject NPObject;
    typedef struct NPClass NPClass;

    typedef enum
    {
        NPVariantType_Void,
        NPVariantType_Null,
        NPVariantType_Bool,
        NPVariantType_Int32,
        NPVariantType_Double,
        NPVariantType_String,
        NPVariantType_Object
    } NPVariantType;

    /* A script value. */
    typedef struct _NPVariant
    {
        NPVariantType type;
        union
        {
            bool boolValue;
            int32_t intValue;
            double doubleValue;
            NPString stringValue;
            NPObject* objectValue;
        } value;
    } NPVariant;

    /* A property or method name: a string or an integer, made unique by the browser. */
    typedef void* NPIdentifier;

    typedef NPObject* (*NPAllocateFunctionPtr)(NPP npp, NPClass* aClass);
    typedef void (*NPDeallocateFunctionPtr)(NPObject* npobj);
    typedef void (*NPInvalidateFunctionPtr)(NPObject* npobj);
    typedef bool (*NPHasMethodFunctionPtr)(NPObject* npobj, NPIdentifier name);
    typedef bool (*NPInvokeFunctionPtr)(NPObject* npobj,
                                        NPIdentifier name,
                                        const NPVariant* args,
                                        uint32_t argCount,
                                        NPVariant* result);
    typedef bool (*NPInvokeDefaultFunctionPtr)(NPObject* npobj,
                                               const NPVariant* args,
                                               uint32_t argCount,
                                               NPVariant* result);
    typedef bool (*NPHasPropertyFunctionPtr)(NPObject* npobj, NPIdentifier name);
    typedef bool (*NPGetPropertyFunctionPtr)(NPObject* npobj, NPIdentifier name, NPVariant* result);
    typedef bool (*NPSetPropertyFunctionPtr)(NPObject* npobj,
                                             NPIdentifier name,
                                             const NPVariant* value);
    typedef bool (*NPRemovePropertyFunctionPtr)(NPObject* npobj, NPIdentifier name);
    typedef bool (*NPEnumerationFunctionPtr)(NPObject* npobj,
                                             NPIdentifier** value,
                                             uint32_t* count);
    typedef bool (*NPConstructFunctionPtr)(NPObject* npobj,
                                           const NPVariant* args,
                                           uint32_t argCount,
                                           NPVariant* result);

#define NP_CLASS_STRUCT_VERSION 3
#define NP_CLASS_STRUCT_VERSION_ENUM 2
#define NP_CLASS_STRUCT_VERSION_CTOR 3

    /* The operations of a kind of script object; members past structVersion's are absent. */
    struct NPClass
    {
        uint32_t structVersion;
        NPAllocateFunctionPtr allocate;
        NPDeallocateFunctionPtr deallocate;
        NPInvalidateFunctionPtr invalidate;
        NPHasMethodFunctionPtr hasMethod;
        NPInvokeFunctionPtr invoke;
        NPInvokeDefaultFunctionPtr invokeDefault;
        NPHasPropertyFunctionPtr hasProperty;
        NPGetPropertyFunctionPtr getProperty;
        NPSetPropertyFunctionPtr setProperty;
        NPRemovePropertyFunctionPtr removeProperty;
        NPEnumerationFunctionPtr enumerate;
        NPConstructFunctionPtr construct;
    };

    /* A script object: its class and its reference count; the class's allocate may make a larger
     * structure that begins with this one. */
    struct NPObject
    {
        NPClass* _class;
        uint32_t referenceCount;
    };

#define NPVARIANT_IS_VOID(v) ((v).type == NPVariantType_Void)
#define NPVARIANT_IS_NULL(v) ((v).type == NPVariantType_Null)
#define NPVARIANT_IS_BOOLEAN(v) ((v).type == NPVariantType_Bool)
#define NPVARIANT_IS_INT32(v) ((v).type == NPVariantType_Int32)
#define NPVARIANT_IS_DOUBLE(v) ((v).type == NPVariantType_Double)
#define NPVARIANT_IS_STRING(v) ((v).type == NPVariantType_String)
#define NPVARIANT_IS_OBJECT(v) ((v).type == NPVariantType_Object)

#define NPVARIANT_TO_BOOLEAN(v) ((v).value.boolValue)
#define NPVARIANT_TO_INT32(v) ((v).value.intValue)
#define NPVARIANT_TO_DOUBLE(v) ((v).value.doubleValue)
#define NPVARIANT_TO_STRING(v) ((v).value.stringValue)
#define NPVARIANT_TO_OBJECT(v) ((v).value.objectValue)

#define VOID_TO_NPVARIANT(v) ((v).type = NPVariantType_Void, (v).value.objectValue = (NPObject*)0)
#define NULL_TO_NPVARIANT(v) ((v).type = NPVariantType_Null, (v).value.objectValue = (NPObject*)0)
#define BOOLEAN_TO_NPVARIANT(val, v) ((v).type = NPVariantType_Bool, (v).value.boolValue = !!(val))
#define INT32_TO_NPVARIANT(val, v) ((v).type = NPVariantType_Int32, (v).value.intValue = (val))
#define DOUBLE_TO_NPVARIANT(val, v) ((v).type = NPVariantType_Double, (v).value.doubleValue = (val))
#define STRINGZ_TO_NPVARIANT(val, v)                                                               \
    ((v).type = NPVariantType_String,                                                              \
     (v).value.stringValue.UTF8Characters = (val),                                                 \
     (v).value.stringValue.UTF8Length = (uint32_t)strlen(val))
#define STRINGN_TO_NPVARIANT(val, len, v)                                                          \
    ((v).type = NPVariantType_String,                                                              \
     (v).value.stringValue.UTF8Characters = (val),                                                 \
     (v).value.stringValue.UTF8Length = (uint32_t)(len))
#define OBJECT_TO_NPVARIANT(val, v) ((v).type = NPVariantType_Object, (v).value.objectValue = (val))

#ifdef __cplusplus
}
#endif

#endif
