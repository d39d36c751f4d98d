// Selecting many objects through the page's script names: "Append" of 20,000 and of 200,000
// identifiers to the empty selection of a vector layer whose data holds 200,000 objects, to see
// how it grows. Ends with "figure selection_append_growth_exponent VALUE": log10 of the time of
// the large append over the time of the small one (1 for work in proportion to the identifiers,
// 2 for work in proportion to their square).
//
// Every path here runs on the benchmark's thread and never waits, so it is timed by that thread's
// CPU time. The two sizes run in turns; the figure takes the median of each over the turns.
#include "BenchFigures.h"
#include "BenchScene.h"
#include "TestSupport.h"

#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3DManager.h>
#include <Layers/VXLayer3D.h>
#include <Layers/VXSelection3D.h>
#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <cstdint>
#include <string>

namespace
{
using gavrona::bench::call;
using gavrona::bench::get;
using gavrona::bench::threadSeconds;

constexpr int kObjects = 200000;
constexpr int kSmallAppend = 20000;
constexpr int kLargeAppend = 200000;
constexpr int kVectorLayer = 10;

/// A vector layer's configuration holding the objects 0 to count - 1.
std::string vectorConfigue(int count)
{
    std::string objects = "<ovl:Objects>";
    for (int i = 0; i < count; ++i)
        objects += "<ovl:Object id=\"" + std::to_string(i) + "\"/>";
    return gavrona::testsupport::configue(objects + "</ovl:Objects>");
}

/// `count` identifiers of the layer's objects, each once, in a scattered order as a page that
/// collected them from a search would give them.
FB::VariantList scatteredIDs(int count)
{
    FB::VariantList ids;
    ids.reserve(static_cast<size_t>(count));
    // 48271 has no factor in common with the number of objects: every id comes once.
    for (int i = 0; i < count; ++i)
        ids.emplace_back(static_cast<unsigned int>((static_cast<uint64_t>(i) * 48271u) % kObjects));
    return ids;
}

/// The selection of a vector layer opened on a configuration of kObjects objects, reached as a
/// page reaches it; its folder goes with it.
struct SelectionWorld
{
    SelectionWorld()
    {
        const std::filesystem::path file = folder.path() / "many.gcv";
        if (!folder.ok() || !gavrona::testsupport::writeText(file, vectorConfigue(kObjects)))
            return;
        QZR::QZLayer3D* engine = QZR::QZLayer3DManager::CreateLayer3D(kVectorLayer);
        layer = boost::make_shared<VXLayer3D>();
        layer->SetQZLayer3D(engine);
        if (!engine ||
            !engine->Open(gavrona::testsupport::u(file.string()), gavrona::testsupport::u("key")))
            return;
        selection = get(layer, "Selection3D").convert_cast<boost::shared_ptr<VXSelection3D>>();
    }

    gavrona::testsupport::TemporaryFolder folder{"gavrona-selection-bench"};
    boost::shared_ptr<VXLayer3D> layer;
    boost::shared_ptr<VXSelection3D> selection;
};

/// Empties the selection and appends the identifiers, the page's array made beforehand; the
/// seconds the call took, or a negative value when it did not select every one of them.
double timedAppend(const SelectionWorld& world, const FB::VariantList& ids)
{
    call(world.selection, "RemoveAll", {});
    const FB::VariantList arguments{ids};
    const double start = threadSeconds();
    const int taken = world.selection->Invoke("Append", arguments).convert_cast<int>();
    const double seconds = threadSeconds() - start;
    const bool whole = taken == static_cast<int>(ids.size()) &&
                       get(world.selection, "Count").convert_cast<int>() == taken;
    return whole ? seconds : -1;
}

/// Appends of 20,000 and of 200,000 identifiers in turn, so that a change of the machine's load
/// reaches both sizes alike.
void AppendsInTurn(benchmark::State& state)
{
    const SelectionWorld world;
    if (!world.selection)
    {
        state.SkipWithError("the layer did not open");
        return;
    }
    const FB::VariantList small = scatteredIDs(kSmallAppend);
    const FB::VariantList large = scatteredIDs(kLargeAppend);
    for (auto _ : state)
    {
        const double smallSeconds = timedAppend(world, small);
        const double largeSeconds = timedAppend(world, large);
        if (smallSeconds < 0 || largeSeconds < 0)
        {
            state.SkipWithError("an identifier was not selected");
            break;
        }
        gavrona::bench::Samples::instance().add("Append/20000", smallSeconds);
        gavrona::bench::Samples::instance().add("Append/200000", largeSeconds);
    }
    call(world.selection, "RemoveAll", {});
}
} // namespace

BENCHMARK(AppendsInTurn)->Iterations(15)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    gavrona::bench::FigureKeeper keeper;
    if (!gavrona::bench::runBenchmarks(&argc, argv, keeper))
        return 1;
    const gavrona::bench::Samples& samples = gavrona::bench::Samples::instance();
    std::printf("median processor time: 20,000 ids %.3f ms, 200,000 ids %.3f ms\n",
                samples.seconds("Append/20000").value_or(0) * 1e3,
                samples.seconds("Append/200000").value_or(0) * 1e3);
    return gavrona::bench::printFigure(
               "selection_append_growth_exponent",
               gavrona::bench::growthExponent(samples.seconds("Append/20000"),
                                              samples.seconds("Append/200000")))
               ? 0
               : 1;
}
