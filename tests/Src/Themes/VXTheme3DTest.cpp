/*
 * Tests behaviour shared by all four thematic map kinds. Each kind lists the seven base members
 * first and reports its kind number. Memory data is stored as key/value pairs read back in key
 * order and replaced whole. ToXML and FromXML round-trip every kind. MakeTheme and Fill build a
 * populated map, which the XML tests write, read into a fresh map and write again for comparison.
 * Failure tests check that rejected input leaves the map and its held items untouched and logs the
 * expected message, and that items whose records a successful read removed become unbound.
 */
#include "LogRecords.h"
#include "ThemeTestSupport.h"

#include <KoScene/QZTheme3D.h>
#include <Styles/VXGeoStyle3D.h>
#include <Styles/VXTextStyle.h>
#include <Themes/VXTheme3D.h>
#include <Themes/VXTheme3DGraph.h>
#include <Themes/VXTheme3DGraphItem.h>
#include <Themes/VXTheme3DLabel.h>
#include <Themes/VXTheme3DRange.h>
#include <Themes/VXTheme3DRangeItem.h>
#include <Themes/VXTheme3DUnique.h>
#include <Themes/VXTheme3DUniqueItem.h>

using namespace gavrona::testsupport;

namespace
{
using Theme = boost::shared_ptr<VXTheme3D>;

// One map of each kind, as the factory's kind numbers make them.
Theme MakeTheme(int kind)
{
    // Numbers 1 to 3 pick a kind and any other number, here 4, gives the graph map; each reports
    // its number as Type in the next test.
    switch (kind)
    {
    case 1:
        return boost::make_shared<VXTheme3DUnique>();
    case 2:
        return boost::make_shared<VXTheme3DRange>();
    case 3:
        return boost::make_shared<VXTheme3DLabel>();
    default:
        return boost::make_shared<VXTheme3DGraph>();
    }
}

// The seven names every kind lists first, in this order; the per-kind tests skip exactly this many
// entries.
const std::vector<FB::JSAPIAuto::MemberInfo> kBaseNames = {
    {"Type", kGet},
    {"SetMemoryData", kMethod},
    {"GetMemoryDataKeys", kMethod},
    {"GetMemoryDataValues", kMethod},
    {"GetMemoryDataCount", kMethod},
    {"FromXML", kMethod},
    {"ToXML", kMethod},
};
} // namespace

TEST(VXTheme3D, EachKindStartsWithTheBaseNamesAndReportsItsType)
{
    for (int kind = 1; kind <= 4; ++kind)
    {
        SCOPED_TRACE(kind);
        Theme theme = MakeTheme(kind);
        const auto members = theme->getMemberList();
        ASSERT_GE(members.size(), kBaseNames.size());
        for (std::size_t i = 0; i < kBaseNames.size(); ++i)
            EXPECT_EQ(kBaseNames[i].name, members[i].name);
        EXPECT_EQ(kind, Get(theme, "Type").convert_cast<int>());
    }
}

TEST(VXTheme3D, MemoryDataIsReadInKeyOrderAndReplacedWhole)
{
    Theme theme = MakeTheme(1);
    // A new map has no memory data.
    EXPECT_TRUE(Texts(Call(theme, "GetMemoryDataKeys")).empty());
    EXPECT_TRUE(Texts(Call(theme, "GetMemoryDataValues")).empty());

    // Keys pair with values by position and come back sorted, so "a" keeps the value "1". The
    // third value has no key and is dropped.
    Call(theme, "SetMemoryData", {List({"b", "a"}), List({"2", "1", "extra"})});
    EXPECT_EQ((Strings{"a", "b"}), Texts(Call(theme, "GetMemoryDataKeys")));
    EXPECT_EQ((Strings{"1", "2"}), Texts(Call(theme, "GetMemoryDataValues")))
        << "extra values are dropped";
    EXPECT_EQ(2, Call(theme, "GetMemoryDataCount").convert_cast<int>());
    // The engine's data type reads 1 while memory data is held and 0 once it has been emptied.
    EXPECT_EQ(1, theme->GetQZTheme3D()->GetDataType());

    Call(theme, "SetMemoryData", {List({"c"}), List({"3"})});
    EXPECT_EQ((Strings{"c"}), Texts(Call(theme, "GetMemoryDataKeys"))) << "a second call replaces";

    // With fewer values than keys the call is ignored and the previous pair stays.
    Call(theme, "SetMemoryData", {List({"d", "e"}), List({"4"})});
    EXPECT_EQ((Strings{"c"}), Texts(Call(theme, "GetMemoryDataKeys")))
        << "fewer values than keys change nothing";

    // An empty key list clears the data whatever values are passed.
    Call(theme, "SetMemoryData", {List({}), List({"ignored"})});
    EXPECT_EQ(0, Call(theme, "GetMemoryDataCount").convert_cast<int>());
    EXPECT_EQ(0, theme->GetQZTheme3D()->GetDataType());
}

