// Opening scenes from the loopback map server, beside downloading and parsing the same document
// with libcurl and pugixml alone; opening into a fresh cache, beside making the same folders with
// mkdir; the memory each opened layer keeps; and loading a scene's configurations in the
// background, beside fetching the same files with libcurl running as many transfers at once as
// the scene's downloader does; for scale, the least file work of the largest open in plain
// system calls. Ends with one line per figure, "figure NAME VALUE".
//
// The scenes: N vector layers, each of a data set of its own. Opening uses download type 1 (one
// archive of all configurations, which this server does not publish), so an open measures the
// document download, unzipping, the engine's part, the layer walk with its placeholders and the
// rewritten document; the background load uses type 0 (one download each) and measures from the
// end of Open until every placeholder holds its configuration.
//
// The first open of the 10,000-layer scene goes into a fresh cache, which it fills with a folder
// per data set; it is timed once ("cold"). Every other open finds its folders there ("warm") and
// starts from an empty scene: closing the scene before is not timed. Each scene is opened once
// before the timed opens, which are so the repeated opens of one process. The memory per layer
// is measured in a process of its own, so that memory freed by earlier opens cannot hide it.
#include "BenchFigures.h"
#include "BenchViewer.h"
#include "CurlFetch.h"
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
#include <Scene/VXScene.h>
#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <filesystem>
#include <firebreath/PluginWindowWin.h>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <set>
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
using gavrona::bench::fetchBody;
using gavrona::bench::FigureKeeper;
using gavrona::bench::printFigure;
using gavrona::bench::Viewer;
using gavrona::testsupport::ScopedMapServer;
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

/// A new empty folder in the temporary folder; the program stops when it cannot be made.
fs::path makeTemporaryFolder()
{
    fs::path folder = gavrona::testsupport::makeTempFolder("gavrona-bench");
    if (folder.empty())
        std::abort();
    return folder;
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

/// The folders below `root`, relative to it, each listed after its parent.
std::vector<fs::path> listFolders(const fs::path& root)
{
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error))
    {
        if (it->is_directory(error))
            folders.push_back(it->path().lexically_relative(root));
    }
    return folders;
}

/// Removes `root` with everything in it, the entries of one depth on several threads at once:
/// removing folders one by one is slow on some file systems, side by side it is not.
void removeTree(const fs::path& root)
{
    std::vector<std::vector<fs::path>> byDepth;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error))
    {
        const auto depth = static_cast<size_t>(it.depth());
        if (byDepth.size() <= depth)
            byDepth.resize(depth + 1);
        byDepth[depth].push_back(it->path());
    }
    constexpr size_t kRemovers = 8;
    for (auto level = byDepth.rbegin(); level != byDepth.rend(); ++level)
    {
        const std::vector<fs::path>& entries = *level;
        std::vector<std::thread> removers;
        for (size_t first = 0; first < kRemovers && first < entries.size(); ++first)
        {
            removers.emplace_back(
                [&entries, first]
                {
                    std::error_code ignored;
                    for (size_t i = first; i < entries.size(); i += kRemovers)
                        fs::remove(entries[i], ignored);
                });
        }
        for (std::thread& remover : removers)
            remover.join();
    }
    fs::remove_all(root, error);
}

