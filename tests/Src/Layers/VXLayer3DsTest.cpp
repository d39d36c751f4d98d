/*
 * Tests the scene's scriptable layer collection from end to end. Most tests drive VXLayer3Ds and
 * its layers through their script names (Get, Set, Call), while the fixture serves configurations
 * and KML documents from a local map server. Each test then checks what the call leaves behind:
 * the cached file on disk, the engine collection's order, the log records, the call journal and
 * the live-instance counters. SetUp makes a fresh collection bound to the served scene. TearDown
 * unbinds it before the scene is dropped and switches off the process-wide clone and init failures
 * that some tests inject. Helpers in anonymous namespaces flatten a KML document, or a page's
 * feature folders, into lists of strings so two readings can be compared. Tests that count records
 * or journal entries clear the log and journal right before the call they measure.
 */
#include "LayersTestSupport.h"
#include "LogRecords.h"
#include "PluginTestEnvironment.h"
#include "ScopedMapServer.h"
#include "ScriptNames.h"
#include "TemporaryCacheRoot.h"

#include <Camera/VXCamera.h>
#include <Conversions.h>
#include <Features/VXFeature3D.h>
#include <Features/VXFeature3Ds.h>
#include <Geometry/VXGeometry.h>
#include <Geometry3D/VXGeoLine3D.h>
#include <Geometry3D/VXGeoPoint3D.h>
#include <GlobalConstants.h>
#include <KoBase/QZCallJournal.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoLayer3DFile/QZLayer3DFile.h>
#include <KoMapServiceStub/QZCustomMapServiceParams.h>
#include <KoMapServiceStub/QZCustomMapServiceStub.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZTheme3D.h>
#include <KoStream/QZCacheFile.h>
#include <KoTheme3DBase/QZTheme3DBaseFactory.h>
#include <KoTheme3DBase/QZTheme3DGraph.h>
#include <KoTheme3DBase/QZTheme3DUnique.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <Layers/VXLayer3DOSGBFile.h>
#include <Layers/VXLayer3DVolumeFile.h>
#include <Layers/VXLayer3Ds.h>
#include <Layers/VXSelection3D.h>
#include <Requests/CacheConfigueFile.h>
#include <Requests/VXCacheConfigue.h>
#include <Requests/VXDownloadRequest.h>
#include <Requests/VXLayer3DURLParam.h>
#include <Services/VXSupportTools.h>
#include <Styles/VXGeoStyle3D.h>
#include <Themes/VXTheme3D.h>
#include <Themes/VXTheme3DGraph.h>
#include <Themes/VXTheme3DLabel.h>
#include <Themes/VXTheme3DRange.h>
#include <Themes/VXTheme3DUnique.h>
#include <algorithm>
#include <arpa/inet.h>
#include <boost/make_shared.hpp>
#include <climits>
#include <firebreath/PluginWindowWin.h>
#include <map>
#include <netinet/in.h>
#include <pugixml.hpp>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace gavrona::testsupport;
using gavrona::layerstest::configue;
using gavrona::layerstest::kmzBytes;
using gavrona::layerstest::readText;
using gavrona::layerstest::ServedSceneFixture;
using gavrona::layerstest::u;
using gavrona::layerstest::writeText;

namespace
{
using Layer = boost::shared_ptr<VXLayer3D>;
using Layers = boost::shared_ptr<VXLayer3Ds>;

// Counts the engine layers alive right now. Tests read it before and after a call, so a difference
// of one shows a layer made or released, whatever other layers the fixture holds.
int LiveLayers()
{
    return QZR::QZInstanceCounter<QZR::QZLayer3D>::GetLiveInstances();
}

// True when any log record since the last clear has level 400 and exactly this code. The text is
// not looked at, so several records with the same code still answer true only once.
bool Logged(const std::string& code)
{
    for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
    {
        if (record.level == 400 && record.code == code)
            return true;
    }
    return false;
}

// True only when one journal entry equals the whole string, so callers must spell each entry with
// its arguments exactly as the journal writes them, e.g. "QZLayer3D::Refresh(false)".
bool Journaled(const std::string& entry)
{
    const auto entries = QZR::QZCallJournal::GetEntries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// The content of a file of the engine's test data; "" when it cannot be read.
std::string ReadData(const std::string& file)
{
    return readText(std::filesystem::path(KOSCENE_TEST_DATA) / file);
}

// A configuration as a server gives it: no network path, no store type, a local path.
const std::string kServedConfigue = configue("<ovl:Version>5.0</ovl:Version>"
                                             "<ovl:CacheName>roads</ovl:CacheName>"
                                             "<ovl:LocalCachePath>D:/cache</ovl:LocalCachePath>");

// The collection must register exactly these script names with these access kinds, in this order.
// Adding, removing or reordering a registration breaks this list even when behaviour is unchanged.
TEST(VXLayer3DsNamesTest, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXLayer3Ds(),
                      {{"Count", kGet},
                       {"IsVisible", kGetSet},
                       {"get_Item", kMethod},
                       {"Add", kMethod},
                       {"RemoveAll", kMethod},
                       {"RemoveAt", kMethod},
                       {"Insert", kMethod},
                       {"IndexOf", kMethod},
                       {"MoveTo", kMethod},
                       {"MoveToTop", kMethod},
                       {"MoveToBottom", kMethod},
                       {"MoveUp", kMethod},
                       {"MoveDown", kMethod},
                       {"CreateLayer3DWithTheme3D", kMethod},
                       {"CreateLayer3D", kMethod},
                       {"AddOnlineMap", kMethod}});
}

// The served scene with its collection.
class VXLayer3DsTest : public ServedSceneFixture
{
protected:
    // The base fixture must finish without a fatal failure before a collection is made. The new
    // collection is then bound to the scene host, so Add, Insert and the moves act on the served
    // scene's engine collection.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ServedSceneFixture::SetUp());
        m_layers = boost::make_shared<VXLayer3Ds>();
        m_layers->SetScene(SceneLink(m_sceneHost));
    }

    void TearDown() override
    {
        // The link is cut before the scene is reset, so the collection never points at a scene
        // being destroyed. m_layers can still be null here when SetUp stopped early.
        if (m_layers)
            m_layers->SetScene(SceneLink());
        m_scene.reset();
        m_layers.reset();
        // These failure switches are process-wide. Clearing them here keeps a test that turned one
        // on from making the tests after it fail.
        QZR::QZTheme3DBaseFactory::SetCloneFails(false);
        QZR::QZCustomMapServiceParams::SetInitFails(false);
        ServedSceneFixture::TearDown();
    }

    /// Serves a data set's configuration.
    bool serveConfigue(const std::string& data, const std::string& text = kServedConfigue)
    {
        // Puts text where the server answers a data set's configuration request, the path that Add
        // fetches for every kind except KML and KMZ.
        return serve("rest/orvalon/datas/" + data + "/config", text);
    }
    std::filesystem::path
    configPath(const std::string& folder, const std::string& data, const std::string& file) const
    {
        // Where Add caches a file: the server's cache folder, then the kind's folder, the data
        // name and the file name. For example, data "roads" of kind 10 gives
        // Vectors/roads/roads.gcv.
        return serverFolder(server()) / folder / data / file;
    }

    Layer add(const std::string& layer, const std::string& data, int kind)
    {
        // Calls the script Add with this fixture's server as the first argument. It gives a null
        // pointer whenever Add gives no layer, so tests can use the result as a bool.
        return Call(m_layers, "Add", {server(), layer, data, kind}).convert_cast<Layer>();
    }
    Layer onlineMap(const std::string& name, bool keepPosition = true)
    {
        // Kind 22 with two empty strings. With keepPosition true the new layer stays first in the
        // engine order; with false it is moved to the bottom, as the AddOnlineMap test shows.
        return Call(m_layers, "AddOnlineMap", {name, 22, "", "", keepPosition})
            .convert_cast<Layer>();
    }
    /// The engine collection's names in drawing order.
    std::vector<std::string> order() const
    {
        std::vector<std::string> names;
        // The names are read from the engine collection rather than the wrapper list. They
        // therefore show where layers really are, including layers added to the engine directly
        // without a wrapper.
        QZR::QZLayer3Ds* engine = m_scene->GetLayer3Ds();
        for (int i = 0; i < engine->GetCount(); ++i)
            names.push_back(engine->GetLayerAt(i)->GetName().ToStd());
        return names;
    }
    /// A wrapper owning a new vector layer of that name, in no collection.
    Layer freeLayer(const std::string& name)
    {
        // The wrapper keeps its default ownership of the new kind-10 layer. Insert accepts only
        // such an owning wrapper and takes the ownership over when it succeeds.
        auto wrapper = boost::make_shared<VXLayer3D>();
        wrapper->SetQZLayer3D(QZR::QZLayer3DManager::CreateLayer3D(10));
        wrapper->GetQZLayer3D()->SetName(u(name));
        return wrapper;
    }

    // The collection under test. It is made anew for each test, bound to the served scene in SetUp
    // and unbound in TearDown.
    Layers m_layers;
};

// One layer kind that Add can make, where its file lands in the cache, and which server path it
// must fetch.
struct AddCase
{
    // The kind passed to Add. The data name used for the case is "d" followed by this number.
    int kind;
    // Cache folder under the server's folder for this kind.
    const char* folder;
    const char* file; // the configuration's name for the layer "lyr"
    // Server path that Add must fetch exactly once: the configuration for most kinds, or the
    // document itself for KML and KMZ.
    const char* served;
};

// KML (2) and KMZ (102) share one folder and fetch their data file rather than a configuration.
// Each other kind caches its configuration under its own folder and extension.
const AddCase kAdds[] = {
    {1, "Images", "lyr.gci3d", "rest/orvalon/datas/d1/config"},
    {4, "GEImages", "lyr.gci", "rest/orvalon/datas/d4/config"},
    {7, "Models", "lyr.gcm", "rest/orvalon/datas/d7/config"},
    {10, "Vectors", "lyr.gcv", "rest/orvalon/datas/d10/config"},
    {2, "OGC/KML", "lyr.kml", "rest/orvalon/datas/d2/data/path/lyr.kml"},
    {102, "OGC/KML", "lyr.kmz", "rest/orvalon/datas/d102/data/path/lyr.kmz"},
};

TEST_F(VXLayer3DsTest, AddFetchesTheConfigurationOfEachKindAndListsANonOwningWrapper)
{
    for (const AddCase& c : kAdds)
    {
        // Each kind gets its own data name, so no case finds the wrapper an earlier case already
        // listed.
        const std::string data = "d" + std::to_string(c.kind);
        SCOPED_TRACE(data);
        const bool kml = c.kind == 2 || c.kind == 102;
        // KML kinds get a minimal document, raw for kind 2 or packed as an archive for kind 102.
        // The other kinds get a server-style configuration with a local path the rewrite must
        // remove.
        const std::string served = c.kind == 2     ? "<kml><Document/></kml>"
                                   : c.kind == 102 ? kmzBytes("<kml><Document/></kml>")
                                                   : kServedConfigue;
        ASSERT_TRUE(serve(c.served, served));
        // Count before the add, so that exactly one more entry can be required afterwards.
        const int count = Get(m_layers, "Count").convert_cast<int>();

        // The padded name " lyr " checks that Add trims the layer name: Name and Caption must both
        // read "lyr".
        const Layer layer = add(" lyr ", data, c.kind);
        ASSERT_TRUE(layer);
        EXPECT_EQ(1u, m_server.server().requestCount("/" + std::string(c.served)));
        EXPECT_EQ(count + 1, Get(m_layers, "Count").convert_cast<int>());
        // A newly added layer is listed at index 0.
        EXPECT_EQ(layer, Call(m_layers, "get_Item", {0}).convert_cast<Layer>());
        EXPECT_EQ(c.kind, Get(layer, "Type").convert_cast<int>());
        EXPECT_EQ("lyr", Get(layer, "Name").convert_cast<std::string>());
        EXPECT_EQ("lyr", Get(layer, "Caption").convert_cast<std::string>());
        EXPECT_EQ(data, Get(layer, "DataName").convert_cast<std::string>());
        // Add lists a wrapper that does not own its layer; the scene's collection holds the layer.
        EXPECT_FALSE(layer->GetOwnership());

        const std::filesystem::path path = configPath(c.folder, data, c.file);
        QZR::QZLayer3D* engine = layer->GetQZLayer3D();
        EXPECT_TRUE(engine->IsOpened());
        EXPECT_EQ(path.string(), engine->GetDataPath().ToStd());
        EXPECT_EQ(server(), engine->GetServerURL().ToStd());
        // The wrapper's cache path, the engine's data path and the path derived from the table are
        // all the same file.
        EXPECT_EQ(path.string(), layer->GetCacheConfiguePath().ToStd());
        if (kml)
        {
            // KML bytes are cached exactly as served, with no rewrite, so the checks on the
            // rewritten configuration below do not apply.
            EXPECT_EQ(served, readText(path));
            continue;
        }
        EXPECT_EQ("KEY1", engine->GetAccessKey().ToStd());
        const std::string rewritten = readText(path);
        // The cached configuration has been rewritten: its net path is this server, its store type
        // is SingleFile, and the server's local path D:/cache is gone.
        EXPECT_NE(std::string::npos,
                  rewritten.find("<ovl:NetCachePath>" + server() + "</ovl:NetCachePath>"));
        EXPECT_NE(std::string::npos, rewritten.find("<ovl:StoreType>SingleFile</ovl:StoreType>"));
        EXPECT_EQ(std::string::npos, rewritten.find("D:/cache"));
    }
}

