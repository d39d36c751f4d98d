/*
 * Tests the list of 3D layer services loaded from the map server. Load logs in, fetches the
 * scene's layer list, fetches a style file for each vector entry, and takes layer and terrain
 * fragments from the zipped scene document; each entry is then read through get_Item. Helpers
 * build the layer list as raw XML from ordered children, so each test serves exactly the answer it
 * needs. The cases cover field parsing, type names, failed answers, use of the cache when offline,
 * which list text stays in the cache, and a large list.
 */
#include "Lists/VXLayer3DServicesList.h"

#include "Lists/VXLayer3DServiceInfo.h"
#include "ListsTestSupport.h"
#include "Styles/VXGeoStyle3D.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <iterator>
#include <limits>

using namespace gavrona::testsupport;

namespace
{
/// One "Layer3D" entry of a layer list: its children as written, in order.
std::string layer(const std::vector<std::pair<std::string, std::string>>& children)
{
    // Children are written in the given order and are not escaped, so a test can put entities,
    // CDATA sections or comments into a field.
    std::string xml = "<Layer3D>";
    for (const auto& [tag, text] : children)
        xml += "<" + tag + ">" + text + "</" + tag + ">";
    return xml + "</Layer3D>";
}

// The text in head goes right after the opening list tag, before the entries.
std::string layerList(const std::vector<std::string>& layers, const std::string& head = "")
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list>" + head;
    for (const std::string& entry : layers)
        xml += entry;
    return xml + "</list>";
}

// For example, sceneEntry("ovl:Terrain", "seabed", "") gives
// "<ovl:Terrain><ovl:LayerName>seabed</ovl:LayerName></ovl:Terrain>".
std::string sceneEntry(const std::string& group, const std::string& name, const std::string& tail)
{
    return "<" + group + "><ovl:LayerName>" + name + "</ovl:LayerName>" + tail + "</" + group + ">";
}

class VXLayer3DServicesListTest : public ListsFixture
{
protected:
    // The key is either a position or a layer name; a key that matches nothing gives null.
    FB::JSAPIPtr item(const FB::variant& key)
    {
        return Call(m_list, "get_Item", {key}).convert_cast<FB::JSAPIPtr>();
    }
    template <class T> T read(const FB::variant& key, const char* name)
    {
        return Get(item(key), name).convert_cast<T>();
    }
    // The default scene "harbour" matches the paths that the tests serve under scenes/harbour.
    bool load(const std::string& scene = "harbour")
    {
        return Call(m_list, "Load", {server(), scene}).convert_cast<bool>();
    }

    // Each test starts with a new, empty list.
    boost::shared_ptr<VXLayer3DServicesList> m_list = boost::make_shared<VXLayer3DServicesList>();
};

TEST(VXLayer3DServicesListNames, ScriptNamesInOrder)
{
    ExpectScriptNames(VXLayer3DServicesList(),
                      {{"Count", kGet},
                       {"ServerRootAddress", kGetSet},
                       {"SceneName", kGetSet},
                       {"get_Item", kMethod},
                       {"Load", kMethod},
                       {"RemoveAll", kMethod}});
    ExpectScriptNames(VXLayer3DServiceInfo(),
                      {{"Name", kGetSet},
                       {"Type", kGetSet},
                       {"DataName", kGetSet},
                       {"Caption", kGetSet},
                       {"Description", kGetSet},
                       {"IsVisible", kGetSet},
                       {"IsSelectable", kGetSet},
                       {"VisibleDistance", kGetSet},
                       {"MaxVisibleAltitude", kGetSet},
                       {"MinVisibleAltitude", kGetSet},
                       {"IsEditable", kGetSet},
                       {"IsAlwaysRender", kGetSet},
                       {"Style3D", kGetSet},
                       {"Xml", kGetSet}});
}

