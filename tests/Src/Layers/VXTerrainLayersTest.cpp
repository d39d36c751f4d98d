/*
 * Checks the terrain collection, single terrain layers, the hypsometric setting, the
 * oblique-photography and volume file layers, and the 3D volume. The name tests compare registered
 * script names, and for the file layers they compare the names added after those of the 3D layer.
 * The fixture joins a fresh terrain collection to the served scene. There, Add fetches a data
 * set's tiled configuration, stores it rewritten beside its tiles and opens it, or opens a stored
 * copy when offline. Other tests follow the engine manager's terrain order, pass hypsometric
 * settings between owners and views, and check that volume values reach the engine only once files
 * are set.
 */
#include "LayersTestSupport.h"
#include "LogRecords.h"
#include "PluginTestEnvironment.h"
#include "ScopedMapServer.h"
#include "ScriptNames.h"
#include "TemporaryCacheRoot.h"

#include <Geometry/VXRectangle2D.h>
#include <GlobalConstants.h>
#include <KoBase/QZCallJournal.h>
#include <KoLayer3DFile/QZLayer3DOSGBFile.h>
#include <KoLayer3DFile/QZLayer3DVolumeFile.h>
#include <KoLayer3DFile/QZVolume.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoRender/QZGlobalTINTerrain.h>
#include <KoRender/QZHypsometricSetting.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoRender/QZTerrainManager.h>
#include <KoScene/QZScene3D.h>
#include <KoToolkit/QZLogFile.h>
#include <Layers/VXHypsometricSetting.h>
#include <Layers/VXLayer3DOSGBFile.h>
#include <Layers/VXLayer3DVolumeFile.h>
#include <Layers/VXTerrainLayer.h>
#include <Layers/VXTerrainLayers.h>
#include <Layers/VXVolume3D.h>
#include <Services/VXSupportTools.h>
#include <Styles/VXGeoStyle3D.h>
#include <algorithm>
#include <firebreath/PluginWindowWin.h>

using namespace gavrona::testsupport;
using gavrona::layerstest::configue;
using gavrona::layerstest::readText;
using gavrona::layerstest::ServedSceneFixture;
using gavrona::layerstest::u;
using gavrona::layerstest::writeText;

