#include "ThemeTestSupport.h"

#include <KoTheme3DBase/QZTheme3DUnique.h>
#include <Styles/VXGeoStyle3D.h>
#include <Themes/VXTheme3DUnique.h>
#include <Themes/VXTheme3DUniqueItem.h>

using namespace gavrona::testsupport;

namespace
{
using Item = boost::shared_ptr<VXTheme3DUniqueItem>;

Item NewItem(const std::string& value)
{
    auto item = boost::make_shared<VXTheme3DUniqueItem>();
    Set(item, "Unique", value);
    return item;
}
} // namespace

TEST(VXTheme3DUnique, ScriptNames)
{
    auto theme = boost::make_shared<VXTheme3DUnique>();
    auto names = theme->getMemberList();
    names.erase(names.begin(), names.begin() + 7); // the base names
    const std::vector<FB::JSAPIAuto::MemberInfo> table = {
        {"Count", kGet},
        {"UniqueExpression", kGetSet},
        {"DefaultStyle", kGetSet},
        {"IsDefaultModellingStyleEnabled", kGetSet},
        {"get_Item", kMethod},
        {"Count", kMethod},
        {"Add", kMethod},
        {"Insert", kMethod},
    };
    ASSERT_EQ(table.size(), names.size());
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_EQ(table[i].name, names[i].name);
        EXPECT_EQ(static_cast<int>(table[i].kind), static_cast<int>(names[i].kind));
    }
    ExpectScriptNames(*boost::make_shared<VXTheme3DUniqueItem>(),
                      {{"Unique", kGetSet},
                       {"IsVisible", kGetSet},
                       {"Caption", kGetSet},
                       {"Style3D", kGetSet},
                       {"IsModellingStyleEnabled", kGetSet}});
}

TEST(VXTheme3DUnique, AddedCopiesAreBoundItemsOfTheEngine)
{
    auto theme = boost::make_shared<VXTheme3DUnique>();
    Item given = NewItem("Harbour");
    Set(given, "IsModellingStyleEnabled", true);
    EXPECT_EQ(0, Call(theme, "Add", {given}).convert_cast<int>());
    EXPECT_EQ(-1, Call(theme, "Add", {NewItem("Harbour")}).convert_cast<int>()) << "added twice";
    EXPECT_EQ(1, Get(theme, "Count").convert_cast<int>());
    EXPECT_EQ(1, Call(theme, "Count").convert_cast<int>());

    Item bound = ObjectAs<VXTheme3DUniqueItem>(Call(theme, "get_Item", {0}));
    EXPECT_NE(given, bound);
    EXPECT_EQ(bound, ObjectAs<VXTheme3DUniqueItem>(Call(theme, "get_Item", {0})));
    EXPECT_EQ("Harbour", Get(bound, "Unique").convert_cast<std::string>());
    EXPECT_TRUE(Get(bound, "IsModellingStyleEnabled").convert_cast<bool>());

    Set(given, "Caption", std::string("changed afterwards"));
    Set(bound, "Caption", std::string("Port"));
    EXPECT_EQ(u"Port", theme->GetQZTheme3DUnique()->GetCaptionAt(0).str());

    // Insert shifts the bound items and carries the modelling-style flag.
    Item first = NewItem("Quay");
    Set(first, "IsModellingStyleEnabled", true);
    EXPECT_TRUE(Call(theme, "Insert", {0, first}).convert_cast<bool>());
    EXPECT_FALSE(Call(theme, "Insert", {0, NewItem("Quay")}).convert_cast<bool>());
    EXPECT_FALSE(Call(theme, "Insert", {5, NewItem("Far")}).convert_cast<bool>());
    EXPECT_EQ(1, bound->GetIndex());
    EXPECT_EQ("Port", Get(bound, "Caption").convert_cast<std::string>());
    EXPECT_TRUE(theme->GetQZTheme3DUnique()->GetAt(0)->m_bModellingStyleEnabled);

    Item style3D = ObjectAs<VXTheme3DUniqueItem>(Call(theme, "get_Item", {1}));
    auto styleObject = Get(style3D, "Style3D").convert_cast<boost::shared_ptr<VXGeoStyle3D>>();
    ASSERT_TRUE(styleObject);
    EXPECT_EQ(styleObject, Get(style3D, "Style3D").convert_cast<boost::shared_ptr<VXGeoStyle3D>>());
}