TEST_F(VXLayer3DsTest, AKmzFromTheServerShowsThePlacemarksOfItsDocument)
{
    // A real sample document that has twenty placemarks. An empty string means the data file could
    // not be read, so the test stops here.
    const std::string samples = ReadData("KML_Samples.kml");
    ASSERT_FALSE(samples.empty());
    ASSERT_TRUE(serve("rest/orvalon/datas/real/data/path/samples.kmz", kmzBytes(samples)));
    const Layer layer = add("samples", "real", 102);
    ASSERT_TRUE(layer);
    ASSERT_TRUE(layer->GetQZLayer3D()->GetFeatureContainer());
    int placemarks = 0;
    // Placemarks are looked up by engine feature ID. Probing IDs 1 to 99 must hit exactly 20
    // features.
    for (int id = 1; id < 100; ++id)
        placemarks += layer->GetQZLayer3D()->GetFeatureByID(id) != nullptr;
    EXPECT_EQ(20, placemarks);

    // An archive whose entry would leave its folder opens nothing and writes nothing.
    const std::filesystem::path folder = configPath("OGC/KML", "hostile", "bad.kmz").parent_path();
    ASSERT_TRUE(
        serve("rest/orvalon/datas/hostile/data/path/bad.kmz", kmzBytes(samples, "../x.kml")));
    EXPECT_FALSE(add("bad", "hostile", 102));
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "x.kml"));
    EXPECT_FALSE(std::filesystem::exists(folder / "x.kml"));
    // Exactly one directory entry may remain, the downloaded archive itself: no extracted file and
    // no leftover folder.
    EXPECT_EQ(1,
              std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()))
        << "only the archive stays";
}

namespace
{
/// The names of the placemarks of a KML document in document order, as pugixml reads the file
/// on its own: those of "kml", "Document" and "Folder" elements at any depth; and how many of
/// them have a geometry element.
void KmlPlacemarkNames(const pugi::xml_node& node,
                       std::vector<std::string>& names,
                       int& withGeometry)
{
    // Only direct children are examined. The walk descends into Document and Folder only, so a
    // placemark under any other element is neither named nor counted.
    for (const pugi::xml_node& child : node.children())
    {
        const std::string tag = child.name();
        if (tag == "Placemark")
        {
            // A missing name element gives an empty string, which still takes its place in the
            // list so positions stay aligned.
            names.push_back(child.child("name").text().get());
            // Adds 1 when any of the listed geometry elements is a direct child, however many
            // there are, and 0 otherwise.
            withGeometry += child.child("Point") || child.child("LineString") ||
                            child.child("LinearRing") || child.child("Polygon") ||
                            child.child("MultiGeometry");
        }
        else if (tag == "Document" || tag == "Folder")
        {
            KmlPlacemarkNames(child, names, withGeometry);
        }
    }
}

/// The names of the features a page finds walking a feature folder and its sub-folders, and how
/// many of them have a geometry.
void PagePlacemarkNames(const boost::shared_ptr<VXFeature3Ds>& folder,
                        std::vector<std::string>& names,
                        int& withGeometry,
                        std::vector<std::string>* descriptions = nullptr)
{
    // Count is read again through the script interface on each pass rather than held in a
    // variable.
    for (int i = 0; i < Get(folder, "Count").convert_cast<int>(); ++i)
    {
        auto item = Call(folder, "get_Item", {i}).convert_cast<boost::shared_ptr<VXFeature3D>>();
        // A fatal assertion here ends only this helper call, not the calling test. The name
        // comparison that follows then reports the mismatch.
        ASSERT_TRUE(item);
        // Items of Type 3 are walked as folders: cast to VXFeature3Ds and recursed into. They add
        // no name of their own, matching KmlPlacemarkNames, which names only placemarks.
        if (Get(item, "Type").convert_cast<int>() == 3)
        {
            PagePlacemarkNames(
                boost::dynamic_pointer_cast<VXFeature3Ds>(item), names, withGeometry, descriptions);
            continue;
        }
        names.push_back(Get(item, "Name").convert_cast<std::string>());
        if (descriptions)
            descriptions->push_back(Get(item, "Description").convert_cast<std::string>());
        // Counts a placemark whose Geometry property is not null.
        withGeometry += !Get(item, "Geometry").is_null();
    }
}
} // namespace

TEST_F(VXLayer3DsTest, RealKmlAndKmzLayersShowEveryPlacemarkOfTheirDocument)
{
    struct Case
    {
        const char* file;
        int placemarks;
    } cases[] = {
        {"KML_Samples.kml", 20},
        {"altitudemode_reference.kml", 1},
        {"using_the_cdata_element.kml", 1},
        {"hello_world_4_gateway_arch.kml", 11},
        {"colorado_river_linestring.kml", 1},
    };
    // Numbers the data names across files and kinds, so each add gets fresh data real1, real2, and
    // so on. The check after the loop relies on real3 being altitudemode_reference.kml as kind 2.
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string text = ReadData(c.file);
        ASSERT_FALSE(text.empty()) << c.file;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(text.c_str()));
        std::vector<std::string> expected;
        int expectedGeometries = 0;
        // The expected names come from pugixml reading the file on its own, so the layer's reading
        // is checked against an independent one rather than against itself.
        KmlPlacemarkNames(doc.child("kml"), expected, expectedGeometries);
        // Guards the reference reading itself. A count that differs from the table means the table
        // or the data file changed, not the layer.
        ASSERT_EQ(static_cast<size_t>(c.placemarks), expected.size()) << c.file;

        // A KML document is read from the bytes fetched, a KMZ archive from its file: the
        // descriptions (text, CDATA sections and the white space around them) read the same.
        std::vector<std::string> descriptions[2];
        for (const int kind : {2, 102})
        {
            SCOPED_TRACE(std::string(c.file) + " as kind " + std::to_string(kind));
            const std::string data = "real" + std::to_string(++n);
            // Kind 2 is served the raw text and kind 102 the same text packed as an archive, so
            // both reading paths get identical content.
            const std::string served = kind == 2 ? text : kmzBytes(text);
            ASSERT_TRUE(serve("rest/orvalon/datas/" + data + "/data/path/doc." +
                                  (kind == 2 ? "kml" : "kmz"),
                              served));
            const Layer layer = add("doc", data, kind);
            ASSERT_TRUE(layer);
            auto root = Get(layer, "Feature3Ds").convert_cast<boost::shared_ptr<VXFeature3Ds>>();
            ASSERT_TRUE(root);
            std::vector<std::string> names;
            int withGeometry = 0;
            // Descriptions of the KML reading go to slot 0 and those of the KMZ reading to slot 1,
            // so the two can be compared once both kinds have run.
            PagePlacemarkNames(root, names, withGeometry, &descriptions[kind == 2 ? 0 : 1]);
            EXPECT_EQ(expected, names);
            EXPECT_EQ(expectedGeometries, withGeometry);
        }
        EXPECT_EQ(descriptions[0], descriptions[1]) << c.file;
    }

    // What a page reads of a placemark with a LookAt and a line.
    const Layer layer = add("doc", "real3", 2);
    ASSERT_TRUE(layer);
    auto root = Get(layer, "Feature3Ds").convert_cast<boost::shared_ptr<VXFeature3Ds>>();
    auto placemark = Call(root, "get_Item", {0}).convert_cast<boost::shared_ptr<VXFeature3D>>();
    ASSERT_TRUE(placemark);
    auto camera = Get(placemark, "Camera").convert_cast<boost::shared_ptr<VXCamera>>();
    ASSERT_TRUE(camera);
    EXPECT_EQ(146.806, camera->GetCameraState().dLongitude);
    EXPECT_EQ(70.0, camera->GetCameraState().dTilt);
    EXPECT_EQ(6300.0, camera->GetCameraState().dAltitude) << "the LookAt's range";
    auto line = Get(placemark, "Geometry").convert_cast<boost::shared_ptr<VXGeoLine3D>>();
    ASSERT_TRUE(line);
    // A geometry read from a document placemark has AutoRelease off.
    EXPECT_FALSE(line->GetAutoRelease());
    // The engine line of that placemark holds five positions.
    EXPECT_EQ(5, dynamic_cast<QZR::QZGeoLine3D*>(line->GetQZGeometry())->GetPointCount());
}

TEST_F(VXLayer3DsTest, KmlCoordinatesGiveAGeometryOnlyWhenEveryTupleIsWhole)
{
    // Tuples are "longitude,latitude[,altitude]" of finite numbers, separated by any white space;
    // one bad tuple leaves the placemark without a geometry.
    struct Case
    {
        // 1e999 overflows a double and 1e-400 underflows it; both are refused like nan and inf. A
        // twenty-digit number still fits and is accepted.
        const char* coordinates;
        // Number of positions the line must have, or 0 when the placemark must get no geometry.
        int points;
    } cases[] = {
        {"1,2 3,4", 2},
        {"\n\t 1,2,3\r\n\t4,5,6  7,8 ", 3},
        {"1,2, 3,4", 2},
        {"+1.5e1,-2 0x10,.5", 2},
        {"-120.000000,38.5,0 1.,-.5,007 12345678901234567890,1,2,", 3},
        {"1,2.3.4", 0},
        {"-,2", 0},
        {"1,2 3", 0},
        {"1,,2", 0},
        {",1,2", 0},
        {"1,2,3,4", 0},
        {"1,2;3,4", 0},
        {"1,2 nan,4", 0},
        {"1,2 inf,4", 0},
        {"1e999,2", 0},
        {"1e-400,2", 0},
        {"1,2 \xEF\xBC\x91,2", 0},
        {"1,2 3,4x", 0},
    };
    // Each case's coordinate text is also its placemark's name, so a failure can be traced back to
    // its input.
    std::string document = "<kml><Document>";
    for (const Case& c : cases)
    {
        document += std::string("<Placemark><name>") + c.coordinates +
                    "</name><LineString><coordinates>" + c.coordinates +
                    "</coordinates></LineString></Placemark>";
    }
    // A final Point placemark, with white space around its single tuple, checks that a point keeps
    // its altitude as Z.
    document += "<Placemark><name>point</name><Point><coordinates> -120.25,38.5,17 "
                "</coordinates></Point></Placemark></Document></kml>";
    ASSERT_TRUE(serve("rest/orvalon/datas/coords/data/path/doc.kml", document));
    const Layer layer = add("doc", "coords", 2);
    ASSERT_TRUE(layer);
    auto root = Get(layer, "Feature3Ds").convert_cast<boost::shared_ptr<VXFeature3Ds>>();
    ASSERT_TRUE(root);
    // The root's first item is the Document folder. Its items are the placemarks in document
    // order.
    auto document3D = Call(root, "get_Item", {0}).convert_cast<boost::shared_ptr<VXFeature3Ds>>();
    ASSERT_TRUE(document3D);
    // One placemark per case, plus the trailing point.
    ASSERT_EQ(static_cast<int>(std::size(cases)) + 1, Get(document3D, "Count").convert_cast<int>());
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    {
        SCOPED_TRACE(cases[i].coordinates);
        auto placemark =
            Call(document3D, "get_Item", {i}).convert_cast<boost::shared_ptr<VXFeature3D>>();
        ASSERT_TRUE(placemark);
        auto line = Get(placemark, "Geometry").convert_cast<boost::shared_ptr<VXGeoLine3D>>();
        // A refused coordinate list leaves Geometry null rather than giving a line of the good
        // tuples. For example, "1,2 3" has one whole tuple and still gives none.
        if (cases[i].points == 0)
        {
            EXPECT_FALSE(line);
            continue;
        }
        ASSERT_TRUE(line);
        EXPECT_EQ(cases[i].points,
                  dynamic_cast<QZR::QZGeoLine3D*>(line->GetQZGeometry())->GetPointCount());
    }
    // The point is read through the generic script object type, since it is not a line, and its X,
    // Y and Z come from the coordinate text.
    auto point = Get(Call(document3D, "get_Item", {static_cast<int>(std::size(cases))})
                         .convert_cast<boost::shared_ptr<VXFeature3D>>(),
                     "Geometry")
                     .convert_cast<FB::JSAPIPtr>();
    ASSERT_TRUE(point);
    EXPECT_EQ(-120.25, Get(point, "X").convert_cast<double>());
    EXPECT_EQ(38.5, Get(point, "Y").convert_cast<double>());
    EXPECT_EQ(17.0, Get(point, "Z").convert_cast<double>());
}

namespace
{
/// What a page reads of each feature of a feature folder and its sub-folders in order: a
/// folder's name, or a placemark's name, description, ID and geometry (the X of a point, the
/// number of positions of a line).
void PageFeatures(const boost::shared_ptr<VXFeature3Ds>& folder, std::vector<std::string>& read)
{
    for (int i = 0; i < Get(folder, "Count").convert_cast<int>(); ++i)
    {
        auto item = Call(folder, "get_Item", {i}).convert_cast<boost::shared_ptr<VXFeature3D>>();
        ASSERT_TRUE(item);
        // The name is read before the type, since folders and placemarks both print it.
        const std::string name = Get(item, "Name").convert_cast<std::string>();
        if (Get(item, "Type").convert_cast<int>() == 3)
        {
            // A folder is written as a "folder" line and an "end" line around its contents, so the
            // nesting survives in the flat list.
            read.push_back("folder " + name);
            PageFeatures(boost::dynamic_pointer_cast<VXFeature3Ds>(item), read);
            read.push_back("end " + name);
            continue;
        }
        std::string geometry = "none";
        // A line is tried first. Anything else that converts to a script object is taken as a
        // point, and its X is read as an int, e.g. 5.0 prints as "point at 5".
        if (auto line = Get(item, "Geometry").convert_cast<boost::shared_ptr<VXGeoLine3D>>())
            geometry = "line of " +
                       std::to_string(
                           dynamic_cast<QZR::QZGeoLine3D*>(line->GetQZGeometry())->GetPointCount());
        else if (auto point = Get(item, "Geometry").convert_cast<FB::JSAPIPtr>())
            geometry = "point at " + std::to_string(Get(point, "X").convert_cast<int>());
        // One line per placemark: name | description | ID | geometry. The ID is read back through
        // the script property.
        read.push_back(name + " | " + Get(item, "Description").convert_cast<std::string>() + " | " +
                       std::to_string(Get(item, "ID").convert_cast<int>()) + " | " + geometry);
    }
}
} // namespace

