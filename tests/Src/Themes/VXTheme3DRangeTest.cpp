/*
 * Tests the range thematic map and its items through the script interface and the engine beneath
 * it. Free items hold their own values. Items added with AddToHead or AddToTail become copies
 * bound to engine records by index, and get_Item hands those out. Count reports breakpoints, one
 * more than the ranges. The tests cover the tail rule, where a new range runs from the last
 * breakpoint, warnings for ignored starts and out-of-range indexes, IndexOf lookup, Clear
 * unbinding held items, and engine copies keeping separate records. Log records are cleared before
 * each warning check so only the call under test is seen.
 */
#include "Conversions.h"
#include "LogRecords.h"
#include "ThemeTestSupport.h"

#include <KoTheme3DBase/QZTheme3DRange.h>
#include <Styles/VXGeoStyle3D.h>
#include <Themes/VXTheme3DRange.h>
#include <Themes/VXTheme3DRangeItem.h>
#include <limits>
#include <memory>

using namespace gavrona::testsupport;

namespace
{
using Item = boost::shared_ptr<VXTheme3DRangeItem>;

// Builds a free-standing item with the given bounds and caption, set through the same script
// properties that scripts use.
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
    // Skips the seven base names shared by every kind so only the range map's own members are
    // compared, in order.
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
    // The item type is checked against its whole expected member list.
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
    // A new item outside any map has bounds 0 and 0, is visible, has modelling style off, an empty
    // caption and no style object.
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
    // An empty map finds no range for any value.
    EXPECT_EQ(-1, Call(theme, "IndexOf", {1.0}).convert_cast<int>());
    Call(theme, "AddToTail", {NewRange(10, 20, "middle")});
    Call(theme, "AddToTail", {NewRange(20, 30, "high")});
    // AddToHead puts "low" before "middle", so the three adds give ranges 0–10, 10–20 and 20–30 in
    // order.
    Call(theme, "AddToHead", {NewRange(0, 10, "low")});
    // A null item is not added. Count is 4 because three adjacent ranges have the four breakpoints
    // 0, 10, 20 and 30.
    Call(theme, "AddToHead", {FB::variant()});
    EXPECT_EQ(4, Get(theme, "Count").convert_cast<int>());
    const char* captions[] = {"low", "middle", "high"};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // Item i is bound at index i, with start 10*i and end 10*(i+1); for example, item 2 runs
        // from 20 to 30.
        Item item = ObjectAs<VXTheme3DRangeItem>(Call(theme, "get_Item", {i}));
        EXPECT_EQ(i, item->GetIndex());
        EXPECT_EQ(captions[i], Get(item, "Caption").convert_cast<std::string>());
        EXPECT_DOUBLE_EQ(10.0 * i, Get(item, "Start").convert_cast<double>());
        EXPECT_DOUBLE_EQ(10.0 * (i + 1), Get(item, "End").convert_cast<double>());
    }
    // "Count" counts the breakpoints: the position of the last one holds no range.
    for (int outside : {3, -1})
    {
        SCOPED_TRACE(outside);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        // Index 3, the last breakpoint, and -1 both give an unbound item with index -1, plus
        // exactly one warning naming the index.
        EXPECT_EQ(-1, ObjectAs<VXTheme3DRangeItem>(Call(theme, "get_Item", {outside}))->GetIndex());
        ExpectOneWarning("get_Item: the range map has no entry at " + std::to_string(outside));
    }
    // IndexOf finds the range with start <= value < end: 10 falls in range 1, 29.9 in range 2 and
    // 30 in none.
    EXPECT_EQ(1, Call(theme, "IndexOf", {10.0}).convert_cast<int>()) << "start included";
    EXPECT_EQ(2, Call(theme, "IndexOf", {29.9}).convert_cast<int>());
    EXPECT_EQ(-1, Call(theme, "IndexOf", {30.0}).convert_cast<int>()) << "end excluded";

    Item middle = ObjectAs<VXTheme3DRangeItem>(Call(theme, "get_Item", {1}));
    // Setting the End of bound item 1 moves engine breakpoint 2, because a range's end is the
    // breakpoint after its index.
    Set(middle, "End", 25.0);
    EXPECT_DOUBLE_EQ(25.0, theme->GetQZTheme3DRange()->GetValueAt(2));
    Set(middle, "IsModellingStyleEnabled", true);
    // The flag lands in record 2, the record at the range's end breakpoint; item i reads and
    // writes record i+1.
    EXPECT_TRUE(theme->GetQZTheme3DRange()->GetAt(2)->m_bModellingStyleEnabled);

    // Clear empties the map and unbinds held items: middle's index becomes -1 and its End reads 0.
    Call(theme, "Clear");
    EXPECT_EQ(0, Get(theme, "Count").convert_cast<int>());
    EXPECT_EQ(-1, Call(theme, "IndexOf", {15.0}).convert_cast<int>());
    EXPECT_EQ(-1, ObjectAs<VXTheme3DRangeItem>(Call(theme, "get_Item", {0}))->GetIndex());
    EXPECT_EQ(-1, middle->GetIndex());
    EXPECT_DOUBLE_EQ(0.0, Get(middle, "End").convert_cast<double>());
}

