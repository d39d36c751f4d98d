// Opening scenes from the loopback map server, each open beside its floor measured in turn with
// it: downloading and parsing the same document with libcurl and pugixml, and listing the folder
// of the layers' kind once (that one listing answers, for every layer, whether its data-set
// folder is there). The first open into a fresh cache, beside making the same folders with mkdir
// and the same download and parse. The memory each opened layer keeps once it holds its
// configuration. Loading a scene's configurations in the background, beside fetching the same
// files with libcurl running as many transfers at once as the scene's downloader does. Ends with
// one line per figure, "figure NAME VALUE", each the median of the measured runs over the median
// of the reference runs.
//
// The scenes: N vector layers, each of a data set of its own. Opening uses download type 1 (one
// archive of all configurations, which this server does not publish), so an open measures the
// document download, unzipping, the engine's part, the layer walk with its placeholders and the
// rewritten document; the background load uses type 0 (one download each) and measures from the
// end of Open until every placeholder holds its configuration.
//
// A cold open goes into a new cache root each time, which it fills with a folder per data set.
// Every other open finds its folders there ("warm") and starts from an empty scene: closing the
// scene before is not timed. Each scene is opened once before the timed opens, which are so the
// repeated opens of one process. The memory per layer is measured in a process of its own, so
// that memory freed by earlier opens cannot hide it.
#include "BenchFigures.h"
#include "BenchWorld.h"
#include "GlobalConstants.h"
#include "ScopedMapServer.h"
#include "TestSupport.h"
#include "ZipArchives.h"

#include <KoBase/PltxUnicodeString.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZRoot3D.h>
#include <KoScene/QZScene3D.h>
#include <KoSceneEditor/QZSceneEditorWnd.h>
#include <Scene/SceneDocumentSaves.h>
#include <Scene/VXScene.h>
#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <dirent.h>
#include <filesystem>
#include <firebreath/PluginWindowWin.h>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
namespace fs = std::filesystem;
using gavrona::bench::FigureKeeper;
using gavrona::bench::listFolders;
using gavrona::bench::makeTemporaryFolder;
using gavrona::bench::printFigure;
using gavrona::bench::removeTree;
using gavrona::bench::Viewer;
using gavrona::testsupport::u;
using gavrona::testsupport::writeText;
using gavrona::testsupport::writeZip;

constexpr int kConfigueCount = 1000;
// Transfers run at once by the scene's downloader, and by the reference.
constexpr size_t kParallelTransfers = 6;
// Layers of the largest scene: opened cold, warm and for the memory per layer.
constexpr int kLargeScene = 10000;
// Layers of the scene a memory probe opens first, so that what a first open sets up once is not
// counted per layer.
constexpr int kWarmUpLayers = 10;
// The first argument that makes this program a memory probe: SERVICE CACHE_ROOT follow.
constexpr const char* kMemoryProbe = "--memory-probe";

std::string sceneName(int layers)
{
    return "s" + std::to_string(layers);
}

std::string sceneDocument(const std::string& prefix, int layers)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ovl:Scene><ovl:Name>" +
                       prefix + "</ovl:Name><ovl:Layers>";
    for (int i = 0; i < layers; ++i)
    {
        const std::string n = std::to_string(i);
        text += "<ovl:Layer><ovl:LayerName>" + prefix + "l" + n + "</ovl:LayerName><ovl:dataName>" +
                prefix + "d" + n +
                "</ovl:dataName><ovl:LayerType>VectorLayer</ovl:LayerType><ovl:DataSourceAlias>"
                "Vectors/a.gcv</ovl:DataSourceAlias><ovl:Caption>Layer " +
                n + "</ovl:Caption></ovl:Layer>";
    }
    return text + "</ovl:Layers><ovl:Terrains/></ovl:Scene>";
}