TEST_F(VXLayer3DsTest, AKmlDocumentOfThousandsOfPlacemarksReadsInDocumentOrder)
{
    // Folders within folders with placemarks before and after them, enough for the read to make
    // features while it walks on; texts of several parts (which the reader puts together), some
    // IDs given and the others counted on, and placemarks of two geometry elements, whose first
    // is taken when it reads.
    std::string document = "<kml><Document><name>doc</name>";
    std::vector<std::string> expected;
    // The ID an unnumbered placemark must get: one past the previous placemark's ID, whether that
    // ID was given or counted.
    int nextId = 1;
    int n = 0;
    // Appends count placemarks to the document and the matching lines to expected. n runs across
    // all calls, so every placemark's text differs.
    const auto placemarks = [&](int count)
    {
        for (int i = 0; i < count; ++i, ++n)
        {
            const std::string number = std::to_string(n);
            int id = nextId;
            document += "<Placemark";
            // Placemarks with n % 7 == 3 get an explicit id of 10n + 5. For example, n = 3 gets
            // 35, and n = 4 then counts on to 36.
            if (n % 7 == 3)
            {
                id = 10 * n + 5;
                document += " id=\"" + std::to_string(id) + "\"";
            }
            nextId = id + 1;
            // Odd placemarks put their number in a CDATA section and even ones in plain text. Both
            // read as joined text, e.g. "odd 1" and "even 2".
            document += n % 2 ? "><name>odd <![CDATA[" + number + "]]></name>"
                              : "><name>even " + number + "</name>";
            // When n is not a multiple of 3, the description is a text run followed by a CDATA
            // run. For example, n = 1 reads d<b>1</b>, with the markup kept as text.
            document += n % 3 ? "<description>d<![CDATA[<b>" + number + "</b>]]></description>"
                              : "<description>plain " + number + "</description>";
            // Each row pairs geometry markup with what PageFeatures must read. A refused point
            // before a line gives the line; a good point before a line gives the point; an empty
            // Point before a good one gives the later one.
            static const char* const kGeometries[][2] = {
                {"<Point><coordinates>5,1</coordinates></Point>", "point at 5"},
                {"<LineString><coordinates>1,2 3,4 5,6</coordinates></LineString>", "line of 3"},
                {"<Point><coordinates>1,x</coordinates></Point>"
                 "<LineString><coordinates>1,2 3,4</coordinates></LineString>",
                 "line of 2"},
                {"<Point><coordinates>7,1</coordinates></Point>"
                 "<LineString><coordinates>1,2 3,4</coordinates></LineString>",
                 "point at 7"},
                {"<Point/><Point><coordinates>9,1,2</coordinates></Point>", "point at 9"},
                {"", "none"},
            };
            // Rows repeat every six placemarks, so each combination occurs hundreds of times and
            // in each folder.
            const auto& geometry = kGeometries[n % std::size(kGeometries)];
            document += std::string(geometry[0]) + "</Placemark>\n";
            expected.push_back((n % 2 ? "odd " : "even ") + number + " | " +
                               (n % 3 ? "d<b>" + number + "</b>" : "plain " + number) + " | " +
                               std::to_string(id) + " | " + geometry[1]);
        }
    };
    // Expected shape: the Document folder holds three folders, each with 200 placemarks, an inner
    // folder of 300, and 200 more. One last placemark follows, giving 2101 placemarks in all.
    expected.push_back("folder doc");
    for (int f = 0; f < 3; ++f)
    {
        const std::string name = "F" + std::to_string(f);
        document += "<Folder><name>" + name + "</name>";
        expected.push_back("folder " + name);
        placemarks(200);
        document += "<Folder><name>" + name + " inner</name>";
        expected.push_back("folder " + name + " inner");
        placemarks(300);
        document += "</Folder>";
        expected.push_back("end " + name + " inner");
        placemarks(200);
        document += "</Folder>";
        expected.push_back("end " + name);
    }
    // One placemark after the last folder checks that reading resumes at the Document level after
    // nested folders close.
    placemarks(1);
    document += "</Document></kml>";
    expected.push_back("end doc");

    ASSERT_TRUE(serve("rest/orvalon/datas/many/data/path/doc.kml", document));
    const Layer layer = add("doc", "many", 2);
    ASSERT_TRUE(layer);
    auto root = Get(layer, "Feature3Ds").convert_cast<boost::shared_ptr<VXFeature3Ds>>();
    ASSERT_TRUE(root);
    std::vector<std::string> read;
    PageFeatures(root, read);
    EXPECT_EQ(expected, read);
}

namespace
{
/// The text in UTF-16 after a byte-order mark, little- or big-endian.
std::string Utf16Bytes(const std::u16string& text, bool littleEndian)
{
    // Each 16-bit unit becomes two bytes, with the mark U+FEFF first. For example, little-endian
    // gives FF FE and then '<' as 3C 00; big-endian swaps each pair.
    std::string bytes;
    for (const char16_t unit : u"\uFEFF" + text)
    {
        // Units are split with no surrogate handling, which is enough for the Latin-1 body passed
        // in below.
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}
} // namespace

TEST_F(VXLayer3DsTest, AFetchedKmlDocumentReadsAsItsCachedFileInEachEncoding)
{
    // Latin-1 characters only, so that every encoding below can hold the body.
    const std::u16string body =
        u"<kml><Document><Placemark id=\"7\"><name>Caf\u00E9 Zo\u00EB</name>"
        u"<Point><coordinates>1.5,2.5,3</coordinates></Point>"
        u"</Placemark></Document></kml>";
    // The declaration names the encoding. Every unit of the body is below 0x100, so each becomes
    // one byte unchanged.
    std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    std::string utf8;
    for (const char16_t unit : body)
    {
        latin1 += static_cast<char>(unit);
        // A two-byte UTF-8 form covers units below 0x800. For example, U+00E9 gives 0xC0|3 = 0xC3,
        // then 0x80|0x29 = 0xA9.
        if (unit < 0x80)
            utf8 += static_cast<char>(unit);
        else
            utf8 +=
                {static_cast<char>(0xC0 | (unit >> 6)), static_cast<char>(0x80 | (unit & 0x3F))};
    }
    // opens tells whether Add must give a layer. The cached file must equal the served bytes in
    // every case.
    const struct
    {
        const char* name;
        std::string served;
        bool opens;
    } cases[] = {
        {"UTF-8", utf8, true},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8, true},
        {"UTF-16LE", Utf16Bytes(body, true), true},
        {"UTF-16BE", Utf16Bytes(body, false), true},
        {"ISO-8859-1", latin1, true},
        {"an unknown encoding", "<?xml version=\"1.0\" encoding=\"x-none\"?>" + utf8, false},
        {"bytes that are not UTF-8", "<kml><Document><name>\xC3</name></Document></kml>", false},
        {"no KML root", "<gml><Document/></gml>", false},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Data names enc1 to enc8, one per case, so no case finds an earlier layer.
        const std::string data = "enc" + std::to_string(++n);
        ASSERT_TRUE(serve("rest/orvalon/datas/" + data + "/data/path/doc.kml", c.served));
        // Cleared so that Logged sees only the records of this add.
        QZR::QZLogFile::GetInstance()->ClearRecords();
        const Layer layer = add("doc", data, 2);
        EXPECT_EQ(c.served, readText(configPath("OGC/KML", data, "doc.kml")))
            << "the cache keeps the document as served, whether it reads or not";
        ASSERT_EQ(c.opens, static_cast<bool>(layer));
        if (!c.opens)
        {
            EXPECT_TRUE(Logged("EAe004")) << "the layer that did not open is logged";
            continue;
        }
        auto root = Get(layer, "Feature3Ds").convert_cast<boost::shared_ptr<VXFeature3Ds>>();
        ASSERT_TRUE(root);
        // The root's first item is the Document folder, and that folder's first item is the
        // placemark.
        auto document = Call(root, "get_Item", {0}).convert_cast<boost::shared_ptr<VXFeature3Ds>>();
        ASSERT_TRUE(document);
        auto placemark =
            Call(document, "get_Item", {0}).convert_cast<boost::shared_ptr<VXFeature3D>>();
        ASSERT_TRUE(placemark);
        // The name reads as the same UTF-8 bytes whichever encoding was served.
        EXPECT_EQ("Caf\xC3\xA9 Zo\xC3\xAB", Get(placemark, "Name").convert_cast<std::string>());
        EXPECT_EQ(7, Get(placemark, "ID").convert_cast<int>());
        auto point = Get(placemark, "Geometry").convert_cast<FB::JSAPIPtr>();
        ASSERT_TRUE(point);
        EXPECT_EQ(2.5, Get(point, "Y").convert_cast<double>());
        EXPECT_EQ(3.0, Get(point, "Z").convert_cast<double>());
    }
}

// A fetched KML document larger than the cache may keep opens no layer, and the refusal's record
// names the address it came from, not its cache file.
TEST_F(VXLayer3DsTest, AKmlDocumentTheCacheRefusesIsNamedByItsAddress)
{
    // The name alone is 5000 bytes, so the document exceeds the 4096-byte bound set next.
    ASSERT_TRUE(
        serve("rest/orvalon/datas/big/data/path/doc.kml",
              "<kml><Document><name>" + std::string(5000, 'b') + "</name></Document></kml>"));
    // Limits what the cache keeps to 4096 bytes until this object leaves scope.
    const gavrona::testsupport::ScopedCacheBound bound(4096);
    QZR::QZLogFile::GetInstance()->ClearRecords();
    EXPECT_FALSE(add("doc", "big", 2));
    EXPECT_TRUE(gavrona::testsupport::LogHolds("is not kept: " + m_server.baseUrl() +
                                               "/rest/orvalon/datas/big/data/path/doc.kml"));
    // The cache file's path must not appear in the log; only the address does.
    EXPECT_FALSE(gavrona::testsupport::LogHolds(configPath("OGC/KML", "big", "doc.kml")));
}

TEST_F(VXLayer3DsTest, APlacemarksIdentifierAndGeometryReadAndChangeAsThePageAsks)
{
    // Each placemark is looked up by its identifier before the page reads anything else of it;
    // one without a usable "id" counts on from the largest identifier before it.
    const struct
    {
        const char* placemark;
        // The ID the placemark must be found by: the one given, or one counted on when the id
        // attribute is missing or not a number, as 41 and 42 after 40.
        int id;
        int geometryType; // 0 for none
    } cases[] = {
        {"<Placemark id=\"40\"><Point><coordinates>1,2</coordinates></Point></Placemark>", 40, 101},
        {"<Placemark><name>next</name></Placemark>", 41, 0},
        {"<Placemark id=\"x\"><LineString><coordinates>1,2 3,4</coordinates></LineString>"
         "</Placemark>",
         42,
         103},
        {"<Placemark id=\"7\"><Point><coordinates>1,2 3,4</coordinates></Point>"
         "<Point><coordinates>5,6</coordinates></Point></Placemark>",
         7,
         101},
        {"<Placemark><Polygon/><MultiGeometry><Point><coordinates>5,6</coordinates></Point>"
         "</MultiGeometry></Placemark>",
         44,
         101},
    };
    // The placemarks go straight into one Document, in table order.
    std::string document = "<kml><Document>";
    for (const auto& c : cases)
        document += c.placemark;
    ASSERT_TRUE(serve("rest/orvalon/datas/ids/data/path/doc.kml", document + "</Document></kml>"));
    const Layer layer = add("doc", "ids", 2);
    ASSERT_TRUE(layer);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.placemark);
        // Looked up by ID before any other property is read, so the lookup itself has to resolve
        // counted IDs.
        auto found =
            Call(layer, "FindFeature3DByID", {c.id}).convert_cast<boost::shared_ptr<VXFeature3D>>();
        ASSERT_TRUE(found);
        EXPECT_EQ(c.id, Get(found, "ID").convert_cast<int>());
        auto geometry = Get(found, "Geometry").convert_cast<boost::shared_ptr<VXGeometry>>();
        ASSERT_EQ(c.geometryType != 0, static_cast<bool>(geometry));
        if (geometry)
        {
            EXPECT_EQ(c.geometryType, Get(geometry, "Type").convert_cast<int>());
            // A geometry carries its placemark's ID.
            EXPECT_EQ(c.id, Get(geometry, "ID").convert_cast<int>());
        }
    }
    // A new identifier is the one the placemark is found by, from a page object of its own too.
    auto root = Get(layer, "Feature3Ds").convert_cast<boost::shared_ptr<VXFeature3Ds>>();
    // The Document folder. Its second item is the placemark without an id, counted as 41.
    auto folder = Call(root, "get_Item", {0}).convert_cast<boost::shared_ptr<VXFeature3Ds>>();
    ASSERT_TRUE(folder);
    auto second = Call(folder, "get_Item", {1}).convert_cast<boost::shared_ptr<VXFeature3D>>();
    ASSERT_TRUE(second);
    // After the change, the old ID finds nothing and the new one finds the same placemark, with
    // its name.
    Set(second, "ID", 500);
    EXPECT_FALSE(
        Call(layer, "FindFeature3DByID", {41}).convert_cast<boost::shared_ptr<VXFeature3D>>());
    auto renamed =
        Call(layer, "FindFeature3DByID", {500}).convert_cast<boost::shared_ptr<VXFeature3D>>();
    ASSERT_TRUE(renamed);
    EXPECT_EQ("next", Get(renamed, "Name").convert_cast<std::string>());
    // A placemark read from a document keeps its own geometry: the page cannot give it one, as
    // it can to a feature of its own.
    const boost::shared_ptr<VXFeature3D> features[] = {boost::make_shared<VXFeature3D>(), second};
    for (const auto& feature : features)
    {
        auto point = boost::make_shared<VXGeoPoint3D>();
        Set(point, "X", 1.0);
        Set(feature, "Geometry", point);
    }
    EXPECT_FALSE(Get(features[0], "Geometry").is_null());
    EXPECT_TRUE(Get(second, "Geometry").is_null());
    EXPECT_TRUE(Get(renamed, "Geometry").is_null());
}