TEST_F(VXLayer3DServicesListTest, LoadsEntriesWithRecordsStylesAndSceneFragments)
{
    // Five entries: an image entry with every field set, a vector entry whose fields come in
    // another order, a PointCloud entry with an empty data name, an entry with an empty name, and
    // a terrain file entry.
    ASSERT_TRUE(serve("scenes/harbour/layers.xml",
                      layerList({
                          layer({{"name", "quay"},
                                 {"layer3DType", "imagefile"},
                                 {"dataName", "quayimg"},
                                 {"caption", "Quay"},
                                 {"description", "orthophoto"},
                                 {"maxVisibleAltitude", "5000"},
                                 {"minVisibleAltitude", "10"},
                                 {"visibleDistance", "800.5"},
                                 {"alwaysRender", "FALSE"},
                                 {"editable", "True"},
                                 {"selectable", "false"}}),
                          // Another server's order: "visible" before "caption".
                          layer({{"visible", "false"},
                                 {"caption", "Roads"},
                                 {"dataName", "roads"},
                                 {"layer3DType", "VectorLayer"},
                                 {"name", "roads"}}),
                          layer({{"name", "odd"}, {"layer3DType", "PointCloud"}, {"dataName", ""}}),
                          layer({{"name", ""}, {"layer3DType", "KMZ"}}),
                          layer({{"name", "seabed"}, {"layer3DType", "TerrainFileLayer"}}),
                      })));
    // A style is fetched only for the vector entry, from layers/<name>/style.xml below the scene.
    ASSERT_TRUE(serve("scenes/harbour/layers/roads/style.xml",
                      "<ovl:Style><ovl:LineWidth>3.5</ovl:LineWidth>"
                      "<ovl:ExtendHeight>12</ovl:ExtendHeight></ovl:Style>"));
    // The scene document names "quay" twice, so one layer has two candidate fragments; "seabed"
    // appears only in the terrain group.
    ASSERT_TRUE(serveSceneArchive(
        "harbour",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ovl:Scene><ovl:Layers>" +
            sceneEntry("ovl:Layer", "quay", "<ovl:Caption>first</ovl:Caption>") +
            sceneEntry("ovl:Layer", "roads", "") +
            sceneEntry("ovl:Layer", "quay", "<ovl:Caption>second</ovl:Caption>") +
            "</ovl:Layers><ovl:Terrains>" + sceneEntry("ovl:Terrain", "seabed", "") +
            "</ovl:Terrains></ovl:Scene>"));

    // Spaces around the address are dropped for the request. The scene name is still fetched as
    // "harbour" but is stored as written, as the next line reads back.
    ASSERT_TRUE(
        Call(m_list, "Load", {" " + server() + " ", std::string(" harbour")}).convert_cast<bool>());
    EXPECT_EQ(" harbour", Get(m_list, "SceneName").convert_cast<std::string>());
    ASSERT_EQ(5, Get(m_list, "Count").convert_cast<int>());
    // This load yields exactly two records with this code; the later tests pin the count for their
    // own lists.
    EXPECT_EQ(2u, logCount("EAc006"));

    // "imagefile" maps to type 1. "True" turns editable on, while "FALSE" and "false" turn off
    // always-render and selectable.
    EXPECT_EQ(1, read<int>(0, "Type"));
    EXPECT_EQ("quayimg", read<std::string>(0, "DataName"));
    EXPECT_EQ("Quay", read<std::string>(0, "Caption"));
    EXPECT_EQ("orthophoto", read<std::string>(0, "Description"));
    EXPECT_DOUBLE_EQ(5000, read<double>(0, "MaxVisibleAltitude"));
    EXPECT_DOUBLE_EQ(10, read<double>(0, "MinVisibleAltitude"));
    EXPECT_DOUBLE_EQ(800.5, read<double>(0, "VisibleDistance"));
    EXPECT_FALSE(read<bool>(0, "IsAlwaysRender"));
    EXPECT_TRUE(read<bool>(0, "IsEditable"));
    EXPECT_FALSE(read<bool>(0, "IsSelectable"));
    // An entry with no visible field reads as visible.
    EXPECT_TRUE(read<bool>(0, "IsVisible"));
    // Only vector entries carry a style, so the image entry has none.
    EXPECT_TRUE(Get(item(0), "Style3D").is_null());
    // The first "quay" gets the later of the two fragments.
    EXPECT_NE(std::string::npos, read<std::string>(0, "Xml").find("second"));

    // Entries can be looked up by name; "VectorLayer" maps to type 10.
    EXPECT_EQ(10, read<int>(std::string("roads"), "Type"));
    EXPECT_FALSE(read<bool>(1, "IsVisible"));
    EXPECT_EQ("Roads", read<std::string>(1, "Caption"));
    // A missing visibleDistance reads -1 and a missing alwaysRender reads true.
    EXPECT_DOUBLE_EQ(-1.0, read<double>(1, "VisibleDistance"));
    EXPECT_TRUE(read<bool>(1, "IsAlwaysRender"));
    const FB::JSAPIPtr style = Get(item(1), "Style3D").convert_cast<FB::JSAPIPtr>();
    ASSERT_TRUE(style);
    EXPECT_DOUBLE_EQ(3.5, Get(style, "LineWidth").convert_cast<double>());
    EXPECT_DOUBLE_EQ(12, Get(style, "ExtendHeight").convert_cast<double>());
    // Xml holds the whole scene fragment whose layer name matches the entry's name.
    EXPECT_NE(std::string::npos, read<std::string>(1, "Xml").find("<ovl:LayerName>roads"));

    // "PointCloud" maps to 0, and no fragment is named "odd", so Xml is empty.
    EXPECT_EQ(0, read<int>(2, "Type"));
    EXPECT_EQ("", read<std::string>(2, "Xml"));
    // "KMZ" maps to 102, and the empty name is kept rather than causing the entry to be skipped.
    EXPECT_EQ(102, read<int>(3, "Type"));
    EXPECT_EQ("", read<std::string>(3, "Name"));
    // The terrain entry takes its fragment from the terrain group.
    EXPECT_NE(std::string::npos, read<std::string>(4, "Xml").find("<ovl:Terrain>"));

    // An unknown name, -1 and 5, which equals Count, all give null.
    for (const FB::variant& key :
         {FB::variant(std::string("missing")), FB::variant(-1), FB::variant(5)})
        EXPECT_TRUE(Call(m_list, "get_Item", {key}).is_null());

    // A style written by the page reaches a vector entry only.
    auto written = boost::make_shared<VXGeoStyle3D>();
    written->SetLineWidth(7);
    // The vector entry accepts the written style; the image entry ignores it and still reads null.
    Set(item(1), "Style3D", FB::variant(written));
    Set(item(0), "Style3D", FB::variant(written));
    EXPECT_DOUBLE_EQ(7,
                     Get(Get(item(1), "Style3D").convert_cast<FB::JSAPIPtr>(), "LineWidth")
                         .convert_cast<double>());
    EXPECT_TRUE(Get(item(0), "Style3D").is_null());

    // The entry keeps a copy of the style written; an entry without a style of its own reads
    // the default style once the page makes it a vector entry.
    written->SetLineWidth(9);
    // The entry keeps the width 7 it had when the style was written, so later edits to the page's
    // style do not reach it.
    EXPECT_DOUBLE_EQ(7,
                     Get(Get(item(1), "Style3D").convert_cast<FB::JSAPIPtr>(), "LineWidth")
                         .convert_cast<double>());
    // Turning the image entry into a vector entry makes it read a default style, which must match
    // a new VXGeoStyle3D property by property.
    Set(item(0), "Type", FB::variant(10));
    const FB::JSAPIPtr fallback = Get(item(0), "Style3D").convert_cast<FB::JSAPIPtr>();
    ASSERT_TRUE(fallback);
    const auto fresh = boost::make_shared<VXGeoStyle3D>();
    for (const char* property :
         {"LineWidth", "ExtendHeight", "LineColor", "FillForeColor", "AltitudeMode", "MarkerScale"})
    {
        SCOPED_TRACE(property);
        // All of these properties are compared as doubles, colours and altitude mode included.
        EXPECT_EQ(Get(fresh, property).convert_cast<double>(),
                  Get(fallback, property).convert_cast<double>());
    }
}