namespace
{
using Terrain = boost::shared_ptr<VXTerrainLayer>;
using Setting = boost::shared_ptr<VXHypsometricSetting>;

// Scans the whole engine call journal for an exact entry, so the tests that use it clear the
// journal before the step they check.
bool Journaled(const std::string& entry)
{
    const auto entries = QZR::QZCallJournal::GetEntries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

TEST(TerrainAndFileLayerNamesTest, RegisterTheirScriptNamesInOrder)
{
    // Each object is built default, with no scene or engine object, so only names and their order
    // are compared.
    ExpectScriptNames(VXTerrainLayers(),
                      {{"Count", kGet},
                       {"HypsometricSetting", kGetSet},
                       {"get_Item", kMethod},
                       {"Add", kMethod},
                       {"RemoveAll", kMethod},
                       {"RemoveAt", kMethod},
                       {"Insert", kMethod},
                       {"IndexOf", kMethod},
                       {"MoveTo", kMethod},
                       {"MoveToTop", kMethod},
                       {"MoveToBottom", kMethod},
                       {"MoveDown", kMethod},
                       {"MoveUp", kMethod},
                       {"CreateTerrainLayer", kMethod},
                       {"AddSTK", kMethod}});
    ExpectScriptNames(VXTerrainLayer(),
                      {{"Name", kGet},
                       {"DataName", kGet},
                       {"Caption", kGetSet},
                       {"Description", kGetSet},
                       {"IsVisible", kGetSet},
                       {"Bounds", kGet},
                       {"UpdateCacheFile", kMethod},
                       {"GetDataStreamingProgress", kMethod}});
    ExpectScriptNames(VXHypsometricSetting(),
                      {{"Interval", kGetSet},
                       {"Opacity", kGetSet},
                       {"DisplayMode", kGetSet},
                       {"MinVisibleValue", kGetSet},
                       {"MaxVisibleValue", kGetSet},
                       {"LineColor", kGetSet},
                       {"GetColorDictTable", kMethod},
                       {"SetColorDictTable", kMethod}});
    ExpectScriptNames(
        VXVolume3D(),
        {{"Top", kGetSet}, {"Bottom", kGetSet}, {"Bounds", kGetSet}, {"FileNames", kGetSet}});
}

TEST(TerrainAndFileLayerNamesTest, FileLayersAddTheirNamesAfterTheLayers)
{
    // The 3D layer's names, which each file layer must repeat first and in the same order.
    const auto base = VXLayer3D().getMemberList();
    // Checks one by one that the layer's first base.size() names match the 3D layer's names, then
    // returns the names from that position on.
    const auto own = [&base](const FB::JSAPIAuto& layer)
    {
        auto members = layer.getMemberList();
        EXPECT_TRUE(std::equal(base.begin(),
                               base.end(),
                               members.begin(),
                               [](const auto& a, const auto& b) { return a.name == b.name; }));
        std::vector<std::string> names;
        for (size_t i = base.size(); i < members.size(); ++i)
            names.push_back(members[i].name);
        return names;
    };
    // "SelectionFiltrateByTransparency" is the layer's name already: the oblique-photography
    // registration replaces its functor in place.
    EXPECT_EQ(own(VXLayer3DOSGBFile()),
              (std::vector<std::string>{"Exaggeration",
                                        "LODRangeScale",
                                        "IsSelectClampToObject",
                                        "ConstantPolygonOffset",
                                        "SlopeScalePolygonOffset",
                                        "TransparentSorting",
                                        "MinDataValue",
                                        "MaxDataValue",
                                        "HypsometricSetting",
                                        "Style",
                                        "SetObjectsVisible"}));
    // The volume file layer adds five names of its own after the 3D layer's.
    EXPECT_EQ(own(VXLayer3DVolumeFile()),
              (std::vector<std::string>{
                  "MinDataValue", "MaxDataValue", "HypsometricSetting", "Top", "Bottom"}));
}

// The served scene with its terrain collection.
class VXTerrainLayersTest : public ServedSceneFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ServedSceneFixture::SetUp());
        // A fresh collection per test, linked to the served scene's host.
        m_terrains = boost::make_shared<VXTerrainLayers>();
        m_terrains->SetScene(SceneLink(m_sceneHost));
    }

    void TearDown() override
    {
        // The collection is unlinked before the scene goes. The missing-TIN switch that one test
        // sets is turned off, so later tests see the global TIN terrain again.
        if (m_terrains)
            m_terrains->SetScene(SceneLink());
        m_scene.reset();
        m_terrains.reset();
        QZR::QZScene3D::SetGlobalTINTerrainMissing(false);
        ServedSceneFixture::TearDown();
    }

    /// Serves a tiled terrain configuration for the data set, with its extent.
    bool serveTerrain(const std::string& data)
    {
        // The served extent is left 1, top 4, right 3, bottom 2. The Add test reads right 3 back
        // from Bounds.
        return serve("rest/orvalon/datas/" + data + "/config",
                     "<GavronaCache><ovl:Version>5</ovl:Version><ovl:Provider>x</ovl:Provider>"
                     "<ovl:FillMargin>1</ovl:FillMargin><ovl:Bounds><ovl:Left>1</ovl:Left>"
                     "<ovl:Top>4</ovl:Top><ovl:Right>3</ovl:Right><ovl:Bottom>2</ovl:Bottom>"
                     "</ovl:Bounds></GavronaCache>");
    }
    std::filesystem::path elevations(const std::string& data, const std::string& at = "") const
    {
        // An empty "at" means the served scene's own address, and the same default applies in add.
        return serverFolder(at.empty() ? server() : at) / "Elevations" / data;
    }
    Terrain add(const std::string& layer, const std::string& data, const std::string& at = "")
    {
        // Add takes the server address, the layer name and the data name, in that order.
        return Call(m_terrains, "Add", {at.empty() ? server() : at, layer, data})
            .convert_cast<Terrain>();
    }
    std::vector<std::string> order() const
    {
        std::vector<std::string> names;
        QZR::QZTerrainManager* manager = m_scene->GetTerrainManager();
        // Reads the engine manager's accessor names in the manager's order, which Insert and the
        // moves must follow.
        for (int i = 0; i < manager->GetAccessorCount(); ++i)
            names.push_back(manager->GetAccessorAt(i)->GetName().ToStd());
        return names;
    }
    /// A wrapper owning a new terrain of that name, in no scene.
    Terrain freeTerrain(const std::string& name)
    {
        auto wrapper = boost::make_shared<VXTerrainLayer>();
        auto* accessor = new QZR::QZTerrainAccessor(1);
        accessor->SetName(u(name));
        wrapper->SetQZTerrainAccessor(accessor);
        return wrapper;
    }

    boost::shared_ptr<VXTerrainLayers> m_terrains;
};

