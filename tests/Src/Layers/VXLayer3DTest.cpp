/*
 * Exercises the page-facing wrapper VXLayer3D over engine layers of several kinds, made by
 * ScratchFolder from files written to a temporary folder. Each test drives the wrapper through the
 * same script names a page uses, with the Get, Set and Call helpers, then checks the result
 * against the engine layer's own getters, the call journal, live instance counters or the log
 * file. The fixture clears the call journal before every test, so Journaled only sees entries made
 * by that test. Tests that check log records clear the records before each case.
 */
#include "LayersTestSupport.h"
#include "LogRecords.h"
#include "ScriptNames.h"
#include "ViewOwnershipChecks.h"

#include <Features/VXFeature3D.h>
#include <Features/VXFeature3Ds.h>
#include <Features/VXFieldInfos.h>
#include <Geometry/GeometryClasses.h>
#include <Geometry/VXGeometry.h>
#include <Geometry/VXPoint3D.h>
#include <Geometry/VXRectangle2D.h>
#include <KoBase/QZCallJournal.h>
#include <KoGeometry/QZGeometry.h>
#include <KoLayer3DFile/QZLayer3DFile.h>
#include <KoLayer3DFile/QZLayer3DOSGBFile.h>
#include <KoScene/QZSelection3D.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZStyle.h>
#include <Layers/VXSelection3D.h>
#include <Layers/VXVolume3D.h>
#include <Requests/VXDownloadRequest.h>
#include <Styles/VXGeoStyle3D.h>
#include <algorithm>
#include <cmath>
#include <functional>

using namespace gavrona::testsupport;
using gavrona::layerstest::configue;
using gavrona::layerstest::kmzBytes;
using gavrona::layerstest::ScratchFolder;
using gavrona::layerstest::u;

namespace
{
using Layer = boost::shared_ptr<VXLayer3D>;

// True only when this exact text was recorded since the journal was last cleared. Entries are
// compared whole, so an entry with different argument formatting does not match.
bool Journaled(const std::string& entry)
{
    // The entries are copied once, so the search does not rerun GetEntries for each comparison.
    const auto entries = QZR::QZCallJournal::GetEntries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// An attribute table of three fields and two objects, the first with a line of three positions.
const std::string kAttributes = "<ovl:Fields><ovl:Field name=\"Open\" type=\"1\"/>"
                                "<ovl:Field name=\"NAME\" type=\"9\"/>"
                                "<ovl:Field name=\"Floors\" type=\"3\"/></ovl:Fields>"
                                "<ovl:Objects><ovl:Object id=\"7\"><ovl:Value>1</ovl:Value>"
                                "<ovl:Value>Town hall</ovl:Value><ovl:Value>4</ovl:Value>"
                                "<ovl:Line>10.7,59.9 10.71,59.9,12 10.72,59.91</ovl:Line>"
                                "</ovl:Object><ovl:Object id=\"9\"><ovl:Value>0</ovl:Value>"
                                "<ovl:Value>Mill</ovl:Value><ovl:Value>2.5</ovl:Value>"
                                "</ovl:Object></ovl:Objects>";

// Each pair names a script member and whether it is a read-only property, a read-write property or
// a method, in the order the wrapper is expected to register them. A member added to the wrapper
// must be added here at the same position, or the test fails.
TEST(VXLayer3DNamesTest, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXLayer3D(),
                      {{"Name", kGet},
                       {"Type", kGet},
                       {"Bounds", kGet},
                       {"Feature3Ds", kGet},
                       {"Selection3D", kGet},
                       {"Caption", kGetSet},
                       {"Description", kGetSet},
                       {"IsVisible", kGetSet},
                       {"IsEditable", kGetSet},
                       {"IsAlwaysRender", kGetSet},
                       {"IsSelectable", kGetSet},
                       {"IsShadowEnable", kGetSet},
                       {"MaxVisibleAltitude", kGetSet},
                       {"MinVisibleAltitude", kGetSet},
                       {"Style3D", kGetSet},
                       {"SwipeRegion", kGetSet},
                       {"SelectStyle", kGetSet},
                       {"IsTransparent", kGetSet},
                       {"TransparentColor", kGetSet},
                       {"TransparentColorTolerance", kGetSet},
                       {"DataType", kGet},
                       {"DataName", kGet},
                       {"FieldInfos", kGet},
                       {"OpaqueRate", kGetSet},
                       {"ImageType", kGet},
                       {"DPI", kGet},
                       {"Snap", kGetSet},
                       {"EndlevelCenterBounds", kGet},
                       {"MaxObjectVisibleDistance", kGetSet},
                       {"MinObjectVisibleDistance", kGetSet},
                       {"RenderingWithMultiResolution", kGetSet},
                       {"IsBackgroundTransparent", kGetSet},
                       {"UpdateSize", kGetSet},
                       {"SwipeEnabled", kGetSet},
                       {"GetSubLayerCount", kMethod},
                       {"GetSubLayer", kMethod},
                       {"GetVisibleSubLayerCount", kMethod},
                       {"GetVisibleSubLayer", kMethod},
                       {"ClearVisibleSubLayers", kMethod},
                       {"AddVisibleSubLayer", kMethod},
                       {"CommitVisibleSubLayers", kMethod},
                       {"FindFeature3DByID", kMethod},
                       {"FromXML", kMethod},
                       {"ToXML", kMethod},
                       {"UpdateAttributeCacheFile", kMethod},
                       {"SetObjectVisible", kMethod},
                       {"UpdateSelection", kMethod},
                       {"UpdateCacheFile", kMethod},
                       {"UpdateData", kMethod},
                       {"ReleaseSelection", kMethod},
                       {"GetFieldValue", kMethod},
                       {"Refresh", kMethod},
                       {"GetDataStreamingProgress", kMethod},
                       {"SetLoadTextureLOD", kMethod},
                       {"RenderWithoutTexture", kMethod},
                       {"SetDownloadRequest", kMethod},
                       {"SetCustomClipPlane", kMethod},
                       {"ClearCustomClipPlane", kMethod},
                       {"ClipByBox", kMethod},
                       {"SetViewportVisible", kMethod},
                       {"GetViewportVisible", kMethod},
                       {"FlattenRegionCount", kGet},
                       {"IsExcavation", kGetSet},
                       {"SelectionFiltrateByTransparency", kGetSet},
                       {"getAutoRelease", kGetSet},
                       {"AddFlattenRegion", kMethod},
                       {"ClearFlattenRegions", kMethod},
                       {"GetFlattenRegion", kMethod},
                       {"GetFlattenRegionTag", kMethod},
                       {"IndexOfFlattenRegion", kMethod},
                       {"RemoveFlattenRegion", kMethod},
                       {"SetFlattenRegionTag", kMethod},
                       {"SetObjectsColor", kMethod},
                       {"GetObjectsColorIDs", kMethod},
                       {"GetObjectsColorValues", kMethod},
                       {"RemoveObjectsColor", kMethod},
                       {"ClearObjectsColor", kMethod},
                       {"GetVolume3D", kMethod},
                       {"GetAllFieldValueOfLastSelectedObject", kMethod}});
}

// Every test gets its own scratch folder, which is removed with its files when the test ends, and
// a journal emptied before the test starts.
class VXLayer3DTest : public ::testing::Test
{
protected:
    // Without this, journal entries left by an earlier test could satisfy a later test's Journaled
    // check.
    void SetUp() override { QZR::QZCallJournal::Clear(); }

