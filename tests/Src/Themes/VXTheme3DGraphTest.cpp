/*
 * Checks the scriptable 3D graph theme and its items: the theme's own script names after the base
 * names, the defaults, how Add copies an item into the engine, how wrappers from get_Item follow
 * engine items through Remove, ExchangeItem and Clear, and how memory keys and extremes reach the
 * engine. NewSeries builds a standalone item whose expression, derived caption and line width let
 * tests tell items apart. Tests read engine state through GetQZTheme3DGraph to check what the
 * script calls changed.
 */
#include "ThemeTestSupport.h"

#include <KoTheme3DBase/QZ3DGraphItem.h>
#include <KoTheme3DBase/QZTheme3DGraph.h>
#include <Styles/VXGeoStyle3D.h>
#include <Styles/VXTextStyle.h>
#include <Themes/VXTheme3DGraph.h>
#include <Themes/VXTheme3DGraphItem.h>

using namespace gavrona::testsupport;

namespace
{
using Item = boost::shared_ptr<VXTheme3DGraphItem>;
using Style = boost::shared_ptr<VXGeoStyle3D>;

Item NewSeries(const std::string& expression, double width)
{
    auto item = boost::make_shared<VXTheme3DGraphItem>();
    Set(item, "GraphExpression", expression);
    Set(item, "Caption", expression + " caption");
    // The width goes on the item's uniform style, reached through its script property; the Remove
    // test checks it later.
    Set(Get(item, "UniformStyle").convert_cast<Style>(), "LineWidth", width);
    return item;
}
} // namespace

TEST(VXTheme3DGraph, ScriptNames)
{
    auto names = boost::make_shared<VXTheme3DGraph>()->getMemberList();
    // The first seven names belong to the base, so only the theme's own names are compared.
    names.erase(names.begin(), names.begin() + 7); // the base names
    const std::vector<FB::JSAPIAuto::MemberInfo> table = {
        {"Count", kGet},
        {"BarWidth", kGetSet},
        {"MinGraphSize", kGetSet},
        {"MaxGraphSize", kGetSet},
        {"Graph3DType", kGetSet},
        {"IsGraph3DTextDisplayed", kGetSet},
        {"Graph3DTextFormat", kGetSet},
        {"Graph3DTextStyle", kGetSet},
        {"StartAngle", kGetSet},
        {"get_Item", kMethod},
        {"Add", kMethod},
        {"ExchangeItem", kMethod},
        {"Remove", kMethod},
        {"SetExtremum", kMethod},
        {"Clear", kMethod},
        {"GetMemoryKeys", kMethod},
        {"SetMemoryKeys", kMethod},
    };
    ASSERT_EQ(table.size(), names.size());
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_EQ(table[i].name, names[i].name);
        // Kinds are compared as ints, so a mismatch is printed as a number.
        EXPECT_EQ(static_cast<int>(table[i].kind), static_cast<int>(names[i].kind));
    }
    ExpectScriptNames(*boost::make_shared<VXTheme3DGraphItem>(),
                      {{"Caption", kGetSet},
                       {"GraphExpression", kGetSet},
                       {"UniformStyle", kGetSet},
                       {"SetMemoryDoubleValues", kMethod},
                       {"GetMemoryDoubleValues", kMethod}});
}

TEST(VXTheme3DGraph, NewMapsAndItemsReadTheirDefaults)
{
    auto theme = boost::make_shared<VXTheme3DGraph>();
    // A new theme reads graph type 4.
    EXPECT_EQ(4, Get(theme, "Graph3DType").convert_cast<int>());
    auto text = Get(theme, "Graph3DTextStyle").convert_cast<boost::shared_ptr<VXTextStyle>>();
    auto given = boost::make_shared<VXTextStyle>();
    // Unlike the geo style's anchor, the text style set here is the same object read back, not a
    // copy, and differs from the default one.
    Set(theme, "Graph3DTextStyle", given);
    EXPECT_EQ(given, Get(theme, "Graph3DTextStyle").convert_cast<boost::shared_ptr<VXTextStyle>>());
    EXPECT_NE(given, text);

    auto item = boost::make_shared<VXTheme3DGraphItem>();
    EXPECT_EQ("UntitledTheme3DGraphItem", Get(item, "Caption").convert_cast<std::string>());
    EXPECT_EQ("", Get(item, "GraphExpression").convert_cast<std::string>());
    EXPECT_TRUE(Call(item, "GetMemoryDoubleValues").convert_cast<std::vector<double>>().empty());
}

