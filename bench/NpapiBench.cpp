// Script calls through NPRuntime against the same calls through the framework's private entry:
// one property read ("IsFPSVisible") and one method call ("GlobeToPixel" with a point, which
// hands out a new object) on the control of an element, made once through NP_Initialize and
// NPP_New with a small browser table, once through the factory. Ends with
// "figure npruntime_plugin_call_ratio VALUE": the time of the pair through NPRuntime over the
// time through the private entry (PageCallsBench times the same calls from a page).
//
// Both paths run on the benchmark's thread and never wait, so they are timed by that thread's
// CPU time, in turns within each iteration so that a change of the machine's load reaches both;
// the figure takes the median of each over the turns.
#include "BenchFigures.h"
#include "BenchScene.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <cstdlib>
#include <cstring>
#include <firebreath/BrowserHost.h>
#include <firebreath/FactoryBase.h>
#include <firebreath/JSAPI.h>
#include <firebreath/PluginCore.h>
#include <firebreath/PluginWindowWin.h>
#include <firebreath/variant.h>
#include <map>
#include <memory>
#include <npapi/npfunctions.h>
#include <string>

extern "C" NPError NP_Initialize(NPNetscapeFuncs* bFuncs, NPPluginFuncs* pFuncs);
extern "C" NPError NP_Shutdown(void);

namespace
{

// The browser's side the plug-in needs for scripting: identifiers, objects, variants.
namespace host
{
std::map<std::string, std::unique_ptr<std::string>> g_names;

NPIdentifier stringIdentifier(const NPUTF8* name)
{
    auto& slot = g_names[name];
    if (!slot)
        slot = std::make_unique<std::string>(name);
    return slot.get();
}

bool isString(NPIdentifier)
{
    return true;
}

NPUTF8* utf8(NPIdentifier identifier)
{
    return ::strdup(static_cast<std::string*>(identifier)->c_str());
}

NPIdentifier intIdentifier(int32_t)
{
    return nullptr;
}

NPObject* createObject(NPP npp, NPClass* aClass)
{
    NPObject* object = aClass->allocate(npp, aClass);
    object->_class = aClass;
    object->referenceCount = 1;
    return object;
}

NPObject* retainObject(NPObject* object)
{
    ++object->referenceCount;
    return object;
}

void releaseObject(NPObject* object)
{
    if (object && --object->referenceCount == 0)
        object->_class->deallocate(object);
}

void releaseVariant(NPVariant* value)
{
    if (value->type == NPVariantType_String)
        std::free(const_cast<NPUTF8*>(value->value.stringValue.UTF8Characters));
    else if (value->type == NPVariantType_Object)
        releaseObject(value->value.objectValue);
    VOID_TO_NPVARIANT(*value);
}

const char* userAgent(NPP)
{
    return "Mozilla/5.0 (X11; Linux x86_64) StandInBrowser/1.0";
}

NPError getValue(NPP, NPNVariable, void*)
{
    return NPERR_GENERIC_ERROR;
}

NPError setValue(NPP, NPPVariable, void*)
{
    return NPERR_NO_ERROR;
}

uint32_t scheduleTimer(NPP, uint32_t, NPBool, void (*)(NPP, uint32_t))
{
    return 1;
}

void unscheduleTimer(NPP, uint32_t) {}

void asyncCall(NPP, void (*)(void*), void*) {}

void setException(NPObject*, const NPUTF8*) {}

NPNetscapeFuncs table()
{
    NPNetscapeFuncs funcs{};
    funcs.size = sizeof funcs;
    funcs.version = (NP_VERSION_MAJOR << 8) | NP_VERSION_MINOR;
    funcs.uagent = userAgent;
    funcs.memalloc = [](uint32_t size) { return std::malloc(size); };
    funcs.memfree = std::free;
    funcs.getvalue = getValue;
    funcs.setvalue = setValue;
    funcs.getstringidentifier = stringIdentifier;
    funcs.getintidentifier = intIdentifier;
    funcs.identifierisstring = isString;
    funcs.utf8fromidentifier = utf8;
    funcs.createobject = createObject;
    funcs.retainobject = retainObject;
    funcs.releaseobject = releaseObject;
    funcs.releasevariantvalue = releaseVariant;
    funcs.setexception = setException;
    funcs.pluginthreadasynccall = asyncCall;
    funcs.scheduletimer = scheduleTimer;
    funcs.unscheduletimer = unscheduleTimer;
    return funcs;
}
} // namespace host

// One element through NPAPI: its control as an NPObject and a point to pass.
struct NpapiElement
{
    NpapiElement()
    {
        browser = host::table();
        plugin.size = sizeof plugin;
        NP_Initialize(&browser, &plugin);
        char* names[] = {const_cast<char*>("type")};
        char* values[] = {const_cast<char*>("application/x-gavronaorvalon")};
        plugin.newp(values[0], &npp, NP_EMBED, 1, names, values, nullptr);
        NPWindow window{};
        window.width = 800;
        window.height = 600;
        plugin.setwindow(&npp, &window);
        plugin.getvalue(&npp, NPPVpluginScriptableNPObject, &control);
        NPVariant factory;
        control->_class->getProperty(control, host::stringIdentifier("ObjectManager"), &factory);
        factory.value.objectValue->_class->invoke(
            factory.value.objectValue, host::stringIdentifier("CreatePoint3D"), nullptr, 0, &point);
        host::releaseVariant(&factory);
    }
    ~NpapiElement()
    {
        host::releaseVariant(&point);
        host::releaseObject(control);
        plugin.destroy(&npp, nullptr);
        NP_Shutdown();
    }