TEST_F(VXLayer3DsTest, HostileKmlOpensNoLayerAndFetchesNothing)
{
    // A file on the same server that the external entity points at. The request count for it must
    // stay zero.
    const std::string entityTarget = "/rest/orvalon/secret.txt";
    ASSERT_TRUE(serve("rest/orvalon/secret.txt", "<Placemark><name>leak</name></Placemark>"));
    // Ten nested entities, each made of ten references to the one before, so &l9; would expand to
    // 10^9 copies of "lol".
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE kml [\n<!ENTITY l0 \"lol\">\n";
    for (int i = 1; i < 10; ++i)
        laughs += "<!ENTITY l" + std::to_string(i) + " \"" +
                  [i]
        {
            std::string ten;
            for (int k = 0; k < 10; ++k)
                ten += "&l" + std::to_string(i - 1) + ";";
            return ten;
        }() + "\">\n";
    laughs += "]>\n<kml><Document><Placemark><name>&l9;</name></Placemark></Document></kml>";
    // A SYSTEM entity whose target is the served file above.
    const std::string external = "<?xml version=\"1.0\"?>\n<!DOCTYPE kml [<!ENTITY x SYSTEM \"" +
                                 m_server.baseUrl() + entityTarget +
                                 "\">]>\n<kml><Document>&x;</Document></kml>";
    // The third document stops inside a name; the fourth has a second root element after the
    // first.
    const std::string documents[] = {
        laughs,
        external,
        "<kml><Document><Placemark><name>open",
        "<kml><Document><Placemark><name>a</name></Placemark></Document></kml><kml/>",
    };
    // Cleared so that only requests made by the adds below are counted.
    m_server.server().clearRequests();
    int n = 0;
    for (const std::string& text : documents)
    {
        for (const int kind : {2, 102})
        {
            SCOPED_TRACE(std::to_string(n) + " as kind " + std::to_string(kind));
            const std::string data = "hostile" + std::to_string(++n);
            ASSERT_TRUE(serve("rest/orvalon/datas/" + data + "/data/path/doc." +
                                  (kind == 2 ? "kml" : "kmz"),
                              kind == 2 ? text : kmzBytes(text)));
            // An external entity is kept unexpanded and never fetched: that document opens.
            EXPECT_EQ(&text == &documents[1], static_cast<bool>(add("doc", data, kind)));
        }
    }
    // Two layers: the external-entity document as KML and as KMZ.
    EXPECT_EQ(2, Get(m_layers, "Count").convert_cast<int>());
    EXPECT_EQ(0u, m_server.server().requestCount(entityTarget)) << "no external entity fetched";
}

TEST_F(VXLayer3DsTest, KindsThatMakeNoLayerTouchNeitherServerNorCache)
{
    // A file at the path a server configuration of kind 15 would have.
    const std::filesystem::path cached = configPath("OSGB", "d", "lyr.gcp");
    // The file must still read "old" afterwards, whatever kinds were tried.
    writeText(cached, "old");
    m_server.server().clearRequests();
    // None of these kinds must make a layer through Add.
    for (const int kind : {0, 3, 8, 9, 11, 12, 15, 17, 21, 22})
    {
        SCOPED_TRACE(kind);
        // The configuration is served each time, so a refusal comes from the kind and not from a
        // missing file.
        ASSERT_TRUE(serveConfigue("d"));
        EXPECT_FALSE(add("lyr", "d", kind));
    }
    // No request at all, not even for the configuration. The loop below names any request that was
    // made.
    EXPECT_EQ(0u, m_server.server().requestCount());
    for (const auto& request : m_server.server().requests())
        ADD_FAILURE() << request.method << " " << request.path;
    EXPECT_EQ("old", readText(cached));
    EXPECT_EQ(0, Get(m_layers, "Count").convert_cast<int>());
}

TEST_F(VXLayer3DsTest, AFailedDownloadKeepsTheCachedConfiguration)
{
    const std::filesystem::path cached = configPath("Vectors", "roads", "roads.gcv");
    writeText(cached, "cached before");
    // A rule replaces the normal answer for one path; status 503 makes the configuration download
    // fail.
    gavrona::MapServerRule rule;
    rule.path = "/rest/orvalon/datas/roads/config";
    rule.status = 503;
    ASSERT_TRUE(m_server.server().setRule(rule));
    EXPECT_FALSE(add("roads", "roads", 10));
    // The failure leaves a record with the failed-download code.
    EXPECT_TRUE(Logged("EAg034"));
    EXPECT_EQ("cached before", readText(cached));

    // A transfer cut short is no configuration either.
    rule.status = 0;
    rule.body = kServedConfigue;
    rule.truncateAfter = 20;
    ASSERT_TRUE(m_server.server().setRule(rule));
    EXPECT_FALSE(add("roads", "roads", 10));
    EXPECT_EQ("cached before", readText(cached));

    // A KML document or archive that does not arrive whole leaves the cached one.
    for (const int kind : {2, 102})
    {
        SCOPED_TRACE(kind);
        const std::string file = kind == 2 ? "k.kml" : "k.kmz";
        const std::filesystem::path cachedKml = configPath("OGC/KML", "k", file);
        writeText(cachedKml, "cached kml");
        // A good document is served at the path, but the rule set next overrides the answer.
        ASSERT_TRUE(serve("rest/orvalon/datas/k/data/path/" + file, "<kml/>"));
        rule.path = "/rest/orvalon/datas/k/data/path/" + file;
        // Fields left over from the previous rule are cleared, so only the 404 applies.
        rule.truncateAfter.reset();
        rule.body.reset();
        rule.status = 404;
        ASSERT_TRUE(m_server.server().setRule(rule));
        EXPECT_FALSE(add("k", "k", kind));
        EXPECT_EQ("cached kml", readText(cachedKml));
        rule.status = 0;
        rule.body = "<kml><Document><name>cut short</name></Document></kml>";
        rule.truncateAfter = 20;
        ASSERT_TRUE(m_server.server().setRule(rule));
        EXPECT_FALSE(add("k", "k", kind));
        EXPECT_EQ("cached kml", readText(cachedKml));
    }
    // None of the failed adds listed anything.
    EXPECT_EQ(0, Get(m_layers, "Count").convert_cast<int>());
}

/// The log's records since it was last cleared, one "level code text" each, with `path`
/// written as "PATH" and `address` as "ADDRESS".
std::vector<std::string> RecordsSinceCleared(const std::string& path, const std::string& address)
{
    // An empty from leaves the text unchanged, so a caller with no path to mask can pass "". The
    // search resumes at the start of each replacement.
    const auto replaced = [](std::string text, const std::string& from, const char* to)
    {
        for (size_t at = text.find(from); !from.empty() && at != std::string::npos;
             at = text.find(from, at))
            text.replace(at, from.size(), to);
        return text;
    };
    std::vector<std::string> records;
    // Each record becomes "level code text". A record without a code gives two spaces, as in the
    // expected lists of the test below.
    for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
        records.push_back(std::to_string(record.level) + " " + record.code + " " +
                          replaced(replaced(record.text, path, "PATH"), address, "ADDRESS"));
    return records;
}

TEST_F(VXLayer3DsTest, AKmlDocumentIsCachedWholeOrItsAddFailsAsAFailedDownload)
{
    const std::string readable = "<kml><Document><Placemark><name>p</name><Point><coordinates>"
                                 "1,2,3</coordinates></Point></Placemark></Document></kml>";
    const std::string unreadable = "<kml><Document><Placemark><name>open";
    const std::vector<std::string> nothing;
    // A document that is cached but does not parse leaves three records: the parser's error, the
    // end of streaming, and the layer-failure code naming the cached path.
    const std::vector<std::string> notRead = {
        "400  QZMarkup: cannot load PATH: Start-end tags mismatch at byte 35",
        "400  the layer's data could not be read, its streaming ends: PATH",
        "400 EAe004 PATH",
    };
    // Nothing of the read is logged when the document cannot be kept.
    const std::vector<std::string> notWritten = {
        "400  QZFile::WriteCacheFile \"PATH\": the path is a folder",
        "400 EAg034 Download failed: ADDRESS/data/path/doc.kml",
    };
    const struct
    {
        const char* name;
        const std::string& served;
        bool folderInTheWay; // else an older cached file is there
        // Whether Add must give a layer.
        bool adds;
        // The exact records expected since the log was cleared, in order.
        const std::vector<std::string>& records;
    } cases[] = {
        {"read and written", readable, false, true, nothing},
        {"not read, written", unreadable, false, false, notRead},
        {"read, not written", readable, true, false, notWritten},
        {"neither read nor written", unreadable, true, false, notWritten},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string data = "cached" + std::to_string(++n);
        const std::string served = "rest/orvalon/datas/" + data + "/data/path/doc.kml";
        ASSERT_TRUE(serve(served, c.served));
        const std::filesystem::path cached = configPath("OGC/KML", data, "doc.kml");
        // A folder at the cache file's path makes the write fail. Otherwise an older file stands
        // where the download must replace it.
        if (c.folderInTheWay)
            std::filesystem::create_directories(cached / "kept");
        else
            writeText(cached, "older");
        const int count = Get(m_layers, "Count").convert_cast<int>();
        const int live = LiveLayers();
        QZR::QZLogFile::GetInstance()->ClearRecords();
        QZR::QZCallJournal::Clear();

        EXPECT_EQ(c.adds, static_cast<bool>(add("doc", data, 2)));
        EXPECT_EQ(count + c.adds, Get(m_layers, "Count").convert_cast<int>());
        // One more live engine layer only when the add succeeds. A document that is cached but
        // does not read leaves no layer behind.
        EXPECT_EQ(live + c.adds, LiveLayers());
        // The engine is asked to add the layer whenever the file was written, even when reading it
        // fails afterwards.
        EXPECT_EQ(!c.folderInTheWay, Journaled("QZLayer3Ds::AddLayer(" + cached.string() + ")"));
        // A failed write leaves the folder in the way untouched; a successful write replaces
        // "older" with the served bytes.
        if (c.folderInTheWay)
            EXPECT_TRUE(std::filesystem::is_directory(cached / "kept"));
        else
            EXPECT_EQ(c.served, readText(cached));
        // Paths and addresses are masked, so the comparison covers codes, levels and wording only.
        EXPECT_EQ(c.records, RecordsSinceCleared(cached.string(), server() + "/datas/" + data));
    }
}

// A configuration download that fails leaves one record, "EAg034" with the address and the
// downloader's reason, whatever the reason.
TEST_F(VXLayer3DsTest, AFailedDownloadLeavesOneRecordWithItsReason)
{
    gavrona::MapServerRule rule;
    rule.path = "/rest/orvalon/datas/roads/config";
    // Two error statuses and one transfer cut short, each with the reason text its record must
    // hold.
    const struct
    {
        int status;
        std::optional<size_t> truncateAfter;
        const char* reason;
    } cases[] = {
        {404, std::nullopt, "(HTTP status 404)"},
        {503, std::nullopt, "(HTTP status 503)"},
        {0, 20, "("},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason);
        rule.status = c.status;
        rule.body = kServedConfigue;
        rule.truncateAfter = c.truncateAfter;
        ASSERT_TRUE(m_server.server().setRule(rule));
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(add("roads", "roads", 10));
        const std::vector<std::string> records =
            RecordsSinceCleared("", server() + "/datas/roads/config");
        std::string all;
        for (const std::string& record : records)
            all += record + "\n";
        // Exactly one record, whatever the reason; all records are printed when the count differs.
        ASSERT_EQ(1u, records.size()) << all;
        // The record starts with the level, the code and the address, then a space before the
        // reason.
        EXPECT_EQ(0u, records[0].find("400 EAg034 Download failed: ADDRESS ")) << records[0];
        // For a cut transfer only an opening parenthesis is required, since the reason text there
        // is the downloader's own.
        EXPECT_NE(std::string::npos, records[0].find(c.reason)) << records[0];
    }
}