    // Makes the engine layers and their wrappers; only layers opened with a file name write a file
    // into this folder.
    ScratchFolder m_files;
};

// A property that only some layer type has: what it reads there after a write, and what every
// other layer (and a wrapper without a layer) reads after the same write.
struct GatedProperty
{
    // The script name of the property.
    const char* name;
    // The only layer kind on which the property takes the written value.
    int type;
    // The value the page writes, the same on every kind.
    FB::variant written;
    // What a layer of the matching kind reads back after the write.
    FB::variant read;
    // What every other kind, and a wrapper with no layer, reads back after the same write.
    FB::variant otherwise;
};

// Colours go in as an unsigned 32-bit number written as a double and come back as a signed int:
// 4278190335 minus 2^32 is -16776961. UpdateSize reads -1, not 0, on the kinds that lack it.
const GatedProperty kGated[] = {
    {"IsTransparent", 1, true, true, false},
    {"TransparentColor", 1, 4278190335.0, -16776961, 0}, // 0xFF0000FF reads back signed
    {"TransparentColorTolerance", 1, 200, 200, 0},
    {"RenderingWithMultiResolution", 11, true, true, false},
    {"IsBackgroundTransparent", 11, true, true, false},
    {"UpdateSize", 10, 250, 250, -1},
    {"IsExcavation", 15, true, true, false},
    {"SelectionFiltrateByTransparency", 15, 0.25, 0.25, 0.0},
};

// Read-only values of the types that have them, on fresh layers.
struct GatedValue
{
    // The script name of the read-only value.
    const char* name;
    // The only kind that reports `value`; every other kind reports `otherwise`.
    int type;
    FB::variant value;
    FB::variant otherwise;
};

// UpdateSize is also in kGated: a fresh kind-10 layer reads 0, and after the write of 250 it reads
// 250, while other kinds read -1 both times.
const GatedValue kGatedValues[] = {
    {"ImageType", 1, 0, 0},
    {"DPI", 1, 90, 0}, // 25.4 / 0.28 = 90.71 truncated
    {"FlattenRegionCount", 15, 0, 0},
    {"UpdateSize", 10, 0, -1},
};

// Zero stands for a wrapper with no engine layer; the rest are engine layer kinds, each made
// unopened.
const int kKinds[] = {0, 1, 2, 7, 10, 11, 15, 21};

TEST_F(VXLayer3DTest, TypeRestrictedPropertiesActOnlyForTheirTypes)
{
    // Every kind passes through the same checks, so a gated property that leaks to another kind
    // fails under that kind's trace.
    for (const int kind : kKinds)
    {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // Kind 0 is never handed to the layer manager; the test builds a bare wrapper instead.
        const Layer layer = kind ? m_files.wrap(kind) : boost::make_shared<VXLayer3D>();
        for (const GatedValue& row : kGatedValues)
        {
            SCOPED_TRACE(row.name);
            // The value is read before any write in this loop, so it shows a fresh layer's
            // default.
            EXPECT_EQ(kind == row.type ? row.value : row.otherwise, Get(layer, row.name));
        }
        for (const GatedProperty& row : kGated)
        {
            SCOPED_TRACE(row.name);
            // The write comes first, so `otherwise` shows that other kinds ignore it and do not
            // store it.
            Set(layer, row.name, row.written);
            EXPECT_EQ(kind == row.type ? row.read : row.otherwise, Get(layer, row.name));
        }
        // None of these layers has sub-layers, flatten regions, coloured objects or features, so
        // every kind, including the bare wrapper, gives the empty answer.
        EXPECT_EQ(0, Call(layer, "GetSubLayerCount").convert_cast<int>());
        EXPECT_EQ(-1, Call(layer, "IndexOfFlattenRegion", {"a"}).convert_cast<int>());
        EXPECT_FALSE(Call(layer, "RemoveFlattenRegion", {0}).convert_cast<bool>());
        EXPECT_EQ("", Call(layer, "GetFlattenRegionTag", {0}).convert_cast<std::string>());
        // Only kinds 10 and 15 give field infos and a style; all others, including the bare
        // wrapper, give null.
        EXPECT_EQ(kind == 10 || kind == 15, !Get(layer, "FieldInfos").is_null());
        EXPECT_EQ(kind == 10 || kind == 15, !Get(layer, "Style3D").is_null());
        EXPECT_TRUE(Call(layer, "GetObjectsColorIDs").convert_cast<FB::VariantList>().empty());
        EXPECT_TRUE(Call(layer, "FindFeature3DByID", {1}).is_null());
    }
}

// Every write and call here is made on a wrapper with no engine layer, and none of them may throw;
// the reads after it show that nothing was stored.
TEST_F(VXLayer3DTest, AWrapperWithoutALayerAnswersFailureValuesAndIgnoresWrites)
{
    const Layer layer = boost::make_shared<VXLayer3D>();
    Set(layer, "Caption", "x");
    Set(layer, "IsVisible", true);
    Set(layer, "OpaqueRate", 30);
    Set(layer, "SwipeRegion", boost::make_shared<VXRectangle2D>(PLTX::PltxRect2D(1, 1, 2, 2)));
    Call(layer, "FromXML", {"<Layer3D><Caption>y</Caption></Layer3D>"});
    Call(layer, "SetObjectsColor", {FB::VariantList{1}, 255});
    Call(layer, "CommitVisibleSubLayers");
    EXPECT_EQ("", Get(layer, "Name").convert_cast<std::string>());
    EXPECT_EQ("", Get(layer, "Caption").convert_cast<std::string>());
    EXPECT_EQ(0, Get(layer, "Type").convert_cast<int>());
    EXPECT_FALSE(Get(layer, "IsVisible").convert_cast<bool>());
    EXPECT_EQ(0, Get(layer, "OpaqueRate").convert_cast<int>());
    EXPECT_TRUE(Get(layer, "Bounds").is_null());
    EXPECT_TRUE(Get(layer, "SwipeRegion").is_null());
    EXPECT_TRUE(Get(layer, "Selection3D").is_null());
    EXPECT_TRUE(Get(layer, "Style3D").is_null());
    EXPECT_TRUE(Get(layer, "SelectStyle").is_null());
    EXPECT_TRUE(Call(layer, "GetFlattenRegion", {0}).is_null());
    EXPECT_TRUE(Call(layer, "GetVolume3D").is_null());
    EXPECT_EQ("", Call(layer, "ToXML").convert_cast<std::string>());
    EXPECT_EQ(0.0f, Call(layer, "GetDataStreamingProgress").convert_cast<float>());
    EXPECT_TRUE(Call(layer, "GetFieldValue", {"NAME"}).empty());
    // SetObjectVisible reports true even though there is no layer to change, while UpdateData
    // reports false and UpdateCacheFile reports 0.
    EXPECT_TRUE(Call(layer, "SetObjectVisible", {FB::VariantList{1}, false}).convert_cast<bool>());
    EXPECT_FALSE(Call(layer, "UpdateData").convert_cast<bool>());
    EXPECT_EQ(0, Call(layer, "UpdateCacheFile").convert_cast<int>());
    EXPECT_TRUE(Call(layer, "GetAllFieldValueOfLastSelectedObject")
                    .convert_cast<FB::VariantList>()
                    .empty());
}

// An engine opacity and the OpaqueRate the wrapper is expected to report for it.
struct OpacityCase
{
    // Written straight to the engine layer, bypassing the wrapper.
    double opacity;
    // For example opacity 0.994 gives a transparency of 0.6 percent, which rounds to 1; opacity
    // 1.006 gives -0.6, which rounds to -1; and 1.004 gives -0.4, which rounds to 0.
    int rate;
};

// The rate is the transparency in percent, rounded half away from zero.
const OpacityCase kOpacities[] = {
    {0.7, 30}, {1.0, 0}, {0.0, 100}, {0.994, 1}, {1.006, -1}, {1.004, 0}, {1.5, -50}};

// Opacities above 1 are kept, not clamped, so the rate goes negative: 1.5 gives -50.
TEST_F(VXLayer3DTest, OpaqueRateIsTheEngineOpacityInPercent)
{
    const Layer layer = m_files.wrap(10);
    for (const OpacityCase& c : kOpacities)
    {
        SCOPED_TRACE(c.opacity);
        // Each case sets the engine opacity first, so the rate read next comes from the engine and
        // not from a value kept in the wrapper.
        layer->GetQZLayer3D()->SetOpacity(c.opacity);
        EXPECT_EQ(c.rate, Get(layer, "OpaqueRate").convert_cast<int>());
    }
    // The reverse direction: a rate of 30 percent is written as opacity 1 - 30/100 = 0.7.
    Set(layer, "OpaqueRate", 30);
    EXPECT_DOUBLE_EQ(0.7, layer->GetQZLayer3D()->GetOpacity());
    EXPECT_EQ(30, Get(layer, "OpaqueRate").convert_cast<int>());
}

// A layer file setting and the DPI and image type the wrapper should report for it.
struct DpiCase
{
    // Kept as text because it is spliced verbatim into the layer file.
    const char* ratio;
    int dpi;
    int imageType;
};

// DPI is the coordinate ratio times 25.4, with the fraction dropped.
TEST_F(VXLayer3DTest, DpiIsTheCoordinateRatioInInchesTruncated)
{
    // Worked values: 3.5714285714285716 times 25.4 is 90.71, giving 90; 3.0 times 25.4 is 76.2,
    // giving 76; 0.5 times 25.4 is 12.7, giving 12. The image type is carried through unchanged.
    const DpiCase cases[] = {{"3.5714285714285716", 90, 3}, {"3.0", 76, 147}, {"0.5", 12, 0}};
    for (const DpiCase& c : cases)
    {
        SCOPED_TRACE(c.ratio);
        // Each case opens a fresh kind-1 layer on its own file, so the ratio of one case cannot
        // affect the next.
        const Layer layer =
            m_files.wrap(1,
                         "image.gci3d",
                         configue("<ovl:CoordRatio>" + std::string(c.ratio) +
                                  "</ovl:CoordRatio><ovl:ImageType>" + std::to_string(c.imageType) +
                                  "</ovl:ImageType>"));
        EXPECT_EQ(c.dpi, Get(layer, "DPI").convert_cast<int>());
        EXPECT_EQ(c.imageType, Get(layer, "ImageType").convert_cast<int>());
    }
}

// Writes through the wrapper and reads back with the engine layer's getters, so the test checks
// what reaches the engine and not what the wrapper remembers.
TEST_F(VXLayer3DTest, PlainSettingsReachTheEngineLayer)
{
    const Layer layer = m_files.wrap(7);
    QZR::QZLayer3D* engine = layer->GetQZLayer3D();
    // The caption holds multi-byte UTF-8, so the test also checks that it reaches the engine as
    // the same Unicode text.
    Set(layer,
        "Caption",
        "Stra\xC3\x9F"
        "e");
    Set(layer, "Description", "d");
    Set(layer, "IsVisible", false);
    Set(layer, "IsEditable", true);
    Set(layer, "IsSelectable", false);
    Set(layer, "IsAlwaysRender", true);
    Set(layer, "IsShadowEnable", true);
    Set(layer, "MaxVisibleAltitude", 9000.0);
    Set(layer, "MinObjectVisibleDistance", 12.0);
    Set(layer, "Snap", true);
    Set(layer, "SwipeEnabled", true);
    Set(layer, "getAutoRelease", true);
    EXPECT_EQ(u("Stra\xC3\x9F"
                "e"),
              engine->GetCaption());
    EXPECT_EQ(0, engine->GetVisible());
    EXPECT_EQ(1, engine->GetEditable());
    EXPECT_EQ(0, engine->GetSelectable());
    // A shadow setting of true reaches the engine as cast-shadow value 2, and false as 0.
    EXPECT_EQ(2, engine->GetCastShadow());
    EXPECT_EQ(9000.0, engine->GetVisibleAltitudeMax());
    EXPECT_EQ(12.0, engine->GetVisibleDistanceMin());
    EXPECT_TRUE(engine->GetSnap() && engine->GetSwipeEnabled() && engine->GetAlwaysRender());
    EXPECT_TRUE(engine->GetAutoRelease());
    // The engine layer's auto-release flag changes, but the wrapper still owns the layer, so it
    // still deletes it.
    EXPECT_TRUE(layer->GetOwnership()) << "getAutoRelease is the engine's flag, not the wrapper's";
    Set(layer, "IsShadowEnable", false);
    EXPECT_EQ(0, engine->GetCastShadow());

    // The rectangle's right edge is 0.5, which is what the read checks.
    auto region = boost::make_shared<VXRectangle2D>(PLTX::PltxRect2D(0.1, 0.9, 0.5, 0.2));
    Set(layer, "SwipeRegion", region);
    // The read gives a new rectangle object that holds the written values, not the object the page
    // wrote.
    auto read = Get(layer, "SwipeRegion").convert_cast<boost::shared_ptr<VXRectangle2D>>();
    EXPECT_NE(region, read);
    EXPECT_EQ(0.5, read->GetRight());
}

// Only viewport indices 0 to 15 are stored; writes outside that range are dropped, and reads
// outside it give false.
TEST_F(VXLayer3DTest, ViewportsOutsideZeroToFifteenAreIgnored)
{
    const Layer layer = m_files.wrap(10);
    Call(layer, "SetViewportVisible", {3, false});
    Call(layer, "SetViewportVisible", {16, false});
    Call(layer, "SetViewportVisible", {-1, false});
    EXPECT_FALSE(Call(layer, "GetViewportVisible", {3}).convert_cast<bool>());
    // Viewport 15 was never written, so it keeps its default of visible; this shows 15 is inside
    // the range.
    EXPECT_TRUE(Call(layer, "GetViewportVisible", {15}).convert_cast<bool>());
    EXPECT_FALSE(Call(layer, "GetViewportVisible", {16}).convert_cast<bool>());
    EXPECT_FALSE(Call(layer, "GetViewportVisible", {-1}).convert_cast<bool>());
    EXPECT_THROW(Call(layer, "GetViewportVisible", {40000}), FB::script_error)
        << "beyond 16 bits the framework refuses the argument";
}

// The same KML kind reports type 2 for a .kml file and 102 for a .kmz file, whatever the case of
// the extension.
TEST_F(VXLayer3DTest, TypeOfKmlLayersTellsKmzFilesApart)
{
    const struct
    {
        const char* file;
        int type;
    } cases[] = {{"a.kml", 2}, {"b.KMZ", 102}, {"c.kmz", 102}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string kml = "<kml><Document/></kml>";
        const std::string kmz = kmzBytes(kml);
        const std::string name = c.file;
        // The .kmz cases are given zipped bytes and the .kml case plain text, so each file matches
        // its extension.
        const Layer layer = m_files.wrap(2, name, c.type == 2 ? kml : kmz);
        EXPECT_EQ(c.type, Get(layer, "Type").convert_cast<int>());
    }
}

// Bounds and EndlevelCenterBounds give one shared rectangle, and each read refills it from the
// engine.
TEST_F(VXLayer3DTest, BothBoundsPropertiesShareOneObject)
{
    const Layer layer = m_files.wrap(
        10,
        "roads.gcv",
        configue("<ovl:Bounds><ovl:Left>100</ovl:Left><ovl:Top>40</ovl:Top>"
                 "<ovl:Right>101</ovl:Right><ovl:Bottom>39</ovl:Bottom></ovl:Bounds>"));
    auto bounds = Get(layer, "Bounds").convert_cast<boost::shared_ptr<VXRectangle2D>>();
    ASSERT_TRUE(bounds);
    EXPECT_EQ(100, bounds->GetLeft());
    EXPECT_EQ(39, bounds->GetBottom());
    // A page-side change to the shared rectangle stays only until the next read of either
    // property.
    bounds->SetLeft(0);
    auto again =
        Get(layer, "EndlevelCenterBounds").convert_cast<boost::shared_ptr<VXRectangle2D>>();
    EXPECT_EQ(bounds, again);
    EXPECT_EQ(100, bounds->GetLeft()) << "reading again writes the engine's bounds back";
}

// A KML layer's bounds are the box of its placemarks' geometries (points, lines, polygons, in
// folders at any depth), read from the engine's KML test files; also after a page has looked at
// a placemark, and all 0 for a document without geometry.
TEST_F(VXLayer3DTest, BoundsOfAKmlLayerAreTheBoxOfItsPlacemarks)
{
    // Expected boxes are left, top, right, bottom, with top greater than bottom.
    const struct
    {
        const char* file;
        PLTX::PltxRect2D bounds; // left, top, right, bottom
    } cases[] = {
        {"KML_Samples.kml",
         {-122.0860162273783, 38.87291016281703, -77.0531553685479, 36.07954952145647}},
        {"hello_world_4_gateway_arch.kml",
         {-90.1852706141, 38.6252415114, -90.1846822638, 38.6238176364}},
        {"colorado_river_linestring.kml",
         {-111.8862597612117, 36.42420398630208, -111.8466273007541, 36.37747795044136}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        // The files come from the engine's test data folder; an empty read means the folder is
        // missing, so the case stops there.
        const std::string text = readText(std::filesystem::path(KOSCENE_TEST_DATA) / c.file);
        ASSERT_FALSE(text.empty());
        const Layer kml = m_files.wrap(2, c.file, text);
        // The second pass reads Bounds after the page has made feature geometries, so the box must
        // not change once those geometries exist.
        for (int read = 0; read < 2; ++read)
        {
            const auto bounds = Get(kml, "Bounds").convert_cast<boost::shared_ptr<VXRectangle2D>>();
            ASSERT_TRUE(bounds);
            EXPECT_EQ(c.bounds, bounds->GetValue());
            // The page reads the placemarks' geometries, which makes their engine geometries.
            int seen = 0;
            // Ids 1 to 30 are probed; features that are missing or have no geometry are skipped,
            // and at least one geometry must be found.
            for (int id = 1; id <= 30; ++id)
            {
                const auto feature = Call(kml, "FindFeature3DByID", {id})
                                         .convert_cast<boost::shared_ptr<VXFeature3D>>();
                seen += feature && !Get(feature, "Geometry").is_null();
            }
            ASSERT_GT(seen, 0);
        }
    }
    // A placemark with only a name gives no geometry, so the box is the default rectangle.
    const Layer none = m_files.wrap(
        2, "none.kml", "<kml><Document><Placemark><name>x</name></Placemark></Document></kml>");
    EXPECT_EQ(PLTX::PltxRect2D(),
              Get(none, "Bounds").convert_cast<boost::shared_ptr<VXRectangle2D>>()->GetValue());
}

// Sub-layer names are set straight on the engine layer, then read and chosen through the wrapper
// as a page would.
TEST_F(VXLayer3DTest, WmsSubLayersAreCommittedFromThePagesList)
{
    const Layer layer = m_files.wrap(11);
    PLTX::PltxArray<PLTX::PltxUnicodeString> names;
    for (const char* name : {"roads", "rivers", "towns"})
        names.Add(u(name));
    layer->GetQZLayer3D()->SetSubLayerNames(names);

    EXPECT_EQ(3, Call(layer, "GetSubLayerCount").convert_cast<int>());
    EXPECT_EQ("rivers", Call(layer, "GetSubLayer", {1}).convert_cast<std::string>());
    // Indices outside 0 to count - 1 give an empty name rather than an error.
    EXPECT_EQ("", Call(layer, "GetSubLayer", {-1}).convert_cast<std::string>());
    EXPECT_EQ("", Call(layer, "GetSubLayer", {3}).convert_cast<std::string>());
    // Before any change, every sub-layer counts as visible.
    EXPECT_EQ(3, Call(layer, "GetVisibleSubLayerCount").convert_cast<int>());

    // Clearing and adding change only the wrapper's pending list; the journal shows the engine
    // receiving it only at commit.
    Call(layer, "ClearVisibleSubLayers");
    Call(layer, "AddVisibleSubLayer", {"towns"});
    Call(layer, "AddVisibleSubLayer", {"roads"});
    EXPECT_EQ(2, Call(layer, "GetVisibleSubLayerCount").convert_cast<int>());
    Call(layer, "CommitVisibleSubLayers");
    EXPECT_TRUE(Journaled("QZLayer3D::SetVisibleSubLayers(2)"));
    EXPECT_EQ(2, Call(layer, "GetVisibleSubLayerCount").convert_cast<int>());
    // The committed list keeps the page's order, towns before roads, not the layer's order.
    EXPECT_EQ("towns", Call(layer, "GetVisibleSubLayer", {0}).convert_cast<std::string>());

    Call(layer, "ClearVisibleSubLayers");
    EXPECT_EQ(2, Call(layer, "GetVisibleSubLayerCount").convert_cast<int>())
        << "an emptied list is read again from the layer";
}

// Colours set by one call stay on the ids that a later call does not name.
TEST_F(VXLayer3DTest, ObjectColoursKeepTheObjectsNotNamed)
{
    const Layer layer = m_files.wrap(15);
    Call(layer, "SetObjectsColor", {FB::VariantList{7}, 255.0});
    // Id 5 appears twice, yet each id is stored once. The colour 2164195328 reads back as
    // 2164195328 - 2^32 = -2130771968.
    Call(layer, "SetObjectsColor", {FB::VariantList{5, 3, 5}, 2164195328.0}); // 0x80FF0000
    // Ids come back in ascending order, and the values follow that same order: 3 and 5 share the
    // second colour, and 7 keeps 255.
    EXPECT_EQ((std::vector<int>{3, 5, 7}),
              Call(layer, "GetObjectsColorIDs").convert_cast<std::vector<int>>());
    EXPECT_EQ((std::vector<int>{-2130771968, -2130771968, 255}),
              Call(layer, "GetObjectsColorValues").convert_cast<std::vector<int>>());
    // Id 11 was never coloured, so removing it changes nothing, and the call does not fail.
    Call(layer, "RemoveObjectsColor", {FB::VariantList{5, 11}});
    EXPECT_EQ((std::vector<int>{3, 7}),
              Call(layer, "GetObjectsColorIDs").convert_cast<std::vector<int>>());
    Call(layer, "ClearObjectsColor");
    EXPECT_TRUE(Call(layer, "GetObjectsColorIDs").convert_cast<std::vector<int>>().empty());
}

// The layer stores its own copy of each region, and every read gives the page a further copy.
// Regions are addressed by index and tag.
TEST_F(VXLayer3DTest, FlatteningRegionsAreCopiesKeptByTheLayer)
{
    const Layer layer = m_files.wrap(15);
    auto region = CreateGeometryByType(105);
    auto point = CreateGeometryByType(101);
    ASSERT_TRUE(region && point);
    // Counts live engine geometries after the test's own two are made, so the later check sees
    // only the copies the layer made.
    const int geometries = QZR::QZInstanceCounter<QZR::QZGeometry>::GetLiveInstances();

    EXPECT_TRUE(Call(layer, "AddFlattenRegion", {region, "a"}).convert_cast<bool>());
    EXPECT_TRUE(Call(layer, "AddFlattenRegion", {region, "b"}).convert_cast<bool>());
    // A point and a null are refused with false, while the same region can be added twice under
    // two tags.
    EXPECT_FALSE(Call(layer, "AddFlattenRegion", {point, "p"}).convert_cast<bool>());
    EXPECT_FALSE(Call(layer, "AddFlattenRegion", {FB::FBNull(), "n"}).convert_cast<bool>());
    EXPECT_EQ(geometries + 2, QZR::QZInstanceCounter<QZR::QZGeometry>::GetLiveInstances())
        << "the layer keeps two copies; the refused copy is not left behind";
    EXPECT_EQ(2, Get(layer, "FlattenRegionCount").convert_cast<int>());

    auto first = Call(layer, "GetFlattenRegion", {0}).convert_cast<boost::shared_ptr<VXGeometry>>();
    auto again = Call(layer, "GetFlattenRegion", {0}).convert_cast<boost::shared_ptr<VXGeometry>>();
    ASSERT_TRUE(first && again);
    // Two reads of the same index give two different wrapper objects.
    EXPECT_NE(first, again);
    EXPECT_EQ(105, first->GetType());
    auto* osgb = dynamic_cast<QZR::QZLayer3DOSGBFile*>(layer->GetQZLayer3D());
    // The read region is a different engine geometry from the one the layer holds, so changing it
    // cannot change the layer.
    EXPECT_NE(osgb->GetFlattenRegion(0), first->GetQZGeometry()) << "the page gets a copy";
    EXPECT_TRUE(Call(layer, "GetFlattenRegion", {2}).is_null());
    EXPECT_TRUE(Call(layer, "GetFlattenRegion", {-1}).is_null());

    EXPECT_EQ(1, Call(layer, "IndexOfFlattenRegion", {"b"}).convert_cast<int>());
    EXPECT_TRUE(Call(layer, "SetFlattenRegionTag", {1, "c"}).convert_cast<bool>());
    // Index 2 is past the two stored regions, so the tag write fails.
    EXPECT_FALSE(Call(layer, "SetFlattenRegionTag", {2, "d"}).convert_cast<bool>());
    EXPECT_EQ("c", Call(layer, "GetFlattenRegionTag", {1}).convert_cast<std::string>());
    // Removing index 0 shifts the remaining regions down, so tag "c" is now at index 0.
    EXPECT_TRUE(Call(layer, "RemoveFlattenRegion", {0}).convert_cast<bool>());
    EXPECT_EQ("c", Call(layer, "GetFlattenRegionTag", {0}).convert_cast<std::string>());
    Call(layer, "ClearFlattenRegions");
    EXPECT_EQ(0, Get(layer, "FlattenRegionCount").convert_cast<int>());

    // A kind-10 layer keeps no regions, yet index 0 still gives a new empty region object, not
    // null.
    auto empty = Call(m_files.wrap(10), "GetFlattenRegion", {0})
                     .convert_cast<boost::shared_ptr<VXGeometry>>();
    ASSERT_TRUE(empty) << "other layers give a new empty region";
    EXPECT_EQ(105, empty->GetType());
}

// Reading Style3D gives a view of the engine layer's own style, one object on every read. Writing
// a page style copies its values and then turns that object into the same kind of view.
TEST_F(VXLayer3DTest, Style3DSetOnceTurnsThePagesObjectIntoAViewOfTheLayersStyle)
{
    const Layer vector = m_files.wrap(10);
    QZR::QZLayer3D* engine = vector->GetQZLayer3D();
    auto view = Get(vector, "Style3D").convert_cast<boost::shared_ptr<VXGeoStyle3D>>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view, Get(vector, "Style3D").convert_cast<boost::shared_ptr<VXGeoStyle3D>>());
    EXPECT_EQ(&engine->GetStyle3D(), view->GetQZStyle());
    // The view does not release the engine style, which the engine layer owns.
    EXPECT_FALSE(view->GetAutoRelease());

    auto style = boost::make_shared<VXGeoStyle3D>();
    Set(style, "LineWidth", 4.0);
    // Counts live engine styles after the page's style exists, so the check below sees it deleted.
    const int styles = QZR::QZInstanceCounter<QZR::QZStyle>::GetLiveInstances();
    Set(vector, "Style3D", style);
    EXPECT_EQ(4.0, engine->GetStyle3D().GetLineWidth());
    EXPECT_EQ(&engine->GetStyle3D(), style->GetQZStyle());
    EXPECT_FALSE(style->GetAutoRelease());
    // The page's object now points at the layer's style, so its former style is deleted and the
    // count drops by one.
    EXPECT_EQ(styles - 1, QZR::QZInstanceCounter<QZR::QZStyle>::GetLiveInstances())
        << "the page's own style was deleted";
    Set(style, "LineWidth", 6.0);
    EXPECT_EQ(6.0, engine->GetStyle3D().GetLineWidth()) << "a live view";

    // A view of another layer's style owns nothing and is refused.
    const Layer other = m_files.wrap(15);
    // The object is already a view of the first layer's style, so the kind-15 layer refuses it and
    // leaves it pointing at the first layer's style.
    Set(other, "Style3D", style);
    EXPECT_EQ(&engine->GetStyle3D(), style->GetQZStyle());

    // Layers without their own style refuse styles and give the cached object, none here.
    const Layer model = m_files.wrap(7);
    auto owned = boost::make_shared<VXGeoStyle3D>();
    Set(model, "Style3D", owned);
    // The refused object keeps its own style and still releases it.
    EXPECT_TRUE(owned->GetAutoRelease());
    EXPECT_TRUE(Get(model, "Style3D").is_null());
}

// The style objects of a layer show styles the engine layer keeps inside itself: whatever the
// page does with them, they stay views and the layer's styles are deleted once, by the layer.
TEST_F(VXLayer3DTest, NoPageMakesALayersStyleViewOwnTheLayersStyle)
{
    // Each case names a layer kind and a style property. `written` means the page first writes its
    // own style object, and it then reads the view back.
    const struct
    {
        int kind;
        const char* property;
        bool written; // the page's own object, turned into the view by writing it
    } cases[] = {
        {10, "Style3D", false},
        {10, "Style3D", true},
        {10, "SelectStyle", false},
        {15, "Style3D", false},
        {7, "SelectStyle", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.property) + " of kind " + std::to_string(c.kind) +
                     (c.written ? ", written" : ""));
        // A fresh layer per case, reset at the end of the loop, so the layer deletes its styles
        // within the case.
        Layer layer = m_files.wrap(c.kind);
        if (c.written)
            Set(layer, c.property, boost::make_shared<VXGeoStyle3D>());
        auto view = Get(layer, c.property).convert_cast<boost::shared_ptr<VXGeoStyle3D>>();
        ASSERT_TRUE(view);
        // The two fresh styles are handed to the view by the shared helper, which checks that the
        // view never becomes their owner.
        ExpectViewNeverOwns(
            view, boost::make_shared<VXGeoStyle3D>(), boost::make_shared<VXGeoStyle3D>());

        // Handed a style that nothing owns, the view may take it over; when the layer points it
        // at its own style again, the taken style goes and the view stays a view.
        auto loose = boost::make_shared<VXGeoStyle3D>();
        // The loose style is marked as not releasing its engine style, so no object owns that
        // style.
        Call(loose, "SetAutoRelease", {false});
        const int styles = QZR::QZInstanceCounter<QZR::QZStyle>::GetLiveInstances();
        // The view is pointed at the loose style's engine object and then told to release it, so
        // the view now owns it.
        Call(view, "SetQZGeoObject", {HandleBehind(loose)});
        Call(view, "SetAutoRelease", {true});
        EXPECT_TRUE(view->GetAutoRelease());
        // Reading the property again points the view back at the layer's style. This deletes the
        // style it had taken, drops auto-release, and keeps the same view object.
        EXPECT_EQ(view, Get(layer, c.property).convert_cast<boost::shared_ptr<VXGeoStyle3D>>());
        EXPECT_FALSE(view->GetAutoRelease());
        EXPECT_EQ(styles - 1, QZR::QZInstanceCounter<QZR::QZStyle>::GetLiveInstances());
        // The loose wrapper's handle is expected to read 0 afterwards, since the style it pointed
        // at was deleted.
        EXPECT_EQ(0, HandleBehind(loose));
        // The view is dropped before the layer, and the layer is reset at the end of each case, so
        // the layer deletes its own styles within the case.
        view.reset();
        layer.reset();
    }
}