    NPNetscapeFuncs browser{};
    NPPluginFuncs plugin{};
    NPP_t npp{};
    NPObject* control = nullptr;
    NPVariant point{};
};

// The same element through the private entry.
struct DirectElement
{
    DirectElement() : window(800, 600)
    {
        core = getFactoryInstance()->createPlugin("application/x-gavronaorvalon");
        core->setHost(boost::make_shared<FB::Npapi::NpapiBrowserHost>(host::userAgent(nullptr)));
        control = core->getRootJSAPI();
        core->SetWindow(&window);
        point = control->GetProperty("ObjectManager").toJSAPI()->Invoke("CreatePoint3D", {});
    }
    ~DirectElement()
    {
        core->shutdown();
        core->ClearWindow();
    }

    FB::PluginWindowWin window;
    FB::PluginCorePtr core;
    FB::JSAPIPtr control;
    FB::variant point;
};

// Calls per turn: enough that a turn's processor time is well above the clock's grain.
constexpr int kCallsPerTurn = 2000;

// Both elements live at once; each iteration times a turn of calls on each, in the order the
// round gives, by the thread's processor time per call.
void CallsInTurn(benchmark::State& state)
{
    DirectElement direct;
    NpapiElement npapi;
    const std::string directProperty = "IsFPSVisible";
    const std::string directMethod = "GlobeToPixel";
    // A page's script engine keeps its identifiers.
    const NPIdentifier property = host::stringIdentifier("IsFPSVisible");
    const NPIdentifier method = host::stringIdentifier("GlobeToPixel");
    NPObject* control = npapi.control;
    gavrona::bench::Samples& samples = gavrona::bench::Samples::instance();
    int round = 0;
    for (auto _ : state)
    {
        gavrona::bench::InTurn(
            round,
            [&]
            {
                // The reference does the same script work as the NPRuntime turn below: the same
                // property read and method call by name on the same control with the same
                // point, a new object handed out and each result dropped at once. It leaves out
                // only what NPRuntime alone must do: the thread check, an identifier's name, the
                // argument and result converted between NPVariant and the framework's values,
                // and the NPObject made over the object handed out, kept for the page and
                // released.
                const double start = gavrona::bench::threadSeconds();
                for (int i = 0; i < kCallsPerTurn; ++i)
                {
                    benchmark::DoNotOptimize(direct.control->GetProperty(directProperty));
                    benchmark::DoNotOptimize(direct.control->Invoke(directMethod, {direct.point}));
                }
                samples.add("PrivateEntryCalls",
                            (gavrona::bench::threadSeconds() - start) / kCallsPerTurn);
            },
            [&]
            {
                const double start = gavrona::bench::threadSeconds();
                for (int i = 0; i < kCallsPerTurn; ++i)
                {
                    NPVariant result;
                    control->_class->getProperty(control, property, &result);
                    host::releaseVariant(&result);
                    control->_class->invoke(control, method, &npapi.point, 1, &result);
                    host::releaseVariant(&result);
                }
                samples.add("NpRuntimeCalls",
                            (gavrona::bench::threadSeconds() - start) / kCallsPerTurn);
            });
    }
}

} // namespace

BENCHMARK(CallsInTurn)->Iterations(40)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    gavrona::bench::FigureKeeper keeper(true);
    if (!gavrona::bench::runBenchmarks(&argc, argv, keeper))
        return 1;
    const gavrona::bench::Samples& samples = gavrona::bench::Samples::instance();
    std::printf(
        "median processor time per pair of calls: private entry %.0f ns, NPRuntime %.0f ns\n",
        samples.seconds("PrivateEntryCalls").value_or(0) * 1e9,
        samples.seconds("NpRuntimeCalls").value_or(0) * 1e9);
    return gavrona::bench::printFigure("npruntime_plugin_call_ratio",
                                       samples.ratio("NpRuntimeCalls", "PrivateEntryCalls"))
               ? 0
               : 1;
}
