// Reading a 1.8 MB binary glTF model through the page's model path: "FromModelFile" invoked by
// its script name with an address of the loopback map server whose file the cache already
// holds. Beside it, Assimp's ReadFile of the same cached file with the same steps and mesh
// split, the two timed in turn within each of 41 iterations in the process's processor time,
// the whole process kept to one processor.
// Ends with "figure model_read_ratio VALUE": the median of the page's reads over the median of
// the reference's.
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
#include <ctime>
#include <curl/curl.h>
#include <filesystem>
#include <optional>
#include <sched.h>
#include <string>

namespace
{
using gavrona::bench::FigureKeeper;
using gavrona::bench::printFigure;

const std::filesystem::path kModel = gavrona::testsupport::AssimpTestModelsDir() /
                                     "glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb";

std::string g_address;
std::filesystem::path g_cachedFile;

// Processor time of the whole process in seconds: work the product hands to threads of its own
// counts as well, and a busy machine cannot stretch either.
double processSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The product: the page's call by its script name.
bool pageRead(VXGeoModel& model)
{
    return model.Invoke("FromModelFile", {g_address}).convert_cast<bool>();
}

// The reference: Assimp's ReadFile of the cached file with the same steps and mesh split, the
// importer and its scene let go as the product lets go of its own. It leaves out what only the
// product must do: the cache lookup, the checks of the document before the import and of the
// scene after it, reading through the model's own folder on a stack of its own, the copy into
// engine meshes and materials, the model's bounding box and the script call.
bool assimpRead()
{
    Assimp::Importer importer;
    importer.SetPropertyInteger(AI_CONFIG_PP_SLM_VERTEX_LIMIT, 65535);
    const aiScene* scene =
        importer.ReadFile(g_cachedFile.string(), QZR::QZFileParseModel::ImportSteps());
    benchmark::DoNotOptimize(scene);
    return scene != nullptr && scene->mNumMeshes > 0;
}

/// The page's read and the reference's in turn within each iteration, the one going first
/// changing from one iteration to the next, so that a change of the machine's load, of the
/// allocator's state or of which of them ran last reaches both alike. Both read the same file,
/// which the first load left in the page cache.
void ReadsInTurn(benchmark::State& state)
{
    auto model = boost::make_shared<VXGeoModel>();
    // A few untimed turns first: the first reads of each side fill the allocator's free lists.
    for (int warm = 0; warm < 3; ++warm)
        (void)(pageRead(*model) && assimpRead());
    bool productFirst = true;
    for (auto _ : state)
    {
        double product = 0;
        double reference = 0;
        bool read = true;
        for (int turn = 0; turn < 2; ++turn)
        {
            const bool productTurn = (turn == 0) == productFirst;
            const double start = processSeconds();
            read = (productTurn ? pageRead(*model) : assimpRead()) && read;
            (productTurn ? product : reference) = processSeconds() - start;
        }
        productFirst = !productFirst;
        if (!read)
        {
            state.SkipWithError("the model did not load");
            break;
        }
        state.SetIterationTime(product);
        gavrona::bench::Samples::instance().add("PageModelRead", product);
        gavrona::bench::Samples::instance().add("AssimpReadFile", reference);
    }
}
// Manual time: each iteration reports the product alone.
BENCHMARK(ReadsInTurn)->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    // The page's read and the reference both run on this thread, the product's own threads
    // beside it: all of the process keeps to the processor it starts on (threads started later
    // inherit it), so that both run on the same core and share its caches and neighbours alike.
    cpu_set_t one;
    CPU_ZERO(&one);
    const int processor = ::sched_getcpu();
    if (processor >= 0)
    {
        CPU_SET(processor, &one);
        ::sched_setaffinity(0, sizeof one, &one);
    }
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
                const auto& samples = gavrona::bench::Samples::instance();
                std::printf("\nmedian processor time: page %.3f ms, Assimp %.3f ms\n",
                            samples.seconds("PageModelRead").value_or(0) * 1e3,
                            samples.seconds("AssimpReadFile").value_or(0) * 1e3);
                complete = printFigure("model_read_ratio",
                                       samples.ratio("PageModelRead", "AssimpReadFile"));
            }
        }
        if (!complete)
            std::fprintf(stderr, "the model could not be served, loaded or measured\n");
    }
    benchmark::Shutdown();
    curl_global_cleanup();
    return complete ? 0 : 1;
}