// A model layer copies the page's select style into its engine selection style, and the page's
// object becomes a view of it; an image layer refuses it.
TEST_F(VXLayer3DTest, SelectStyleIsCopiedIntoTheLayersSelectionStyle)
{
    const Layer model = m_files.wrap(7);
    auto style = boost::make_shared<VXGeoStyle3D>();
    Set(style, "LineWidth", 3.0);
    Set(model, "SelectStyle", style);
    EXPECT_EQ(3.0, model->GetQZLayer3D()->GetSelectStyle()->GetLineWidth());
    EXPECT_EQ(style, Get(model, "SelectStyle").convert_cast<boost::shared_ptr<VXGeoStyle3D>>());
    EXPECT_EQ(model->GetQZLayer3D()->GetSelectStyle(), style->GetQZStyle());

    const Layer image = m_files.wrap(1);
    auto refused = boost::make_shared<VXGeoStyle3D>();
    Set(image, "SelectStyle", refused);
    // The refused object keeps releasing its own style, and the image layer reports no select
    // style.
    EXPECT_TRUE(refused->GetAutoRelease());
    EXPECT_TRUE(Get(image, "SelectStyle").is_null());
}

// A KML layer's features mirror its document tree: one top item for the document, which holds the
// placemark and the folder.
TEST_F(VXLayer3DTest, FeaturesOfKmlLayersComeFromTheirPlacemarks)
{
    const Layer kml = m_files.wrap(
        2,
        "places.kml",
        "<kml><Document><name>doc</name><Placemark id=\"7\"><name>Well</name></Placemark>"
        "<Folder><name>f</name><Placemark><name>Gate</name></Placemark></Folder>"
        "</Document></kml>");
    auto features = Get(kml, "Feature3Ds").convert_cast<boost::shared_ptr<VXFeature3Ds>>();
    ASSERT_TRUE(features);
    // A KML layer gives the same collection object on every read, and that collection does not
    // release what it wraps.
    EXPECT_EQ(features, Get(kml, "Feature3Ds").convert_cast<boost::shared_ptr<VXFeature3Ds>>());
    EXPECT_FALSE(features->GetAutoRelease());
    ASSERT_EQ(1u, features->GetItems().size()); // the document
    auto document = boost::dynamic_pointer_cast<VXFeature3Ds>(features->GetItems()[0]);
    ASSERT_TRUE(document);
    EXPECT_EQ(2u, document->GetItems().size());

    // Id 7 comes from the placemark's id attribute.
    auto well = Call(kml, "FindFeature3DByID", {7}).convert_cast<boost::shared_ptr<VXFeature3D>>();
    ASSERT_TRUE(well);
    EXPECT_EQ(u("Well"), well->GetQZFeature()->GetName());
    EXPECT_FALSE(well->GetAutoRelease());
    EXPECT_EQ(kml->GetQZLayer3D(), well->GetLayer3D());
    EXPECT_TRUE(Call(kml, "FindFeature3DByID", {99}).is_null());

    // The selection takes placemarks, those in folders too, and nothing else.
    const auto gate = document->GetItems()[1];
    const auto gateFolder = boost::dynamic_pointer_cast<VXFeature3Ds>(gate);
    ASSERT_TRUE(gateFolder && gateFolder->GetItems().size() == 1u);
    // The folder's placemark had no id attribute, so its id is read back rather than assumed.
    const int gateID = Get(gateFolder->GetItems()[0], "ID").convert_cast<int>();
    const auto selection = Get(kml, "Selection3D").convert_cast<boost::shared_ptr<VXSelection3D>>();
    ASSERT_TRUE(selection);
    // Append takes the ids it can find and reports how many: the gate and 7 are taken and 99 is
    // skipped, giving 2.
    EXPECT_EQ(
        2,
        Call(selection, "Append", {FB::VariantList{static_cast<unsigned int>(gateID), 99u, 7u}})
            .convert_cast<int>());
    EXPECT_EQ(gateID, Call(selection, "get_Item", {0}).convert_cast<int>());
    EXPECT_EQ(7, Call(selection, "get_Item", {1}).convert_cast<int>());
    EXPECT_EQ(-1, Call(selection, "Add", {99}).convert_cast<int>());
    // Adding an id that is already selected moves it to the end and returns its new index, 1.
    EXPECT_EQ(1, Call(selection, "Add", {gateID}).convert_cast<int>()) << "moved to the end";
    EXPECT_EQ(7, Call(selection, "get_Item", {0}).convert_cast<int>());

    const Layer model = m_files.wrap(7);
    auto a = Get(model, "Feature3Ds").convert_cast<boost::shared_ptr<VXFeature3Ds>>();
    auto b = Get(model, "Feature3Ds").convert_cast<boost::shared_ptr<VXFeature3Ds>>();
    ASSERT_TRUE(a && b);
    // Other kinds build a fresh empty collection on every read, so pointer equality fails.
    EXPECT_NE(a, b) << "other layers give a new empty collection on every read";
    EXPECT_TRUE(a->GetItems().empty());
}