TEST_F(VXTerrainLayersTest, AddFetchesRewritesAndOpensTheTerrain)
{
    ASSERT_TRUE(serveTerrain("dem"));
    // Blanks around the layer name are trimmed, so Name reads "hills".
    const Terrain terrain = add(" hills ", "dem");
    ASSERT_TRUE(terrain);
    EXPECT_EQ(Get(terrain, "Name").convert_cast<std::string>(), "hills");
    EXPECT_EQ(Get(terrain, "DataName").convert_cast<std::string>(), "dem");
    // The wrapper the collection hands back does not own its terrain.
    EXPECT_FALSE(terrain->GetOwnership());
    EXPECT_EQ(Get(m_terrains, "Count").convert_cast<int>(), 1);
    // The tiled configuration now lies beside its tiles as ".gci", rewritten for one file.
    EXPECT_FALSE(std::filesystem::exists(elevations("dem") / "hills.gct"));
    const std::string stored = readText(elevations("dem") / "hills.gci");
    // The provider is rewritten to the server's address, and a Single storage type follows
    // FillMargin.
    EXPECT_NE(stored.find("<ovl:Provider>" + server() + "</ovl:Provider>"), std::string::npos);
    EXPECT_NE(stored.find("<ovl:FillMargin>1</ovl:FillMargin><ovl:StorageType>Single"),
              std::string::npos);
    const auto bounds = Get(terrain, "Bounds").convert_cast<boost::shared_ptr<VXRectangle2D>>();
    // Right 3 is the right edge of the served extent.
    EXPECT_EQ(bounds->GetValue().right, 3.0);

    // The same names again: the same wrapper, no request.
    const size_t requests = m_server.server().requestCount();
    EXPECT_EQ(add("hills", "dem"), terrain);
    EXPECT_EQ(m_server.server().requestCount(), requests);
    // A leading blank makes another data name: it fetches the same data but does not match.
    EXPECT_NE(add("hills", " dem"), terrain);
}

TEST_F(VXTerrainLayersTest, OfflineTheStoredConfigurationOpensWithTheStoredKey)
{
    ASSERT_TRUE(serveTerrain("dem"));
    ASSERT_TRUE(add("hills", "dem"));
    Call(m_terrains, "RemoveAll");
    // An address the test treats as offline. Until a stored file exists for it, Add answers null.
    const std::string offline = "http://127.0.0.1:1/rest/orvalon";
    // Nothing stored for this server: nothing opens.
    EXPECT_FALSE(add("hills", "dem", offline));
    // A configuration stored by an earlier visit, and the key known for the server.
    std::filesystem::create_directories(elevations("dem", offline));
    std::filesystem::copy_file(elevations("dem") / "hills.gci",
                               elevations("dem", offline) / "hills.gci");
    // Records KEY1 as the access key for the offline address in the shared key dictionary.
    g_dictCacheAccessKeys.With([&offline](auto& keys) { keys.SetAt(u(offline), u("KEY1")); });
    const size_t requests = m_server.server().requestCount();
    const Terrain terrain = add("hills", "dem", offline);
    // Opening uses the stored file alone: no request is made, the data URL is empty, and the
    // access key comes from the dictionary.
    EXPECT_EQ(m_server.server().requestCount(), requests);
    ASSERT_TRUE(terrain);
    EXPECT_EQ(terrain->GetQZTerrainAccessor()->GetDataURL().ToStd(), "");
    EXPECT_EQ(terrain->GetQZTerrainAccessor()->GetAccessKey().ToStd(), "KEY1");
}

TEST_F(VXTerrainLayersTest, AFailedDownloadKeepsTheStoredConfiguration)
{
    ASSERT_TRUE(serveTerrain("dem"));
    ASSERT_TRUE(add("hills", "dem"));
    const std::string before = readText(elevations("dem") / "hills.gci");
    Call(m_terrains, "RemoveAll");
    // For a data set the server does not have, Add answers null and the stored hills.gci of dem is
    // left as it was.
    EXPECT_FALSE(add("hills", "gone"));
    EXPECT_EQ(readText(elevations("dem") / "hills.gci"), before);
    // Hostile names never become paths.
    EXPECT_FALSE(add("../hills", "dem"));
    EXPECT_FALSE(add("hills", "../dem"));
}

