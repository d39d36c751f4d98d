// Lines of sight over a terrain that the scene's terrain manager holds, through the page's script
// names: the results of 1,600 targets ("GetSightlineResult" and "Visible"), 1,024 samples each,
// beside a plain loop that follows the same lines over the same height grid with the same
// bilinear formula. Ends with "figure sightline_ratio VALUE".
//
// Every path here runs on the benchmark's thread and never waits, so an iteration is timed by
// that thread's CPU time; each figure takes the median of the repetitions.
#include "BenchScene.h"

#include <Analysis/VXSightline.h>
#include <Analysis/VXSightlineResult.h>
#include <Geometry/VXPoint3D.h>
#include <KoRender/QZSightline.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoRender/QZTerrainManager.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using gavrona::bench::call;
using gavrona::bench::get;
using gavrona::bench::kRepetitions;
using gavrona::bench::set;

constexpr double kExtent = 0.02; // degrees east and north from 0
constexpr int kPoints = 201;     // grid points each way
constexpr int kTargetsPerSide = 40;
constexpr int kSamples = QZR::QZSightline::kSamples;

/// Rolling hills up to 120 metres, row by row from the northern edge.
std::vector<double> hills()
{
    std::vector<double> heights;
    for (int row = 0; row < kPoints; ++row)
    {
        for (int column = 0; column < kPoints; ++column)
            heights.push_back(60.0 + 40.0 * std::sin(column * 0.11) * std::cos(row * 0.07) +
                              20.0 * std::sin((column + row) * 0.031));
    }
    return heights;
}

const PLTX::PltxPoint3D kViewer(0.01, 0.01, 90.0);

/// 1,600 targets on a lattice over the square, 10 metres above the hills' mean.
std::vector<PLTX::PltxPoint3D> targets()
{
    std::vector<PLTX::PltxPoint3D> points;
    for (int i = 0; i < kTargetsPerSide; ++i)
    {
        for (int j = 0; j < kTargetsPerSide; ++j)
            points.emplace_back(
                kExtent * (i + 0.5) / kTargetsPerSide, kExtent * (j + 0.5) / kTargetsPerSide, 70.0);
    }
    return points;
}