TEST_F(VXLayer3DServicesListTest, FieldsReadBackAsTheirTextsRead)
{
    // Each text is written into every field of one entry. Numbers read as the C library reads
    // the start of a text, after white space (no-break and ideographic spaces included); any
    // other character beyond ASCII ends them. "false" and "true" are read in any letter case
    // with white space around them.
    struct Case
    {
        const char* text;
        double number;
        bool isFalse;
        bool isTrue;
        // The expected Caption and Description text after XML decoding: entities expanded,
        // comments dropped, CDATA markers removed; white space is kept.
        const char* read; // the text as the page reads it back
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Worked cases: "12ab" reads 12, "abc" and empty text read 0, "0x10" reads 16 and "1e999"
    // reads infinity. "1<!-- c -->2" reads 12 because the comment is dropped before parsing, and
    // "&#55;5" reads 75 once the reference is expanded.
    const Case cases[] = {
        {"5000", 5000, false, false, "5000"},
        {" \t\n12.5 ", 12.5, false, false, " \t\n12.5 "},
        {"-0.25", -0.25, false, false, "-0.25"},
        {"+7", 7, false, false, "+7"},
        {"1e3", 1000, false, false, "1e3"},
        {"12ab", 12, false, false, "12ab"},
        {"abc", 0, false, false, "abc"},
        {"", 0, false, false, ""},
        {"0x10", 16, false, false, "0x10"},
        {"1e999", inf, false, false, "1e999"},
        {"-inf", -inf, false, false, "-inf"},
        {"nan", std::numeric_limits<double>::quiet_NaN(), false, false, "nan"},
        {"\xC2\xA0"
         "42",
         42,
         false,
         false,
         "\xC2\xA0"
         "42"},
        {"\xE3\x80\x80"
         "8",
         8,
         false,
         false,
         "\xE3\x80\x80"
         "8"},
        {"4\xC2\xA0"
         "5",
         4,
         false,
         false,
         "4\xC2\xA0"
         "5"},
        {"\xC3\xA9"
         "5",
         0,
         false,
         false,
         "\xC3\xA9"
         "5"},
        {"3\xC3\xA9", 3, false, false, "3\xC3\xA9"},
        {"\xEF\xBC\x95", 0, false, false, "\xEF\xBC\x95"},
        {"<![CDATA[ 9.5 ]]>", 9.5, false, false, " 9.5 "},
        {"1<!-- c -->2", 12, false, false, "12"},
        {"&#55;5", 75, false, false, "75"},
        {"false", 0, true, false, "false"},
        {" FaLsE\t", 0, true, false, " FaLsE\t"},
        {"\xC2\xA0"
         "FALSE\xE3\x80\x80",
         0,
         true,
         false,
         "\xC2\xA0"
         "FALSE\xE3\x80\x80"},
        {"<![CDATA[false]]>", 0, true, false, "false"},
        {"fal<!-- c -->se", 0, true, false, "false"},
        {"falsey", 0, false, false, "falsey"},
        {"f alse", 0, false, false, "f alse"},
        {"f\xD0\xB0lse", 0, false, false, "f\xD0\xB0lse"},
        {"\xEF\xBD\x86"
         "alse",
         0,
         false,
         false,
         "\xEF\xBD\x86"
         "alse"},
        {"true", 0, false, true, "true"},
        {"\n TRUE\xC2\xA0", 0, false, true, "\n TRUE\xC2\xA0"},
        {"tRuE", 0, false, true, "tRuE"},
        {"yes", 0, false, false, "yes"},
        {"1", 1, false, false, "1"},
        {"Quai &amp; d\xC3\xA9p\xC3\xB4t \xE6\xB8\xAF",
         0,
         false,
         false,
         "Quai & d\xC3\xA9p\xC3\xB4t \xE6\xB8\xAF"},
    };
    // Three numeric fields, four switches and two text fields; the same text goes into each of
    // them.
    static const char* const kFields[] = {"caption",
                                          "description",
                                          "visible",
                                          "maxVisibleAltitude",
                                          "minVisibleAltitude",
                                          "visibleDistance",
                                          "alwaysRender",
                                          "editable",
                                          "selectable"};
    std::vector<std::string> layers;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // Each entry gets a unique name e<i> and type MODEL, so that only the fields under test
        // vary.
        std::vector<std::pair<std::string, std::string>> children = {
            {"name", "e" + std::to_string(i)}, {"layer3DType", "MODEL"}, {"dataName", "d"}};
        for (const char* field : kFields)
            children.emplace_back(field, cases[i].text);
        layers.push_back(layer(children));
    }
    ASSERT_TRUE(serve("scenes/harbour/layers.xml", layerList(layers)));
    ASSERT_TRUE(load());
    ASSERT_EQ(static_cast<int>(std::size(cases)), Get(m_list, "Count").convert_cast<int>());
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.text);
        const FB::variant key(static_cast<int>(i));
        for (const char* name : {"MaxVisibleAltitude", "MinVisibleAltitude", "VisibleDistance"})
        {
            const double number = read<double>(key, name);
            // NaN never compares equal to itself, so it is checked with isnan.
            if (std::isnan(c.number))
                EXPECT_TRUE(std::isnan(number)) << name;
            else
                EXPECT_EQ(c.number, number) << name;
        }
        // Visible, always-render and selectable are true unless the text reads as false, while
        // editable is true only when the text reads as true. So "1" and "yes" leave editable off
        // and the other three on.
        EXPECT_EQ(!c.isFalse, read<bool>(key, "IsVisible"));
        EXPECT_EQ(!c.isFalse, read<bool>(key, "IsAlwaysRender"));
        EXPECT_EQ(!c.isFalse, read<bool>(key, "IsSelectable"));
        EXPECT_EQ(c.isTrue, read<bool>(key, "IsEditable"));
        EXPECT_EQ(c.read, read<std::string>(key, "Caption"));
        EXPECT_EQ(c.read, read<std::string>(key, "Description"));
        EXPECT_EQ("e" + std::to_string(i), read<std::string>(key, "Name"));
        EXPECT_EQ("d", read<std::string>(key, "DataName"));
        // "MODEL" maps to 7.
        EXPECT_EQ(7, read<int>(key, "Type"));
    }
    // None of these texts yields a record with this code.
    EXPECT_EQ(0u, logCount("EAc006"));
}

