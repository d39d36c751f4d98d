// Adding a terrain of 1,000 by 1,000 heights from the loopback map server until its height grid
// is loaded, beside fetching the same configuration with libcurl, parsing it with pugixml and
// reading its heights with std::from_chars alone, the two timed in turn within each iteration.
// Ends with "figure grid_load_ratio VALUE": the median of the product's runs over the median of
// the reference's.
#include "BenchFigures.h"
#include "BenchWorld.h"
#include "GlobalConstants.h"
#include "ScopedMapServer.h"
#include "TestSupport.h"

#include <KoRender/QZHeightGrid.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoScene/QZRoot3D.h>
#include <KoScene/QZScene3D.h>
#include <KoSceneEditor/QZSceneEditorWnd.h>
#include <Layers/VXTerrainLayer.h>
#include <Layers/VXTerrainLayers.h>
#include <Scene/VXScene.h>
#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>
#include <filesystem>
#include <firebreath/PluginWindowWin.h>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <system_error>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using gavrona::bench::curlFetch;
using gavrona::bench::FigureKeeper;
using gavrona::bench::InTurn;
using gavrona::bench::printFigure;
using gavrona::bench::Samples;
using gavrona::bench::secondsSince;
using gavrona::bench::Viewer;
using gavrona::testsupport::u;
using gavrona::testsupport::writeText;

constexpr int kSide = 1000;
constexpr size_t kCells = static_cast<size_t>(kSide) * kSide;

/// A terrain configuration of kSide by kSide heights written as a server writes them: one row a
/// line, numbers with up to two decimals.
std::string terrainConfigue()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GavronaGlobalCache>"
                       "<ovl:Version>4.0</ovl:Version><ovl:CacheName>grid</ovl:CacheName>"
                       "<ovl:FileExtentName>Terrainz</ovl:FileExtentName><ovl:Bounds>"
                       "<ovl:Left>10</ovl:Left><ovl:Top>60</ovl:Top><ovl:Right>11</ovl:Right>"
                       "<ovl:Bottom>59</ovl:Bottom></ovl:Bounds><ovl:HeightGrid><ovl:Columns>" +
                       std::to_string(kSide) + "</ovl:Columns><ovl:Rows>" + std::to_string(kSide) +
                       "</ovl:Rows><ovl:Heights>\n";
    unsigned state = 12345;
    for (int row = 0; row < kSide; ++row)
    {
        for (int column = 0; column < kSide; ++column)
        {
            state = state * 1103515245u + 12345u;
            const unsigned centimetres = (state >> 8) % 250000;
            text += std::to_string(centimetres / 100) + "." + std::to_string(centimetres % 100);
            text += column + 1 < kSide ? ' ' : '\n';
        }
    }
    return text + "</ovl:Heights></ovl:HeightGrid></GavronaGlobalCache>\n";
}

/// A map server publishing the terrain configuration, and a viewer.
struct World : gavrona::bench::ServedWorld
{
    World()
        : ServedWorld([](const fs::path& root)
                      { writeText(root / "rest/orvalon/datas/grid/config", terrainConfigue()); })
    {
    }
};

World* g_world = nullptr;

/// The reference: the same configuration fetched with libcurl, parsed with pugixml and its
/// heights read with std::from_chars. It leaves out what only the product does: the log-in and
/// host check, keeping the file in the cache (written beside and renamed), rewriting it for the
/// cache, the access key and the engine's terrain bookkeeping. False when the heights missed.
bool curlPugixmlFromChars(const std::string& url)
{
    std::string body;
    pugi::xml_document document;
    if (!curlFetch(url, body) || !document.load_buffer(body.data(), body.size()))
        return false;
    const pugi::xml_node grid = document.child("GavronaGlobalCache").child("ovl:HeightGrid");
    const char* at = grid.child_value("ovl:Heights");
    const char* const end = at + std::char_traits<char>::length(at);
    std::vector<double> heights;
    heights.reserve(kCells);
    while (at < end)
    {
        while (at < end && std::isspace(static_cast<unsigned char>(*at)))
            ++at;
        if (at == end)
            break;
        double value = 0;
        const auto [stop, error] = std::from_chars(at, end, value);
        if (error != std::errc())
            break;
        heights.push_back(value);
        at = stop;
    }
    benchmark::DoNotOptimize(heights.data());
    return heights.size() == kCells && std::atoi(grid.child_value("ovl:Columns")) == kSide;
}

/// The product, the page's "Add" of the terrain, which logs in, fetches the configuration into
/// the cache, rewrites it for the cache and opens it, until the grid of heights is there; and in
/// turn within each iteration the reference, so that a change of the machine's load reaches
/// both; the two take turns at going first. Removing the terrain again is not timed.
void TerrainAdd(benchmark::State& state)
{
    const boost::shared_ptr<VXTerrainLayers> terrains = g_world->viewer->scene->GetTerrainLayers();
    const std::string url = g_world->service() + "/datas/grid/config";
    int round = 0;
    for (auto _ : state)
    {
        bool referenceRead = false;
        double reference = 0;
        boost::shared_ptr<VXTerrainLayer> layer;
        std::shared_ptr<const QZR::QZHeightGrid> grid;
        double load = 0;
        InTurn(
            round,
            [&]
            {
                const auto start = std::chrono::steady_clock::now();
                referenceRead = curlPugixmlFromChars(url);
                reference = secondsSince(start);
            },
            [&]
            {
                const auto start = std::chrono::steady_clock::now();
                layer = terrains->Add(g_world->service(), "grid", "grid");
                const QZR::QZTerrainAccessor* accessor =
                    layer ? layer->GetQZTerrainAccessor() : nullptr;
                grid = accessor ? accessor->GetHeightGrid() : nullptr;
                load = secondsSince(start);
            });
        if (!grid || grid->GetColumns() != kSide || grid->GetRows() != kSide || !referenceRead)
        {
            state.SkipWithError(referenceRead ? "the terrain's heights did not load"
                                              : "the reference missed heights");
            break;
        }
        terrains->RemoveAll();
        state.SetIterationTime(load);
        Samples::instance().add("TerrainAdd", load);
        Samples::instance().add("CurlPugixmlFromChars", reference);
    }
}
} // namespace

// Manual time: each iteration times the product alone; both paths wait for the network and the
// disk.
BENCHMARK(TerrainAdd)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    bool complete = true;
    {
        World world;
        g_world = &world;
        FigureKeeper keeper;
        benchmark::RunSpecifiedBenchmarks(&keeper);
        std::printf("\n");
        complete = printFigure("grid_load_ratio",
                               Samples::instance().ratio("TerrainAdd", "CurlPugixmlFromChars"));
        g_world = nullptr;
    }
    benchmark::Shutdown();
    curl_global_cleanup();
    return complete ? 0 : 1;
}