/// The first folder of a KML layer's features, as a page reaches it; null without one.
boost::shared_ptr<VXFeature3Ds> FirstFolder(const Layer& kml)
{
    // Goes through script calls only, so it reaches the document folder exactly as a page would.
    const auto features = Get(kml, "Feature3Ds").convert_cast<boost::shared_ptr<VXFeature3Ds>>();
    return features
               ? Call(features, "get_Item", {0}).convert_cast<boost::shared_ptr<VXFeature3Ds>>()
               : nullptr;
}

// What a page reads of each placemark is what the document says, whatever form its texts take;
// an "id" that is no whole number of at most nine digits counts on from the largest before it.
TEST_F(VXLayer3DTest, PlacemarksReadBackTheirTextsAndIdsAsWritten)
{
    // The placemark markup and the name, description and id a page should read for it.
    const struct
    {
        // Pasted straight after "<Placemark", so an id attribute, if any, comes first.
        const char* placemark; // inside <Placemark>, after the id attribute
        const char* name;
        const char* description;
        int id;
    } cases[] = {
        {" id=\"12\"><name>Well</name><description>A well by the road to the mill</description>",
         "Well",
         "A well by the road to the mill",
         12},
        {"><name>Z&#xFC;rich Stra\xC3\x9F"
         "e</name><description>\xC3\x9C"
         "ber die "
         "Br\xC3\xBC"
         "cke</description>",
         "Z\xC3\xBCrich Stra\xC3\x9F"
         "e",
         "\xC3\x9C"
         "ber die Br\xC3\xBC"
         "cke",
         13},
        {" id=\"x\"><name><![CDATA[x < y]]></name>"
         "<description><![CDATA[<b>bold</b> text]]> and more</description>",
         "x < y",
         "<b>bold</b> text and more",
         14},
        {" id=\"+5\"><name>one<!-- between -->two</name><description>a &amp; b</description>",
         "onetwo",
         "a & b",
         5},
        {" id=\"1234567890\"><name/><description>kept &x; reference</description>",
         "",
         "kept &x; reference",
         16},
        {" id=\" 7\"><description>no name</description><name>Last</name>", "Last", "no name", 17},
        {" id=\"&#55;\"><name>Seven</name>", "Seven", "", 7},
        {" id=\"30\"><name>Globe</name><description>&#x1F30D; \xF0\x9F\x97\xBA&#xE9;"
         "</description>",
         "Globe",
         "\xF0\x9F\x8C\x8D \xF0\x9F\x97\xBA\xC3\xA9",
         30},
    };
    // The DOCTYPE declares an external entity x. The test expects the "&x;" reference in a
    // description to come back as literal text.
    std::string document = "<!DOCTYPE kml [<!ENTITY x SYSTEM \"x.txt\">]><kml><Document>";
    for (const auto& c : cases)
        document += std::string("<Placemark") + c.placemark + "</Placemark>";
    const Layer kml = m_files.wrap(2, "texts.kml", document + "</Document></kml>");
    const auto folder = FirstFolder(kml);
    ASSERT_TRUE(folder);
    // All eight placemarks sit directly in the document, so they are the items of the first
    // folder, in document order.
    ASSERT_EQ(static_cast<int>(std::size(cases)), Get(folder, "Count").convert_cast<int>());
    // Cases cover escaped and character references, CDATA, a comment inside a name, an empty name,
    // a description before its name, and ids that are not plain numbers. The expected ids come
    // from the table.
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].placemark);
        const auto feature = Call(folder, "get_Item", {static_cast<int>(i)})
                                 .convert_cast<boost::shared_ptr<VXFeature3D>>();
        ASSERT_TRUE(feature);
        EXPECT_EQ(cases[i].name, Get(feature, "Name").convert_cast<std::string>());
        EXPECT_EQ(cases[i].description, Get(feature, "Description").convert_cast<std::string>());
        EXPECT_EQ(cases[i].id, Get(feature, "ID").convert_cast<int>());
    }
}