TEST_F(VXLayer3DServicesListTest, TypesAndDataNamesReadBackAsWritten)
{
    // Type names recur, in turns, as in a long list.
    struct Case
    {
        const char* type;
        int kind;
        const char* dataName;
        const char* read;
    };
    // Each type name appears more than once with different data names, so the mapping must not
    // depend on the order of the entries.
    const Case cases[] = {
        {"MODEL", 7, "d\xC3\xA9p\xC3\xB4t \xE6\xB8\xAF", "d\xC3\xA9p\xC3\xB4t \xE6\xB8\xAF"},
        {"KMZ", 102, "a&amp;b", "a&b"},
        {"MODEL", 7, "<![CDATA[x y]]>", "x y"},
        {"imagefile", 1, "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"PointCloud", 0, "plain", "plain"},
        {"KMZ", 102, "&#233;t&#xE9;", "\xC3\xA9t\xC3\xA9"},
        {"imagefile", 1, "", ""},
    };
    std::vector<std::string> layers;
    for (const Case& c : cases)
        layers.push_back(layer({{"name", "n"}, {"layer3DType", c.type}, {"dataName", c.dataName}}));
    ASSERT_TRUE(serve("scenes/harbour/layers.xml", layerList(layers)));
    ASSERT_TRUE(load());
    ASSERT_EQ(static_cast<int>(std::size(cases)), Get(m_list, "Count").convert_cast<int>());
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].dataName);
        const FB::variant key(static_cast<int>(i));
        EXPECT_EQ(cases[i].kind, read<int>(key, "Type"));
        EXPECT_EQ(cases[i].read, read<std::string>(key, "DataName"));
    }
    // This list yields exactly one record with this code.
    EXPECT_EQ(1u, logCount("EAc006"));
}