// A range added at the tail after others is made visible; the first one and one added to a map
// that has breakpoints but no records keep their own visibility.
TEST(VXTheme3DRange, TailAddsMakeTheRangeVisibleOnlyAfterOthers)
{
    // Makes a range 10 wide whose own visibility is off.
    auto hidden = [](double start, const std::string& caption)
    {
        Item item = NewRange(start, start + 10, caption);
        Set(item, "IsVisible", false);
        return item;
    };
    auto theme = boost::make_shared<VXTheme3DRange>();
    for (int i = 0; i < 3; ++i)
        Call(theme, "AddToTail", {hidden(10.0 * i, "r" + std::to_string(i))});
    const QZR::QZTheme3DRange* engine = theme->GetQZTheme3DRange();
    // Three ranges give four engine records, one per breakpoint.
    ASSERT_EQ(4, engine->GetCount());
    const struct
    {
        bool visible;
        const char* caption;
    } records[] = {{true, "r0"}, {false, "r0"}, {true, "r1"}, {true, "r2"}};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].visible, engine->IsVisibleAt(i));
        EXPECT_EQ(records[i].caption, UnicodeToStdString(engine->GetCaptionAt(i)));
    }
    Item second = ObjectAs<VXTheme3DRangeItem>(Call(theme, "get_Item", {1}));
    // The item for range 1 reads record 2, so it reports visible.
    EXPECT_TRUE(Get(second, "IsVisible").convert_cast<bool>());
    EXPECT_EQ(1, Call(theme, "IndexOf", {15.0}).convert_cast<int>());

    // Breakpoints without records, read from XML: the tail range is the only record.
    std::string xml = Call(theme, "ToXML", {1}).convert_cast<std::string>();
    // Cutting the whole <Items> element keeps the breakpoints but drops every record; 8 is the
    // length of "</Items>".
    const std::size_t items = xml.find("<Items>");
    ASSERT_NE(std::string::npos, items);
    xml.erase(items, xml.find("</Items>") + 8 - items);
    auto read = boost::make_shared<VXTheme3DRange>();
    ASSERT_TRUE(Call(read, "FromXML", {xml, 1}).convert_cast<bool>());
    // The read map has no records, yet its four breakpoints remain: one tail add makes Count 5,
    // and IndexOf(35) finds the new 30–40 range at index 3.
    ASSERT_EQ(0, read->GetQZTheme3DRange()->GetCount());
    Call(read, "AddToTail", {hidden(30, "r3")});
    EXPECT_EQ(1, read->GetQZTheme3DRange()->GetCount());
    // The only record is the tail range's own, so it keeps the item's hidden flag.
    EXPECT_FALSE(read->GetQZTheme3DRange()->IsVisibleAt(0));
    EXPECT_EQ(5, Get(read, "Count").convert_cast<int>());
    EXPECT_EQ(3, Call(read, "IndexOf", {35.0}).convert_cast<int>());
}