// Fills a map of the kind with something of everything it keeps.
void Fill(int kind, const Theme& theme)
{
    // The second value contains <, & and >, which the XML text has to escape and restore.
    Call(theme, "SetMemoryData", {List({"k1", "k2"}), List({"v1", "v <&> 2"})});
    auto style = boost::make_shared<VXGeoStyle3D>();
    Set(style, "LineColor", -16711936);
    Set(style, "ExtendHeight", 12.5);
    switch (kind)
    {
    case 1:
    {
        Set(theme, "UniqueExpression", std::string("Use"));
        Set(theme, "DefaultStyle", style);
        // The second value holds a non-ASCII letter and double quotes, which must also survive the
        // round trip.
        for (const char* value : {"Harbour", "Häuser \"alt\""})
        {
            auto item = boost::make_shared<VXTheme3DUniqueItem>();
            Set(item, "Unique", std::string(value));
            Set(item, "Caption", std::string(value) + " caption");
            Set(item, "IsModellingStyleEnabled", true);
            Set(item, "Style3D", style);
            Call(theme, "Add", {item});
        }
        break;
    }
    case 2:
    {
        Set(theme, "RangeExpression", std::string("Height"));
        // Three adjacent ranges, 0–10, 10–20 and 20–30, each added at the tail.
        for (double start : {0.0, 10.0, 20.0})
        {
            auto item = boost::make_shared<VXTheme3DRangeItem>();
            Set(item, "Start", start);
            Set(item, "End", start + 10.0);
            Set(item, "Caption", std::string("from ") + std::to_string(start));
            Call(theme, "AddToTail", {item});
        }
        break;
    }
    case 3:
        Set(theme, "LabelExpression", std::string("Name"));
        Set(theme, "NumericPrecision", 3);
        // UniformStyle is edited through its view object, which writes into the map.
        Set(Get(theme, "UniformStyle").convert_cast<boost::shared_ptr<VXTextStyle>>(),
            "FontName",
            std::string("Sans"));
        break;
    default:
    {
        Set(theme, "BarWidth", 3.5);
        Set(theme, "StartAngle", 90.0);
        // The graph map gets keys 7 and 8; the first series carries two double values and a style,
        // and the second carries only an expression.
        Call(theme, "SetMemoryKeys", {FB::VariantList{7, 8}});
        auto item = boost::make_shared<VXTheme3DGraphItem>();
        Set(item, "GraphExpression", std::string("Population"));
        Set(item, "UniformStyle", style);
        Call(item, "SetMemoryDoubleValues", {FB::VariantList{1.5, 0.1}});
        Call(theme, "Add", {item});
        auto second = boost::make_shared<VXTheme3DGraphItem>();
        Set(second, "GraphExpression", std::string("Area"));
        Call(theme, "Add", {second});
        break;
    }
    }
}

TEST(VXTheme3D, ToXMLThenFromXMLRestoresEachKindWhole)
{
    for (int kind = 1; kind <= 4; ++kind)
    {
        SCOPED_TRACE(kind);
        Theme original = MakeTheme(kind);
        Fill(kind, original);
        const std::string xml = Call(original, "ToXML", {1}).convert_cast<std::string>();
        ASSERT_FALSE(xml.empty());
        // Only version 1 is written; asking for version 2 gives empty text.
        EXPECT_EQ("", Call(original, "ToXML", {2}).convert_cast<std::string>());

        Theme copy = MakeTheme(kind);
        EXPECT_TRUE(Call(copy, "FromXML", {xml, 1}).convert_cast<bool>());
        // The read map writes byte-identical XML, so everything the writer emits survived the
        // read.
        EXPECT_EQ(xml, Call(copy, "ToXML", {1}).convert_cast<std::string>());
        EXPECT_EQ((Strings{"k1", "k2"}), Texts(Call(copy, "GetMemoryDataKeys")));
        EXPECT_EQ((Strings{"v1", "v <&> 2"}), Texts(Call(copy, "GetMemoryDataValues")));

        // The item lists follow the engine's items.
        if (kind == 1)
        {
            EXPECT_EQ(2, Get(copy, "Count").convert_cast<int>());
            auto item = ObjectAs<VXTheme3DUniqueItem>(Call(copy, "get_Item", {1}));
            EXPECT_EQ("Häuser \"alt\"", Get(item, "Unique").convert_cast<std::string>());
            EXPECT_EQ(1, item->GetIndex());
        }
        if (kind == 2)
        {
            // 15 lies in the 10–20 range at index 1; range 2 ends at 30.
            EXPECT_EQ(1, Call(copy, "IndexOf", {15.0}).convert_cast<int>());
            auto item = ObjectAs<VXTheme3DRangeItem>(Call(copy, "get_Item", {2}));
            EXPECT_EQ(2, item->GetIndex());
            EXPECT_DOUBLE_EQ(30.0, Get(item, "End").convert_cast<double>());
        }
        if (kind == 4)
        {
            auto item = ObjectAs<VXTheme3DGraphItem>(Call(copy, "get_Item", {0}));
            EXPECT_EQ((std::vector<double>{1.5, 0.1}),
                      Call(item, "GetMemoryDoubleValues").convert_cast<std::vector<double>>());
            EXPECT_EQ((std::vector<int>{7, 8}),
                      Call(copy, "GetMemoryKeys").convert_cast<std::vector<int>>());
        }
    }
}