// A server that does not answer leaves "Add" the local cache, and one record that names the call
// and the address.
TEST_F(VXLayer3DsTest, AServerThatDoesNotAnswerLeavesTheLocalCache)
{
    // A port nothing listens on, so the server never answers.
    const std::string offline =
        "http://127.0.0.1:" + std::to_string(closedPort()) + "/rest/orvalon";
    // The cache layout for that server: Models for kind 7, then the data city and the layer's file
    // blocks.gcm.
    const std::filesystem::path cached = serverFolder(offline) / "Models" / "city" / "blocks.gcm";
    writeText(cached, kServedConfigue);
    // An access key is registered for this address; the layer opened from the cache must carry it.
    g_dictCacheAccessKeys.With([&](auto& keys) { keys.SetAt(u(offline), u("KEY0")); });

    const Layer layer = Call(m_layers, "Add", {offline, "blocks", "city", 7}).convert_cast<Layer>();
    ASSERT_TRUE(layer);
    EXPECT_EQ("KEY0", layer->GetQZLayer3D()->GetAccessKey().ToStd());
    // An empty server URL shows the layer came from the cache and that nothing was fetched.
    EXPECT_EQ("", layer->GetQZLayer3D()->GetServerURL().ToStd()) << "nothing was fetched";
    QZR::QZLogFile::GetInstance()->ClearRecords();
    // The second Add names data with no cached configuration, so it fails and logs.
    EXPECT_FALSE(Call(m_layers, "Add", {offline, "other", "city", 7}).convert_cast<Layer>())
        << "no configuration in the cache";
    // One record, naming the call and the address asked, not the server's root alone.
    const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("EAf013", records[0].code);
    // The record's text starts with the call's name and the full address asked, followed by the
    // reason in parentheses.
    const std::string named = "Layer3Ds.Add: the server " + offline + " does not answer (";
    EXPECT_EQ(0u, records[0].text.find(named)) << records[0].text;
}

TEST_F(VXLayer3DsTest, AddNeedsALoginAndAnAccessKey)
{
    ASSERT_TRUE(serveConfigue("roads"));
    // A base path on the same server with no session and no login.
    const std::string unknown = m_server.baseUrl() + "/other";
    EXPECT_FALSE(Call(m_layers, "Add", {unknown, "roads", "roads", 10}).convert_cast<Layer>())
        << "no session and no login";
    // With no session, Add does not even ask this path for the configuration.
    EXPECT_EQ(0u, m_server.server().requestCount("/other/datas/roads/config"));

    // The access-key answer is an empty string element, which counts as no key, so Add fails and
    // lists nothing.
    ASSERT_TRUE(serve("rest/orvalon/cacheaccesskey.xml", "<string></string>"));
    EXPECT_FALSE(add("roads", "roads", 10)) << "no access key";
    EXPECT_EQ(0, Get(m_layers, "Count").convert_cast<int>());
}

TEST_F(VXLayer3DsTest, AddGivesBackTheWrapperOfTheSameData)
{
    ASSERT_TRUE(serveConfigue("roads"));
    ASSERT_TRUE(serveConfigue("roads2"));
    const Layer first = add("roads", "roads", 10);
    ASSERT_TRUE(first);
    // A second Add of the same name and data gives the listed wrapper and fetches nothing more, so
    // the request count stays at one.
    EXPECT_EQ(first, add("roads", "roads", 10));
    EXPECT_EQ(1u, m_server.server().requestCount("/rest/orvalon/datas/roads/config"));
    const Layer second = add("roads", "roads2", 10);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    // The same layer name with other data makes a second layer, so the engine lists two layers
    // named roads.
    EXPECT_EQ((std::vector<std::string>{"roads", "roads"}), order());
}

TEST_F(VXLayer3DsTest, ConfigurationRewriteKeepsTheEnginesPlaces)
{
    // Case 1: a missing net path is placed right after Version, a missing store type right after
    // CacheName, and the local path is emptied. Case 2: existing entries are replaced where they
    // stand. Case 3: missing entries are appended at the end.
    const struct
    {
        const char* served;
        const char* expected; // the root's children afterwards
    } cases[] = {
        {"<ovl:Version>5</ovl:Version><ovl:CacheName>c</ovl:CacheName>"
         "<ovl:LocalCachePath>x</ovl:LocalCachePath>",
         "ovl:Version=5;ovl:NetCachePath=S;ovl:CacheName=c;ovl:StoreType=SingleFile;"
         "ovl:LocalCachePath=;"},
        {"<ovl:NetCachePath>old</ovl:NetCachePath><ovl:Version>5</ovl:Version>"
         "<ovl:StoreType>Loose</ovl:StoreType><ovl:CacheName>c</ovl:CacheName>",
         "ovl:NetCachePath=S;ovl:Version=5;ovl:StoreType=SingleFile;ovl:CacheName=c;"},
        // The local path before the store type is not reached by the search.
        {"<ovl:LocalCachePath>x</ovl:LocalCachePath><ovl:CacheName>c</ovl:CacheName>",
         "ovl:LocalCachePath=x;ovl:CacheName=c;ovl:StoreType=SingleFile;ovl:NetCachePath=S;"},
    };
    gavrona::layerstest::ScratchFolder files;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.served);
        // The same file is overwritten for each case.
        const std::filesystem::path path = files.path("c.gcv");
        writeText(path, configue(c.served, "GavronaGlobalCache_Unicode"));
        // Rewrites the file in place, with "S" as the net cache path.
        ASSERT_TRUE(CacheConfigueFile::RewriteAddedConfigue(u(path.string()), u("S")));
        QZR::QZMarkup markup;
        ASSERT_TRUE(markup.Load(u(path.string())));
        ASSERT_TRUE(markup.FindElem(u("GavronaGlobalCache_Unicode")));
        std::string children;
        // Lists the root's children as tag=data pairs, so the order and the content of the rewrite
        // are compared in one string.
        while (markup.FindChildElem())
            children +=
                markup.GetChildTagName().ToStd() + "=" + markup.GetChildData().ToStd() + ";";
        EXPECT_EQ(c.expected, children);
    }
    const std::filesystem::path other = files.path("other.gcv");
    const std::string untouched = configue("<ovl:Version>5</ovl:Version>", "SomethingElse");
    writeText(other, untouched);
    // A root of another name is not rewritten: the call gives false and the file stays byte for
    // byte.
    EXPECT_FALSE(CacheConfigueFile::RewriteAddedConfigue(u(other.string()), u("S")));
    EXPECT_EQ(untouched, readText(other));
}

TEST_F(VXLayer3DsTest, GetItemGivesTheListedWrapperByNameOrIndex)
{
    const Layer a = onlineMap("a");
    const Layer b = onlineMap("b");
    // Added to the engine alone, bare takes index 0 with no wrapper, so the order is bare, b, a.
    m_scene->GetLayer3Ds()->AddLayer(22, u(""), u(""), u("bare"), u(""), false);
    EXPECT_EQ(b, Call(m_layers, "get_Item", {1}).convert_cast<Layer>());
    EXPECT_EQ(a, Call(m_layers, "get_Item", {"a"}).convert_cast<Layer>());
    // A whole double works as an index: 2.0 is a.
    EXPECT_EQ(a, Call(m_layers, "get_Item", {2.0}).convert_cast<Layer>());
    // Null for an empty or unknown name, for indexes out of range, for an array key, and for bare
    // whether asked by name or by its index 0.
    for (const FB::variant& key : {FB::variant(""),
                                   FB::variant(-1),
                                   FB::variant(3),
                                   FB::variant("bare"),
                                   FB::variant(0),
                                   FB::variant("zzz"),
                                   FB::variant(FB::VariantList{})})
        EXPECT_TRUE(Call(m_layers, "get_Item", {key}).is_null());
    // IndexOf counts in the engine order, so b is at 1 behind bare; an unknown name gives -1.
    EXPECT_EQ(1, Call(m_layers, "IndexOf", {"b"}).convert_cast<int>());
    EXPECT_EQ(-1, Call(m_layers, "IndexOf", {"zzz"}).convert_cast<int>());
}

TEST_F(VXLayer3DsTest, TheNewestListedWrapperOfALayerAnswersUntilItGoes)
{
    const Layer first = onlineMap("shared");
    ASSERT_TRUE(first);
    QZR::QZLayer3D* layer = first->GetQZLayer3D();
    // Makes another non-owning wrapper of the same engine layer, as a second page view would be.
    auto view = [layer]
    {
        auto wrapper = boost::make_shared<VXLayer3D>();
        wrapper->SetOwnership(false);
        wrapper->SetQZLayer3D(layer);
        return wrapper;
    };
    const Layer second = view();
    // The newer listed wrapper of the same layer answers get_Item.
    m_layers->AddWrapper(second);
    EXPECT_EQ(second, Call(m_layers, "get_Item", {"shared"}).convert_cast<Layer>());
    // Removing the wrapper of the layer takes out the newest one, so the older wrapper answers
    // again.
    EXPECT_TRUE(m_layers->RemoveWrapperOfLayer(layer));
    EXPECT_EQ(first, Call(m_layers, "get_Item", {"shared"}).convert_cast<Layer>());
    EXPECT_EQ(first, m_layers->FindWrapperOfLayer(layer));

    // A wrapper listed before it held a layer is found once it holds one.
    const Layer late = boost::make_shared<VXLayer3D>();
    // Listed while still empty. Its ownership and layer are set only afterwards, and the lookup
    // still finds it.
    m_layers->AddWrapper(late);
    late->SetOwnership(false);
    late->SetQZLayer3D(layer);
    EXPECT_EQ(late, m_layers->FindWrapperOfLayer(layer));
}

// A scene's layers get their objects from their seeds whenever the page asks, in any order: each
// from the seed given last, a layer removed first leaving nothing behind, and seeds given after
// many were taken answering as well. Enough layers that the seed table grows several times.
TEST_F(VXLayer3DsTest, SeededLayersGetTheObjectsOfTheirLastSeedsInAnyOrder)
{
    QZR::QZLayer3Ds* engine = m_scene->GetLayer3Ds();
    // The unary plus turns each captureless lambda into a plain function pointer, the form the
    // seeds here are given.
    const auto makeLayer = +[]() -> Layer { return boost::make_shared<VXLayer3D>(); };
    const auto makeVolume = +[]() -> Layer { return boost::make_shared<VXLayer3DVolumeFile>(); };
    // Ordered by name, so the strides below walk a sorted list.
    std::map<std::string, std::string> expected; // layer name to data name
    std::vector<std::string> removed;
    // Each layer is added to the engine only. Its wrapper is made later from the seed, with data
    // "d" + i.
    const auto seedLayers = [&](int from, int to)
    {
        for (int i = from; i < to; ++i)
        {
            const std::string name = "s" + std::to_string(i);
            QZR::QZLayer3D* layer = engine->AddLayer(22, u(""), u(""), u(name), u(""), false);
            ASSERT_TRUE(layer);
            m_layers->AddWrapperSeed(layer, {makeLayer, "d" + std::to_string(i), u(name + ".gcv")});
            expected[name] = "d" + std::to_string(i);
            // s0, s3, s6 and so on are seeded a second time with a volume wrapper and data "r" +
            // i.
            if (i % 3 == 0)
            {
                // A later seed of the layer replaces the earlier one.
                m_layers->AddWrapperSeed(layer,
                                         {makeVolume, "r" + std::to_string(i), u(name + ".gcvo")});
                expected[name] = "r" + std::to_string(i);
            }
        }
    };
    const auto item = [&](const std::string& name)
    { return Call(m_layers, "get_Item", {name}).convert_cast<Layer>(); };
    const auto askAll = [&](int step)
    {
        // Every layer once, in an order of its own (the step is prime to the count).
        std::vector<std::string> names;
        for (const auto& entry : expected)
            names.push_back(entry.first);
        // at advances by step modulo the count. With a step that shares no factor with the count,
        // it visits each name once before repeating.
        for (size_t k = 0, at = 0; k < names.size(); ++k, at = (at + step) % names.size())
        {
            const std::string& name = names[at];
            SCOPED_TRACE(name);
            const Layer wrapper = item(name);
            ASSERT_TRUE(wrapper);
            EXPECT_EQ(engine->GetLayer(u(name)), wrapper->GetQZLayer3D());
            EXPECT_EQ(expected[name], wrapper->GetDataName());
            // Only a wrapper made by the volume seed is expected to have MinDataValue, which tells
            // which seed made it.
            EXPECT_EQ(expected[name][0] == 'r', wrapper->HasProperty("MinDataValue"));
            // A second ask gives the same wrapper, so each layer's object is made once.
            EXPECT_EQ(wrapper, item(name));
        }
    };

    ASSERT_NO_FATAL_FAILURE(seedLayers(0, 700));
    // Every fifth layer is removed before any is asked for: s0, s5 up to s695, 140 in all, leaving
    // 560. s0, s15 and so on had also had their seeds replaced.
    for (int i = 0; i < 700; i += 5)
    {
        const std::string name = "s" + std::to_string(i);
        ASSERT_TRUE(Call(m_layers, "RemoveAt", {name}).convert_cast<bool>()) << name;
        expected.erase(name);
        removed.push_back(name);
    }
    askAll(7);
    // Seeds given after most were taken.
    ASSERT_NO_FATAL_FAILURE(seedLayers(700, 760));
    // With 60 more layers the count is 620, which 11 does not divide, so every layer is asked
    // exactly once.
    askAll(11);
    for (const std::string& name : removed)
        EXPECT_FALSE(item(name)) << name;
    // "Add" of a seeded layer's name and data gives that layer's object.
    ASSERT_NO_FATAL_FAILURE(seedLayers(760, 761));
    // s760 keeps its first seed, since 760 is not a multiple of 3. Add of its name and data d760
    // gives the seeded layer's wrapper.
    const Layer added = Call(m_layers, "Add", {server(), "s760", "d760", 10}).convert_cast<Layer>();
    ASSERT_TRUE(added);
    EXPECT_EQ(engine->GetLayer(u("s760")), added->GetQZLayer3D());
    EXPECT_EQ(added, item("s760"));
}

