// Opening a scene from the loopback map server, beside downloading and parsing the same document
// with libcurl and pugixml alone; and loading a scene's configurations in the background, beside
// fetching the same files with plain parallel libcurl. Prints the ratios and the peak memory of
// the 10,000-layer open.
//
// The scenes: N vector layers, each of a data set of its own. Opening uses download type 1 (one
// archive of all configurations, which this server does not publish), so an open measures the
// document download, unzipping, the engine's part, the layer walk with its placeholders and the
// rewritten document; the background load uses type 0 (one download each) and measures from the
// end of Open until the last placeholder holds its configuration.
//
// The first open of a scene also makes a cache folder per data set; it is timed once, apart
// ("cold"), and the benchmarks then time opens whose folders are there.
#include "GlobalConstants.h"
#include "ScopedMapServer.h"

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
#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>
#include <filesystem>
#include <firebreath/PluginWindowWin.h>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <thread>
#include <vector>
#include <zip.h>

namespace
{
namespace fs = std::filesystem;
using gavrona::testsupport::ScopedMapServer;

constexpr int kConfigueCount = 1000;
// Transfers run at once by the scene's downloader, and by the reference.
constexpr long kParallelTransfers = 6;

PLTX::PltxUnicodeString u(const std::string& text)
{
    PLTX::PltxUnicodeString result;
    result.FromStd(text);
    return result;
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

void writeFile(const fs::path& path, const std::string& contents)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

bool writeZip(const fs::path& path, const std::string& name, const std::string& contents)
{
    fs::create_directories(path.parent_path());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    zip_source_t* source = zip_source_buffer(archive, contents.data(), contents.size(), 0);
    if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS) < 0)
    {
        zip_source_free(source);
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

/// A process of its own: home, temporary folder and cache root in one temporary folder, a map
/// server publishing the scenes, and an engine scene with the page's scene object over it.
struct World
{
    World()
    {
        if (!scratch.ok())
            std::abort();
        for (const char* folder : {"home", "tmp", "cache/Temp", "fetched"})
            fs::create_directories(top / folder);
        ::setenv("HOME", (top / "home").c_str(), 1);
        ::setenv("TMPDIR", (top / "tmp").c_str(), 1);
        ::setenv("GAVRONA_LOG_FILE", (top / "gavrona.log").c_str(), 1);
        writeFile(top / "cache/Temp/temp.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GavronaTessaro4TForOrvalon>"
                  "<ovl:AppSettings/></GavronaTessaro4TForOrvalon>\n");
        g_strCachePath.Set(u((top / "cache").string() + "/"));
        g_strTempSettingsFile.Set(u((top / "cache/Temp/temp.xml").string()));

        server = std::make_unique<ScopedMapServer>();
        if (!server->started())
            std::abort();
        const fs::path root = server->root();
        writeFile(root / "Mondrel/Tessaro/for3D/pluginversion.xml",
                  "<GavronaTessaro4TforOrvalon><ovl:Version>8.0.1</ovl:Version>"
                  "</GavronaTessaro4TforOrvalon>");
        writeFile(root / "rest/orvalon/login.xml",
                  "<login><jsessionID>S</jsessionID><random>7</random></login>");
        writeFile(root / "rest/orvalon/login.post", "ok");
        writeFile(root / "rest/orvalon/cacheaccesskey.xml", "<string>K</string>");
        for (int layers : {1000, 10000})
        {
            const std::string name = "s" + std::to_string(layers);
            const std::string document = sceneDocument(name, layers);
            writeFile(root / ("rest/orvalon/scenes/" + name + ".xml"), document);
            if (!writeZip(
                    root / ("rest/orvalon/scenes/" + name + ".scenezip"), "scene.xml", document))
                std::abort();
        }
        const std::string configs = "c";
        if (!writeZip(root / "rest/orvalon/scenes/c.scenezip",
                      "scene.xml",
                      sceneDocument(configs, kConfigueCount)))
            std::abort();
        for (int i = 0; i < kConfigueCount; ++i)
        {
            writeFile(root / ("rest/orvalon/datas/cd" + std::to_string(i) + "/config"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GavronaCache><ovl:Version>5"
                      "</ovl:Version><ovl:DataType>10</ovl:DataType><ovl:DatasetType>3"
                      "</ovl:DatasetType><ovl:Provider>p</ovl:Provider></GavronaCache>\n");
        }

        if (!engineRoot.Initialize(nullptr))
            std::abort();
        engine = engineRoot.CreateScene(window.getHWND(), nullptr);
        engine->CreateCamera(u"Camera");
        editor = std::make_unique<QZR::QZSceneEditorWnd>(engine);
        scene = boost::make_shared<VXScene>();
        scene->SetQZScene3D(engine);
        scene->SetSceneEditorWnd(editor.get());
        scene->Attach();
    }

    ~World()
    {
        scene->shutdown();
        scene.reset();
        editor.reset();
        engineRoot.DestoryScene(window.getHWND());
        server.reset();
    }

    std::string service() const { return server->baseUrl() + "/rest/orvalon"; }

    gavrona::testsupport::TemporaryFolder scratch{"gavrona-bench"};
    const fs::path& top = scratch.path();
    std::unique_ptr<ScopedMapServer> server;
    FB::PluginWindowWin window{800, 600};
    QZR::QZRoot3D engineRoot;
    QZR::QZScene3D* engine = nullptr;
    std::unique_ptr<QZR::QZSceneEditorWnd> editor;
    boost::shared_ptr<VXScene> scene;
};

World* g_world = nullptr;

void SceneOpen(benchmark::State& state)
{
    const int layers = static_cast<int>(state.range(0));
    const std::string name = "s" + std::to_string(layers);
    g_world->scene->SetConfigueDownType(1);
    for (auto _ : state)
    {
        if (!g_world->scene->Open(g_world->service(), name) ||
            g_world->engine->GetLayer3Ds()->GetCount() != layers)
        {
            state.SkipWithError("the scene did not open whole");
            break;
        }
    }
    state.SetComplexityN(layers);
}

size_t appendBody(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

void CurlPugixml(benchmark::State& state)
{
    const int layers = static_cast<int>(state.range(0));
    const std::string url = g_world->service() + "/scenes/s" + std::to_string(layers) + ".xml";
    for (auto _ : state)
    {
        std::string body;
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        const CURLcode result = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        pugi::xml_document document;
        if (result != CURLE_OK || !document.load_buffer(body.data(), body.size()))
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
    state.SetComplexityN(layers);
}

bool configuesLoaded()
{
    // The completion loads in request order, so the last layer is loaded last.
    const QZR::QZLayer3D* last =
        g_world->engine->GetLayer3Ds()->GetLayer(u("cl" + std::to_string(kConfigueCount - 1)));
    return last && last->IsOpened();
}

void BackgroundConfigueLoad(benchmark::State& state)
{
    g_world->scene->SetConfigueDownType(0);
    for (auto _ : state)
    {
        if (!g_world->scene->Open(g_world->service(), "c"))
        {
            state.SkipWithError("the scene did not open");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + std::chrono::seconds(120);
        while (!configuesLoaded() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto end = std::chrono::steady_clock::now();
        if (!configuesLoaded())
        {
            state.SkipWithError("the configurations did not load");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["configurations"] = kConfigueCount;
}

void ParallelCurlFetch(benchmark::State& state)
{
    std::vector<std::string> urls;
    for (int i = 0; i < kConfigueCount; ++i)
        urls.push_back(g_world->service() + "/datas/cd" + std::to_string(i) +
                       "/config?version=1.0");
    for (auto _ : state)
    {
        CURLM* multi = curl_multi_init();
        curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, kParallelTransfers);
        std::vector<CURL*> handles;
        std::vector<FILE*> files;
        for (int i = 0; i < kConfigueCount; ++i)
        {
            const fs::path target = g_world->top / "fetched" / (std::to_string(i) + ".gcv");
            FILE* file = std::fopen(target.c_str(), "wb");
            CURL* curl = curl_easy_init();
            curl_easy_setopt(curl, CURLOPT_URL, urls[static_cast<size_t>(i)].c_str());
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
            curl_multi_add_handle(multi, curl);
            handles.push_back(curl);
            files.push_back(file);
        }
        int running = 0;
        do
        {
            curl_multi_perform(multi, &running);
            if (running)
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        } while (running);
        int failed = 0;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
        {
            if (message->msg == CURLMSG_DONE && message->data.result != CURLE_OK)
                ++failed;
        }
        for (size_t i = 0; i < handles.size(); ++i)
        {
            curl_multi_remove_handle(multi, handles[i]);
            curl_easy_cleanup(handles[i]);
            std::fclose(files[i]);
        }
        curl_multi_cleanup(multi);
        if (failed)
        {
            state.SkipWithError("a fetch failed");
            break;
        }
    }
    state.counters["configurations"] = kConfigueCount;
}

/// A value in kB of /proc/self/status ("VmRSS", "VmHWM"); -1 when unreadable.
long statusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return -1;
}

/// Times the first open of each scene, which makes its cache folders.
void printColdOpens()
{
    for (const char* name : {"s1000", "s10000", "c"})
    {
        g_world->scene->SetConfigueDownType(1);
        const auto start = std::chrono::steady_clock::now();
        const bool opened = g_world->scene->Open(g_world->service(), name);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("first (cold) open of %-6s %9.1f ms%s\n",
                    name,
                    seconds * 1000.0,
                    opened ? "" : " -- the open FAILED");
    }
    g_world->scene->Close();
}

/// Opens the 10,000-layer scene once from an empty scene, with freed memory given back and the
/// peak resident size reset before; prints the peak and how far it rose above the size before.
void printPeakMemoryOfOpen()
{
    g_world->scene->SetConfigueDownType(1);
    g_world->scene->Close();
    ::malloc_trim(0);
    // Resets the high-water mark (Linux: "5" to clear_refs).
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKilobytes("VmRSS");
    const bool opened = g_world->scene->Open(g_world->service(), "s10000");
    const long peak = statusKilobytes("VmHWM");
    std::printf("peak memory of the 10,000-layer open: %.1f MiB resident, %.1f MiB above the "
                "%.1f MiB before it%s\n",
                peak / 1024.0,
                (peak - before) / 1024.0,
                before / 1024.0,
                opened ? "" : " -- the open FAILED");
    g_world->scene->Close();
}

// Prints as the console does and keeps each benchmark's real time per iteration.
class TimeKeeper : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> times;
};

void printRatio(const TimeKeeper& keeper, const std::string& measured, const std::string& reference)
{
    const auto m = keeper.times.find(measured);
    const auto r = keeper.times.find(reference);
    if (m == keeper.times.end() || r == keeper.times.end() || r->second <= 0)
        return;
    std::printf(
        "%-44s ratio to %-36s %.2f\n", measured.c_str(), reference.c_str(), m->second / r->second);
}
} // namespace

BENCHMARK(SceneOpen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(CurlPugixml)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BackgroundConfigueLoad)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ParallelCurlFetch)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    {
        World world;
        g_world = &world;
        printColdOpens();
        printPeakMemoryOfOpen();
        std::printf("\n");
        TimeKeeper keeper;
        benchmark::RunSpecifiedBenchmarks(&keeper);
        std::printf("\n");
        printRatio(keeper, "SceneOpen/1000", "CurlPugixml/1000");
        printRatio(keeper, "SceneOpen/10000", "CurlPugixml/10000");
        printRatio(keeper,
                   "BackgroundConfigueLoad/iterations:3/manual_time",
                   "ParallelCurlFetch/iterations:3");
        g_world = nullptr;
    }
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