// A configuration that arrives whole but does not read is refused, logged, and stores nothing:
// the configuration of the earlier visit stays, and opens offline.
TEST_F(VXTerrainLayersTest, AFetchedConfigurationThatDoesNotReadKeepsTheStoredOne)
{
    ASSERT_TRUE(serveTerrain("dem"));
    ASSERT_TRUE(add("hills", "dem"));
    const std::string before = readText(elevations("dem") / "hills.gci");
    Call(m_terrains, "RemoveAll");
    // A configuration cut short after Version, which cannot be read.
    ASSERT_TRUE(serve("rest/orvalon/datas/dem/config", "<GavronaCache><ovl:Version>5"));
    QZR::QZLogFile::GetInstance()->ClearRecords();
    EXPECT_FALSE(add("hills", "dem"));
    bool logged = false;
    for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
        logged = logged || record.text.find("cannot load") != std::string::npos;
    EXPECT_TRUE(logged);
    // The stored file stays, no .gct is left behind, and the collection stays empty.
    EXPECT_EQ(readText(elevations("dem") / "hills.gci"), before);
    EXPECT_FALSE(std::filesystem::exists(elevations("dem") / "hills.gct"));
    EXPECT_EQ(Get(m_terrains, "Count").convert_cast<int>(), 0);
}

TEST_F(VXTerrainLayersTest, InsertRemoveAndMovesFollowTheManagersOrder)
{
    // Insert at 0 puts b first and then a before it. Inserting c at 2 puts it at the end, giving
    // a, b, c.
    EXPECT_TRUE(Call(m_terrains, "Insert", {freeTerrain("b"), 0}).convert_cast<bool>());
    EXPECT_TRUE(Call(m_terrains, "Insert", {freeTerrain("a"), 0}).convert_cast<bool>());
    const Terrain c = freeTerrain("c");
    EXPECT_TRUE(Call(m_terrains, "Insert", {c, 2}).convert_cast<bool>());
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "b", "c"}));
    // Once inserted, the page's wrapper no longer owns its terrain.
    EXPECT_FALSE(c->GetOwnership());
    // A name the scene has, a negative position, or a wrapper without terrain: refused.
    EXPECT_FALSE(Call(m_terrains, "Insert", {freeTerrain("a"), 0}).convert_cast<bool>());
    EXPECT_FALSE(Call(m_terrains, "Insert", {freeTerrain("d"), -1}).convert_cast<bool>());
    EXPECT_FALSE(
        Call(m_terrains, "Insert", {boost::make_shared<VXTerrainLayer>(), 0}).convert_cast<bool>());
    // Names match in any letter case, so C finds c at position 2.
    EXPECT_EQ(Call(m_terrains, "get_Item", {"C"}).convert_cast<Terrain>(), c);
    EXPECT_EQ(Call(m_terrains, "IndexOf", {"C"}).convert_cast<int>(), 2);

    // From a, b, c: MoveToTop(2) gives c, a, b, and MoveDown(0) then gives a, c, b.
    EXPECT_TRUE(Call(m_terrains, "MoveToTop", {2}).convert_cast<bool>());
    EXPECT_TRUE(Call(m_terrains, "MoveDown", {0}).convert_cast<bool>());
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "c", "b"}));
    // MoveUp(1) gives c, a, b, MoveToBottom(1) gives c, b, a, and MoveTo(2, 0) brings a to the
    // front again, giving a, c, b.
    EXPECT_TRUE(Call(m_terrains, "MoveUp", {1}).convert_cast<bool>());
    EXPECT_TRUE(Call(m_terrains, "MoveToBottom", {1}).convert_cast<bool>());
    EXPECT_TRUE(Call(m_terrains, "MoveTo", {2, 0}).convert_cast<bool>());
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "c", "b"}));
    // Moving the first entry up or the last one down fails, and so does a target of 3 in a list of
    // three.
    EXPECT_FALSE(Call(m_terrains, "MoveUp", {0}).convert_cast<bool>());
    EXPECT_FALSE(Call(m_terrains, "MoveDown", {2}).convert_cast<bool>());
    EXPECT_FALSE(Call(m_terrains, "MoveTo", {0, 3}).convert_cast<bool>());

    // By a name that differs in case; the page's wrapper is unbound, not freed.
    EXPECT_TRUE(Call(m_terrains, "RemoveAt", {"C"}).convert_cast<bool>());
    // After removal the wrapper has no accessor, and its Name reads empty.
    EXPECT_FALSE(c->GetQZTerrainAccessor());
    EXPECT_EQ(Get(c, "Name").convert_cast<std::string>(), "");
    // A miss leaves one warning with what the page passed.
    const struct
    {
        FB::variant key;
        const char* warning;
    } misses[] = {
        {std::string("zzz"),
         "RemoveAt: the terrain collection has no entry named \"zzz\" (in any letter case)"},
        {std::string(""),
         "RemoveAt: the terrain collection has no entry named \"\" (in any letter case)"},
        {5, "RemoveAt: no entry at position 5 of 2"},
    };
    // Each miss must leave exactly one warning. The "of 2" in the last text is the number of
    // terrains left after c went.
    for (const auto& miss : misses)
    {
        SCOPED_TRACE(miss.warning);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(Call(m_terrains, "RemoveAt", {miss.key}).convert_cast<bool>());
        gavrona::testsupport::ExpectOneWarning(miss.warning);
    }
    // Position 0 holds a, so only b remains.
    EXPECT_TRUE(Call(m_terrains, "RemoveAt", {0}).convert_cast<bool>());
    EXPECT_EQ(order(), (std::vector<std::string>{"b"}));
}

