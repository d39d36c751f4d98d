// Loading the big documents a page asks for, as the page asks (by script name), each beside a
// reference measured in turn with it within each iteration, the two taking turns at going first:
// - a KML layer of 100,000 placemarks: "Add" of the scene's layer collection, which returns with
//   every placemark read, beside downloading the same document with libcurl and reading the
//   name and coordinates of every placemark with pugixml;
// - a layer list of 60,000 entries: "Load" of a layer service list, beside downloading the same
//   list with libcurl and reading the fields of every entry with pugixml.
// Ends with one line per figure, "figure NAME VALUE": the median of the product's runs over the
// median of the reference's.
#include "BenchFigures.h"
#include "BenchWorld.h"
#include "ScopedMapServer.h"
#include "ScriptNames.h"

#include <Layers/VXLayer3D.h>
#include <Layers/VXLayer3Ds.h>
#include <Lists/VXLayer3DServicesList.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <curl/curl.h>
#include <pugixml.hpp>
#include <string>

namespace
{
namespace fs = std::filesystem;
using gavrona::bench::InTurn;
using gavrona::bench::Samples;
using gavrona::bench::secondsSince;
using gavrona::bench::Viewer;
using gavrona::testsupport::Call;
using gavrona::testsupport::Get;
using gavrona::testsupport::writeText;

constexpr int kPlacemarks = 100000;
constexpr int kListEntries = 60000;
// The KML layer's names, and the list's scene.
const std::string kKmlLayer = "big";
const std::string kKmlData = "bigkml";
const std::string kListScene = "biglist";

/// A KML document of that many placemarks in one folder of a document: points, every tenth a
/// line of five positions.
std::string kmlDocument(int placemarks)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><name>bench</name>"
                       "<Folder><name>all</name>\n";
    for (int i = 0; i < placemarks; ++i)
    {
        const std::string n = std::to_string(i);
        const std::string lon = std::to_string(-120.0 + (i % 3600) * 0.01);
        const std::string lat = std::to_string(30.0 + (i / 3600) * 0.01);
        text += "<Placemark id=\"" + std::to_string(i + 1) + "\"><name>Place " + n +
                "</name><description>Placemark number " + n + "</description>";
        if (i % 10 == 9)
        {
            text += "<LineString><coordinates>";
            for (int k = 0; k < 5; ++k)
                text += lon + "," + lat + "," + std::to_string(k * 10) + " ";
            text += "</coordinates></LineString>";
        }
        else
        {
            text += "<Point><coordinates>" + lon + "," + lat + ",0</coordinates></Point>";
        }
        text += "</Placemark>\n";
    }
    return text + "</Folder></Document></kml>\n";
}

/// A layer list of that many entries with every field a list entry has; image, model and terrain
/// layers, none of which needs a download of its own.
std::string layerList(int entries)
{
    static const char* const kTypes[] = {"ImageFileLayer", "ModelLayer", "TerrainFileLayer"};
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list>\n";
    for (int i = 0; i < entries; ++i)
    {
        const std::string n = std::to_string(i);
        text += "<Layer3D><name>layer" + n + "</name><layer3DType>" + kTypes[i % 3] +
                "</layer3DType><dataName>data" + n + "</dataName><caption>Layer " + n +
                "</caption><description>The layer numbered " + n +
                "</description><visible>true</visible><maxVisibleAltitude>100000"
                "</maxVisibleAltitude><minVisibleAltitude>0</minVisibleAltitude>"
                "<visibleDistance>5000</visibleDistance><alwaysRender>false</alwaysRender>"
                "<editable>false</editable><selectable>true</selectable></Layer3D>\n";
    }
    return text + "</list>\n";
}

/// A map server publishing the KML document and the layer list, and a viewer.
struct World : gavrona::bench::ServedWorld
{
    World()
        : ServedWorld(
              [](const fs::path& root)
              {
                  writeText(root / ("rest/orvalon/datas/" + kKmlData + "/data/path/" + kKmlLayer +
                                    ".kml"),
                            kmlDocument(kPlacemarks));
                  writeText(root / ("rest/orvalon/scenes/" + kListScene + "/layers.xml"),
                            layerList(kListEntries));
              })
    {
    }
};

World* g_world = nullptr;

/// A download with libcurl into memory that makes room for the announced length at the first
/// piece, as the product's download does, instead of growing the text step by step: the
/// reference then neither copies the text again as it grows nor needs room for two copies,
/// which made its time depend on what the product had left free on the heap.
struct AnnouncedBody
{
    CURL* curl;
    std::string* body;

    static size_t Append(char* data, size_t size, size_t count, void* self)
    {
        auto* answer = static_cast<AnnouncedBody*>(self);
        curl_off_t announced = -1;
        if (answer->body->empty() &&
            curl_easy_getinfo(answer->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) ==
                CURLE_OK &&
            announced > 0)
            answer->body->reserve(static_cast<size_t>(announced));
        answer->body->append(data, size * count);
        return size * count;
    }
};

bool FetchAnnounced(const std::string& url, std::string& body)
{
    CURL* curl = gavrona::bench::newTransfer(url);
    if (!curl)
        return false;
    AnnouncedBody answer{curl, &body};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AnnouncedBody::Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return result == CURLE_OK;
}

/// The seconds the reference takes: the document at the address downloaded with libcurl into
/// memory made ready for the announced length, as both the product's list and KML downloads are,
/// parsed with pugixml and given to `read` (which is not called when either fails).
template <class Read> double FetchParseAndRead(const std::string& url, Read read)
{
    const auto start = std::chrono::steady_clock::now();
    std::string body;
    pugi::xml_document document;
    if (FetchAnnounced(url, body) && document.load_buffer(body.data(), body.size()))
        read(document);
    return secondsSince(start);
}