TEST_F(VXLayer3DsTest, MovesKeepTheEngineOrder)
{
    for (const char* name : {"a", "b", "c", "d"})
        ASSERT_TRUE(onlineMap(name));
    // Each new online map goes in front, so a, b, c, d are listed as d, c, b, a.
    ASSERT_EQ((std::vector<std::string>{"d", "c", "b", "a"}), order()) << "new layers go first";
    // Steps run on the order the previous step left. From d,c,b,a: MoveToTop(3) lifts a to the
    // front; MoveUp(2) swaps b with c; MoveUp(0) and MoveDown(3) fail at the ends; MoveTo(0,4)
    // fails with four layers.
    const struct
    {
        const char* move;
        FB::VariantList args;
        bool result;
        std::vector<std::string> order;
    } steps[] = {
        {"MoveToTop", {3}, true, {"a", "d", "c", "b"}},
        {"MoveToBottom", {0}, true, {"d", "c", "b", "a"}},
        {"MoveUp", {2}, true, {"d", "b", "c", "a"}},
        {"MoveUp", {0}, false, {"d", "b", "c", "a"}},
        {"MoveDown", {3}, false, {"d", "b", "c", "a"}},
        {"MoveDown", {0}, true, {"b", "d", "c", "a"}},
        {"MoveTo", {0, 2}, true, {"d", "c", "b", "a"}},
        {"MoveTo", {0, 4}, false, {"d", "c", "b", "a"}},
        {"MoveToTop", {-1}, false, {"d", "c", "b", "a"}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.move);
        EXPECT_EQ(step.result, Call(m_layers, step.move, step.args).convert_cast<bool>());
        EXPECT_EQ(step.order, order());
    }
    // After the moves c sits at index 1, and get_Item by index and by name give the same wrapper.
    EXPECT_EQ(Call(m_layers, "get_Item", {"c"}).convert_cast<Layer>(),
              Call(m_layers, "get_Item", {1}).convert_cast<Layer>())
        << "wrappers follow their layers";
}

TEST_F(VXLayer3DsTest, IndexesAtTheEndsOfIntFailAndChangeNothing)
{
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(onlineMap(name));
    const std::vector<std::string> before = order();
    const int count = Get(m_layers, "Count").convert_cast<int>();
    // The ends of int, and the nearest bad indexes around 0 to count - 1, which is 2 with three
    // layers.
    for (const int index : {INT_MAX, INT_MIN, -1, count, count + 1})
    {
        SCOPED_TRACE(index);
        // Each list holds the method name first and its arguments after, with the index in every
        // position a method takes one.
        const FB::VariantList calls[] = {{"MoveTo", index, 0},
                                         {"MoveTo", 0, index},
                                         {"MoveToTop", index},
                                         {"MoveToBottom", index},
                                         {"MoveUp", index},
                                         {"MoveDown", index},
                                         {"RemoveAt", index}};
        for (const FB::VariantList& call : calls)
        {
            SCOPED_TRACE(call[0].convert_cast<std::string>());
            const FB::VariantList args(call.begin() + 1, call.end());
            EXPECT_FALSE(
                Call(m_layers, call[0].convert_cast<std::string>(), args).convert_cast<bool>());
        }
        // get_Item at the same index gives null, and the order is unchanged after every call.
        EXPECT_TRUE(Call(m_layers, "get_Item", {index}).is_null());
        EXPECT_EQ(before, order());
    }
    // Beyond the last index a layer goes last; a negative position is refused.
    const Layer past = freeLayer("past");
    EXPECT_FALSE(Call(m_layers, "Insert", {past, INT_MIN}).convert_cast<bool>());
    // A position past the end puts the layer last: INT_MAX lands at index count, which is 3.
    EXPECT_TRUE(Call(m_layers, "Insert", {past, INT_MAX}).convert_cast<bool>());
    EXPECT_EQ("past", order().back());
    EXPECT_EQ(count, Call(m_layers, "IndexOf", {"past"}).convert_cast<int>());
}

TEST_F(VXLayer3DsTest, InsertTakesOnlyALayerItsWrapperAloneOwns)
{
    ASSERT_TRUE(onlineMap("a"));
    ASSERT_TRUE(onlineMap("b"));
    const Layer free = freeLayer("free");
    // A negative position is refused, and the wrapper keeps owning its layer.
    EXPECT_FALSE(Call(m_layers, "Insert", {free, -1}).convert_cast<bool>());
    // Position 1 within b, a gives b, free, a; the collection takes the ownership.
    EXPECT_TRUE(Call(m_layers, "Insert", {free, 1}).convert_cast<bool>());
    EXPECT_EQ((std::vector<std::string>{"b", "free", "a"}), order());
    EXPECT_FALSE(free->GetOwnership());
    EXPECT_EQ(free, Call(m_layers, "get_Item", {"free"}).convert_cast<Layer>());

    // A wrapper already listed is refused, and so is a layer whose name is taken; the refused twin
    // keeps its ownership.
    EXPECT_FALSE(Call(m_layers, "Insert", {free, 0}).convert_cast<bool>()) << "held already";
    const Layer twin = freeLayer("free");
    EXPECT_FALSE(Call(m_layers, "Insert", {twin, 0}).convert_cast<bool>()) << "name taken";
    EXPECT_TRUE(twin->GetOwnership());
    const Layer last = freeLayer("last");
    // 99 is past the end, so last goes last.
    EXPECT_TRUE(Call(m_layers, "Insert", {last, 99}).convert_cast<bool>());
    EXPECT_EQ("last", order().back());

    // A layer of another element's collection stays where it is.
    FB::PluginWindowWin window{10, 10};
    QZR::QZScene3D otherScene(window.getHWND());
    auto others = boost::make_shared<VXLayer3Ds>();
    const auto otherHost = EngineSceneHost::Over(&otherScene);
    others->SetScene(SceneLink(otherHost));
    const Layer foreign =
        Call(others, "AddOnlineMap", {"foreign", 23, "", "", true}).convert_cast<Layer>();
    ASSERT_TRUE(foreign);
    EXPECT_FALSE(Call(m_layers, "Insert", {foreign, 0}).convert_cast<bool>());
    EXPECT_EQ(otherScene.GetLayer3Ds(), foreign->GetQZLayer3D()->GetLayer3Ds());
    // b, free, a and last; foreign was not added.
    EXPECT_EQ(4, Get(m_layers, "Count").convert_cast<int>());
    // Unlinked before otherScene leaves scope at the end of the test.
    others->SetScene(SceneLink());
}

TEST_F(VXLayer3DsTest, RemovingALayerUnbindsEveryPageObjectOfIt)
{
    ASSERT_TRUE(serveConfigue("roads"));
    const Layer roads = add("roads", "roads", 10);
    const Layer keep = onlineMap("keep");
    ASSERT_TRUE(roads && keep);
    auto selection = Get(roads, "Selection3D").convert_cast<boost::shared_ptr<VXSelection3D>>();
    // The selection holds one entry, so its reading 0 after removal shows it was cleared.
    Call(selection, "Add", {5});
    auto selectionLayer = Get(selection, "Layer3D").convert_cast<Layer>();
    auto style = Get(roads, "Style3D").convert_cast<boost::shared_ptr<VXGeoStyle3D>>();
    auto selectStyle = Get(selection, "Style3D").convert_cast<boost::shared_ptr<VXGeoStyle3D>>();
    ASSERT_TRUE(selection && selectionLayer && style && selectStyle);
    const int live = LiveLayers();

    // An empty name, an unknown name and index 2 of two layers each find nothing and remove
    // nothing.
    EXPECT_FALSE(Call(m_layers, "RemoveAt", {""}).convert_cast<bool>());
    EXPECT_FALSE(Call(m_layers, "RemoveAt", {"zzz"}).convert_cast<bool>());
    EXPECT_FALSE(Call(m_layers, "RemoveAt", {2}).convert_cast<bool>());
    EXPECT_TRUE(Call(m_layers, "RemoveAt", {"roads"}).convert_cast<bool>());
    // One live engine layer fewer after the removal.
    EXPECT_EQ(live - 1, LiveLayers());
    EXPECT_EQ((std::vector<std::string>{"keep"}), order());

    // Both the listed wrapper and the selection's wrapper lose the layer. Getters give empty
    // defaults and a setter does nothing.
    for (const Layer& wrapper : {roads, selectionLayer})
    {
        EXPECT_EQ(nullptr, wrapper->GetQZLayer3D());
        EXPECT_EQ("", Get(wrapper, "Name").convert_cast<std::string>());
        EXPECT_EQ(-1, Get(wrapper, "UpdateSize").convert_cast<int>());
        EXPECT_TRUE(Get(wrapper, "Bounds").is_null());
        Set(wrapper, "Caption", "after");
    }
    EXPECT_EQ(nullptr, style->GetQZStyle());
    EXPECT_EQ(nullptr, selectStyle->GetQZStyle());
    Set(style, "LineWidth", 2.0);
    // A style without an engine style keeps nothing: the set is dropped and 0 reads back.
    EXPECT_EQ(0.0, Get(style, "LineWidth").convert_cast<double>());
    EXPECT_EQ(0, Get(selection, "Count").convert_cast<int>());
    // Adding to the selection of a removed layer gives -1.
    EXPECT_EQ(-1, Call(selection, "Add", {6}).convert_cast<int>());
    EXPECT_TRUE(Call(m_layers, "get_Item", {"roads"}).is_null());

    // Removing the last layer by index unbinds its wrapper too.
    EXPECT_TRUE(Call(m_layers, "RemoveAt", {0}).convert_cast<bool>());
    EXPECT_EQ(nullptr, keep->GetQZLayer3D());
}

