/*
 * Tests the unique-value thematic map. Items are free objects until added; the map then stores a
 * copy, and get_Item hands out bound items that read and write the engine record at their index.
 * Values must stay distinct: Add returns the new index, or -1 for a taken value or null. Insert
 * returns false for a taken value or a position past the end, and renaming to a taken value is
 * ignored. Further tests cover out-of-range items, the DefaultStyle view, items outliving their
 * map, non-ASCII values, thousands of renames, and engine copies keeping their own value lookup.
 */
#include "LogRecords.h"
#include "ThemeTestSupport.h"

#include <KoTheme3DBase/QZTheme3DUnique.h>
#include <Styles/VXGeoStyle3D.h>
#include <Themes/VXTheme3DUnique.h>
#include <Themes/VXTheme3DUniqueItem.h>
#include <memory>

using namespace gavrona::testsupport;

namespace
{
using Item = boost::shared_ptr<VXTheme3DUniqueItem>;

// Builds a free item with only its unique value set.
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
    // Skips the seven base names shared by every kind so only this map's own members are compared,
    // in order.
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
    // Add returns the new item's index, 0 here; another item with the same value gets -1 and is
    // not added.
    EXPECT_EQ(0, Call(theme, "Add", {given}).convert_cast<int>());
    EXPECT_EQ(-1, Call(theme, "Add", {NewItem("Harbour")}).convert_cast<int>()) << "added twice";
    EXPECT_EQ(1, Get(theme, "Count").convert_cast<int>());
    EXPECT_EQ(1, Call(theme, "Count").convert_cast<int>());

    Item bound = ObjectAs<VXTheme3DUniqueItem>(Call(theme, "get_Item", {0}));
    // get_Item returns a bound item that is not the one passed to Add, and the same object on
    // every call for that index.
    EXPECT_NE(given, bound);
    EXPECT_EQ(bound, ObjectAs<VXTheme3DUniqueItem>(Call(theme, "get_Item", {0})));
    EXPECT_EQ("Harbour", Get(bound, "Unique").convert_cast<std::string>());
    EXPECT_TRUE(Get(bound, "IsModellingStyleEnabled").convert_cast<bool>());

    // Edits to given after Add no longer reach the map; edits through bound do.
    Set(given, "Caption", std::string("changed afterwards"));
    Set(bound, "Caption", std::string("Port"));
    EXPECT_EQ(u"Port", theme->GetQZTheme3DUnique()->GetCaptionAt(0).str());

    // Insert shifts the bound items and carries the modelling-style flag.
    Item first = NewItem("Quay");
    Set(first, "IsModellingStyleEnabled", true);
    // Insert at 0 succeeds; a taken value, or position 5 when the map holds two items, returns
    // false.
    EXPECT_TRUE(Call(theme, "Insert", {0, first}).convert_cast<bool>());
    EXPECT_FALSE(Call(theme, "Insert", {0, NewItem("Quay")}).convert_cast<bool>());
    EXPECT_FALSE(Call(theme, "Insert", {5, NewItem("Far")}).convert_cast<bool>());
    // The held bound item follows its record to index 1 and keeps its caption.
    EXPECT_EQ(1, bound->GetIndex());
    EXPECT_EQ("Port", Get(bound, "Caption").convert_cast<std::string>());
    EXPECT_TRUE(theme->GetQZTheme3DUnique()->GetAt(0)->m_bModellingStyleEnabled);

    Item style3D = ObjectAs<VXTheme3DUniqueItem>(Call(theme, "get_Item", {1}));
    // A bound item's Style3D is an object, and the same one on each read, whereas a free item's is
    // null.
    auto styleObject = Get(style3D, "Style3D").convert_cast<boost::shared_ptr<VXGeoStyle3D>>();
    ASSERT_TRUE(styleObject);
    EXPECT_EQ(styleObject, Get(style3D, "Style3D").convert_cast<boost::shared_ptr<VXGeoStyle3D>>());
}