// Many descriptions, short and long, each read back as written, also after another placemark's
// description was set.
TEST_F(VXLayer3DTest, EveryPlacemarkOfALargeDocumentReadsBackItsOwnDescription)
{
    // Item 1500 is 20003 characters long; the others grow by i % 50 dots, so the lengths vary
    // throughout the document.
    const auto description = [](int i)
    {
        return i == 1500 ? std::string(20000, 'L') + "ong"
                         : "Placemark " + std::to_string(i) + std::string(i % 50, '.');
    };
    constexpr int kPlacemarks = 3000;
    std::string document = "<kml><Document>";
    for (int i = 0; i < kPlacemarks; ++i)
    {
        // Every placemark with i % 7 == 3 gets an empty description, so empty ones are mixed in
        // among the filled ones.
        document += "<Placemark><description>" + (i % 7 == 3 ? "" : description(i)) +
                    "</description></Placemark>";
    }
    const Layer kml = m_files.wrap(2, "many.kml", document + "</Document></kml>");
    const auto folder = FirstFolder(kml);
    ASSERT_TRUE(folder);
    ASSERT_EQ(kPlacemarks, Get(folder, "Count").convert_cast<int>());
    const auto item = [&](int i)
    { return Call(folder, "get_Item", {i}).convert_cast<boost::shared_ptr<VXFeature3D>>(); };
    // One description is set before any other is read. The loop then shows that the write reached
    // only item 1001, and that the others still read their file text.
    Set(item(1001), "Description", std::string("set \xC3\xA9"));
    for (int i = 0; i < kPlacemarks; ++i)
    {
        const std::string expected =
            i == 1001 ? "set \xC3\xA9" : (i % 7 == 3 ? "" : description(i));
        // ASSERT stops at the first mismatch, so a systematic fault does not print 3000 failures;
        // the streamed index names the placemark.
        ASSERT_EQ(expected, Get(item(i), "Description").convert_cast<std::string>()) << i;
    }
}