/// Resident memory in kB after freed memory is given back to the system; -1 when unreadable.
long residentKilobytes()
{
    ::malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

/// Home, temporary folder and cache root in one temporary folder, a map server publishing the
/// scenes and configurations, and a viewer over the cache root.
struct World : gavrona::bench::ServedWorld
{
    World()
        : ServedWorld(
              [](const fs::path& root)
              {
                  for (int layers : {kWarmUpLayers, 100, 1000, kLargeScene})
                  {
                      const std::string name = sceneName(layers);
                      const std::string document = sceneDocument(name, layers);
                      writeText(root / ("rest/orvalon/scenes/" + name + ".xml"), document);
                      if (!writeZip(root / ("rest/orvalon/scenes/" + name + ".scenezip"),
                                    {{"scene.xml", document}}))
                          std::abort();
                  }
                  if (!writeZip(root / "rest/orvalon/scenes/c.scenezip",
                                {{"scene.xml", sceneDocument("c", kConfigueCount)}}))
                      std::abort();
                  // The configurations of the background load, and those the memory probe's layers
                  // hold.
                  const std::string configue =
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GavronaCache><ovl:Version>5"
                      "</ovl:Version><ovl:DataType>10</ovl:DataType><ovl:DatasetType>3"
                      "</ovl:DatasetType><ovl:Provider>p</ovl:Provider></GavronaCache>\n";
                  for (int i = 0; i < kConfigueCount; ++i)
                      writeText(root / ("rest/orvalon/datas/cd" + std::to_string(i) + "/config"),
                                configue);
                  for (int i = 0; i < kLargeScene; ++i)
                  {
                      writeText(root / ("rest/orvalon/datas/" + sceneName(kLargeScene) + "d" +
                                        std::to_string(i) + "/config"),
                                configue);
                  }
              })
    {
        fs::create_directories(top / "fetched");
    }
};

World* g_world = nullptr;
using gavrona::bench::Samples;
using gavrona::bench::secondsSince;

/// Points the product's cache at `root` (a folder path without its closing "/").
void useCacheRoot(const fs::path& root)
{
    g_strCachePath.Set(u(root.string() + "/"));
}

/// Downloads the document of the scene of `layers` layers with libcurl, parses it with pugixml
/// and reads the three names of each layer entry; true when every entry had them.
bool curlPugixml(int layers)
{
    const std::string url = g_world->service() + "/scenes/" + sceneName(layers) + ".xml";
    std::string body;
    pugi::xml_document document;
    if (!gavrona::bench::curlFetch(url, body) || !document.load_buffer(body.data(), body.size()))
        return false;
    int found = 0;
    for (pugi::xml_node layer :
         document.child("ovl:Scene").child("ovl:Layers").children("ovl:Layer"))
    {
        const char* layerName = layer.child_value("ovl:LayerName");
        const char* dataName = layer.child_value("ovl:dataName");
        const char* type = layer.child_value("ovl:LayerType");
        if (*layerName && *dataName && *type)
            ++found;
    }
    benchmark::DoNotOptimize(found);
    return found == layers;
}

/// The number of entries of the folder, read with one listing; -1 when it cannot be read.
long listEntries(const fs::path& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return -1;
    long entries = 0;
    while (::readdir(dir))
        ++entries;
    ::closedir(dir);
    return entries;
}

/// The folder in the world's cache root that holds the data-set folders of vector layers; empty
/// before the first open.
fs::path vectorsFolder()
{
    for (const fs::path& folder : listFolders(g_world->top / "cache"))
    {
        if (folder.filename() == "Vectors")
            return g_world->top / "cache" / folder;
    }
    return fs::path();
}

/// Opens every scene once, so that its folders are there, and known to the process, before the
/// timed opens: the timed opens are repeated ones.
bool fillCache()
{
    bool opened = true;
    for (int layers : {100, 1000, kLargeScene})
        opened = g_world->viewer->open(g_world->service(), sceneName(layers), 1, layers) && opened;
    opened = g_world->viewer->open(g_world->service(), "c", 1, kConfigueCount) && opened;
    g_world->viewer->scene->Close();
    return opened;
}

/// Warm opens of the scenes of 100, 1,000 and 10,000 layers, each in turn with its floor: the
/// same document downloaded and parsed with libcurl and pugixml, and one listing of the kind
/// folder. The floor leaves out what the product alone must do with the document (unzipping it,
/// the engine's scene settings, making the placeholders and their wrappers, queueing the
/// configurations, writing the rewritten document) and does all the file work a warm open needs:
/// one listing tells of every layer whether its data-set folder is there. Every size is opened in
/// each iteration, so that the machine's load reaches the growth from size to size alike; the
/// open and its floor take turns at going first.
void WarmOpen(benchmark::State& state)
{
    Viewer& viewer = *g_world->viewer;
    const fs::path kindFolder = vectorsFolder();
    if (kindFolder.empty())
    {
        state.SkipWithError("no kind folder: the scenes were not opened before");
        return;
    }
    int round = 0;
    for (auto _ : state)
    {
        // What earlier opens wrote goes to the disk first, so that no iteration pays for another.
        ::sync();
        double total = 0;
        // The open and its floor take turns at going first.
        const bool floorFirst = round++ % 2 == 0;
        for (int layers : {100, 1000, kLargeScene})
        {
            const std::string suffix = "/" + std::to_string(layers);
            double document = 0;
            double floor = 0;
            bool floorDone = false;
            const auto measureFloor = [&]
            {
                const auto start = std::chrono::steady_clock::now();
                const bool fetched = curlPugixml(layers);
                document = secondsSince(start);
                floorDone = fetched && listEntries(kindFolder) > layers;
                floor = secondsSince(start);
            };
            if (floorFirst)
                measureFloor();
            viewer.scene->Close();
            const auto start = std::chrono::steady_clock::now();
            const bool opened = viewer.open(g_world->service(), sceneName(layers), 1, layers);
            const double open = secondsSince(start);
            // The open saves its rewritten document in the background: untimed, that save ends
            // before the floor is measured, so that the floor never shares the machine with it.
            SceneDocumentSaves::Finish();
            if (!floorFirst)
                measureFloor();
            if (!floorDone || !opened)
            {
                state.SkipWithError(opened ? "the floor's work failed"
                                           : "the scene did not open whole");
                return;
            }
            total += open;
            Samples::instance().add("WarmOpen" + suffix, open);
            Samples::instance().add("WarmFloor" + suffix, floor);
            Samples::instance().add("WarmCurlPugixml" + suffix, document);
        }
        state.SetIterationTime(total);
    }
}

/// Opens the largest scene into a new cache root, and in turn makes the same folders with one
/// mkdir each in another new folder and downloads and parses the same document with libcurl and
/// pugixml. The reference leaves out what the product alone must do with the document (as for
/// the warm open) and the few files it writes; it makes every folder the open makes, learnt from
/// an untimed cold open first. The roots go, untimed, after each iteration.
void ColdOpen(benchmark::State& state)
{
    Viewer& viewer = *g_world->viewer;
    int round = 0;
    std::vector<fs::path> paths;
    for (auto _ : state)
    {
        const fs::path root = g_world->top / ("cold-" + std::to_string(round));
        const fs::path mkdirRoot = g_world->top / ("mkdir-" + std::to_string(round));
        fs::create_directories(root);
        fs::create_directories(mkdirRoot);
        viewer.scene->Close();
        // The folders of a cold open, made by the reference: known from the first iteration's
        // open, and every other iteration's reference may go first.
        if (paths.empty())
        {
            useCacheRoot(g_world->top / "cold-first");
            const bool opened =
                viewer.open(g_world->service(), sceneName(kLargeScene), 1, kLargeScene);
            // Closing waits for the open's background save, so the root holds all it made.
            viewer.scene->Close();
            for (const fs::path& folder : listFolders(g_world->top / "cold-first"))
                paths.push_back(folder);
            removeTree(g_world->top / "cold-first");
            if (!opened)
            {
                state.SkipWithError("the cold open failed");
                break;
            }
        }
        // What earlier iterations made and removed goes to the disk first, so that no turn pays
        // for another's; the open and its reference take turns at going first.
        ::sync();
        double cold = 0;
        bool opened = false;
        const auto openCold = [&]
        {
            useCacheRoot(root);
            const auto start = std::chrono::steady_clock::now();
            opened = viewer.open(g_world->service(), sceneName(kLargeScene), 1, kLargeScene);
            cold = secondsSince(start);
            // Closing waits, untimed, for its document's background save, before the reference
            // runs or the root goes.
            viewer.scene->Close();
            useCacheRoot(g_world->top / "cache");
        };
        if (round % 2 == 1)
            openCold();
        const auto start = std::chrono::steady_clock::now();
        size_t made = 0;
        for (const fs::path& folder : paths)
            made += ::mkdir((mkdirRoot / folder).c_str(), 0777) == 0 ? 1 : 0;
        const bool fetched = curlPugixml(kLargeScene);
        const double reference = secondsSince(start);
        if (round % 2 == 0)
            openCold();
        ++round;
        removeTree(root);
        removeTree(mkdirRoot);
        if (!opened || !fetched || made != paths.size() || paths.size() < kLargeScene)
        {
            state.SkipWithError(opened ? "the reference failed" : "the cold open failed");
            break;
        }
        state.SetIterationTime(cold);
        Samples::instance().add("ColdOpen", cold);
        Samples::instance().add("ColdReference", reference);
        state.counters["folders"] = static_cast<double>(paths.size());
    }
}

/// True when every layer of `layers`, of which there are `count`, holds its configuration.
bool allOpened(QZR::QZLayer3Ds* layers, int count)
{
    QZR::SyncLayer3Ds sync(layers);
    if (layers->GetCount() != count)
        return false;
    // The first layer first: the last to be added, it is usually loaded last.
    for (int i = 0; i < layers->GetCount(); ++i)
    {
        if (!layers->GetLayerAt(i)->IsOpened())
            return false;
    }
    return true;
}

/// Waits until every one of the `count` layers of the viewer's scene holds its configuration, at
/// most two minutes; false when they did not load.
bool waitForConfigues(Viewer& viewer, int count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!allOpened(viewer.engine->GetLayer3Ds(), count))
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

/// Fetches every address into its file with at most as many transfers in the multi handle at
/// once as the scene's downloader runs; gives the number of fetches that failed.
size_t fetchAll(const std::vector<std::string>& urls, const std::vector<std::string>& targets)
{
    return gavrona::bench::fetchAllInto(urls, targets, kParallelTransfers);
}

/// Loads the configurations of a scene of 1,000 layers in the background, from the end of Open
/// until every placeholder holds its configuration, and in turn fetches the same files with
/// libcurl, as many at once as the scene's downloader runs, into files that are there already,
/// as the load replaces cached configurations. The reference leaves out what the product alone
/// must do with each configuration: rewriting it for the local cache and opening it in its
/// placeholder. Both write everything out before each turn, so that each replaces files that are
/// on the disk. The configurations are loaded once untimed, so that every timed load replaces
/// cached ones.
void BackgroundConfigueLoad(benchmark::State& state)
{
    Viewer& viewer = *g_world->viewer;
    std::vector<std::string> urls;
    std::vector<std::string> targets;
    for (int i = 0; i < kConfigueCount; ++i)
    {
        urls.push_back(g_world->service() + "/datas/cd" + std::to_string(i) +
                       "/config?version=1.0");
        targets.push_back((g_world->top / "fetched" / (std::to_string(i) + ".gcv")).string());
    }
    viewer.scene->Close();
    if (fetchAll(urls, targets) != 0 || !viewer.open(g_world->service(), "c", 0, kConfigueCount) ||
        !waitForConfigues(viewer, kConfigueCount))
    {
        state.SkipWithError("the configurations did not load the first time");
        return;
    }
    for (auto _ : state)
    {
        ::sync();
        auto start = std::chrono::steady_clock::now();
        const size_t failed = fetchAll(urls, targets);
        const double reference = secondsSince(start);

        viewer.scene->Close();
        ::sync();
        if (failed != 0 || !viewer.open(g_world->service(), "c", 0, kConfigueCount))
        {
            state.SkipWithError(failed ? "a fetch failed" : "the scene did not open");
            break;
        }
        start = std::chrono::steady_clock::now();
        const bool loaded = waitForConfigues(viewer, kConfigueCount);
        const double load = secondsSince(start);
        if (!loaded)
        {
            state.SkipWithError("the configurations did not load");
            break;
        }
        state.SetIterationTime(load);
        Samples::instance().add("BackgroundLoad", load);
        Samples::instance().add("ParallelCurlFetch", reference);
    }
    state.counters["configurations"] = kConfigueCount;
}

/// In a process of its own: opens a small scene, closes it, then opens the largest one from the
/// same server into the same (filled) cache root with a download of each configuration, waits
/// until every layer holds its configuration, and prints the resident memory it added per layer.
/// Gives the exit status.
int runMemoryProbe(const std::string& service, const fs::path& cacheRoot)
{
    const fs::path top = makeTemporaryFolder();
    int status = 1;
    {
        Viewer viewer(cacheRoot, top / "Temp/temp.xml");
        if (viewer.open(service, sceneName(kWarmUpLayers), 0, kWarmUpLayers))
        {
            viewer.scene->Close();
            const long before = residentKilobytes();
            const bool opened = viewer.open(service, sceneName(kLargeScene), 0, kLargeScene) &&
                                waitForConfigues(viewer, kLargeScene);
            const long after = residentKilobytes();
            if (!opened)
                std::fprintf(stderr, "the memory probe's layers did not open whole\n");
            else if (before > 0 && after > 0 &&
                     printFigure("kb_per_layer", static_cast<double>(after - before) / kLargeScene))
                status = 0;
        }
        else
        {
            std::fprintf(stderr, "the memory probe's first open failed\n");
        }
    }
    removeTree(top);
    return status;
}

/// Runs this program again as a memory probe over the world's server and cache root; true when
/// it printed its figure.
bool spawnMemoryProbe()
{
    const std::string service = g_world->service();
    const std::string cacheRoot = (g_world->top / "cache").string();
    std::string program = "/proc/self/exe";
    std::string flag = kMemoryProbe;
    std::vector<char*> arguments{program.data(),
                                 flag.data(),
                                 const_cast<char*>(service.c_str()),
                                 const_cast<char*>(cacheRoot.c_str()),
                                 nullptr};
    std::fflush(stdout);
    pid_t child = 0;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments.data(), environ) != 0)
        return false;
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

