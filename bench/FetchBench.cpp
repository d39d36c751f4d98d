// Fetching 80 small models and pictures as a page does. An element embedded in the browser
// stand-in is asked through its object factory ("ObjectManager"), by script name, for 40 zipped
// models ("AsyncFetchModel") and 40 pictures ("AsyncFetchPicture3D") of the loopback map server,
// one call after another, and the time runs until the 80th "onFetchModelFinished" or
// "onFetchPicture3DFinished" has reached the page's listener on the browser thread. That thread
// pumps as a page's wait does: rounds of 10 ms of browser time, and while a round delivers
// nothing it sleeps until browser time is due or another thread posts to it.
//
// Beside it, in turn within each iteration (product and reference taking turns at going first),
// libcurl fetches the same 80 files from the same server into files on the disk, 6 at a time as
// the factory's downloader runs them: the same transfers and the same bytes written, minus what
// only the product must do (the cache paths and folders, each file written under a temporary name
// and renamed when whole, unpacking each model's archive and reading the model, reading each
// picture's size, the engine objects, the scripting wrappers and the hand-over of each event to
// the browser thread). Every iteration fetches new addresses, so that nothing comes from the
// cache. Ends with
// "figure fetch_ratio VALUE": the median of the product's runs over the median of the reference's.
//
// The files are real: the models test1.3ds and BoxTextured.glb of tests/data/models (the second
// served as ".ggm", the engine's name for it), each zipped alone by this program, and the
// pictures of tests/platform/engine/KoGeometry3D/pictures and tests/e2e/data; the SOURCES.md
// beside them names the packages they come from.
#include "BenchCurl.h"
#include "BenchFigures.h"
#include "ScopedMapServer.h"
#include "SystemSupport.h"
#include "ZipArchives.h"

#include <benchmark/benchmark.h>
#include <browser/Browser.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <firebreath/BrowserThread.h>
#include <firebreath/JSAPI.h>
#include <firebreath/SimpleJSObject.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using gavrona::bench::FigureKeeper;
using gavrona::bench::printFigure;
using gavrona::bench::Samples;
using gavrona::bench::secondsSince;
using Clock = std::chrono::steady_clock;

const char* const kMimeType = "application/x-gavronaorvalon";
constexpr int kModels = 40;
constexpr int kPictures = 40;
constexpr size_t kInFlight = 6;
constexpr int kIterations = 31;
/// Browser time per round of the pump, as a page's wait moves it.
constexpr auto kRound = std::chrono::milliseconds(10);

/// A model file of the tree and the name it has inside its archive.
struct ModelFile
{
    const char* file;
    const char* entry;
};
const ModelFile kModelFiles[] = {
    {FETCH_BENCH_MODELS "/test1.3ds", "test1.3ds"},
    {FETCH_BENCH_MODELS "/BoxTextured.glb", "BoxTextured.ggm"},
};
const char* const kPictureFiles[] = {
    FETCH_BENCH_E2E_DATA "/sphere_sample.jpg",
    FETCH_BENCH_PICTURES "/video-001.q50.420.progressive.jpeg",
    FETCH_BENCH_PICTURES "/basn2c16.png",
    FETCH_BENCH_PICTURES "/gray-gradient.interlaced.png",
    FETCH_BENCH_PICTURES "/yellow_rose-small-v5.png",
    FETCH_BENCH_PICTURES "/yellow_rose-small.bmp",
    FETCH_BENCH_PICTURES "/bit16_565.bmp",
    FETCH_BENCH_PICTURES "/gtk-logo-cmap-rle-8bpp-top-left.tga",
};