// Field values come from the object selected last, looked up by field name or by field index.
TEST_F(VXLayer3DTest, AttributesOfTheObjectSelectedLast)
{
    const Layer vector = m_files.wrap(10, "roads.gcv", configue(kAttributes));
    auto selection = Get(vector, "Selection3D").convert_cast<boost::shared_ptr<VXSelection3D>>();
    ASSERT_TRUE(selection);
    EXPECT_TRUE(Call(vector, "GetFieldValue", {"NAME"}).empty()) << "nothing selected yet";
    // Object 9 is selected first and 7 last, so reads give 7's values.
    Call(selection, "Add", {9});
    Call(selection, "Add", {7});
    EXPECT_EQ("Town hall", Call(vector, "GetFieldValue", {"NAME"}).convert_cast<std::string>());
    // Integer 2 is the third field, Floors, which holds 4 for object 7.
    EXPECT_EQ(4, Call(vector, "GetFieldValue", {2}).convert_cast<int>());
    // The text "2" is looked up as a field name, and no field has that name.
    EXPECT_TRUE(Call(vector, "GetFieldValue", {"2"}).empty()) << "a text asks by name";
    EXPECT_TRUE(Call(vector, "GetFieldValue", {"Missing"}).empty());

    auto fields = Get(vector, "FieldInfos").convert_cast<boost::shared_ptr<VXFieldInfos>>();
    ASSERT_TRUE(fields);
    ASSERT_EQ(3u, fields->GetFieldInfos().GetSize());
    EXPECT_EQ(u("Floors"), fields->GetFieldInfos()[2].name);
    // A second read gives the same object with the same three fields, so the list is rebuilt and
    // not appended to.
    EXPECT_EQ(fields, Get(vector, "FieldInfos").convert_cast<boost::shared_ptr<VXFieldInfos>>());
    EXPECT_EQ(3u, fields->GetFieldInfos().GetSize()) << "filled anew, not appended";

    const Layer osgb = m_files.wrap(15, "city.gcp", configue(kAttributes));
    EXPECT_TRUE(
        Call(osgb, "GetAllFieldValueOfLastSelectedObject").convert_cast<FB::VariantList>().empty());
    // Selecting through the engine selection, without the wrapper, is enough for the values call
    // to see object 9.
    osgb->GetQZLayer3D()->GetSelection3D()->Add(9);
    const FB::VariantList values =
        Call(osgb, "GetAllFieldValueOfLastSelectedObject").convert_cast<FB::VariantList>();
    // One value per field, in field order: Open, NAME, Floors.
    ASSERT_EQ(3u, values.size());
    EXPECT_EQ(FB::variant(false), values[0]) << "a boolean field gives a boolean";
    EXPECT_EQ(FB::variant(std::string("Mill")), values[1]);
    EXPECT_EQ(FB::variant(2.5), values[2]);
}