// Each iteration times the product and its reference in turn, each going first in every other
// iteration. The warm open's medians come from many iterations; the range of each is printed
// beside it, so that a run whose times swing shows it.
BENCHMARK(WarmOpen)->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ColdOpen)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BackgroundConfigueLoad)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kMemoryProbe) == 0)
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        const int status = runMemoryProbe(argv[2], argv[3]);
        curl_global_cleanup();
        return status;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    bool complete = true;
    {
        World world;
        g_world = &world;
        if (!fillCache())
        {
            std::fprintf(stderr, "a scene did not open before the timed opens\n");
            complete = false;
        }
        std::printf("\n");
        FigureKeeper keeper;
        benchmark::RunSpecifiedBenchmarks(&keeper);
        std::printf("\n");
        world.viewer->scene->Close();

        const Samples& samples = Samples::instance();
        for (int layers : {100, 1000, kLargeScene})
        {
            const std::string suffix = "/" + std::to_string(layers);
            const std::optional<double> open = samples.seconds("WarmOpen" + suffix);
            const std::optional<double> floor = samples.seconds("WarmFloor" + suffix);
            const auto openRange = samples.range("WarmOpen" + suffix);
            const auto floorRange = samples.range("WarmFloor" + suffix);
            if (open && floor && openRange && floorRange)
                std::printf("warm open of %d layers: %.1f ms (%.1f to %.1f), its floor %.1f ms "
                            "(%.1f to %.1f)\n",
                            layers,
                            *open * 1000.0,
                            openRange->first * 1000.0,
                            openRange->second * 1000.0,
                            *floor * 1000.0,
                            floorRange->first * 1000.0,
                            floorRange->second * 1000.0);
        }
        const std::string large = "/" + std::to_string(kLargeScene);
        std::optional<double> growth = samples.ratio("WarmOpen" + large, "WarmOpen/1000");
        if (growth)
            growth = std::log10(*growth);
        complete = spawnMemoryProbe() && complete;
        complete = printFigure("open10k_floor_ratio",
                               samples.ratio("WarmOpen" + large, "WarmFloor" + large)) &&
                   complete;
        complete = printFigure("open10k_ratio",
                               samples.ratio("WarmOpen" + large, "WarmCurlPugixml" + large)) &&
                   complete;
        complete = printFigure("open_growth_exponent", growth) && complete;
        complete =
            printFigure("cold10k_ratio", samples.ratio("ColdOpen", "ColdReference")) && complete;
        complete =
            printFigure("bgload_ratio", samples.ratio("BackgroundLoad", "ParallelCurlFetch")) &&
            complete;
        g_world = nullptr;
    }
    benchmark::Shutdown();
    curl_global_cleanup();
    return complete ? 0 : 1;
}
