// Script calls of a page through the browser stand-in: one property read ("IsFPSVisible") and
// one method call ("GlobeToPixel" with a point, which hands out a new object) on the control of
// an element in the NPAPI hosting (the page's wrapper, NPRuntime, the plug-in's NPObject)
// against the same on an element in the ActiveX hosting (the page's wrapper straight on the
// framework's scripting object, through the private entry). Ends with
// "figure npruntime_call_ratio VALUE": the time of the pair through NPRuntime over the time
// through the private entry.
//
// Both run on the benchmark's thread and never wait, so they are timed by that thread's CPU
// time, in turns within each iteration so that a change of the machine's load reaches both;
// the figure takes the median of each over the turns.
#include "BenchFigures.h"
#include "BenchScene.h"

#include <benchmark/benchmark.h>
#include <browser/Browser.h>
#include <browser/ScriptEngine.h>
#include <iostream>
#include <sstream>
#include <string>

namespace
{

// Calls per turn: enough that a turn's processor time is well above the clock's grain.
constexpr int kCallsPerTurn = 2000;

// The page: an element in each hosting, a point of each, and a turn of calls.
const char* const kSetUp = R"JS(
var MIME = "application/x-gavronaorvalon";
var npapi = embed(MIME, {width: 800, height: 600});
var activeX = embed(MIME, {width: 800, height: 600, hosting: "activex"});
var npapiPoint = npapi.ObjectManager.CreatePoint3D();
var activeXPoint = activeX.ObjectManager.CreatePoint3D();
function turn(control, point, calls) {
    for (var i = 0; i < calls; ++i) {
        control.IsFPSVisible;
        control.GlobeToPixel(point);
    }
}
)JS";

void CallsInTurn(benchmark::State& state)
{
    std::ostringstream out;
    gavrona::browser::Browser browser({GAVRONA_PLUGIN_DIR});
    gavrona::browser::ScriptEngine engine(browser, {}, out, std::cerr);
    if (engine.runScript(kSetUp, "calls.js") != gavrona::browser::ScriptEngine::kPassed)
    {
        state.SkipWithError("the page did not set up");
        return;
    }
    const std::string calls = std::to_string(kCallsPerTurn);
    const std::string npapiTurn = "turn(npapi, npapiPoint, " + calls + ");";
    const std::string activeXTurn = "turn(activeX, activeXPoint, " + calls + ");";
    gavrona::bench::Samples& samples = gavrona::bench::Samples::instance();
    const auto timed = [&engine, &samples](const std::string& script, const char* name)
    {
        const double start = gavrona::bench::threadSeconds();
        engine.runScript(script, "calls.js");
        samples.add(name, (gavrona::bench::threadSeconds() - start) / kCallsPerTurn);
    };
    int round = 0;
    for (auto _ : state)
    {
        gavrona::bench::InTurn(
            round,
            [&] { timed(activeXTurn, "PrivateEntryCalls"); },
            [&] { timed(npapiTurn, "NpRuntimeCalls"); });
    }
    if (engine.run("", "calls.js") != gavrona::browser::ScriptEngine::kPassed)
    {
        state.SkipWithError("a call of the page failed");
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
    std::printf("median processor time per pair of calls from a page: private entry %.0f ns, "
                "NPRuntime %.0f ns\n",
                samples.seconds("PrivateEntryCalls").value_or(0) * 1e9,
                samples.seconds("NpRuntimeCalls").value_or(0) * 1e9);
    return gavrona::bench::printFigure("npruntime_call_ratio",
                                       samples.ratio("NpRuntimeCalls", "PrivateEntryCalls"))
               ? 0
               : 1;
}