/// True when an error record written since the log was last cleared holds the text.
bool LoggedSinceCleared(const std::string& text)
{
    // Reads every record kept since the last ClearRecords. Only records of level 400 that contain
    // the text anywhere count as a match.
    const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
    return std::any_of(records.begin(),
                       records.end(),
                       [&text](const QZR::QZLogFile::Record& record) {
                           return record.level == 400 &&
                                  record.text.find(text) != std::string::npos;
                       });
}

// A vector layer's features are the objects of its data: each found by its id with its line as
// the geometry, its values read once it is selected.
TEST_F(VXLayer3DTest, AVectorLayersFeaturesAreTheObjectsOfItsData)
{
    // The same attribute data is opened as a kind-10 layer; its features are built from the
    // objects.
    const Layer vector = m_files.wrap(10, "roads.gcv", configue(kAttributes));
    const auto feature = [&](int id) {
        return Call(vector, "FindFeature3DByID", {id})
            .convert_cast<boost::shared_ptr<VXFeature3D>>();
    };
    const auto hall = feature(7);
    ASSERT_TRUE(hall);
    EXPECT_EQ(7, Get(hall, "ID").convert_cast<int>());
    EXPECT_FALSE(hall->GetAutoRelease());
    const auto line = Get(hall, "Geometry").convert_cast<boost::shared_ptr<VXGeometry>>();
    ASSERT_TRUE(line);
    // Object 7's line in the data has three positions, so its geometry is one part of three
    // points; the check expects type 103.
    EXPECT_EQ(103, Get(line, "Type").convert_cast<int>());
    const FB::variant points = Call(line, "GetPart", {0});
    ASSERT_EQ(
        3, Get(points.convert_cast<boost::shared_ptr<FB::JSAPI>>(), "Count").convert_cast<int>());
    const auto third = Call(points.convert_cast<boost::shared_ptr<FB::JSAPI>>(), "get_Item", {2})
                           .convert_cast<boost::shared_ptr<VXPoint3D>>();
    ASSERT_TRUE(third);
    // The third position in the data is 10.72,59.91, so its Y is 59.91.
    EXPECT_EQ(59.91, Get(third, "Y").convert_cast<double>());
    const auto mill = feature(9);
    ASSERT_TRUE(mill);
    EXPECT_TRUE(Get(mill, "Geometry").is_null()) << "an object without a line";

    const auto selection =
        Get(vector, "Selection3D").convert_cast<boost::shared_ptr<VXSelection3D>>();
    ASSERT_TRUE(selection);
    // The first selected object goes in at index 0.
    EXPECT_EQ(0, Call(selection, "Add", {7}).convert_cast<int>());
    EXPECT_EQ("Town hall", Call(vector, "GetFieldValue", {"NAME"}).convert_cast<std::string>());
    EXPECT_EQ(4, Call(vector, "GetFieldValue", {"Floors"}).convert_cast<int>());
}

// What the layer lacks is refused with the call's failure value and a record of the reason, and
// changes nothing.
TEST_F(VXLayer3DTest, LookupsOfWhatAVectorLayerLacksAreRefusedWithARecord)
{
    // Each lookup asks for an id, field or selection the data does not have.
    const Layer vector = m_files.wrap(10, "roads.gcv", configue(kAttributes));
    // Naming the layer lets the first record be checked with the layer name in its text.
    vector->GetQZLayer3D()->SetName(u("roads"));
    const auto selection =
        Get(vector, "Selection3D").convert_cast<boost::shared_ptr<VXSelection3D>>();
    ASSERT_TRUE(selection);
    // Each case is a label, a call, its expected result and a text its log record must contain; an
    // empty expected variant means the result must be empty or null.
    const struct
    {
        const char* call;
        std::function<FB::variant()> run;
        FB::variant expected;
        const char* logged;
    } cases[] = {
        {"FindFeature3DByID(8)",
         [&] { return Call(vector, "FindFeature3DByID", {8}); },
         FB::variant(),
         "FindFeature3DByID: the layer \"roads\" holds no feature 8"},
        {"GetFieldValue before a selection",
         [&] { return Call(vector, "GetFieldValue", {"NAME"}); },
         FB::variant(),
         "no object is selected"},
        {"Selection3D.Add(8)",
         [&] { return Call(selection, "Add", {8}); },
         -1,
         "holds no object 8"},
        {"Selection3D.Append([9, 8])",
         [&] {
             // Only 9 exists, so the result is 1 and the record counts one refused identifier.
             // This is the only case that changes the selection.
             return Call(selection, "Append", {FB::VariantList{9u, 8u}});
         },
         1,
         "1 of the identifiers"},
        {"GetFieldValue(\"Missing\")",
         [&] { return Call(vector, "GetFieldValue", {"Missing"}); },
         FB::variant(),
         "has no field \"Missing\""},
        {"GetFieldValue(3)",
         [&] { return Call(vector, "GetFieldValue", {3}); },
         FB::variant(),
         "has no field 3"},
    };
    // The order matters: the field lookup with no selection must run before Append selects 9.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.call);
        // Records are cleared per case, so each check sees only the record its own call wrote.
        QZR::QZLogFile::GetInstance()->ClearRecords();
        const FB::variant result = c.run();
        if (c.expected.empty())
            EXPECT_TRUE(result.empty() || result.is_null());
        else
            EXPECT_EQ(c.expected.convert_cast<int>(), result.convert_cast<int>());
        EXPECT_TRUE(LoggedSinceCleared(c.logged));
    }
    // Add(8) and the 8 in Append were both refused, so the selection holds 9 alone, and reads now
    // give the Mill's values.
    EXPECT_EQ(1, Get(selection, "Count").convert_cast<int>()) << "only 9 was taken";
    EXPECT_EQ(9, Call(selection, "get_Item", {0}).convert_cast<int>());
    EXPECT_EQ("Mill", Call(vector, "GetFieldValue", {"NAME"}).convert_cast<std::string>());
}

