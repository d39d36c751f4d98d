// Reading a 1.8 MB binary glTF model through the page's model path: "FromModelFile" invoked by
// its script name with an address of the loopback map server whose file the cache already
// holds. Beside it, Assimp's ReadFile of the same cached file with the same steps and mesh
// split: the same work minus what only the product must do (the cache lookup, the checks of the
// document and the scene, reading through the model's own folder on a thread of its own, and
// the copy into engine meshes). Ends with "figure model_read_ratio VALUE".
//
// The model: glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb of Debian's
// assimp-testmodels package (1,838,084 bytes), read where the package installs it.
#include "BenchFigures.h"
#include "ScopedMapServer.h"
#include "TemporaryCacheRoot.h"
#include "TestSupport.h"

#include <Geometry3D/VXGeoModel.h>
#include <KoFileParser/QZFileParseModel.h>
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <cstdio>
#include <curl/curl.h>
#include <filesystem>
#include <optional>
#include <string>

namespace
{
using gavrona::bench::FigureKeeper;
using gavrona::bench::printFigure;

const char* const kModel =
    "/usr/share/assimp/models/glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb";
constexpr int kRepetitions = 9;

std::string g_address;
std::filesystem::path g_cachedFile;

void PageModelRead(benchmark::State& state)
{
    auto model = boost::make_shared<VXGeoModel>();
    for (auto _ : state)
    {
        if (!model->Invoke("FromModelFile", {g_address}).convert_cast<bool>())
        {
            state.SkipWithError("the model did not load");
            return;
        }
    }
}
BENCHMARK(PageModelRead)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(kRepetitions);

void AssimpReadFile(benchmark::State& state)
{
    for (auto _ : state)
    {
        Assimp::Importer importer;
        importer.SetPropertyInteger(AI_CONFIG_PP_SLM_VERTEX_LIMIT, 65535);
        const aiScene* scene =
            importer.ReadFile(g_cachedFile.string(), QZR::QZFileParseModel::ImportSteps());
        if (!scene)
        {
            state.SkipWithError("Assimp did not read the model");
            return;
        }
        benchmark::DoNotOptimize(scene->mNumMeshes);
    }
}
BENCHMARK(AssimpReadFile)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(kRepetitions);

// The file the cache keeps for the address after the first load: the only model file there.
std::optional<std::filesystem::path> cachedModel(const std::filesystem::path& downloads)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(downloads, error))
    {
        if (entry.path().extension() == ".glb")
            return entry.path();
    }
    return std::nullopt;
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    bool complete = false;
    {
        gavrona::testsupport::ScopedMapServer server;
        gavrona::testsupport::TemporaryCacheRoot cache({"glb", "zip"});
        const std::string bytes = gavrona::testsupport::readText(kModel);
        if (server.started() && !bytes.empty() && server.writeFile("models/engine.glb", bytes))
        {
            g_address = server.url("/models/engine.glb");
            // The first load fetches the file into the cache; the timed ones find it there.
            auto model = boost::make_shared<VXGeoModel>();
            const bool loaded = model->Invoke("FromModelFile", {g_address}).convert_cast<bool>();
            const std::optional<std::filesystem::path> cached = cachedModel(cache.downloads());
            if (loaded && cached)
            {
                g_cachedFile = *cached;
                FigureKeeper keeper;
                benchmark::RunSpecifiedBenchmarks(&keeper);
                complete = printFigure("model_read_ratio",
                                       keeper.ratio("PageModelRead", "AssimpReadFile"));
            }
        }
        if (!complete)
            std::fprintf(stderr, "the model could not be served, loaded or measured\n");
    }
    benchmark::Shutdown();
    curl_global_cleanup();
    return complete ? 0 : 1;
}
