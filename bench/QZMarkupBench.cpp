// Walking every child of one element with FindChildElem, beside the same walk over the same
// document with pugixml's own sibling links. Both should grow linearly with the number of
// children (the reported complexity is O(N) for both). Prints the ratio of the two, their CPU
// times summed over the sizes (less disturbed by a busy machine than wall time), as
// "figure walk_ratio VALUE".
#include <KoToolkit/QZMarkup.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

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

// Prints as the console does and keeps each benchmark's CPU time per iteration.
class TimeKeeper : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> times;
};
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
    TimeKeeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    double measured = 0;
    double reference = 0;
    for (const char* size : {"1000", "10000", "100000"})
    {
        const auto walk = keeper.times.find(std::string("QZMarkupFindChildElem/") + size);
        const auto plain = keeper.times.find(std::string("PugixmlSiblingWalk/") + size);
        if (walk != keeper.times.end() && plain != keeper.times.end())
        {
            measured += walk->second;
            reference += plain->second;
        }
    }
    if (reference > 0)
        std::printf("\nfigure walk_ratio %.2f\n", measured / reference);
    benchmark::Shutdown();
    return 0;
}