TEST_F(VXLayer3DServicesListTest, FailedAnswersGiveFalse)
{
    struct Case
    {
        const char* what;
        std::string list;
        int count;
    };
    const std::string entry = layer({{"name", "quay"}, {"layer3DType", "MODEL"}});
    // Refused answers: a method result whose isSucceed reads false in any letter case, even with
    // spaces around it; text that is not well-formed XML; and no file at all.
    const Case cases[] = {
        {"isSucceed false", "<MethodResult><isSucceed>false</isSucceed></MethodResult>", 0},
        {"isSucceed FaLsE", "<MethodResult><isSucceed> FaLsE </isSucceed></MethodResult>", 0},
        {"not XML", "<list>" + entry, 0},
        {"no list file", "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // An empty list text means the file is deleted, so the server has nothing to answer.
        if (c.list.empty())
            std::filesystem::remove(fixtureRoot() / "rest/orvalon/scenes/harbour/layers.xml");
        else
            ASSERT_TRUE(serve("scenes/harbour/layers.xml", c.list));
        EXPECT_FALSE(load());
        // A failed answer leaves the list empty.
        EXPECT_EQ(c.count, Get(m_list, "Count").convert_cast<int>());
    }
    EXPECT_GE(logCount("EAg034"), 1u);

    // "isSucceed" true goes on to the entries, of which there are none at the top level.
    ASSERT_TRUE(serve("scenes/harbour/layers.xml",
                      "<MethodResult><isSucceed>true</isSucceed></MethodResult>"));
    EXPECT_TRUE(load());

    // A style that cannot be fetched fails the load; the entries before it stay.
    ASSERT_TRUE(
        serve("scenes/harbour/layers.xml",
              layerList({entry, layer({{"name", "roads"}, {"layer3DType", "vectorlayer"}})})));
    // The vector entry has no style file to fetch, so the load fails; the image entry read before
    // it stays in the list.
    EXPECT_FALSE(load());
    EXPECT_EQ(1, Get(m_list, "Count").convert_cast<int>());

    // A scene document without layer or terrain entries.
    ASSERT_TRUE(serve("scenes/harbour/layers.xml", layerList({entry})));
    ASSERT_TRUE(serveSceneArchive("harbour", "<ovl:Scene><ovl:Name>x</ovl:Name></ovl:Scene>"));
    // A load with no scene archive at all succeeds, but an archive whose document has neither a
    // layer group nor a terrain group fails it.
    EXPECT_FALSE(load());
    EXPECT_EQ(1, Get(m_list, "Count").convert_cast<int>());
}

TEST_F(VXLayer3DServicesListTest, NonZipSceneAnswerLeavesNoFragments)
{
    ASSERT_TRUE(serve("scenes/harbour/layers.xml",
                      layerList({layer({{"name", "quay"}, {"layer3DType", "MODEL"}})})));
    // The answer sits under the archive's path but is plain XML rather than a zip, so no fragments
    // are read, yet the load still succeeds.
    ASSERT_TRUE(serve("scenes/harbour.scenezip",
                      "<ovl:Scene><ovl:Layers><ovl:Layer><ovl:LayerName>quay</ovl:LayerName>"
                      "</ovl:Layer></ovl:Layers></ovl:Scene>"));
    ASSERT_TRUE(load());
    ASSERT_EQ(1, Get(m_list, "Count").convert_cast<int>());
    EXPECT_EQ("", read<std::string>(0, "Xml"));
    EXPECT_EQ(7, read<int>(0, "Type"));
}

TEST_F(VXLayer3DServicesListTest, HostileNamesAreSkippedAndTheRestRead)
{
    // The first name contains path steps; that entry is skipped and logged, and the next entry is
    // still read.
    ASSERT_TRUE(serve("scenes/harbour/layers.xml",
                      layerList({layer({{"name", "../../evil"}, {"layer3DType", "VectorLayer"}}),
                                 layer({{"name", "quay"}, {"layer3DType", "MODEL"}})})));
    ASSERT_TRUE(load());
    ASSERT_EQ(1, Get(m_list, "Count").convert_cast<int>());
    EXPECT_EQ("quay", read<std::string>(0, "Name"));
    EXPECT_TRUE(logged("skipped a listed layer"));
    // A scene name with path steps fails the load.
    EXPECT_FALSE(Call(m_list, "Load", {server(), std::string("../x")}).convert_cast<bool>());
    // The style file that the skipped name would have produced must not appear above the cache
    // root.
    EXPECT_FALSE(std::filesystem::exists(cacheRoot().parent_path() / "evilVectorLayerStyle.xml"));
}

TEST_F(VXLayer3DServicesListTest, OfflineReadsTheCachedListAndStyles)
{
    ASSERT_TRUE(serve("scenes/harbour/layers.xml",
                      layerList({layer({{"name", "roads"}, {"layer3DType", "VectorLayer"}})})));
    ASSERT_TRUE(serve("scenes/harbour/layers/roads/style.xml",
                      "<ovl:Style><ovl:LineWidth>4</ovl:LineWidth></ovl:Style>"));
    // The first load fills the cache with the list and the style.
    ASSERT_TRUE(load());
    const std::string address = server();
    mapServer().stop();
    Call(m_list, "RemoveAll");
    // With the server stopped, the same address and scene are read from the cache, style included.
    ASSERT_TRUE(Call(m_list, "Load", {address, std::string("harbour")}).convert_cast<bool>());
    ASSERT_EQ(1, Get(m_list, "Count").convert_cast<int>());
    EXPECT_DOUBLE_EQ(4,
                     Get(Get(item(0), "Style3D").convert_cast<FB::JSAPIPtr>(), "LineWidth")
                         .convert_cast<double>());
}

TEST_F(VXLayer3DServicesListTest, TheKeptListIsTheLastWholeAnswer)
{
    // Searches the whole cache for the kept list; "(none)" makes the comparison fail visibly when
    // no list was kept.
    const auto keptList = [this]
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(cacheRoot()))
        {
            if (entry.path().filename() == "harbourlayer3dlist.xml")
                return readText(entry.path());
        }
        return std::string("(none)");
    };
    // ASCII text as UTF-16, little-endian, after its byte-order mark.
    const auto utf16 = [](const std::string& ascii)
    {
        std::string bytes = "\xFF\xFE";
        for (const char c : ascii)
            bytes += std::string{c, '\0'};
        return bytes;
    };
    const std::string earlier = layerList({layer({{"name", "old"}, {"layer3DType", "MODEL"}})});
    const std::string later = layerList({layer({{"name", "quay"}, {"layer3DType", "MODEL"}})});
    struct Case
    {
        const char* what;
        std::string served;
        gavrona::MapServerRule rule; // applied when its path is set
        bool loads;
        bool kept; // the served text replaced the earlier list
    };
    // The server cuts this answer after 20 bytes; the missing case reuses the path but answers 404
    // without cutting.
    gavrona::MapServerRule shortAnswer;
    shortAnswer.path = "/rest/orvalon/scenes/harbour/layers.xml";
    shortAnswer.truncateAfter = 20;
    gavrona::MapServerRule missing = shortAnswer;
    missing.truncateAfter.reset();
    missing.status = 404;
    // An answer that is not XML fails the load yet still replaces the kept list, whereas a cut-off
    // or missing answer leaves the earlier list in place.
    const Case cases[] = {
        {"a new list", later, {}, true, true},
        {"a list in UTF-16",
         utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<list><Layer3D><name>quay</name>"
               "</Layer3D></list>"),
         {},
         true,
         true},
        {"an answer that is no XML", "<list><Layer3D>", {}, false, true},
        {"a short answer", later, shortAnswer, false, false},
        {"a missing list", later, missing, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Rules are cleared so that an earlier case's rule does not change this case's first load.
        mapServer().clearRules();
        ASSERT_TRUE(serve("scenes/harbour/layers.xml", earlier));
        ASSERT_TRUE(load());
        // Each case starts with the earlier list kept byte for byte.
        ASSERT_EQ(earlier, keptList());

        ASSERT_TRUE(serve("scenes/harbour/layers.xml", c.served));
        if (!c.rule.path.empty())
        {
            ASSERT_TRUE(mapServer().setRule(c.rule));
        }
        EXPECT_EQ(c.loads, load());
        EXPECT_EQ(c.kept ? c.served : earlier, keptList());
        if (c.loads)
        {
            EXPECT_EQ("quay", read<std::string>(0, "Name"));
        }
    }
}

