#include "ThemeTestSupport.h"

#include <KoTheme3DBase/QZTheme3DRange.h>
#include <Styles/VXGeoStyle3D.h>
#include <Themes/VXTheme3DRange.h>
#include <Themes/VXTheme3DRangeItem.h>

using namespace gavrona::testsupport;

namespace
{
using Item = boost::shared_ptr<VXTheme3DRangeItem>;

Item NewRange(double start, double end, const std::string& caption)
{
    auto item = boost::make_shared<VXTheme3DRangeItem>();
    Set(item, "Start", start);
    Set(item, "End", end);
    Set(item, "Caption", caption);
    return item;
}
} // namespace

TEST(VXTheme3DRange, ScriptNames)
{
    auto names = boost::make_shared<VXTheme3DRange>()->getMemberList();
    names.erase(names.begin(), names.begin() + 7); // the base names
    const std::vector<FB::JSAPIAuto::MemberInfo> table = {
        {"Count", kGet},
        {"RangeExpression", kGetSet},
        {"RangeMode", kGet},
        {"get_Item", kMethod},
        {"AddToHead", kMethod},
        {"AddToTail", kMethod},
        {"IndexOf", kMethod},
        {"Clear", kMethod},
    };
    ASSERT_EQ(table.size(), names.size());
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_EQ(table[i].name, names[i].name);
        EXPECT_EQ(static_cast<int>(table[i].kind), static_cast<int>(names[i].kind));
    }
    ExpectScriptNames(*boost::make_shared<VXTheme3DRangeItem>(),
                      {{"Start", kGetSet},
                       {"End", kGetSet},
                       {"IsVisible", kGetSet},
                       {"Caption", kGetSet},
                       {"Style3D", kGetSet},
                       {"IsModellingStyleEnabled", kGetSet}});
}

TEST(VXTheme3DRange, FreeStandingItemsKeepTheirOwnValues)
{
    auto item = boost::make_shared<VXTheme3DRangeItem>();
    EXPECT_DOUBLE_EQ(0.0, Get(item, "Start").convert_cast<double>());
    EXPECT_DOUBLE_EQ(0.0, Get(item, "End").convert_cast<double>());
    EXPECT_TRUE(Get(item, "IsVisible").convert_cast<bool>());
    EXPECT_FALSE(Get(item, "IsModellingStyleEnabled").convert_cast<bool>());
    EXPECT_EQ("", Get(item, "Caption").convert_cast<std::string>());
    EXPECT_TRUE(Get(item, "Style3D").is_null());
    Set(item, "Start", 2.5);
    Set(item, "End", 7.5);
    EXPECT_DOUBLE_EQ(2.5, Get(item, "Start").convert_cast<double>());
    EXPECT_DOUBLE_EQ(7.5, Get(item, "End").convert_cast<double>());
}

TEST(VXTheme3DRange, HeadAndTailAddsListBoundItemsInRangeOrder)
{
    auto theme = boost::make_shared<VXTheme3DRange>();
    EXPECT_EQ(-1, Call(theme, "IndexOf", {1.0}).convert_cast<int>());
    Call(theme, "AddToTail", {NewRange(10, 20, "middle")});
    Call(theme, "AddToTail", {NewRange(20, 30, "high")});
    Call(theme, "AddToHead", {NewRange(0, 10, "low")});
    Call(theme, "AddToHead", {FB::variant()});
    EXPECT_EQ(4, Get(theme, "Count").convert_cast<int>());
    const char* captions[] = {"low", "middle", "high"};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        Item item = ObjectAs<VXTheme3DRangeItem>(Call(theme, "get_Item", {i}));
        EXPECT_EQ(i, item->GetIndex());
        EXPECT_EQ(captions[i], Get(item, "Caption").convert_cast<std::string>());
        EXPECT_DOUBLE_EQ(10.0 * i, Get(item, "Start").convert_cast<double>());
        EXPECT_DOUBLE_EQ(10.0 * (i + 1), Get(item, "End").convert_cast<double>());
    }
    EXPECT_EQ(1, Call(theme, "IndexOf", {10.0}).convert_cast<int>()) << "start included";
    EXPECT_EQ(2, Call(theme, "IndexOf", {29.9}).convert_cast<int>());
    EXPECT_EQ(-1, Call(theme, "IndexOf", {30.0}).convert_cast<int>()) << "end excluded";

    Item middle = ObjectAs<VXTheme3DRangeItem>(Call(theme, "get_Item", {1}));
    Set(middle, "End", 25.0);
    EXPECT_DOUBLE_EQ(25.0, theme->GetQZTheme3DRange()->GetValueAt(2));
    Set(middle, "IsModellingStyleEnabled", true);
    EXPECT_TRUE(theme->GetQZTheme3DRange()->GetAt(2)->m_bModellingStyleEnabled);

    Call(theme, "Clear");
    EXPECT_EQ(0, Get(theme, "Count").convert_cast<int>());
    EXPECT_EQ(-1, Call(theme, "IndexOf", {15.0}).convert_cast<int>());
    EXPECT_EQ(-1, ObjectAs<VXTheme3DRangeItem>(Call(theme, "get_Item", {0}))->GetIndex());
    EXPECT_EQ(-1, middle->GetIndex());
    EXPECT_DOUBLE_EQ(0.0, Get(middle, "End").convert_cast<double>());
}