// A removal that finds nothing removes nothing and logs what the page passed: the name, or the
// position as given, never the position a name lookup came to.
TEST_F(VXLayer3DsTest, ARemovalThatFindsNothingLogsTheKeyThePageGave)
{
    for (const char* name : {"a", "b"})
        ASSERT_TRUE(onlineMap(name));
    // The warning names the key as the page gave it: a name, or a position with the count of 2.
    const struct
    {
        FB::variant key;
        const char* warning;
    } cases[] = {
        {std::string("zzz"),
         "RemoveAt: the layer collection has no entry named \"zzz\" "
         "(names are case-sensitive)"},
        {std::string("A"),
         "RemoveAt: the layer collection has no entry named \"A\" "
         "(names are case-sensitive)"},
        {std::string(""),
         "RemoveAt: the layer collection has no entry named \"\" "
         "(names are case-sensitive)"},
        {2, "RemoveAt: no entry at position 2 of 2"},
        {7, "RemoveAt: no entry at position 7 of 2"},
        {-3, "RemoveAt: no entry at position -3 of 2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.warning);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(Call(m_layers, "RemoveAt", {c.key}).convert_cast<bool>());
        // Exactly one warning, with this text, for each key.
        gavrona::testsupport::ExpectOneWarning(c.warning);
    }
    // No case removed anything.
    EXPECT_EQ(2, Get(m_layers, "Count").convert_cast<int>());
}

TEST_F(VXLayer3DsTest, RemoveAllReleasesEveryLayer)
{
    const Layer a = onlineMap("a");
    const Layer b = onlineMap("b");
    const int live = LiveLayers();
    Call(m_layers, "RemoveAll");
    // Both layers released, with no listed entry left.
    EXPECT_EQ(live - 2, LiveLayers());
    EXPECT_EQ(0, Get(m_layers, "Count").convert_cast<int>());
    EXPECT_EQ(nullptr, a->GetQZLayer3D());
    EXPECT_EQ(nullptr, b->GetQZLayer3D());
    // The release goes through the engine collection and ends with a scene refresh.
    EXPECT_TRUE(Journaled("QZLayer3Ds::Release"));
    EXPECT_TRUE(Journaled("QZScene3D::Refresh"));
    // After the release no wrapper is listed, not even for a null layer.
    EXPECT_FALSE(m_layers->FindWrapperOfLayer(nullptr));
}

TEST_F(VXLayer3DsTest, PageObjectsOutliveTheEngineScene)
{
    const Layer layer = onlineMap("a");
    auto selection = Get(layer, "Selection3D").convert_cast<boost::shared_ptr<VXSelection3D>>();
    ASSERT_TRUE(selection);
    // The collection is unlinked and the scene destroyed while page objects are still held.
    m_layers->SetScene(SceneLink());
    m_scene.reset();
    // Each read afterwards gives an empty value, and Insert and RemoveAll find no scene to act on.
    EXPECT_EQ("", Get(layer, "Name").convert_cast<std::string>());
    EXPECT_EQ(0, Get(selection, "Count").convert_cast<int>());
    EXPECT_TRUE(Get(selection, "Layer3D").convert_cast<Layer>()->GetQZLayer3D() == nullptr);
    EXPECT_EQ(0, Get(m_layers, "Count").convert_cast<int>());
    EXPECT_TRUE(Call(m_layers, "get_Item", {0}).is_null());
    EXPECT_FALSE(Call(m_layers, "Insert", {freeLayer("x"), 0}).convert_cast<bool>());
    Call(m_layers, "RemoveAll");
}

TEST_F(VXLayer3DsTest, AddOnlineMapTakesTheOnlineKindsOnly)
{
    // Kind 23 with two extra strings and keepPosition false.
    const Layer first =
        Call(m_layers, "AddOnlineMap", {"streets", 23, "t1", "t2", false}).convert_cast<Layer>();
    ASSERT_TRUE(first);
    EXPECT_EQ(23, Get(first, "Type").convert_cast<int>());
    EXPECT_EQ("streets", Get(first, "DataName").convert_cast<std::string>());
    EXPECT_TRUE(Journaled("QZLayer3Ds::AddLayer(record 23,streets,1)"));
    ASSERT_TRUE(Call(m_layers, "AddOnlineMap", {"sat", 24, "", "", false}).convert_cast<Layer>());
    // With false the new layer goes to the bottom, after streets.
    EXPECT_EQ((std::vector<std::string>{"streets", "sat"}), order()) << "moved to the bottom";
    ASSERT_TRUE(Call(m_layers, "AddOnlineMap", {"top", 22, "", "", true}).convert_cast<Layer>());
    // With true the new layer stays at the top.
    EXPECT_EQ("top", order().front());
    // 21, 25 and 10 are not taken as online kinds: null.
    for (const int kind : {21, 25, 10})
        EXPECT_TRUE(Call(m_layers, "AddOnlineMap", {"x", kind, "", "", true}).is_null());
    // A name that leads up a folder is refused: null.
    EXPECT_TRUE(Call(m_layers, "AddOnlineMap", {"../up", 22, "", "", true}).is_null());
}

TEST_F(VXLayer3DsTest, CreateLayer3DMakesTheWrapperOfTheKind)
{
    // A null parameter gives null.
    EXPECT_TRUE(Call(m_layers, "CreateLayer3D", {FB::FBNull()}).is_null());
    // Kind 15 makes the OSGB wrapper, kind 21 the volume wrapper, and kind 11 a wrapper of neither
    // class.
    const struct
    {
        int kind;
        const char* name;
    } cases[] = {{15, "city"}, {21, "cloud"}, {11, "wms"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        auto param = boost::make_shared<VXLayer3DURLParam>();
        Set(param, "LayerType", c.kind);
        Set(param, "LayerName", c.name);
        Set(param, "DataName", std::string(c.name) + "-data");
        // Two comma-separated sub-layer names; the wms layer reports two sub-layers below.
        Set(param, "LayersID", "a,b");
        // The time in the XML reaches the parameter record as its data time.
        Call(param, "SetXml", {"<c><ovl:ConfigueDataTime>2021-05-01</ovl:ConfigueDataTime></c>"});
        const Layer layer = Call(m_layers, "CreateLayer3D", {param}).convert_cast<Layer>();
        ASSERT_TRUE(layer);
        EXPECT_EQ(c.kind == 15, bool(boost::dynamic_pointer_cast<VXLayer3DOSGBFile>(layer)));
        EXPECT_EQ(c.kind == 21, bool(boost::dynamic_pointer_cast<VXLayer3DVolumeFile>(layer)));
        EXPECT_EQ(c.name, Get(layer, "Name").convert_cast<std::string>());
        EXPECT_EQ(std::string(c.name) + "-data",
                  Get(layer, "DataName").convert_cast<std::string>());
        // The created layer is listed at index 0 and its wrapper does not own it.
        EXPECT_FALSE(layer->GetOwnership());
        EXPECT_EQ(layer, Call(m_layers, "get_Item", {0}).convert_cast<Layer>());
        const QZR::QZLayerURLParameter& record = param->GetParameter();
        // m_bFlag is 0 after a success; the refused name below leaves it 1.
        EXPECT_EQ(0, record.m_bFlag);
        EXPECT_EQ("2021-05-01", record.m_strDataTime.ToStd());
        // Each layer caches under URLLayers in the global cache path, in a folder named after the
        // layer.
        EXPECT_EQ(g_strCachePath.Get().ToStd() + "URLLayers/" + c.name + "/",
                  layer->GetCacheConfiguePath().ToStd());
    }
    EXPECT_TRUE(Journaled("QZScene3D::SetCacheDirectory(" + g_strCachePath.Get().ToStd() + ")"));
    const Layer wms = Call(m_layers, "get_Item", {"wms"}).convert_cast<Layer>();
    EXPECT_EQ(2, Call(wms, "GetSubLayerCount").convert_cast<int>());

    auto unsafe = boost::make_shared<VXLayer3DURLParam>();
    Set(unsafe, "LayerType", 15);
    // A name that leads up a folder makes CreateLayer3D give null.
    Set(unsafe, "LayerName", "../outside");
    EXPECT_TRUE(Call(m_layers, "CreateLayer3D", {unsafe}).is_null());
    EXPECT_EQ(1, unsafe->GetParameter().m_bFlag);
}

TEST_F(VXLayer3DsTest, AThemeOnAFieldTheLayerLacksIsLogged)
{
    // The configuration names one field, NAME.
    ASSERT_TRUE(serveConfigue("city",
                              configue("<ovl:Version>5.0</ovl:Version>"
                                       "<ovl:CacheName>roads</ovl:CacheName>"
                                       "<ovl:Fields><ovl:Field name=\"NAME\" type=\"10\"/>"
                                       "</ovl:Fields>")));
    ASSERT_TRUE(add("roads", "city", 10)); // caches the configuration
    // Field names must match exactly, so a lower-case name and an absent field are logged. An
    // expression that is more than a bare name, like NAME + 1, is not logged.
    const struct
    {
        const char* expression;
        bool logged;
    } cases[] = {{"NAME", false}, {"name", true}, {"LANES", true}, {"NAME + 1", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expression);
        // The theme wrapper is built directly on an engine theme object passed to its constructor.
        auto* engine = new QZR::QZTheme3DUnique();
        engine->SetExpression(PLTX::PltxUnicodeString(c.expression));
        auto theme = boost::make_shared<VXTheme3D>(engine);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        // The themed layer is made whether or not the field is found; only the log shows the
        // mismatch.
        EXPECT_TRUE(
            Call(m_layers, "CreateLayer3DWithTheme3D", {server(), "roads", "city", 10, theme})
                .convert_cast<Layer>());
        bool logged = false;
        for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
            logged = logged || record.text.find("has no field") != std::string::npos;
        EXPECT_EQ(c.logged, logged);
    }
}

TEST_F(VXLayer3DsTest, AThemedLayerIsOwnedByItsWrapperUntilInserted)
{
    ASSERT_TRUE(serveConfigue("city"));
    ASSERT_TRUE(add("roads", "city", 10)); // caches the configuration; named "roads"
    // city and city#1 are taken, so the themed layer's name counts on to city#2.
    ASSERT_TRUE(onlineMap("city"));
    ASSERT_TRUE(onlineMap("city#1"));
    auto theme = boost::make_shared<VXTheme3D>(new QZR::QZTheme3DGraph());
    const int count = Get(m_layers, "Count").convert_cast<int>();
    const int live = LiveLayers();

    Layer themed =
        Call(m_layers, "CreateLayer3DWithTheme3D", {server(), "roads", "city", 10, theme})
            .convert_cast<Layer>();
    ASSERT_TRUE(themed);
    EXPECT_EQ("city#2", Get(themed, "Name").convert_cast<std::string>());
    EXPECT_EQ("city#2", Get(themed, "DataName").convert_cast<std::string>());
    // A themed layer not yet in the scene is owned by its wrapper.
    EXPECT_TRUE(themed->GetOwnership());
    QZR::QZTheme3D* copy = themed->GetQZLayer3D()->GetTheme3D();
    ASSERT_TRUE(copy);
    // The layer gets its own copy of the theme, not the caller's object.
    EXPECT_NE(theme->GetQZTheme3D(), copy);
    EXPECT_EQ(4, copy->GetType());
    EXPECT_TRUE(Journaled("QZLayer3D::SetGraphTheme3DMode(0)"));
    // Not listed until Insert, yet one more engine layer is alive.
    EXPECT_EQ(count, Get(m_layers, "Count").convert_cast<int>()) << "not in the scene yet";
    EXPECT_EQ(live + 1, LiveLayers());
    // Dropping the only reference to the owning wrapper releases the layer.
    themed.reset();
    EXPECT_EQ(live, LiveLayers()) << "dropped before Insert, the layer goes with its wrapper";

    // With cloning failing, the layer is still made, but without a theme.
    QZR::QZTheme3DBaseFactory::SetCloneFails(true);
    themed = Call(m_layers, "CreateLayer3DWithTheme3D", {server(), "roads", "city", 10, theme})
                 .convert_cast<Layer>();
    ASSERT_TRUE(themed);
    EXPECT_EQ(nullptr, themed->GetQZLayer3D()->GetTheme3D());
    // Insert moves the ownership to the collection, and the wrapper is then listed under its name.
    EXPECT_TRUE(Call(m_layers, "Insert", {themed, 0}).convert_cast<bool>());
    EXPECT_FALSE(themed->GetOwnership());
    EXPECT_EQ(themed, Call(m_layers, "get_Item", {"city#2"}).convert_cast<Layer>());

    // Kind 7 with the same data gives null. Data that is neither cached nor served gives null and
    // logs the failed download.
    EXPECT_TRUE(Call(m_layers, "CreateLayer3DWithTheme3D", {server(), "roads", "city", 7, theme})
                    .is_null());
    EXPECT_TRUE(Call(m_layers, "CreateLayer3DWithTheme3D", {server(), "none", "none", 10, theme})
                    .is_null());
    EXPECT_TRUE(Logged("EAg034")) << "a configuration neither cached nor served gives null";
}

TEST_F(VXLayer3DsTest, AThemedCopyFetchesAConfigurationTheCacheNoLongerHolds)
{
    ASSERT_TRUE(serveConfigue("roads"));
    const Layer roads = add("roads", "roads", 10);
    ASSERT_TRUE(roads);
    // The configuration file that Add cached and rewrote.
    const std::filesystem::path cached = roads->GetCacheConfiguePath().ToStd();
    auto theme = boost::make_shared<VXTheme3D>(new QZR::QZTheme3DUnique());
    auto themedCopy = [&]
    {
        return Call(m_layers, "CreateLayer3DWithTheme3D", {server(), "roads", "roads", 10, theme})
            .convert_cast<Layer>();
    };

    // Removed after the layer opened, the configuration is fetched again and made local.
    ASSERT_TRUE(std::filesystem::remove(cached));
    QZR::QZLogFile::GetInstance()->ClearRecords();
    const Layer themed = themedCopy();
    ASSERT_TRUE(themed);
    // roads is taken by the first layer, so the copy is named roads#1.
    EXPECT_EQ("roads#1", Get(themed, "Name").convert_cast<std::string>());
    EXPECT_TRUE(QZR::QZLogFile::GetInstance()->GetRecords().empty());
    // The refetched configuration is rewritten just as Add rewrites it.
    EXPECT_NE(std::string::npos,
              readText(cached).find("<ovl:StoreType>SingleFile</ovl:StoreType>"));

    // Gone from the cache and from the server: null, with the failed download's one record.
    ASSERT_TRUE(std::filesystem::remove(cached));
    // The served file is removed from the server's root, so the next fetch finds nothing.
    ASSERT_TRUE(std::filesystem::remove(m_server.root() / "rest/orvalon/datas/roads/config"));
    QZR::QZLogFile::GetInstance()->ClearRecords();
    EXPECT_FALSE(themedCopy());
    const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("EAg034", records[0].code);
}

TEST_F(VXLayer3DsTest, ALayerOfEachThemeKindGetsItsOwnCopyOfTheMap)
{
    ASSERT_TRUE(serveConfigue("city"));
    ASSERT_TRUE(add("roads", "city", 10));
    ASSERT_TRUE(onlineMap("city"));
    const boost::shared_ptr<VXTheme3D> themes[] = {boost::make_shared<VXTheme3DUnique>(),
                                                   boost::make_shared<VXTheme3DRange>(),
                                                   boost::make_shared<VXTheme3DLabel>(),
                                                   boost::make_shared<VXTheme3DGraph>()};
    // Each theme wrapper kind is tried in turn with the same data.
    for (const auto& theme : themes)
    {
        SCOPED_TRACE(theme->GetType());
        ASSERT_TRUE(onlineMap("city#1"));
        // Memory data set before the copy must appear in the copy; the change made after it must
        // not.
        Call(theme, "SetMemoryData", {FB::VariantList{"k"}, FB::VariantList{"before"}});
        Layer themed =
            Call(m_layers, "CreateLayer3DWithTheme3D", {server(), "roads", "city", 10, theme})
                .convert_cast<Layer>();
        ASSERT_TRUE(themed);
        QZR::QZTheme3D* copy = themed->GetQZLayer3D()->GetTheme3D();
        ASSERT_TRUE(copy);
        EXPECT_NE(theme->GetQZTheme3D(), copy);
        EXPECT_EQ(theme->GetType(), copy->GetType());
        Call(theme, "SetMemoryData", {FB::VariantList{"k"}, FB::VariantList{"after"}});
        PLTX::PltxUnicodeString value;
        EXPECT_TRUE(copy->GetExternalData().Lookup(PLTX::PltxUnicodeString("k"), value));
        EXPECT_EQ(PLTX::PltxUnicodeString("before"), value) << "later changes stay with the map";
        // Inserted at 0 and removed again by index 0 before the next theme.
        EXPECT_TRUE(Call(m_layers, "Insert", {themed, 0}).convert_cast<bool>());
        EXPECT_TRUE(Call(m_layers, "RemoveAt", {0}).convert_cast<bool>());
    }
}

// A custom map-service parameter object whose tiles the page addresses.
boost::shared_ptr<VXLayer3DURLParam> CustomService(const std::string& cacheName)
{
    auto cache = boost::make_shared<VXCacheConfigue>();
    Set(cache, "LayerName", cacheName);
    // Two scales; the tile requests below ask for these exact values.
    Set(cache, "MapScales", FB::VariantList{0.0002, 0.0001});
    auto param = boost::make_shared<VXLayer3DURLParam>();
    // Kind 17 is the custom map service.
    Set(param, "LayerType", 17);
    // The padded URL checks the trimming: the cache folder below is derived from the URL without
    // its spaces.
    Set(param, "LayerURL", " http://tiles.example:8080/maps ");
    Set(param, "CacheConfigue", cache);
    return param;
}

TEST_F(VXLayer3DsTest, ACustomServiceLayerAsksThePageForTileAddresses)
{
    // Collects the arguments of every onGenerateURL event the collection fires.
    auto events = Listen(m_layers, "onGenerateURL");
    const int count = Get(m_layers, "Count").convert_cast<int>();
    const Layer layer =
        Call(m_layers, "CreateLayer3D", {CustomService("tiles")}).convert_cast<Layer>();
    ASSERT_TRUE(layer);
    // Not yet in the collection: owned by its wrapper and not counted.
    EXPECT_TRUE(layer->GetOwnership());
    EXPECT_EQ(count, Get(m_layers, "Count").convert_cast<int>());
    // A custom-service layer reports Type 1, whatever kind the parameter gave.
    EXPECT_EQ(1, Get(layer, "Type").convert_cast<int>());
    EXPECT_EQ("tiles", Get(layer, "Name").convert_cast<std::string>());
    const std::string folder =
        VXSupportTools::GetOnlineMapCacheDir(u("http://tiles.example:8080/maps"), 17).ToStd();
    // The folder name joins the URL's host, port and path with underscores.
    EXPECT_NE(std::string::npos, folder.find("/Custom/tiles_example_8080_maps/"));
    // The layer opens a file named after its cache name inside that folder.
    EXPECT_TRUE(Journaled("QZLayer3DFile::Open(" + folder + "tiles/tiles.gci,9,)"));
    auto* file = dynamic_cast<QZR::QZLayer3DFile*>(layer->GetQZLayer3D());
    ASSERT_TRUE(file && file->GetMapServiceStub());

    // One request comes from this thread and one from a separate thread. Each becomes an event
    // only once the loop is pumped.
    ASSERT_TRUE(file->GetMapServiceStub()->RequestTileURL(0.0002, 3, 4));
    std::thread engineThread([file] { file->GetMapServiceStub()->RequestTileURL(0.0001, 5, 6); });
    engineThread.join();
    Pump(); // runs the posted request, which fires its event
    Pump();
    ASSERT_EQ(2u, events->size());
    const FB::VariantList& first = (*events)[0];
    ASSERT_EQ(4u, first.size());
    // Event arguments: a wrapper of the layer, the scale, then the two tile numbers.
    const Layer asked = first[0].convert_cast<Layer>();
    ASSERT_TRUE(asked);
    // The event's wrapper is a separate, non-owning wrapper of the same engine layer.
    EXPECT_NE(layer, asked);
    EXPECT_EQ(layer->GetQZLayer3D(), asked->GetQZLayer3D());
    EXPECT_FALSE(asked->GetOwnership());
    EXPECT_EQ(0.0002, first[1].convert_cast<double>());
    EXPECT_EQ(3, first[2].convert_cast<int>());
    EXPECT_EQ(4, first[3].convert_cast<int>());
    // Both events carry the same wrapper, and the second has the other thread's tile numbers.
    EXPECT_EQ(asked, (*events)[1][0].convert_cast<Layer>()) << "one wrapper for every request";
    EXPECT_EQ(5, (*events)[1][2].convert_cast<int>());

    // Answering through the event's wrapper puts one tile URL into the engine layer's request
    // list.
    auto request = boost::make_shared<VXDownloadRequest>();
    Set(request, "TileURL", "http://t/3/4.png");
    Call(asked, "SetDownloadRequest", {request});
    ASSERT_EQ(1u, file->GetURLRequests().size());

    // Insert takes the ownership from the layer's own wrapper.
    EXPECT_TRUE(Call(m_layers, "Insert", {layer, 0}).convert_cast<bool>());
    EXPECT_FALSE(layer->GetOwnership());
}

TEST_F(VXLayer3DsTest, ACustomServiceThatDoesNotSetUpLeavesNothingBehind)
{
    const int live = LiveLayers();
    // When the service parameters fail to initialise, nothing is made.
    QZR::QZCustomMapServiceParams::SetInitFails(true);
    EXPECT_TRUE(Call(m_layers, "CreateLayer3D", {CustomService("tiles")}).is_null());
    QZR::QZCustomMapServiceParams::SetInitFails(false);
    // A cache name that leads up a folder gives null.
    EXPECT_TRUE(Call(m_layers, "CreateLayer3D", {CustomService("../x")}).is_null());
    auto bare = boost::make_shared<VXLayer3DURLParam>();
    Set(bare, "LayerType", 17);
    EXPECT_TRUE(Call(m_layers, "CreateLayer3D", {bare}).is_null()) << "no cache description";
    // The three failures leave no engine layer and no service parameters alive.
    EXPECT_EQ(live, LiveLayers());
    EXPECT_EQ(0, QZR::QZInstanceCounter<QZR::QZMapServiceParams>::GetLiveInstances());
}

TEST_F(VXLayer3DsTest, SnapLayersAreRefreshedInListOrder)
{
    ASSERT_TRUE(serveConfigue("m"));
    ASSERT_TRUE(add("models", "m", 7));
    ASSERT_TRUE(onlineMap("online"));
    auto param = boost::make_shared<VXLayer3DURLParam>();
    Set(param, "LayerType", 15);
    Set(param, "LayerName", "oblique");
    ASSERT_TRUE(Call(m_layers, "CreateLayer3D", {param}).convert_cast<Layer>());
    // Cleared so that the journal holds only the calls of RefreshSnapLayers.
    QZR::QZCallJournal::Clear();
    m_layers->RefreshSnapLayers();
    // Only the oblique and models layers are refreshed, the newest first as they stand in the
    // list. Each layer's own Refresh(false) comes before the collection's raster refresh, and the
    // online map is skipped.
    EXPECT_EQ((std::vector<std::string>{"QZLayer3D::Refresh(false)",
                                        "QZLayer3Ds::RefreshRasterLayer(oblique)",
                                        "QZLayer3D::Refresh(false)",
                                        "QZLayer3Ds::RefreshRasterLayer(models)"}),
              Journal());
}
} // namespace

namespace
{
// A configuration that does not read, fetched by "Add" or by "UpdateData", leaves one record, the
// parser's naming its address, and is not written into the cache: "Add" gives no layer, and the
// layer "UpdateData" refreshes keeps the configuration it had.
TEST_F(VXLayer3DsTest, AConfigurationThatDoesNotReadIsNotWrittenAndLeavesOneRecord)
{
    // The record names this address, not the cache file.
    const std::string address = server() + "/datas/roads/config";
    const std::filesystem::path path = configPath("Vectors", "roads", "roads.gcv");
    // A truncated configuration, and one whose only content is a character reference that XML does
    // not allow.
    for (const char* document :
         {"<GavronaCache><ovl:Version>5", "<GavronaCache>&#xFFFF;</GavronaCache>"})
    {
        SCOPED_TRACE(document);
        // Removed on each pass, so the check below shows that this add wrote nothing.
        std::filesystem::remove(path);
        ASSERT_TRUE(serve("rest/orvalon/datas/roads/config", document));
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(add("roads", "roads", 10));
        EXPECT_FALSE(std::filesystem::exists(path));
        const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(0u, records[0].text.find("QZMarkup: cannot load " + address + ": "))
            << records[0].text;
    }

    ASSERT_TRUE(serveConfigue("roads"));
    const Layer roads = add("roads", "roads", 10);
    ASSERT_TRUE(roads);
    const std::string before = readText(path);
    // The same truncated configuration is served again for UpdateData.
    ASSERT_TRUE(serve("rest/orvalon/datas/roads/config", "<GavronaCache><ovl:Version>5"));
    QZR::QZLogFile::GetInstance()->ClearRecords();
    EXPECT_FALSE(Call(roads, "UpdateData").convert_cast<bool>());
    EXPECT_EQ(before, readText(path));
    const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(0u, records[0].text.find("QZMarkup: cannot load " + address + ": "))
        << records[0].text;
    // Streaming progress reads as complete after the failed update.
    EXPECT_EQ(1.0f, Call(roads, "GetDataStreamingProgress").convert_cast<float>());
}

TEST_F(VXLayer3DsTest, UpdateDataFetchesTheConfigurationAgainForSingleFileTiles)
{
    ASSERT_TRUE(serveConfigue("roads"));
    const Layer roads = add("roads", "roads", 10);
    ASSERT_TRUE(roads);
    const std::filesystem::path path = configPath("Vectors", "roads", "roads.gcv");
    const std::string updated =
        configue("<ovl:Version>5.0</ovl:Version><ovl:Provider>elsewhere</ovl:Provider>"
                 "<ovl:DatasetType>Line</ovl:DatasetType><ovl:Extra/>");
    // The new configuration has a provider the rewrite must replace and an extra element it must
    // keep.
    ASSERT_TRUE(serveConfigue("roads", updated));
    QZR::QZCallJournal::Clear();

    EXPECT_TRUE(Call(roads, "UpdateData").convert_cast<bool>());
    // Add fetched once and UpdateData once more: two requests in all.
    EXPECT_EQ(2u, m_server.server().requestCount("/rest/orvalon/datas/roads/config"));
    QZR::QZMarkup markup;
    ASSERT_TRUE(markup.Load(u(path.string())));
    ASSERT_TRUE(markup.FindElem(u("GavronaCache")));
    std::string children;
    while (markup.FindChildElem())
        children += markup.GetChildTagName().ToStd() + "=" + markup.GetChildData().ToStd() + ";";
    // The provider becomes this server, and a tile-storage type SingleFile is inserted after
    // DatasetType, with Extra staying last.
    EXPECT_EQ("ovl:Version=5.0;ovl:Provider=" + server() +
                  ";ovl:DatasetType=Line;ovl:TileStorageType=SingleFile;ovl:Extra=;",
              children);
    // The layer is opened again on the same cached path and keeps its name.
    EXPECT_TRUE(Journaled("QZLayer3D::Open(" + path.string() + ")"));
    EXPECT_EQ("roads", Get(roads, "Name").convert_cast<std::string>());

    gavrona::MapServerRule rule;
    rule.path = "/rest/orvalon/datas/roads/config";
    rule.status = 500;
    ASSERT_TRUE(m_server.server().setRule(rule));
    const std::string before = readText(path);
    // A failing refetch returns false and leaves the cached file as it was.
    EXPECT_FALSE(Call(roads, "UpdateData").convert_cast<bool>());
    EXPECT_EQ(before, readText(path)) << "the configuration stays until a new one arrives whole";

    ASSERT_TRUE(serveConfigue("m"));
    const Layer model = add("m", "m", 7);
    ASSERT_TRUE(model);
    m_server.server().clearRequests();
    // A model layer of kind 7 does not refetch: UpdateData gives false and makes no request.
    EXPECT_FALSE(Call(model, "UpdateData").convert_cast<bool>());
    EXPECT_EQ(0u, m_server.server().requestCount());
}

TEST_F(VXLayer3DsTest, UpdateCacheFileOfAKmlLayerDeletesItsFile)
{
    // 22 bytes of document plus 1003 spaces make a 1025-byte file, one byte over 1 KiB.
    ASSERT_TRUE(serve("rest/orvalon/datas/k/data/path/k.kml",
                      "<kml><Document/></kml>" + std::string(1025 - 22, ' ')));
    const Layer kml = add("k", "k", 2);
    ASSERT_TRUE(kml);
    const std::filesystem::path path = configPath("OGC/KML", "k", "k.kml");
    ASSERT_EQ(1025u, std::filesystem::file_size(path));
    // 1025 bytes rounded up is 2 KiB, reported as the file is deleted.
    EXPECT_EQ(2, Call(kml, "UpdateCacheFile").convert_cast<int>()) << "KiB, rounded up";
    EXPECT_FALSE(std::filesystem::exists(path));
    // A second call finds no file and reports 0; a layer that has no such cache file reports 0
    // too.
    EXPECT_EQ(0, Call(kml, "UpdateCacheFile").convert_cast<int>());
    EXPECT_EQ(0, Call(onlineMap("o"), "UpdateCacheFile").convert_cast<int>());
}

TEST_F(VXLayer3DsTest, TheAttributeCacheStaysInTheLayersFolder)
{
    ASSERT_TRUE(serveConfigue("roads"));
    const Layer roads = add("roads", "roads", 10);
    ASSERT_TRUE(roads);
    // An attribute cache file holding one 5000-byte tile, opened with the key used here.
    const auto makeTiles = [](const std::filesystem::path& path)
    {
        QZR::QZCacheFile file;
        ASSERT_EQ(QZR::QZCacheFile::kOpenOk,
                  file.Open(u(path.string()), u("KEY1"), QZR::QZCacheFile::kOpenCreate));
        ASSERT_TRUE(file.AddFile(u("0/0/0.png"), std::string(5000, 'x'), 1));
    };
    const std::filesystem::path own = configPath("Vectors", "roads", "roads_att.gc");
    // A file in the Vectors folder beside the layer's data folder, where a caption of ../victim
    // would lead.
    const std::filesystem::path outside = configPath("Vectors", "", "victim_att.gc");
    makeTiles(own);
    makeTiles(outside);
    const auto outsideSize = std::filesystem::file_size(outside);

    Set(roads, "Caption", "../victim");
    // With that caption nothing is updated: 0, and the file outside keeps its size.
    EXPECT_EQ(0, Call(roads, "UpdateAttributeCacheFile").convert_cast<int>());
    EXPECT_EQ(outsideSize, std::filesystem::file_size(outside)) << "a caption is no path";

    Set(roads, "Caption", "roads");
    // With its own caption the update works on roads_att.gc and leaves it smaller than its
    // untouched twin.
    EXPECT_LT(0, Call(roads, "UpdateAttributeCacheFile").convert_cast<int>());
    EXPECT_GT(outsideSize, std::filesystem::file_size(own));
    // An online map has no attribute cache file, so it reports 0.
    EXPECT_EQ(0, Call(onlineMap("o"), "UpdateAttributeCacheFile").convert_cast<int>());
}
} // namespace