/// Home, temporary folder and cache root in one temporary folder, a map server publishing the
/// scenes and configurations, and a viewer over the cache root.
struct World
{
    World() : top(makeTemporaryFolder())
    {
        for (const char* folder : {"home", "tmp", "cache", "fetched"})
            fs::create_directories(top / folder);
        ::setenv("HOME", (top / "home").c_str(), 1);
        ::setenv("TMPDIR", (top / "tmp").c_str(), 1);
        ::setenv("GAVRONA_LOG_FILE", (top / "gavrona.log").c_str(), 1);

        server = std::make_unique<ScopedMapServer>();
        if (!server->started())
            std::abort();
        const fs::path root = server->root();
        writeText(root / "Mondrel/Tessaro/for3D/pluginversion.xml",
                  "<GavronaTessaro4TforOrvalon><ovl:Version>8.0.1</ovl:Version>"
                  "</GavronaTessaro4TforOrvalon>");
        writeText(root / "rest/orvalon/login.xml",
                  "<login><jsessionID>S</jsessionID><random>7</random></login>");
        writeText(root / "rest/orvalon/login.post", "ok");
        writeText(root / "rest/orvalon/cacheaccesskey.xml", "<string>K</string>");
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
        for (int i = 0; i < kConfigueCount; ++i)
        {
            writeText(root / ("rest/orvalon/datas/cd" + std::to_string(i) + "/config"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GavronaCache><ovl:Version>5"
                      "</ovl:Version><ovl:DataType>10</ovl:DataType><ovl:DatasetType>3"
                      "</ovl:DatasetType><ovl:Provider>p</ovl:Provider></GavronaCache>\n");
        }
        viewer = std::make_unique<Viewer>(top / "cache", top / "cache/Temp/temp.xml");
    }

    ~World()
    {
        viewer.reset();
        removeTree(server->root());
        server.reset();
        removeTree(top);
    }

    std::string service() const { return server->baseUrl() + "/rest/orvalon"; }

    fs::path top;
    std::unique_ptr<ScopedMapServer> server;
    std::unique_ptr<Viewer> viewer;
};

World* g_world = nullptr;
// The folders the cold open made, relative to the cache root, each after its parent.
std::vector<fs::path> g_coldFolders;

/// Opens the largest scene into the fresh cache root once, keeps the folders it made and gives
/// its time in seconds; empty when the open failed.
std::optional<double> openCold()
{
    const fs::path cache = g_world->top / "cache";
    const std::vector<fs::path> before = listFolders(cache);
    const auto start = std::chrono::steady_clock::now();
    const bool opened =
        g_world->viewer->open(g_world->service(), sceneName(kLargeScene), 1, kLargeScene);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::set<fs::path> existing(before.begin(), before.end());
    for (const fs::path& folder : listFolders(cache))
    {
        if (existing.count(folder) == 0)
            g_coldFolders.push_back(folder);
    }
    std::printf("cold open of %d layers: %.1f ms, %zu folders made%s\n",
                kLargeScene,
                seconds * 1000.0,
                g_coldFolders.size(),
                opened ? "" : " -- the open FAILED");
    if (!opened)
        return std::nullopt;
    return seconds;
}

/// True when every layer of the configuration scene holds its configuration.
bool configuesLoaded()
{
    static const PLTX::PltxUnicodeString lastName = u("cl" + std::to_string(kConfigueCount - 1));
    QZR::QZLayer3Ds* layers = g_world->viewer->engine->GetLayer3Ds();
    QZR::SyncLayer3Ds sync(layers);
    // The last layer first: it is usually loaded last, and asking it is cheap.
    const QZR::QZLayer3D* last = layers->GetLayer(lastName);
    if (!last || !last->IsOpened() || layers->GetCount() != kConfigueCount)
        return false;
    for (int i = 0; i < layers->GetCount(); ++i)
    {
        if (!layers->GetLayerAt(i)->IsOpened())
            return false;
    }
    return true;
}

/// Waits until every layer of the configuration scene holds its configuration, at most two
/// minutes; false when they did not load.
bool waitForConfigues()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!configuesLoaded())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

/// Opens every scene once (the largest once more after its cold open), so that its folders are
/// there, and known to the process, before the timed opens: the timed opens are repeated ones.
bool fillCache()
{
    bool opened = true;
    for (int layers : {100, 1000, kLargeScene})
        opened = g_world->viewer->open(g_world->service(), sceneName(layers), 1, layers) && opened;
    opened = g_world->viewer->open(g_world->service(), "c", 1, kConfigueCount) && opened;
    g_world->viewer->scene->Close();
    return opened;
}

void SceneOpen(benchmark::State& state)
{
    const int layers = static_cast<int>(state.range(0));
    Viewer& viewer = *g_world->viewer;
    for (auto _ : state)
    {
        state.PauseTiming();
        viewer.scene->Close();
        state.ResumeTiming();
        if (!viewer.open(g_world->service(), sceneName(layers), 1, layers))
        {
            state.SkipWithError("the scene did not open whole");
            break;
        }
    }
    state.counters["layers"] = layers;
}

void CurlPugixml(benchmark::State& state)
{
    const int layers = static_cast<int>(state.range(0));
    const std::string url = g_world->service() + "/scenes/" + sceneName(layers) + ".xml";
    for (auto _ : state)
    {
        std::string body;
        pugi::xml_document document;
        if (!fetchBody(url, body) || !document.load_buffer(body.data(), body.size()))
        {
            state.SkipWithError("the document did not arrive");
            break;
        }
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
        if (found != layers)
        {
            state.SkipWithError("layers missed");
            break;
        }
    }
    state.counters["layers"] = layers;
}