TEST_F(VXTerrainLayersTest, UpdateCacheFileReportsTheFreedKibibytesRoundedUp)
{
    ASSERT_TRUE(serveTerrain("dem"));
    const Terrain terrain = add("hills", "dem");
    ASSERT_TRUE(terrain);
    // A freshly fetched cache frees nothing, and a wrapper without a terrain answers 0 as well.
    EXPECT_EQ(Call(terrain, "UpdateCacheFile").convert_cast<int>(), 0);
    EXPECT_EQ(Call(boost::make_shared<VXTerrainLayer>(), "UpdateCacheFile").convert_cast<int>(), 0);
}

TEST_F(VXTerrainLayersTest, AddSTKAndCreateTerrainLayerGiveAWrapperEvenOnFailure)
{
    const Terrain stk =
        Call(m_terrains, "AddSTK", {"http://stk.example/terrain", "world"}).convert_cast<Terrain>();
    EXPECT_EQ(Get(stk, "Name").convert_cast<std::string>(), "world");
    EXPECT_EQ(Get(stk, "DataName").convert_cast<std::string>(), "");
    // An empty address still gives a wrapper, but one with no accessor.
    const Terrain none = Call(m_terrains, "AddSTK", {"", "x"}).convert_cast<Terrain>();
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->GetQZTerrainAccessor());
    const Terrain unbound =
        Call(m_terrains, "CreateTerrainLayer", {server(), "t", "missing"}).convert_cast<Terrain>();
    ASSERT_TRUE(unbound);
    EXPECT_FALSE(unbound->GetQZTerrainAccessor());
    ASSERT_TRUE(serveTerrain("dem"));
    const Terrain created =
        Call(m_terrains, "CreateTerrainLayer", {server(), "t", "dem"}).convert_cast<Terrain>();
    EXPECT_TRUE(created->GetQZTerrainAccessor());
    // Once the data set is served, the layer opens and keeps the tiled configuration as t.gct,
    // whereas Add stores a .gci.
    EXPECT_TRUE(std::filesystem::exists(elevations("dem") / "t.gct"));
}