std::string readWhole(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The plug-in's world below one temporary folder: home, data, temporary and settings folders,
/// the settings copied from beside the plug-in, and the log.
void useWorldBelow(const fs::path& top)
{
    for (const char* folder : {"home", "data/AppData/Local", "tmp", "config", "fetched"})
        fs::create_directories(top / folder);
    std::error_code error;
    fs::copy(fs::path(FETCH_BENCH_PLUGIN_DIR) / "config", top / "config", error);
    ::setenv("HOME", (top / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (top / "data").c_str(), 1);
    ::setenv("TMPDIR", (top / "tmp").c_str(), 1);
    ::setenv("GAVRONA_CONFIG_DIR", (top / "config").c_str(), 1);
    ::setenv("GAVRONA_REGISTRY_FILE", (top / "registry.xml").c_str(), 1);
    ::setenv("GAVRONA_LOG_FILE", (top / "gavrona.log").c_str(), 1);
}

/// The 80 files of one run: the address of each, the kind of fetch and the file the reference
/// writes.
struct Run
{
    std::vector<std::string> urls;
    std::vector<bool> models;
    std::vector<std::string> targets;
};

/// Publishes on the server, below "fetch/r<run>/", a new address for each of the 80 files, models
/// and pictures taking turns; false when a file cannot be read, zipped or written.
std::optional<Run>
publishRun(gavrona::testsupport::ScopedMapServer& server, const fs::path& fetched, int run)
{
    static std::vector<std::string> archives;
    static std::vector<std::pair<std::string, std::string>> pictures;
    if (archives.empty())
    {
        for (const ModelFile& model : kModelFiles)
        {
            const std::string bytes = readWhole(model.file);
            archives.push_back(bytes.empty()
                                   ? std::string()
                                   : gavrona::testsupport::zipBytes({{model.entry, bytes}}));
        }
        for (const char* picture : kPictureFiles)
            pictures.emplace_back(fs::path(picture).extension().string(), readWhole(picture));
    }
    Run files;
    const std::string folder = "fetch/r" + std::to_string(run) + "/";
    const fs::path targets = fetched / ("r" + std::to_string(run));
    std::error_code error;
    fs::create_directories(targets, error);
    for (int i = 0; i < kModels + kPictures; ++i)
    {
        const bool model = i % 2 == 0;
        const int n = i / 2;
        std::string name;
        const std::string* bytes = nullptr;
        if (model)
        {
            name = "m" + std::to_string(n) + ".zip";
            bytes = &archives[static_cast<size_t>(n) % archives.size()];
        }
        else
        {
            const auto& picture = pictures[static_cast<size_t>(n) % pictures.size()];
            name = "p" + std::to_string(n) + picture.first;
            bytes = &picture.second;
        }
        if (bytes->empty() || !server.writeFile(folder + name, *bytes))
            return std::nullopt;
        files.urls.push_back(server.url("/" + folder + name));
        files.models.push_back(model);
        files.targets.push_back((targets / name).string());
    }
    return files;
}

/// The page: one embedded element, its object factory and the count of fetch events its
/// listeners have heard. The element is embedded in the ActiveX hosting, whose scripting objects
/// this program calls directly; what a call costs through NPRuntime has a figure of its own.
gavrona::browser::EmbedOptions activeX()
{
    gavrona::browser::EmbedOptions options;
    options.hosting = gavrona::browser::EmbedOptions::Hosting::ActiveX;
    return options;
}

struct Page
{
    Page() : browser({FETCH_BENCH_PLUGIN_DIR}), element(&browser.embed(kMimeType, activeX()))
    {
        const FB::JSAPIPtr& control = element->root();
        // A fetch event counts when it brings an object.
        auto count = [](int& counter, bool object)
        {
            return FB::SimpleJSObject::makeFunction(
                [&counter, object](const FB::VariantList& args)
                {
                    if (!object || (args.size() == 1 && args[0].is_of_type<FB::JSAPIPtr>() &&
                                    args[0].cast<FB::JSAPIPtr>()))
                        ++counter;
                    return FB::variant();
                });
        };
        control->addEventListener("onSceneInitialized", count(initialized, false));
        control->addEventListener("onFetchModelFinished", count(models, true));
        control->addEventListener("onFetchPicture3DFinished", count(pictures, true));
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    /// Runs the browser thread as a page's wait does until `done` gives true; false after
    /// `limit` of real time.
    bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit)
    {
        const auto start = Clock::now();
        auto browserTime = Clock::duration::zero();
        while (!done())
        {
            if (Clock::now() - start >= limit)
                return false;
            const size_t ran = browser.runRound(static_cast<unsigned>(kRound.count()));
            browserTime += kRound;
            // While nothing happens, browser time keeps pace with real time.
            const auto due = start + browserTime;
            if (ran == 0 && Clock::now() < due)
                FB::BrowserThread::WaitForPending(
                    std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()));
        }
        return true;
    }

    /// Asks the factory for every file of the run, as the page calls it, and waits until every
    /// fetch has been heard; false when one did not arrive within two minutes.
    bool fetch(const Run& run)
    {
        const FB::JSAPIPtr factory =
            element->root()->GetProperty("ObjectManager").convert_cast<FB::JSAPIPtr>();
        const int expected = models + pictures + static_cast<int>(run.urls.size());
        for (size_t i = 0; i < run.urls.size(); ++i)
            factory->Invoke(run.models[i] ? "AsyncFetchModel" : "AsyncFetchPicture3D",
                            FB::VariantList{run.urls[i]});
        return waitFor([&] { return models + pictures >= expected; }, std::chrono::seconds(120));
    }

    gavrona::browser::Browser browser;
    gavrona::browser::ElementHost* element;
    int initialized = 0;
    int models = 0;
    int pictures = 0;
};

struct World
{
    World() : top(gavrona::testsupport::makeTempFolder("gavrona-bench"))
    {
        if (top.empty())
            std::abort();
        useWorldBelow(top);
        server = std::make_unique<gavrona::testsupport::ScopedMapServer>();
        if (!server->started())
            std::abort();
    }
    ~World()
    {
        page.reset();
        server.reset();
        std::error_code error;
        fs::remove_all(top, error);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    fs::path top;
    std::unique_ptr<gavrona::testsupport::ScopedMapServer> server;
    std::unique_ptr<Page> page;
    int runs = 0;
};

World* g_world = nullptr;

/// 80 fetches of new addresses by the page until every event has been heard, and in turn the
/// same 80 files fetched by libcurl into files of their own.
void FetchModelsAndPictures(benchmark::State& state)
{
    World& world = *g_world;
    Page& page = *world.page;
    for (auto _ : state)
    {
        const std::optional<Run> run =
            publishRun(*world.server, world.top / "fetched", world.runs++);
        if (!run)
        {
            state.SkipWithError("the files could not be published");
            break;
        }
        // Product and reference take turns at going first.
        size_t failed = 0;
        double reference = 0.0;
        const auto fetchWithCurl = [&]
        {
            const auto start = Clock::now();
            failed = gavrona::bench::fetchAllInto(run->urls, run->targets, kInFlight);
            reference = secondsSince(start);
        };
        const bool curlFirst = world.runs % 2 == 0;
        if (curlFirst)
            fetchWithCurl();
        const int modelsBefore = page.models;
        const auto start = Clock::now();
        const bool heard = page.fetch(*run);
        const double fetch = secondsSince(start);
        if (!curlFirst)
            fetchWithCurl();
        if (failed != 0 || !heard || page.models - modelsBefore != kModels)
        {
            state.SkipWithError(failed ? "a libcurl fetch failed" : "a fetch event did not come");
            break;
        }
        state.SetIterationTime(fetch);
        Samples::instance().add("PageFetch", fetch);
        Samples::instance().add("CurlFetch", reference);
    }
    state.counters["fetches"] = kModels + kPictures;
}
BENCHMARK(FetchModelsAndPictures)
    ->Iterations(kIterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    bool complete = false;
    {
        World world;
        g_world = &world;
        try
        {
            world.page = std::make_unique<Page>();
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "the element could not be embedded: %s\n", error.what());
        }
        Page* page = world.page.get();
        // Started, and every file fetched once untimed, so that the first timed run starts as
        // warm as the others.
        const std::optional<Run> warmUp =
            page ? publishRun(*world.server, world.top / "fetched", world.runs++) : std::nullopt;
        if (page && warmUp &&
            page->waitFor([page] { return page->initialized > 0; }, std::chrono::seconds(30)) &&
            page->fetch(*warmUp) && page->models == kModels && page->pictures == kPictures)
        {
            FigureKeeper keeper;
            benchmark::RunSpecifiedBenchmarks(&keeper);
            const Samples& samples = Samples::instance();
            const std::optional<double> fetch = samples.seconds("PageFetch");
            const std::optional<double> curl = samples.seconds("CurlFetch");
            if (fetch && curl)
                std::printf("\n80 fetches until every event: %.1f ms, libcurl: %.1f ms\n",
                            *fetch * 1000.0,
                            *curl * 1000.0);
            complete =
                printFigure("fetch_ratio", Samples::instance().ratio("PageFetch", "CurlFetch"));
        }
        else
        {
            std::fprintf(stderr,
                         "the first fetches did not all arrive: %d models, %d pictures\n",
                         page ? page->models : 0,
                         page ? page->pictures : 0);
        }
        g_world = nullptr;
    }
    benchmark::Shutdown();
    curl_global_cleanup();
    return complete ? 0 : 1;
}