// The values of the object selected last come from an oblique-photography layer with a selection;
// any other layer, or no selection, gives [] and a record of the reason.
TEST_F(VXLayer3DTest, AllValuesOfTheLastSelectedObjectNeedASelectionOnAnObliqueLayer)
{
    // Opens a layer of the given kind on the attribute data and, for a non-zero id, selects that
    // object through the wrapper's selection.
    const auto selectedLayer = [this](int type, const char* file, int id)
    {
        // Each case gets its own file name, so two kind-15 layers do not share one file.
        const Layer layer = m_files.wrap(type, file, configue(kAttributes));
        // An id of 0 means no object is selected.
        if (id != 0)
        {
            const auto selection =
                Get(layer, "Selection3D").convert_cast<boost::shared_ptr<VXSelection3D>>();
            EXPECT_EQ(0, Call(selection, "Add", {id}).convert_cast<int>());
        }
        return layer;
    };
    // Each case: a label, the wrapper under test, the expected count of values, and an expected
    // log text, or null when no record may be written.
    const struct
    {
        const char* layer;
        Layer wrapper;
        size_t values;
        const char* logged; // null: no record
    } cases[] = {
        {"oblique, 9 selected", selectedLayer(15, "city.gcp", 9), 3, nullptr},
        {"oblique, nothing selected", selectedLayer(15, "town.gcp", 0), 0, "no object is selected"},
        {"vector, 9 selected",
         selectedLayer(10, "roads.gcv", 9),
         0,
         "layers of type 10 have no selected values"},
        {"model", m_files.wrap(7), 0, "layers of type 7 have no selected values"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.layer);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        const FB::VariantList values =
            Call(c.wrapper, "GetAllFieldValueOfLastSelectedObject").convert_cast<FB::VariantList>();
        EXPECT_EQ(c.values, values.size());
        // Without an expected text, the log must hold no record at all.
        if (c.logged)
            EXPECT_TRUE(LogHolds(c.logged));
        else
            EXPECT_TRUE(QZR::QZLogFile::GetInstance()->GetRecords().empty());
    }
}

// "ClipByBox" clips by a box only: any other object clips nothing and says so in the log.
TEST_F(VXLayer3DTest, ClipByBoxTakesOnlyABox)
{
    // The one kind-7 layer is clipped again in every case, so each case starts from cleared
    // journal and log records.
    const Layer layer = m_files.wrap(7);
    // Only the first case gives a box; the region, sphere, rectangle and null each count as no
    // box.
    const struct
    {
        const char* given;
        FB::variant box;
        bool clips;
    } cases[] = {
        {"a box", CreateGeometryByType(1205), true},
        {"a region", CreateGeometryByType(105), false},
        {"a sphere", CreateGeometryByType(1203), false},
        {"a rectangle", boost::make_shared<VXRectangle2D>(), false},
        {"null", FB::FBNull(), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        QZR::QZCallJournal::Clear();
        QZR::QZLogFile::GetInstance()->ClearRecords();
        Call(layer, "ClipByBox", {c.box, 2});
        // The journal entry for the clip appears only when a box was given, and the log record
        // only when one was not.
        EXPECT_EQ(c.clips, Journaled("QZLayer3D::ClipByBox(box,2)"));
        EXPECT_EQ(!c.clips, LogHolds("ClipByBox: no box given; nothing is clipped"));
    }
}

// Settings written on a kind-10 layer come back on a kind-7 layer, so the XML does not depend on
// the layer kind.
TEST_F(VXLayer3DTest, SettingsGoToXmlAndBack)
{
    const Layer source = m_files.wrap(10);
    // The ampersand must be escaped on the way out and restored on the way in.
    Set(source, "Caption", "roads & rivers");
    Set(source, "IsVisible", false);
    Set(source, "MaxVisibleAltitude", 1500.5);
    const std::string xml = Call(source, "ToXML").convert_cast<std::string>();
    EXPECT_NE(std::string::npos, xml.find("Layer3D"));

    const Layer target = m_files.wrap(7);
    Call(target, "FromXML", {xml});
    EXPECT_EQ("roads & rivers", Get(target, "Caption").convert_cast<std::string>());
    EXPECT_FALSE(Get(target, "IsVisible").convert_cast<bool>());
    EXPECT_EQ(1500.5, Get(target, "MaxVisibleAltitude").convert_cast<double>());
    // Text that is not XML leaves the earlier settings in place.
    Call(target, "FromXML", {"not xml"});
    EXPECT_EQ("roads & rivers", Get(target, "Caption").convert_cast<std::string>());
}

TEST_F(VXLayer3DTest, DrawingCallsReachTheEngineLayer)
{
    // The file sets a data type of 108, which DataType reports below.
    const Layer image = m_files.wrap(1, "i.gci3d", configue("<ovl:DataType>108</ovl:DataType>"));
    Call(image, "Refresh");
    Call(image, "SetLoadTextureLOD", {true, false, true});
    Call(image, "RenderWithoutTexture", {true});
    Call(image,
         "SetCustomClipPlane",
         {boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(1, 2, 3)),
          boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(4, 5, 6)),
          boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(7, 8, 9))});
    Call(image, "ClearCustomClipPlane");
    // Ids 4, 2, 4 are expected to reach the engine as "2,4" in the journal: sorted, each once.
    EXPECT_TRUE(
        Call(image, "SetObjectVisible", {FB::VariantList{4, 2, 4}, false}).convert_cast<bool>());
    for (const char* entry : {"QZLayer3D::Refresh(false)",
                              "QZLayer3D::SetLoadTextureLOD(1,0,1)",
                              "QZLayer3D::SetRenderWithoutTexture(1)",
                              "QZLayer3D::SetCustomClipPlane(1 2 3,4 5 6,7 8 9)",
                              "QZLayer3D::ClearCustomClipPlanes",
                              "QZLayer3D::SetObjectsVisible(2,4,0)"})
        EXPECT_TRUE(Journaled(entry)) << entry;
    EXPECT_EQ(108, Get(image, "DataType").convert_cast<int>());
    // The opened image layer reports streaming progress 1.0, and the unopened model layer 0.0.
    EXPECT_EQ(1.0f, Call(image, "GetDataStreamingProgress").convert_cast<float>());
    EXPECT_EQ(0.0f, Call(m_files.wrap(7), "GetDataStreamingProgress").convert_cast<float>())
        << "an unopened layer has streamed nothing";

    auto request = boost::make_shared<VXDownloadRequest>();
    // Scale 0.0002 becomes an engine request scale of 1 / 0.0002 = 5000.
    Set(request, "TileURL", "http://t/1.png");
    Set(request, "TileScale", 0.0002);
    Call(image, "SetDownloadRequest", {request});
    // The same request sent to a kind-10 layer does not appear among the image layer's requests,
    // so one request is counted.
    Call(m_files.wrap(10), "SetDownloadRequest", {request});
    const auto& requests =
        dynamic_cast<QZR::QZLayer3DFile*>(image->GetQZLayer3D())->GetURLRequests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(5000, requests[0].m_nScale);
    EXPECT_TRUE(Journaled("QZLayer3DFile::SetURLRequest(http://t/1.png,5000,0,0)"));

    // Each call gives a new volume object over the same engine layer.
    auto volume = Call(image, "GetVolume3D").convert_cast<boost::shared_ptr<VXVolume3D>>();
    ASSERT_TRUE(volume);
    EXPECT_NE(volume, Call(image, "GetVolume3D").convert_cast<boost::shared_ptr<VXVolume3D>>());
    EXPECT_EQ(image->GetQZLayer3D(), volume->GetLayer());
}

// A wrapper that owns its layer deletes it when destroyed; a wrapper with ownership turned off
// leaves the layer alive.
TEST_F(VXLayer3DTest, AnOwningWrapperDeletesItsLayerAndAViewDoesNot)
{
    // Live engine layers before the test, so only the layers made here are counted.
    const int layers = QZR::QZInstanceCounter<QZR::QZLayer3D>::GetLiveInstances();
    // This layer is held by the unique_ptr, which deletes it when the test ends.
    std::unique_ptr<QZR::QZLayer3D> kept(m_files.openLayer(10));
    {
        Layer owner = m_files.wrap(7);
        auto view = boost::make_shared<VXLayer3D>();
        view->SetOwnership(false);
        view->SetQZLayer3D(kept.get());
        // Two more layers are live inside the scope: the kept one and the owner's.
        EXPECT_EQ(layers + 2, QZR::QZInstanceCounter<QZR::QZLayer3D>::GetLiveInstances());
    }
    // After the scope only the kept layer remains: the owning wrapper deleted its layer, and the
    // view did not delete the kept one.
    EXPECT_EQ(layers + 1, QZR::QZInstanceCounter<QZR::QZLayer3D>::GetLiveInstances());
}
} // namespace