/// The scene with the hills as the terrain of an accessor of its terrain manager, opened on a
/// cache configuration written for it, and a sightline over them with every target added.
struct SightlineWorld
{
    SightlineWorld()
    {
        const char* temporary = std::getenv("TMPDIR");
        folder = std::filesystem::path(temporary ? temporary : "/tmp") /
                 ("gavrona-analysis-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const std::filesystem::path configuration = folder / "config";
        {
            std::ofstream out(configuration);
            out << "<GavronaCache><ovl:Bounds><ovl:Left>0</ovl:Left><ovl:Top>" << kExtent
                << "</ovl:Top><ovl:Right>" << kExtent
                << "</ovl:Right><ovl:Bottom>0</ovl:Bottom></ovl:Bounds><ovl:HeightGrid>"
                << "<ovl:Columns>" << kPoints << "</ovl:Columns><ovl:Rows>" << kPoints
                << "</ovl:Rows><ovl:Heights>";
            char number[32];
            for (double height : heights)
            {
                std::snprintf(number, sizeof number, "%.17g ", height);
                out << number;
            }
            out << "</ovl:Heights></ovl:HeightGrid></GavronaCache>";
        }
        auto* accessor = new QZR::QZTerrainAccessor(1);
        if (!accessor->Open(PLTX::PltxUnicodeString().FromStd(configuration.string()),
                            PLTX::PltxUnicodeString("K")) ||
            !accessor->GetHeightGrid() ||
            !scene.engine->GetTerrainManager()->AppendTerrainAccessor(accessor, 1))
            std::abort();
        sightline = boost::make_shared<VXSightline>();
        sightline->SetScene(scene.scene);
        set(sightline, "ViewerPosition", boost::make_shared<VXPoint3D>(kViewer));
        for (const PLTX::PltxPoint3D& target : points)
            call(sightline, "AddTargetPoint", {boost::make_shared<VXPoint3D>(target)});
        if (!call(sightline, "Build", {}).convert_cast<bool>())
            std::abort();
    }
    SightlineWorld(const SightlineWorld&) = delete;
    SightlineWorld& operator=(const SightlineWorld&) = delete;

    ~SightlineWorld()
    {
        call(sightline, "Clear", {});
        sightline.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    const std::vector<double> heights = hills();
    const std::vector<PLTX::PltxPoint3D> points = targets();
    std::filesystem::path folder;
    gavrona::bench::BenchScene scene;
    boost::shared_ptr<VXSightline> sightline;
};

void SightlineResults(benchmark::State& state)
{
    SightlineWorld world;
    const int count = static_cast<int>(world.points.size());
    int visible = 0;
    for (auto _ : state)
    {
        const gavrona::bench::IterationCpuTime timing(state);
        visible = 0;
        for (int i = 0; i < count; ++i)
        {
            auto result = call(world.sightline, "GetSightlineResult", {i})
                              .convert_cast<boost::shared_ptr<VXSightlineResult>>();
            visible += get(result, "Visible").convert_cast<bool>() ? 1 : 0;
        }
    }
    state.counters["visible"] = visible;
}

/// The height grid's bilinear height at a place in degrees, as the terrain answers it.
double gridHeight(const std::vector<double>& heights, double longitude, double latitude)
{
    const double fx = longitude / kExtent * (kPoints - 1);
    const double fy = (kExtent - latitude) / kExtent * (kPoints - 1);
    const int x0 = std::min(static_cast<int>(fx), kPoints - 2);
    const int y0 = std::min(static_cast<int>(fy), kPoints - 2);
    const double tx = fx - x0;
    const double ty = fy - y0;
    auto at = [&heights](int x, int y)
    { return heights[static_cast<std::size_t>(y) * kPoints + static_cast<std::size_t>(x)]; };
    const double top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
    const double bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
    return top * (1 - ty) + bottom * ty;
}

// The reference follows every line with the same samples, grid and formula and finds the same
// barrier and reflection points; what it leaves out is the product's own part: the script calls,
// the result and point objects, and finding the terrain in the scene's terrain manager.
void PlainLoop(benchmark::State& state)
{
    SightlineWorld world;
    int visible = 0;
    for (auto _ : state)
    {
        const gavrona::bench::IterationCpuTime timing(state);
        visible = 0;
        for (const PLTX::PltxPoint3D& target : world.points)
        {
            bool blocked = false;
            bool below = false;
            PLTX::PltxPoint3D barrier = target;
            PLTX::PltxPoint3D reflection = target;
            for (int i = 1; i < kSamples; ++i)
            {
                const double t = static_cast<double>(i) / kSamples;
                const PLTX::PltxPoint3D at(kViewer.x + (target.x - kViewer.x) * t,
                                           kViewer.y + (target.y - kViewer.y) * t,
                                           kViewer.z + (target.z - kViewer.z) * t);
                const double ground = gridHeight(world.heights, at.x, at.y);
                if (at.z < ground)
                {
                    if (!blocked)
                        barrier = PLTX::PltxPoint3D(at.x, at.y, ground);
                    blocked = true;
                    below = true;
                }
                else if (below)
                {
                    reflection = PLTX::PltxPoint3D(at.x, at.y, ground);
                    below = false;
                }
            }
            benchmark::DoNotOptimize(barrier);
            benchmark::DoNotOptimize(reflection);
            visible += blocked ? 0 : 1;
        }
    }
    state.counters["visible"] = visible;
}
} // namespace

BENCHMARK(SightlineResults)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(kRepetitions);
BENCHMARK(PlainLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(kRepetitions);

int main(int argc, char** argv)
{
    gavrona::bench::FigureKeeper keeper;
    if (!gavrona::bench::runBenchmarks(&argc, argv, keeper))
        return 1;
    const bool printed = gavrona::bench::printFigure("sightline_ratio",
                                                     keeper.ratio("SightlineResults", "PlainLoop"));
    return printed ? 0 : 1;
}