/// The least file work a warm open of the largest scene does per layer, in plain system calls
/// over the data-set folders the cold open made: the folder found there, its index file
/// removed, its configuration looked for. Beside the reference it shows how much of the open's
/// ratio the file work alone takes.
void LayerFileSteps(benchmark::State& state)
{
    std::vector<std::string> folders;
    for (const fs::path& folder : g_coldFolders)
    {
        if (folder.parent_path().filename() == "Vectors")
            folders.push_back((g_world->top / "cache" / folder).string() + "/");
    }
    if (folders.size() != kLargeScene)
    {
        state.SkipWithError("no data-set folders: the cold open did not run");
        return;
    }
    size_t found = 0;
    for (auto _ : state)
    {
        struct stat info = {};
        for (const std::string& folder : folders)
        {
            found += ::stat(folder.c_str(), &info) == 0 ? 1 : 0;
            ::unlink((folder + "indexdata.index").c_str());
            found += ::stat((folder + "layer.gcv").c_str(), &info) == 0 ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["layers"] = static_cast<double>(folders.size());
}

/// Makes the folders of the cold open, with one mkdir each, in a fresh folder per iteration.
void FolderMkdirLoop(benchmark::State& state)
{
    if (g_coldFolders.empty())
    {
        state.SkipWithError("no folders to make: the cold open did not run");
        return;
    }
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const fs::path root = g_world->top / ("mkdir-" + std::to_string(round++));
        fs::create_directories(root);
        std::vector<std::string> paths;
        paths.reserve(g_coldFolders.size());
        for (const fs::path& folder : g_coldFolders)
            paths.push_back((root / folder).string());
        state.ResumeTiming();
        size_t made = 0;
        for (const std::string& path : paths)
            made += ::mkdir(path.c_str(), 0777) == 0 ? 1 : 0;
        state.PauseTiming();
        removeTree(root);
        state.ResumeTiming();
        if (made != paths.size())
        {
            state.SkipWithError("a folder was not made");
            break;
        }
    }
    state.counters["folders"] = static_cast<double>(g_coldFolders.size());
}

/// Loads the configurations once untimed, so that every timed load replaces cached ones, as the
/// reference replaces its files.
void BackgroundConfigueLoad(benchmark::State& state)
{
    Viewer& viewer = *g_world->viewer;
    viewer.scene->Close();
    if (!viewer.open(g_world->service(), "c", 0, kConfigueCount) || !waitForConfigues())
    {
        state.SkipWithError("the configurations did not load the first time");
        return;
    }
    for (auto _ : state)
    {
        viewer.scene->Close();
        ::sync();
        if (!viewer.open(g_world->service(), "c", 0, kConfigueCount))
        {
            state.SkipWithError("the scene did not open");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        const bool loaded = waitForConfigues();
        const auto end = std::chrono::steady_clock::now();
        if (!loaded)
        {
            state.SkipWithError("the configurations did not load");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["configurations"] = kConfigueCount;
}

/// Starts fetching `url` into `target` on `multi`; null when the transfer cannot be made.
CURL* startFetch(CURLM* multi, const std::string& url, FILE* target)
{
    CURL* curl = curl_easy_init();
    if (!curl)
        return nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, target);
    if (curl_multi_add_handle(multi, curl) != CURLM_OK)
    {
        curl_easy_cleanup(curl);
        return nullptr;
    }
    return curl;
}

/// Fetches every address into its file with at most as many transfers in the multi handle at
/// once as the scene's downloader runs; gives the number of fetches that failed.
size_t fetchAll(const std::vector<std::string>& urls, const std::vector<std::string>& targets)
{
    CURLM* multi = curl_multi_init();
    if (!multi)
        return urls.size();
    std::map<CURL*, FILE*> running;
    size_t next = 0;
    size_t failed = 0;
    while (next < urls.size() || !running.empty())
    {
        while (running.size() < kParallelTransfers && next < urls.size())
        {
            FILE* file = std::fopen(targets[next].c_str(), "wb");
            CURL* curl = file ? startFetch(multi, urls[next], file) : nullptr;
            ++next;
            if (!curl)
            {
                if (file)
                    std::fclose(file);
                ++failed;
                continue;
            }
            running.emplace(curl, file);
        }
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
        {
            const auto it = running.find(message->easy_handle);
            if (message->msg != CURLMSG_DONE || it == running.end())
                continue;
            if (message->data.result != CURLE_OK)
                ++failed;
            curl_multi_remove_handle(multi, it->first);
            curl_easy_cleanup(it->first);
            std::fclose(it->second);
            running.erase(it);
        }
        if (!running.empty())
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    curl_multi_cleanup(multi);
    return failed;
}

/// Fetches the configurations into files that are there already, as the background load
/// replaces configurations that are in the cache. Both write everything out before each
/// iteration, so that each replaces files that are on the disk.
void ParallelCurlFetch(benchmark::State& state)
{
    std::vector<std::string> urls;
    std::vector<std::string> targets;
    for (int i = 0; i < kConfigueCount; ++i)
    {
        urls.push_back(g_world->service() + "/datas/cd" + std::to_string(i) +
                       "/config?version=1.0");
        targets.push_back((g_world->top / "fetched" / (std::to_string(i) + ".gcv")).string());
    }
    if (fetchAll(urls, targets) != 0)
    {
        state.SkipWithError("a fetch failed");
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        ::sync();
        state.ResumeTiming();
        if (fetchAll(urls, targets) != 0)
        {
            state.SkipWithError("a fetch failed");
            break;
        }
    }
    state.counters["configurations"] = kConfigueCount;
}

/// In a process of its own: opens a small scene, closes it, then opens the largest one from the
/// same server into the same (filled) cache root, and prints the resident memory it added per
/// layer. Gives the exit status.
int runMemoryProbe(const std::string& service, const fs::path& cacheRoot)
{
    const fs::path top = makeTemporaryFolder();
    int status = 1;
    {
        Viewer viewer(cacheRoot, top / "Temp/temp.xml");
        if (viewer.open(service, sceneName(kWarmUpLayers), 1, kWarmUpLayers))
        {
            viewer.scene->Close();
            const long before = residentKilobytes();
            const bool opened = viewer.open(service, sceneName(kLargeScene), 1, kLargeScene);
            const long after = residentKilobytes();
            if (!opened)
                std::fprintf(stderr, "the memory probe's open failed\n");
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

// Real time decides the iteration counts: these paths mostly wait for the network and the disk.
BENCHMARK(SceneOpen)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(kLargeScene)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CurlPugixml)->Arg(1000)->Arg(kLargeScene)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LayerFileSteps)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FolderMkdirLoop)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BackgroundConfigueLoad)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(ParallelCurlFetch)->MinTime(1.0)->UseRealTime()->Unit(benchmark::kMillisecond);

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
        const std::optional<double> cold = openCold();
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

        const std::string large = "/" + std::to_string(kLargeScene);
        const std::optional<double> open = keeper.seconds("SceneOpen" + large);
        const std::optional<double> openThousand = keeper.seconds("SceneOpen/1000");
        const std::optional<double> mkdirLoop = keeper.seconds("FolderMkdirLoop");
        std::optional<double> growth;
        if (open && openThousand && *openThousand > 0)
            growth = std::log10(*open / *openThousand);
        std::optional<double> coldRatio;
        if (cold && mkdirLoop && *mkdirLoop > 0)
            coldRatio = *cold / *mkdirLoop;

        if (const std::optional<double> floor =
                keeper.ratio("LayerFileSteps", "CurlPugixml" + large))
            std::printf("the file work of %d layers alone: %.1f times the reference\n",
                        kLargeScene,
                        *floor);
        complete = spawnMemoryProbe() && complete;
        complete = printFigure("open10k_ratio",
                               keeper.ratio("SceneOpen" + large, "CurlPugixml" + large)) &&
                   complete;
        complete = printFigure("open_growth_exponent", growth) && complete;
        complete = printFigure("cold10k_ratio", coldRatio) && complete;
        complete = printFigure("bgload_ratio",
                               keeper.ratio("BackgroundConfigueLoad", "ParallelCurlFetch")) &&
                   complete;
        g_world = nullptr;
    }
    benchmark::Shutdown();
    curl_global_cleanup();
    return complete ? 0 : 1;
}