// On a map with breakpoints a range added at the tail runs from the last breakpoint: a start that
// is not that breakpoint is not used, and a warning says so. A start that meets it, and the first
// range of an empty map, leave no record.
TEST(VXTheme3DRange, TailAddsWarnOfAStartTheyDoNotUse)
{
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double start;
        bool warned;
    } cases[] = {{10, false}, {12, true}, {8, true}, {kNaN, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.start);
        auto theme = boost::make_shared<VXTheme3DRange>();
        QZR::QZLogFile::GetInstance()->ClearRecords();
        Call(theme, "AddToTail", {NewRange(0, 10, "low")});
        // Whatever start is given, the second range runs 10–20 and keeps its caption, so Count is
        // 3.
        Call(theme, "AddToTail", {NewRange(c.start, 20, "high")});
        // The record is looked up by the start of its message; 0 is expected when no record
        // matched.
        EXPECT_EQ(c.warned ? 300 : 0, LogLevelOf("AddToTail: the item's start"));
        EXPECT_EQ(3, Get(theme, "Count").convert_cast<int>());
        Item high = ObjectAs<VXTheme3DRangeItem>(Call(theme, "get_Item", {1}));
        EXPECT_DOUBLE_EQ(10.0, Get(high, "Start").convert_cast<double>());
        EXPECT_DOUBLE_EQ(20.0, Get(high, "End").convert_cast<double>());
        EXPECT_EQ("high", Get(high, "Caption").convert_cast<std::string>());
    }
}

TEST(VXTheme3DRange, ManyRangesAreFoundAfterClearingAndCopying)
{
    constexpr int kRanges = 2000;
    auto theme = boost::make_shared<VXTheme3DRange>();
    // The map is filled twice with Clear in between, so lookups are checked both on a fresh map
    // and on a cleared one.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        Call(theme, "Clear");
        for (int i = 0; i < kRanges; ++i)
            Call(theme, "AddToTail", {NewRange(i, i + 1, "r" + std::to_string(i))});
        // 2000 ranges yield 2001 breakpoints.
        ASSERT_EQ(kRanges + 1, Get(theme, "Count").convert_cast<int>());
        for (int i : {0, 1, kRanges / 2, kRanges - 1})
        {
            // Range i spans [i, i+1), so i + 0.5 lands in range i; for example, 1000.5 lands in
            // range 1000.
            EXPECT_EQ(i, Call(theme, "IndexOf", {i + 0.5}).convert_cast<int>());
            Item item = ObjectAs<VXTheme3DRangeItem>(Call(theme, "get_Item", {i}));
            EXPECT_EQ("r" + std::to_string(i), Get(item, "Caption").convert_cast<std::string>());
        }
        // Values below the first breakpoint or past the last find nothing.
        EXPECT_EQ(-1, Call(theme, "IndexOf", {-0.5}).convert_cast<int>());
        EXPECT_EQ(-1, Call(theme, "IndexOf", {kRanges + 0.5}).convert_cast<int>());
    }

    // A copy keeps records of its own: changing it leaves the map as it was.
    QZR::QZTheme3DRange* engine = theme->GetQZTheme3DRange();
    // Clone returns an owned base pointer; the cast confirms it is still a range map.
    std::unique_ptr<QZR::QZTheme3D> clone(engine->Clone());
    auto* copy = dynamic_cast<QZR::QZTheme3DRange*>(clone.get());
    ASSERT_NE(nullptr, copy);
    // Record 2000 belongs to the last range, r1999, because records sit one past their range
    // index.
    EXPECT_TRUE(copy->SetCaptionAt(kRanges, PLTX::PltxUnicodeString("changed")));
    EXPECT_EQ(u"r1999", engine->GetCaptionAt(kRanges).str());
    QZR::QZTheme3DRange assigned;
    // assigned holds an entry of its own before the assignment; afterwards only the copy's records
    // count.
    assigned.Append(5, QZR::QZTheme3DItem());
    assigned = *copy;
    // The clone is released before the checks, so assigned must not depend on it.
    clone.reset();
    EXPECT_EQ(kRanges + 1, assigned.GetCount());
    EXPECT_EQ(u"changed", assigned.GetCaptionAt(kRanges).str());
    // FindRange's second argument limits how many ranges are searched: 7.5 lies in range 7, which
    // is found with 2000 ranges searched and missed with 7.
    EXPECT_EQ(7, assigned.FindRange(7.5, kRanges));
    EXPECT_EQ(-1, assigned.FindRange(7.5, 7)) << "only the ranges asked for";
}