TEST(VXTheme3D, MalformedHostileOrForeignXMLChangesNothing)
{
    Theme unique = MakeTheme(1);
    Fill(1, unique);
    const std::string before = Call(unique, "ToXML", {1}).convert_cast<std::string>();
    const std::string label = Call(MakeTheme(3), "ToXML", {1}).convert_cast<std::string>();
    // badNumber swaps a numeric attribute for a non-number, and twice renames "Harbour" so the
    // same unique value appears twice.
    std::string badNumber = before;
    badNumber.replace(badNumber.find("visible=\"1\""), 11, "visible=\"yes\"");
    std::string twice = before;
    twice.replace(twice.find("Harbour"), 7, "Häuser \"alt\"");
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    // Every entry here must be rejected whole. One nests entity definitions ten per level six
    // levels deep, which would expand to about a million characters; deep opens 300 unclosed
    // elements.
    const std::string cases[] = {
        "",
        "not xml",
        "<Theme3D kind=\"unique\" version=\"1\"><Items>", // truncated
        label,                                            // another kind
        badNumber,
        twice, // a value listed twice
        "<!DOCTYPE t [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;"
        "&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;"
        "&e;&e;&e;\">]><Theme3D kind=\"unique\" version=\"1\"><Expression>&f;</Expression>"
        "</Theme3D>",
        deep,
    };
    // An item held across the failed reads must still show its old value once they are done.
    auto held = ObjectAs<VXTheme3DUniqueItem>(Call(unique, "get_Item", {0}));
    for (const std::string& xml : cases)
    {
        SCOPED_TRACE(xml.substr(0, 60));
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(Call(unique, "FromXML", {xml, 1}).convert_cast<bool>());
        EXPECT_EQ(before, Call(unique, "ToXML", {1}).convert_cast<std::string>());
        // Every case logs the same message at level 300.
        EXPECT_EQ(300,
                  LogLevelOf("FromXML: the text is no thematic map of this kind in XML "
                             "version 1, or a malformed one; nothing changed"));
    }
    // A version the maps do not know is named as the reason, whatever the text.
    for (int version : {2, 0, -1})
    {
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(Call(unique, "FromXML", {before, version}).convert_cast<bool>());
        ExpectOneWarning("FromXML: the thematic map's XML has no version " +
                         std::to_string(version) + "; nothing changed");
    }
    EXPECT_EQ("Harbour", Get(held, "Unique").convert_cast<std::string>());
}

TEST(VXTheme3D, ItemsOfRecordsThatFromXMLRemovedGiveFailureValues)
{
    Theme unique = MakeTheme(1);
    Fill(1, unique);
    // kept sits at index 0 and dropped at index 1, which the one-item map read below lacks.
    auto kept = ObjectAs<VXTheme3DUniqueItem>(Call(unique, "get_Item", {0}));
    auto dropped = ObjectAs<VXTheme3DUniqueItem>(Call(unique, "get_Item", {1}));
    Theme smaller = MakeTheme(1);
    auto item = boost::make_shared<VXTheme3DUniqueItem>();
    Set(item, "Unique", std::string("Quay"));
    Call(smaller, "Add", {item});
    // A successful read of a one-item map rebinds the held index-0 item in place and unbinds the
    // index-1 item.
    ASSERT_TRUE(Call(unique, "FromXML", {Call(smaller, "ToXML", {1}), 1}).convert_cast<bool>());
    EXPECT_EQ(kept, ObjectAs<VXTheme3DUniqueItem>(Call(unique, "get_Item", {0})));
    EXPECT_EQ("Quay", Get(kept, "Unique").convert_cast<std::string>());
    EXPECT_EQ(-1, dropped->GetIndex());
    EXPECT_EQ("", Get(dropped, "Unique").convert_cast<std::string>());
    // An unbound unique item reads an empty value and reports invisible, unlike a new free item,
    // which reports visible.
    EXPECT_FALSE(Get(dropped, "IsVisible").convert_cast<bool>());

    Theme graph = MakeTheme(4);
    Fill(4, graph);
    auto series = ObjectAs<VXTheme3DGraphItem>(Call(graph, "get_Item", {1}));
    // Reading an empty graph map removes both series; the held series then reads an empty
    // expression, and its style view has no engine style.
    ASSERT_TRUE(Call(graph, "FromXML", {Call(MakeTheme(4), "ToXML", {1}), 1}).convert_cast<bool>());
    EXPECT_EQ(0, Get(graph, "Count").convert_cast<int>());
    EXPECT_EQ("", Get(series, "GraphExpression").convert_cast<std::string>());
    EXPECT_EQ(nullptr, series->GetUniformStyle()->GetQZStyle());
}