TEST(VXTheme3DUnique, ItemsOutsideAreFreeStandingWithDefaults)
{
    auto theme = boost::make_shared<VXTheme3DUnique>();
    Call(theme, "Add", {NewItem("x")});
    // Both -1 and 1, which equals Count, are outside. Each logs one warning naming the index and
    // returns a free item with index -1 and default values.
    for (int index : {-1, 1})
    {
        SCOPED_TRACE(index);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        Item item = ObjectAs<VXTheme3DUniqueItem>(Call(theme, "get_Item", {index}));
        ExpectOneWarning("get_Item: the unique-value map has no entry at " + std::to_string(index));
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
    // Setting DefaultStyle copies into the view: the same object is still returned and now shows
    // LineWidth 4.
    EXPECT_EQ(view, Get(theme, "DefaultStyle").convert_cast<boost::shared_ptr<VXGeoStyle3D>>());
    EXPECT_DOUBLE_EQ(4.0, Get(view, "LineWidth").convert_cast<double>());
    // A null DefaultStyle and a null Add are both refused, so the view keeps its width.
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
    // Once the map is released, the bound item reads empty values and drops writes, and the style
    // view has no engine style.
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

    // Renaming to "Quay", the second item's value, is ignored; renaming to its own value is
    // allowed.
    Set(first, "Unique", std::string("Quay"));
    EXPECT_EQ("Pier", Get(first, "Unique").convert_cast<std::string>()) << "taken by the second";
    Set(first, "Unique", std::string("Pier"));
    EXPECT_EQ("Pier", Get(first, "Unique").convert_cast<std::string>()) << "its own value";
    Set(first, "Unique", std::string("Sheds"));
    EXPECT_EQ("Sheds", Get(first, "Unique").convert_cast<std::string>());
    // The rename freed "Pier", so Add accepts it at index 2, while "Sheds" is now taken.
    EXPECT_EQ(2, Call(theme, "Add", {NewItem("Pier")}).convert_cast<int>()) << "freed";
    EXPECT_EQ(-1, Call(theme, "Add", {NewItem("Sheds")}).convert_cast<int>());

    // A map read from XML knows the values it read, and no longer those it had.
    auto read = boost::make_shared<VXTheme3DUnique>();
    Call(read, "Add", {NewItem("Old")});
    // The read replaces "Old" with the three values read, so "Quay" is refused and "Old" is free
    // again at index 3.
    ASSERT_TRUE(Call(read, "FromXML", {Call(theme, "ToXML", {1}).convert_cast<std::string>(), 1})
                    .convert_cast<bool>());
    EXPECT_EQ(-1, Call(read, "Add", {NewItem("Quay")}).convert_cast<int>());
    EXPECT_EQ(3, Call(read, "Add", {NewItem("Old")}).convert_cast<int>());
}

TEST(VXTheme3DUnique, ValuesBeyondAsciiAreDistinctAndListedOnce)
{
    auto theme = boost::make_shared<VXTheme3DUnique>();
    // Six values: byte sequences beyond ASCII, two of them differing only in their final byte,
    // plain ASCII and the empty string; each must count as distinct.
    const std::vector<std::string> values = {"Stra\xC3\x9F"
                                             "e",
                                             "Strasse",
                                             "\xE6\xB8\xAF",
                                             "\xF0\x9F\x97\xBA",
                                             "\xF0\x9F\x97\xBB",
                                             ""};
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<int>(i),
                  Call(theme, "Add", {NewItem(values[i])}).convert_cast<int>());
    }
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Each value is refused a second time and read back byte for byte at its index.
        EXPECT_EQ(-1, Call(theme, "Add", {NewItem(values[i])}).convert_cast<int>());
        Item bound = ObjectAs<VXTheme3DUniqueItem>(Call(theme, "get_Item", {static_cast<int>(i)}));
        EXPECT_EQ(values[i], Get(bound, "Unique").convert_cast<std::string>());
    }
}