TEST(VXTheme3DUnique, ItemsOutsideAreFreeStandingWithDefaults)
{
    auto theme = boost::make_shared<VXTheme3DUnique>();
    Call(theme, "Add", {NewItem("x")});
    for (int index : {-1, 1})
    {
        SCOPED_TRACE(index);
        Item item = ObjectAs<VXTheme3DUniqueItem>(Call(theme, "get_Item", {index}));
        ASSERT_TRUE(item);
        EXPECT_EQ(-1, item->GetIndex());
        EXPECT_EQ("", Get(item, "Unique").convert_cast<std::string>());
        EXPECT_EQ("", Get(item, "Caption").convert_cast<std::string>());
        EXPECT_TRUE(Get(item, "IsVisible").convert_cast<bool>());
        EXPECT_FALSE(Get(item, "IsModellingStyleEnabled").convert_cast<bool>());
        EXPECT_TRUE(Get(item, "Style3D").is_null());
    }
}

TEST(VXTheme3DUnique, DefaultStyleKeepsItsIdentityAndNullIsRefused)
{
    auto theme = boost::make_shared<VXTheme3DUnique>();
    auto view = Get(theme, "DefaultStyle").convert_cast<boost::shared_ptr<VXGeoStyle3D>>();
    auto given = boost::make_shared<VXGeoStyle3D>();
    Set(given, "LineWidth", 4.0);
    Set(theme, "DefaultStyle", given);
    EXPECT_EQ(view, Get(theme, "DefaultStyle").convert_cast<boost::shared_ptr<VXGeoStyle3D>>());
    EXPECT_DOUBLE_EQ(4.0, Get(view, "LineWidth").convert_cast<double>());
    Set(theme, "DefaultStyle", FB::variant());
    EXPECT_EQ(-1, Call(theme, "Add", {FB::variant()}).convert_cast<int>());
    EXPECT_DOUBLE_EQ(4.0, Get(view, "LineWidth").convert_cast<double>());
}

TEST(VXTheme3DUnique, BoundItemsGiveFailureValuesOnceTheMapIsGone)
{
    auto theme = boost::make_shared<VXTheme3DUnique>();
    Call(theme, "Add", {NewItem("x")});
    Item bound = ObjectAs<VXTheme3DUniqueItem>(Call(theme, "get_Item", {0}));
    auto view = Get(theme, "DefaultStyle").convert_cast<boost::shared_ptr<VXGeoStyle3D>>();
    theme.reset();
    EXPECT_EQ("", Get(bound, "Unique").convert_cast<std::string>());
    Set(bound, "Caption", std::string("nowhere"));
    EXPECT_EQ("", Get(bound, "Caption").convert_cast<std::string>());
    EXPECT_EQ(nullptr, view->GetQZStyle());
}

TEST(VXTheme3DUnique, AValueFreedByRenamingOrReadingIsFreeAndATakenOneIsRefused)
{
    auto theme = boost::make_shared<VXTheme3DUnique>();
    Call(theme, "Add", {NewItem("Pier")});
    Call(theme, "Add", {NewItem("Quay")});
    Item first = ObjectAs<VXTheme3DUniqueItem>(Call(theme, "get_Item", {0}));

    Set(first, "Unique", std::string("Quay"));
    EXPECT_EQ("Pier", Get(first, "Unique").convert_cast<std::string>()) << "taken by the second";
    Set(first, "Unique", std::string("Pier"));
    EXPECT_EQ("Pier", Get(first, "Unique").convert_cast<std::string>()) << "its own value";
    Set(first, "Unique", std::string("Sheds"));
    EXPECT_EQ("Sheds", Get(first, "Unique").convert_cast<std::string>());
    EXPECT_EQ(2, Call(theme, "Add", {NewItem("Pier")}).convert_cast<int>()) << "freed";
    EXPECT_EQ(-1, Call(theme, "Add", {NewItem("Sheds")}).convert_cast<int>());

    // A map read from XML knows the values it read, and no longer those it had.
    auto read = boost::make_shared<VXTheme3DUnique>();
    Call(read, "Add", {NewItem("Old")});
    ASSERT_TRUE(Call(read, "FromXML", {Call(theme, "ToXML", {1}).convert_cast<std::string>(), 1})
                    .convert_cast<bool>());
    EXPECT_EQ(-1, Call(read, "Add", {NewItem("Quay")}).convert_cast<int>());
    EXPECT_EQ(3, Call(read, "Add", {NewItem("Old")}).convert_cast<int>());
}
