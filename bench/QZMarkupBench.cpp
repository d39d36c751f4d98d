// Walking every child of one element with FindChildElem, beside the same walk over the same
// document with pugixml's own sibling links. Both should grow linearly with the number of
// children (the reported complexity is O(N) for both). The figure times the two walks over
// 10,000 children in turn within each iteration, in processor time of the thread, so that the
// machine's load reaches both alike, the two taking turns at going first, and prints the ratio
// of their medians as "figure walk_ratio VALUE". The reference does the walk's own work, the
// same sibling steps and a name comparison per child, without what only the engine's cursor
// does: keeping the child position between calls and taking the name as an engine string.
#include "BenchFigures.h"

#include <KoToolkit/QZMarkup.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <string>

namespace
{
using gavrona::bench::threadSeconds;
std::string makeDocument(int children)
{
    std::string text = "<ovl:Layers>";
    for (int i = 0; i < children; ++i)
        text += "<ovl:Layer><ovl:LayerName>L" + std::to_string(i) + "</ovl:LayerName></ovl:Layer>";
    text += "</ovl:Layers>";
    return text;
}

int walkMarkup(QZR::QZMarkup& markup, const PLTX::PltxUnicodeString& name)
{
    markup.ResetPos();
    int found = 0;
    while (markup.FindChildElem(name))
        ++found;
    return found;
}

int walkPugixml(const pugi::xml_document& document, const char* name)
{
    int found = 0;
    for (pugi::xml_node child = document.first_child().first_child(); child;
         child = child.next_sibling())
    {
        if (child.type() == pugi::node_element && std::strcmp(child.name(), name) == 0)
            ++found;
    }
    return found;
}

void QZMarkupFindChildElem(benchmark::State& state)
{
    const int children = static_cast<int>(state.range(0));
    QZR::QZMarkup markup;
    if (!markup.SetDoc(makeDocument(children).c_str()))
    {
        state.SkipWithError("the document does not parse");
        return;
    }
    const PLTX::PltxUnicodeString name("ovl:Layer");
    for (auto _ : state)
    {
        const int found = walkMarkup(markup, name);
        benchmark::DoNotOptimize(found);
        if (found != children)
            state.SkipWithError("children missed");
    }
    state.SetComplexityN(children);
}

constexpr int kTurnChildren = 10000;
// Walks timed together in one turn: one walk is too short for the clock.
constexpr int kWalksPerTurn = 20;

/// The engine's walk and the reference's in turn, over the same 10,000 children.
void WalksInTurn(benchmark::State& state)
{
    const std::string text = makeDocument(kTurnChildren);
    QZR::QZMarkup markup;
    pugi::xml_document document;
    if (!markup.SetDoc(text.c_str()) || !document.load_buffer(text.data(), text.size()))
    {
        state.SkipWithError("the document does not parse");
        return;
    }
    const PLTX::PltxUnicodeString name("ovl:Layer");
    int found = 0;
    const auto timeEngine = [&]
    {
        const double start = threadSeconds();
        for (int walk = 0; walk < kWalksPerTurn; ++walk)
            found += walkMarkup(markup, name);
        return threadSeconds() - start;
    };
    const auto timeReference = [&]
    {
        const double start = threadSeconds();
        for (int walk = 0; walk < kWalksPerTurn; ++walk)
            found -= walkPugixml(document, "ovl:Layer");
        return threadSeconds() - start;
    };
    bool engineFirst = true;
    for (auto _ : state)
    {
        // The two take turns at going first, so that neither always finds the caches as the
        // other left them.
        double engine = 0;
        double reference = 0;
        if (engineFirst)
        {
            engine = timeEngine();
            reference = timeReference();
        }
        else
        {
            reference = timeReference();
            engine = timeEngine();
        }
        engineFirst = !engineFirst;
        benchmark::DoNotOptimize(found);
        if (found != 0)
        {
            state.SkipWithError("the walks found different children");
            break;
        }
        gavrona::bench::Samples::instance().add("EngineWalk", engine);
        gavrona::bench::Samples::instance().add("ReferenceWalk", reference);
    }
}

void PugixmlSiblingWalk(benchmark::State& state)
{
    const int children = static_cast<int>(state.range(0));
    const std::string text = makeDocument(children);
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size()))
    {
        state.SkipWithError("the document does not parse");
        return;
    }
    for (auto _ : state)
    {
        const int found = walkPugixml(document, "ovl:Layer");
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(children);
}
} // namespace

BENCHMARK(QZMarkupFindChildElem)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN);
BENCHMARK(PugixmlSiblingWalk)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(WalksInTurn)->Iterations(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    gavrona::bench::FigureKeeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();
    std::printf("\n");
    const bool printed = gavrona::bench::printFigure(
        "walk_ratio", gavrona::bench::Samples::instance().ratio("EngineWalk", "ReferenceWalk"));
    return printed ? 0 : 1;
}