/// The KML layer added as a page adds it, and in turn the reference: the same document
/// downloaded with libcurl into memory made ready for the announced length, as the product
/// does, and parsed with pugixml's default options, the name and coordinates text of every
/// placemark read. The reference leaves out what the product alone must do: keeping the document
/// in the cache, refusing what a hostile document may hold (characters XML forbids, entities
/// beyond their limit, elements nested deeper than any document may nest), reading the numbers
/// of the coordinates and making the features, their geometries and the layer. The scene is
/// closed, untimed, before each add.
void KmlLayerLoad(benchmark::State& state)
{
    Viewer& viewer = *g_world->viewer;
    const std::string url =
        g_world->service() + "/datas/" + kKmlData + "/data/path/" + kKmlLayer + ".kml";
    const auto layers = Get(viewer.scene, "Layer3Ds").convert_cast<boost::shared_ptr<VXLayer3Ds>>();
    if (!layers)
    {
        state.SkipWithError("the scene has no layer collection");
        return;
    }
    int round = 0;
    for (auto _ : state)
    {
        int placemarks = 0;
        double reference = 0;
        boost::shared_ptr<VXLayer3D> layer;
        double load = 0;
        InTurn(
            round,
            [&]
            {
                reference = FetchParseAndRead(
                    url,
                    [&](const pugi::xml_document& document)
                    {
                        for (pugi::xml_node placemark : document.child("kml")
                                                            .child("Document")
                                                            .child("Folder")
                                                            .children("Placemark"))
                        {
                            const pugi::xml_node geometry =
                                placemark.first_element_by_path("Point");
                            const char* coordinates =
                                (geometry ? geometry : placemark.child("LineString"))
                                    .child_value("coordinates");
                            if (*placemark.child_value("name") && *coordinates)
                                ++placemarks;
                        }
                    });
            },
            [&]
            {
                viewer.scene->Close();
                const auto start = std::chrono::steady_clock::now();
                layer = Call(layers, "Add", {g_world->service(), kKmlLayer, kKmlData, 2})
                            .convert_cast<boost::shared_ptr<VXLayer3D>>();
                load = secondsSince(start);
            });
        if (placemarks != kPlacemarks || !layer)
        {
            state.SkipWithError(layer ? "the reference missed placemarks"
                                      : "the layer was not added");
            break;
        }
        state.SetIterationTime(load);
        Samples::instance().add("KmlLayerLoad", load);
        Samples::instance().add("KmlReference", reference);
    }
    state.counters["placemarks"] = kPlacemarks;
}

/// The layer list loaded as a page loads it, and in turn the reference: the same list downloaded
/// with libcurl into memory and parsed with pugixml, every field of every entry read. The
/// reference leaves out what the product alone must do: keeping the list in the cache and making
/// an entry object per layer. The list is emptied, untimed, before each load.
void LayerListLoad(benchmark::State& state)
{
    const std::string url = g_world->service() + "/scenes/" + kListScene + "/layers.xml";
    const auto list = boost::make_shared<VXLayer3DServicesList>();
    int round = 0;
    for (auto _ : state)
    {
        int entries = 0;
        double reference = 0;
        bool loaded = false;
        double load = 0;
        InTurn(
            round,
            [&]
            {
                reference = FetchParseAndRead(
                    url,
                    [&](const pugi::xml_document& document)
                    {
                        for (pugi::xml_node entry : document.child("list").children("Layer3D"))
                        {
                            size_t fields = 0;
                            for (pugi::xml_node field : entry.children())
                                fields += std::char_traits<char>::length(field.child_value()) > 0;
                            if (fields == 12)
                                ++entries;
                        }
                    });
            },
            [&]
            {
                Call(list, "RemoveAll");
                const auto start = std::chrono::steady_clock::now();
                loaded = Call(list, "Load", {g_world->service(), kListScene}).convert_cast<bool>();
                load = secondsSince(start);
            });
        if (entries != kListEntries || !loaded ||
            Get(list, "Count").convert_cast<int>() != kListEntries)
        {
            state.SkipWithError(loaded ? "an entry was missed" : "the list did not load");
            break;
        }
        state.SetIterationTime(load);
        Samples::instance().add("LayerListLoad", load);
        Samples::instance().add("ListReference", reference);
    }
    state.counters["entries"] = kListEntries;
}
} // namespace

BENCHMARK(KmlLayerLoad)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LayerListLoad)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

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
        gavrona::bench::FigureKeeper keeper;
        benchmark::RunSpecifiedBenchmarks(&keeper);
        std::printf("\n");
        world.viewer->scene->Close();
        const Samples& samples = Samples::instance();
        // What each figure is made of, so that a change of either side shows.
        for (const char* name : {"KmlLayerLoad", "KmlReference", "LayerListLoad", "ListReference"})
        {
            if (const std::optional<double> seconds = samples.seconds(name))
                std::printf("median %s %.1f ms\n", name, *seconds * 1000);
        }
        complete = gavrona::bench::printFigure("kml_load_ratio",
                                               samples.ratio("KmlLayerLoad", "KmlReference")) &&
                   complete;
        complete = gavrona::bench::printFigure("list_load_ratio",
                                               samples.ratio("LayerListLoad", "ListReference")) &&
                   complete;
        g_world = nullptr;
    }
    benchmark::Shutdown();
    curl_global_cleanup();
    return complete ? 0 : 1;
}