TEST_F(VXTerrainLayersTest, HypsometricSettingsPassBetweenOwnersWithoutDoubleFree)
{
    // The count of live engine settings before the block. It must match after the block, showing
    // that each setting made inside was freed once.
    const int live = QZR::QZInstanceCounter<QZR::QZHypsometricSetting>::GetLiveInstances();
    {
        // The collection's setting is a view of the global TIN terrain's own setting, so setting
        // Opacity reaches the engine.
        Setting view = Get(m_terrains, "HypsometricSetting").convert_cast<Setting>();
        Set(view, "Opacity", 0.25);
        EXPECT_EQ(m_scene->GetGlobalTINTerrain()->GetHypsometricSetting()->GetOpacity(), 0.25);
        auto osgb = boost::make_shared<VXLayer3DOSGBFile>();
        osgb->SetQZLayer3D(new QZR::QZLayer3DOSGBFile());
        auto volume = boost::make_shared<VXLayer3DVolumeFile>();
        volume->SetQZLayer3D(new QZR::QZLayer3DVolumeFile());
        Setting first = boost::make_shared<VXHypsometricSetting>();
        Setting second = boost::make_shared<VXHypsometricSetting>();
        Set(second, "Interval", 7.0);
        // Setting a setting into the OSGB layer copies its values into the setting the layer
        // already holds. After two sets the layer still answers first, which now reads second's
        // Interval of 7.
        Set(osgb, "HypsometricSetting", first);
        Set(osgb, "HypsometricSetting", second);
        EXPECT_EQ(Get(osgb, "HypsometricSetting").convert_cast<Setting>(), first);
        EXPECT_EQ(Get(first, "Interval").convert_cast<double>(), 7.0);
        // The collection copies second's values into the terrain's setting.
        Set(m_terrains, "HypsometricSetting", second);
        EXPECT_EQ(m_scene->GetGlobalTINTerrain()->GetHypsometricSetting()->GetLinesInterval(), 7.0);
        // The volume keeps `second`, which then shows the terrain's own setting.
        Set(volume, "HypsometricSetting", second);
        Set(volume, "HypsometricSetting", view);
        EXPECT_EQ(Get(volume, "HypsometricSetting").convert_cast<Setting>(), second);
        // Dropped in an order that frees an owner before its views.
        osgb.reset();
        first.reset();
        // Second still reads 7 after osgb and first are gone.
        EXPECT_EQ(Get(second, "Interval").convert_cast<double>(), 7.0);
        volume.reset();
        second.reset();
    }
    EXPECT_EQ(QZR::QZInstanceCounter<QZR::QZHypsometricSetting>::GetLiveInstances(), live);
    // With the global TIN terrain marked missing, the collection answers a setting of its own with
    // default opacity 1.
    QZR::QZScene3D::SetGlobalTINTerrainMissing(true);
    Setting own = Get(m_terrains, "HypsometricSetting").convert_cast<Setting>();
    EXPECT_EQ(Get(own, "Opacity").convert_cast<double>(), 1.0);
}

TEST(VXHypsometricSettingTest, ValuesAndTheColourDictionaryPassUnchanged)
{
    auto setting = boost::make_shared<VXHypsometricSetting>();
    // A fresh setting's interval is 100. A minimum above the maximum is kept as given, with no
    // clamp or swap.
    EXPECT_EQ(Get(setting, "Interval").convert_cast<double>(), 100.0);
    Set(setting, "MinVisibleValue", 50.0);
    Set(setting, "MaxVisibleValue", 10.0);
    EXPECT_EQ(Get(setting, "MinVisibleValue").convert_cast<double>(), 50.0);
    // LineColor is passed as a 64-bit integer and reads back as the same 32 bits in an int.
    Set(setting, "LineColor", static_cast<int64_t>(0xFF0000FFu));
    EXPECT_EQ(Get(setting, "LineColor").convert_cast<int>(), static_cast<int>(0xFF0000FFu));
    // Keys 2 and 1 carry colours 0xFF00FF00 and 5. The colours read back as 5 and then 0xFF00FF00,
    // in the order of the keys sorted ascending.
    Call(setting,
         "SetColorDictTable",
         {FB::VariantList{2.0, 1.0}, FB::VariantList{static_cast<int64_t>(0xFF00FF00u), 5}});
    const auto colors = Call(setting, "GetColorDictTable").convert_cast<std::vector<int>>();
    EXPECT_EQ(colors, (std::vector<int>{5, static_cast<int>(0xFF00FF00u)}));
    // Three keys against two colours leaves the table as it was.
    Call(setting, "SetColorDictTable", {FB::VariantList{1.0, 2.0, 3.0}, FB::VariantList{1, 2}});
    EXPECT_EQ(Call(setting, "GetColorDictTable").convert_cast<std::vector<int>>(), colors);
    // Two empty lists clear the table.
    Call(setting, "SetColorDictTable", {FB::VariantList{}, FB::VariantList{}});
    EXPECT_TRUE(Call(setting, "GetColorDictTable").convert_cast<std::vector<int>>().empty());
}

