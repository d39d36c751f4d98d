// Walking every child of one element with FindChildElem, beside the same walk over the same
// document with pugixml's own sibling links. Both should grow linearly with the number of
// children (the reported complexity is O(N) for both). Prints the ratio of the two walks over
// 10,000 children as "figure walk_ratio VALUE".
#include "BenchFigures.h"

#include <KoToolkit/QZMarkup.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <string>

namespace
{
std::string makeDocument(int children)
{
    std::string text = "<ovl:Layers>";
    for (int i = 0; i < children; ++i)
        text += "<ovl:Layer><ovl:LayerName>L" + std::to_string(i) + "</ovl:LayerName></ovl:Layer>";
    text += "</ovl:Layers>";
    return text;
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
        markup.ResetPos();
        int found = 0;
        while (markup.FindChildElem(name))
            ++found;
        benchmark::DoNotOptimize(found);
        if (found != children)
            state.SkipWithError("children missed");
    }
    state.SetComplexityN(children);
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
        int found = 0;
        for (pugi::xml_node child = document.first_child().first_child(); child;
             child = child.next_sibling())
        {
            if (child.type() == pugi::node_element && std::strcmp(child.name(), "ovl:Layer") == 0)
                ++found;
        }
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
        "walk_ratio", keeper.ratio("QZMarkupFindChildElem/10000", "PugixmlSiblingWalk/10000"));
    return printed ? 0 : 1;
}