TEST(VXTheme3DGraph, AddCopiesThroughMemoryValuesOrTheExpression)
{
    auto theme = boost::make_shared<VXTheme3DGraph>();
    Item memory = NewSeries("Population", 2.0);
    Call(memory, "SetMemoryDoubleValues", {FB::VariantList{1.0, 2.0}});
    Item empty = NewSeries("Area", 3.0);
    Call(empty, "SetMemoryDoubleValues", {FB::VariantList{}});
    // Add returns the new index; a second item with expression Area and a null item are each
    // refused with -1.
    EXPECT_EQ(0, Call(theme, "Add", {memory}).convert_cast<int>());
    EXPECT_EQ(1, Call(theme, "Add", {empty}).convert_cast<int>());
    EXPECT_EQ(-1, Call(theme, "Add", {NewSeries("Area", 1.0)}).convert_cast<int>());
    EXPECT_EQ(-1, Call(theme, "Add", {FB::variant()}).convert_cast<int>());
    const QZR::QZTheme3DGraph* engine = theme->GetQZTheme3DGraph();
    // Because values were given, the engine item is expected to have data mode 2, with both values
    // copied and the empty list giving none.
    EXPECT_EQ(2, engine->GetItem(0)->m_nDataMode);
    EXPECT_EQ(2u, engine->GetItem(0)->m_arrMemoryValues.GetSize());
    EXPECT_EQ(0u, engine->GetItem(1)->m_arrMemoryValues.GetSize());

    // get_Item gives a wrapper bound to the engine item, not the added object, so later changes to
    // `memory` do not reach the theme.
    Item bound = ObjectAs<VXTheme3DGraphItem>(Call(theme, "get_Item", {0}));
    EXPECT_NE(memory, bound);
    EXPECT_EQ("Population caption", Get(bound, "Caption").convert_cast<std::string>());
    Set(memory, "Caption", std::string("changed afterwards"));
    EXPECT_EQ("Population caption", Get(bound, "Caption").convert_cast<std::string>());
}

TEST(VXTheme3DGraph, RemoveAndExchangeReBindTheItemsThatStay)
{
    auto theme = boost::make_shared<VXTheme3DGraph>();
    Call(theme, "Add", {NewSeries("A", 1.0)});
    Call(theme, "Add", {NewSeries("B", 2.0)});
    Item first = ObjectAs<VXTheme3DGraphItem>(Call(theme, "get_Item", {0}));
    Item second = ObjectAs<VXTheme3DGraphItem>(Call(theme, "get_Item", {1}));
    Style secondStyle = Get(second, "UniformStyle").convert_cast<Style>();

    // With two items, indexes 2 and -1 are refused and the count stays at 2.
    EXPECT_FALSE(Call(theme, "ExchangeItem", {0, 2}).convert_cast<bool>());
    EXPECT_FALSE(Call(theme, "Remove", {2}).convert_cast<bool>());
    EXPECT_FALSE(Call(theme, "Remove", {-1}).convert_cast<bool>());
    EXPECT_EQ(2, Get(theme, "Count").convert_cast<int>());

    // Exchanging swaps the engine items under the wrappers, so `first` now reads B; a second
    // exchange restores the order.
    EXPECT_TRUE(Call(theme, "ExchangeItem", {0, 1}).convert_cast<bool>());
    EXPECT_EQ("B", Get(first, "GraphExpression").convert_cast<std::string>());
    EXPECT_TRUE(Call(theme, "ExchangeItem", {0, 1}).convert_cast<bool>());

    // After index 0 is removed, the same wrapper for B comes back at index 0, keeping its style
    // object and width 2.0.
    EXPECT_TRUE(Call(theme, "Remove", {0}).convert_cast<bool>());
    EXPECT_EQ(second, ObjectAs<VXTheme3DGraphItem>(Call(theme, "get_Item", {0})));
    EXPECT_EQ("B", Get(second, "GraphExpression").convert_cast<std::string>());
    EXPECT_EQ(secondStyle, Get(second, "UniformStyle").convert_cast<Style>());
    EXPECT_DOUBLE_EQ(2.0, Get(secondStyle, "LineWidth").convert_cast<double>());
    EXPECT_EQ("", Get(first, "GraphExpression").convert_cast<std::string>())
        << "a removed item gives failure values";

    // After Clear, wrappers taken earlier read failure values, such as an empty caption.
    Call(theme, "Clear");
    EXPECT_EQ(0, Get(theme, "Count").convert_cast<int>());
    EXPECT_EQ("", Get(second, "Caption").convert_cast<std::string>());
}

TEST(VXTheme3DGraph, MemoryKeysAndExtremesReachTheEngine)
{
    auto theme = boost::make_shared<VXTheme3DGraph>();
    // Keys keep the order given, without sorting.
    Call(theme, "SetMemoryKeys", {FB::VariantList{3, 1, 2}});
    EXPECT_EQ((std::vector<int>{3, 1, 2}),
              Call(theme, "GetMemoryKeys").convert_cast<std::vector<int>>());
    // The maximum stays 0.0 even though 9.0 was passed.
    Call(theme, "SetExtremum", {1.0, 9.0, FB::variant(), 5});
    EXPECT_DOUBLE_EQ(0.0, theme->GetQZTheme3DGraph()->GetMaxValue()) << "null area refused";
}