TEST(VXLayer3DOSGBFileTest, SettingsRoundTripAndTheClampRule)
{
    auto layer = boost::make_shared<VXLayer3DOSGBFile>();
    // Before an engine layer is set, Exaggeration reads 0.
    EXPECT_EQ(Get(layer, "Exaggeration").convert_cast<double>(), 0.0);
    auto* engine = new QZR::QZLayer3DOSGBFile();
    layer->SetQZLayer3D(engine);
    Set(layer, "Exaggeration", 2.5);
    Set(layer, "LODRangeScale", 3.0);
    Set(layer, "ConstantPolygonOffset", 1.5);
    Set(layer, "TransparentSorting", true);
    Set(layer, "SelectionFiltrateByTransparency", 0.5);
    EXPECT_EQ(Get(layer, "Exaggeration").convert_cast<double>(), 2.5);
    // ConstantPolygonOffset lands as a float in the engine layer's field.
    EXPECT_EQ(engine->m_fConstantPolygonOffset, 1.5f);
    EXPECT_TRUE(Get(layer, "TransparentSorting").convert_cast<bool>());
    EXPECT_EQ(engine->GetSelectionFiltrateByTransparency(), 0.5);
    // Clearing IsSelectClampToObject sets clamp mode 2, and mode 7 set directly on the engine
    // reads back as true.
    Set(layer, "IsSelectClampToObject", false);
    EXPECT_EQ(engine->GetClampMode(), 2);
    EXPECT_FALSE(Get(layer, "IsSelectClampToObject").convert_cast<bool>());
    engine->SetClampMode(7);
    EXPECT_TRUE(Get(layer, "IsSelectClampToObject").convert_cast<bool>());
    // A style without an engine style is ignored.
    const auto style = Get(layer, "Style").convert_cast<boost::shared_ptr<VXGeoStyle3D>>();
    ASSERT_TRUE(style);
    auto empty = boost::make_shared<VXGeoStyle3D>();
    empty->SetQZStyle(nullptr);
    Set(layer, "Style", empty);
    // The layer still answers its first style object.
    EXPECT_EQ(Get(layer, "Style").convert_cast<boost::shared_ptr<VXGeoStyle3D>>(), style);
}

TEST(VXVolume3DTest, ValuesReachTheVolumeTogetherOnceFilesAreSet)
{
    auto layer = boost::make_shared<VXLayer3DVolumeFile>();
    // With no engine layer, Top reads -1.
    EXPECT_EQ(Get(layer, "Top").convert_cast<double>(), -1.0);
    auto* engine = new QZR::QZLayer3DVolumeFile();
    layer->SetQZLayer3D(engine);
    const auto volume = Call(layer, "GetVolume3D").convert_cast<boost::shared_ptr<VXVolume3D>>();
    ASSERT_TRUE(volume);
    QZR::QZCallJournal::Clear();
    Set(volume, "Top", 30.0);
    EXPECT_EQ(Get(volume, "Top").convert_cast<double>(), 30.0);
    // Top is kept in the volume object only, so no SetTop reaches the engine before files are set.
    EXPECT_FALSE(Journaled("QZVolume::SetTop(30)"));
    // A failed download is left out; the local path and the values go in one go.
    Set(volume, "FileNames", FB::VariantList{"http://127.0.0.1:1/missing.png", "/data/a.png"});
    EXPECT_EQ(Get(volume, "FileNames").convert_cast<std::vector<std::string>>(),
              (std::vector<std::string>{"/data/a.png"}));
    // Top 30 and the one local path arrive together once FileNames is set.
    EXPECT_TRUE(Journaled("QZVolume::SetTop(30)"));
    EXPECT_TRUE(Journaled("QZVolume::SetTextures(/data/a.png)"));
    EXPECT_EQ(engine->GetVolume()->GetTop(), 30.0);
    // A second set sends the textures and has them read again.
    Set(volume, "FileNames", FB::VariantList{"/data/b.png"});
    // After the second set the engine volume's need-load count is 1 and its texture is b.png.
    EXPECT_EQ(engine->GetVolume()->GetNeedLoadDataCount(), 1);
    EXPECT_EQ(engine->GetVolume()->GetTextures().GetAt(0).ToStd(), "/data/b.png");
    // An empty list empties the engine volume.
    Set(volume, "FileNames", FB::VariantList{});
    // An empty list leaves no textures, brings Top back to 0, and is journaled as ClearVolume.
    EXPECT_EQ(engine->GetVolume()->GetTextures().GetSize(), 0u);
    EXPECT_EQ(engine->GetVolume()->GetTop(), 0.0);
    EXPECT_TRUE(Journaled("QZLayer3DVolumeFile::ClearVolume"));
}

} // namespace