// Thousands of values, renamed and added again: every value stays found (refused when added
// twice) and every freed one is free, whatever the values around it went through.
TEST(VXTheme3DUnique, ManyValuesRenamedAndAddedAgainStayFoundExactlyOnce)
{
    // 3000 items show that value lookup stays exact at scale.
    constexpr int kItems = 3000;
    auto theme = boost::make_shared<VXTheme3DUnique>();
    for (int i = 0; i < kItems; ++i)
        ASSERT_EQ(i, Call(theme, "Add", {NewItem("v" + std::to_string(i))}).convert_cast<int>());

    // Every third item takes a new value, which frees its old one.
    for (int i = 0; i < kItems; i += 3)
    {
        // Items 0, 3, 6, … 2997 are renamed, 1000 of them, which frees v0, v3 and so on.
        Item bound = ObjectAs<VXTheme3DUniqueItem>(Call(theme, "get_Item", {i}));
        Set(bound, "Unique", "renamed " + std::to_string(i));
    }
    for (int i = 0; i < kItems; ++i)
    {
        const bool renamed = i % 3 == 0;
        const std::string now = renamed ? "renamed " + std::to_string(i) : "v" + std::to_string(i);
        // Every current value is refused and read back at its own index.
        ASSERT_EQ(-1, Call(theme, "Add", {NewItem(now)}).convert_cast<int>()) << now;
        Item bound = ObjectAs<VXTheme3DUniqueItem>(Call(theme, "get_Item", {i}));
        ASSERT_EQ(now, Get(bound, "Unique").convert_cast<std::string>());
    }
    int count = kItems;
    for (int i = 0; i < kItems; i += 3)
    {
        // Each freed old value is accepted again at indexes 3000 onward; after 1000 adds, count is
        // 4000.
        ASSERT_EQ(count, Call(theme, "Add", {NewItem("v" + std::to_string(i))}).convert_cast<int>())
            << "freed v" << i;
        ++count;
    }
    EXPECT_EQ(count, Get(theme, "Count").convert_cast<int>());

    // Inserted at the front, everything shifts and stays found.
    EXPECT_TRUE(Call(theme, "Insert", {0, NewItem("front")}).convert_cast<bool>());
    // After the insert at 0, the last item sits at index 4000 and holds v2997, the last freed
    // value added again.
    Item last = ObjectAs<VXTheme3DUniqueItem>(Call(theme, "get_Item", {count}));
    EXPECT_EQ("v" + std::to_string(kItems - 3), Get(last, "Unique").convert_cast<std::string>());
    // v1 was never renamed, so it is still taken.
    EXPECT_EQ(-1, Call(theme, "Add", {NewItem("v1")}).convert_cast<int>());
}

TEST(VXTheme3DUnique, CopiesOfTheEngineMapListTheirOwnValues)
{
    auto theme = boost::make_shared<VXTheme3DUnique>();
    for (const char* value : {"Pier", "Quay", "Sheds"})
        Call(theme, "Add", {NewItem(value)});
    QZR::QZTheme3DUnique* engine = theme->GetQZTheme3DUnique();
    // Clone returns an owned base pointer; the cast confirms it is still a unique-value map.
    std::unique_ptr<QZR::QZTheme3D> clone(engine->Clone());
    auto* copy = dynamic_cast<QZR::QZTheme3DUnique*>(clone.get());
    ASSERT_NE(nullptr, copy);

    // Renaming in the copy changes only the copy's lookup: the copy finds "Dock" and not "Pier",
    // and the original the other way round.
    EXPECT_TRUE(copy->SetValueAt(0, PLTX::PltxUnicodeString("Dock")));
    EXPECT_TRUE(copy->IsExist(PLTX::PltxUnicodeString("Dock")));
    EXPECT_FALSE(copy->IsExist(PLTX::PltxUnicodeString("Pier")));
    EXPECT_TRUE(engine->IsExist(PLTX::PltxUnicodeString("Pier")));
    EXPECT_FALSE(engine->IsExist(PLTX::PltxUnicodeString("Dock")));
    // In the copy "Quay" is still taken, while the renamed-away "Pier" is free again.
    EXPECT_FALSE(copy->Add(PLTX::PltxUnicodeString("Quay"), QZR::QZTheme3DItem()));
    EXPECT_TRUE(copy->Add(PLTX::PltxUnicodeString("Pier"), QZR::QZTheme3DItem()));

    // Assigned over a map with values of its own, a map lists only the values it took.
    QZR::QZTheme3DUnique assigned;
    assigned.Add(PLTX::PltxUnicodeString("Old"), QZR::QZTheme3DItem());
    // Assignment replaces the values assigned held: it ends with the copy's four, and "Old" is no
    // longer found.
    assigned = *copy;
    EXPECT_EQ(4, assigned.GetCount());
    EXPECT_FALSE(assigned.IsExist(PLTX::PltxUnicodeString("Old")));
    EXPECT_TRUE(assigned.IsExist(PLTX::PltxUnicodeString("Dock")));
    EXPECT_FALSE(assigned.Add(PLTX::PltxUnicodeString("Pier"), QZR::QZTheme3DItem()));
    // "Pier", added last to the copy, sits at index 3.
    EXPECT_EQ(u"Pier", assigned.GetValueAt(3).str());
    clone.reset();
    // The clone is already destroyed, yet assigned still renames its own record.
    EXPECT_TRUE(assigned.SetValueAt(3, PLTX::PltxUnicodeString("Pier again")));
}