TEST_F(VXLayer3DServicesListTest, FailedLoginGivesFalse)
{
    ASSERT_TRUE(serve("scenes/harbour/layers.xml",
                      layerList({layer({{"name", "quay"}, {"layer3DType", "MODEL"}})})));
    std::filesystem::remove(fixtureRoot() / "rest/orvalon/login.xml");
    // Without a login answer the load fails before the layer list is requested.
    EXPECT_FALSE(load());
    EXPECT_EQ(0u, mapServer().requestCount("/rest/orvalon/scenes/harbour/layers.xml"));
}

TEST_F(VXLayer3DServicesListTest, ManyEntriesLoad)
{
    std::vector<std::string> layers;
    for (int i = 0; i < 10000; ++i)
        layers.push_back(layer({{"name", "l" + std::to_string(i)}, {"layer3DType", "MODEL"}}));
    ASSERT_TRUE(serve("scenes/harbour/layers.xml", layerList(layers)));
    // Only the last of the 10000 entries has a fragment, so the matching must reach the end of the
    // list.
    ASSERT_TRUE(serveSceneArchive("harbour",
                                  "<ovl:Scene><ovl:Layers>" + sceneEntry("ovl:Layer", "l9999", "") +
                                      "</ovl:Layers></ovl:Scene>"));
    ASSERT_TRUE(load());
    ASSERT_EQ(10000, Get(m_list, "Count").convert_cast<int>());
    EXPECT_NE("", read<std::string>(9999, "Xml"));
}
} // namespace
