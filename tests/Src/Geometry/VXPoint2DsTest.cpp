/*
 * Tests the 2D point list as a page uses it: adding, reading, replacing, inserting and removing
 * points through script names, plus conversion to a 3D list. The fixture rebuilds a fresh
 * three-point list before each test, and reset() is called again inside table loops so every case
 * starts from the same list. xs() reads the list back only through Count and get_Item, so each
 * check sees what a page would see. Points cross the boundary as copies, indexes are compared as
 * unsigned, and null points are refused without changing the list.
 */
#include "ScriptNames.h"

#include <Geometry/VXPoint2Ds.h>
#include <Geometry/VXPoint3Ds.h>
#include <boost/make_shared.hpp>
#include <vector>

using namespace gavrona::testsupport;

namespace
{
boost::shared_ptr<VXPoint2D> point(double x, double y)
{
    return boost::make_shared<VXPoint2D>(PLTX::PltxPoint2D(x, y));
}

// A list of three points whose x are 1, 2 and 3, built through the page's names.
class VXPoint2DsTest : public testing::Test
{
protected:
    void SetUp() override { reset(); }

    // A new list of the three points.
    void reset()
    {
        // Each point's y is ten times its x, so points read back can be matched to their place:
        // ToPoint3Ds below checks y as (i + 1) * 10.
        m_list = boost::make_shared<VXPoint2Ds>();
        for (double x : {1.0, 2.0, 3.0})
            Call(m_list, "Add", {point(x, x * 10)});
    }

    // The x of every point, read as a page reads them.
    std::vector<double> xs() const
    {
        std::vector<double> result;
        // Count is read once, so the loop relies on get_Item accepting every index below it.
        const int count = Get(m_list, "Count").convert_cast<int>();
        for (int i = 0; i < count; ++i)
            result.push_back(
                Get(Call(m_list, "get_Item", {i}).convert_cast<boost::shared_ptr<VXPoint2D>>(), "X")
                    .convert_cast<double>());
        return result;
    }

    boost::shared_ptr<VXPoint2Ds> m_list;
};
} // namespace

TEST(VXPoint2Ds, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXPoint2Ds(),
                      {{"Count", kGet},
                       {"IsEmpty", kGet},
                       {"get_Item", kMethod},
                       {"set_Item", kMethod},
                       {"Add", kMethod},
                       {"RemoveAll", kMethod},
                       {"RemoveAt", kMethod},
                       {"Insert", kMethod},
                       {"ToPoint3Ds", kMethod}});
}

TEST_F(VXPoint2DsTest, AddReturnsTheNewIndexAndIsEmptyFollowsTheCount)
{
    auto empty = boost::make_shared<VXPoint2Ds>();
    EXPECT_TRUE(Get(empty, "IsEmpty").convert_cast<bool>());
    // Add answers the index of the new point, which is the count before the add: 0 here and 3 for
    // the fixture's list below.
    EXPECT_EQ(0, Call(empty, "Add", {point(5, 5)}).convert_cast<int>());
    EXPECT_FALSE(Get(empty, "IsEmpty").convert_cast<bool>());

    EXPECT_EQ(3, Call(m_list, "Add", {point(4, 4)}).convert_cast<int>());
    Call(m_list, "RemoveAll");
    EXPECT_TRUE(Get(m_list, "IsEmpty").convert_cast<bool>());
    EXPECT_EQ(0, Get(m_list, "Count").convert_cast<int>());
}

// Points go in and out as copies: nothing the page holds is tied to the list.
TEST_F(VXPoint2DsTest, ItemsAreCopiesInBothDirections)
{
    auto item = Call(m_list, "get_Item", {1}).convert_cast<boost::shared_ptr<VXPoint2D>>();
    auto again = Call(m_list, "get_Item", {1}).convert_cast<boost::shared_ptr<VXPoint2D>>();
    // Each get_Item returns a new object, so two reads of one index are different pointers.
    EXPECT_NE(item, again);
    Set(item, "X", 42.0);
    EXPECT_EQ((std::vector<double>{1, 2, 3}), xs());

    // set_Item stores a copy: the later write of 43 to item leaves 42 in the list.
    Call(m_list, "set_Item", {1, item});
    Set(item, "X", 43.0);
    EXPECT_EQ((std::vector<double>{1, 42, 3}), xs());
}

// Indexes are unsigned to the engine array: anything not below the count is out of range,
// reaches the page as a script error, and changes nothing.
TEST_F(VXPoint2DsTest, ItemAccessOutsideTheListIsAScriptErrorAndChangesNothing)
{
    // -1 is included because it becomes the largest unsigned index and so is out of range like 3
    // and 4.
    for (int index : {3, 4, -1})
    {
        SCOPED_TRACE(index);
        EXPECT_THROW(Call(m_list, "get_Item", {index}), FB::script_error);
        EXPECT_THROW(Call(m_list, "set_Item", {index, point(9, 9)}), FB::script_error);
        EXPECT_EQ((std::vector<double>{1, 2, 3}), xs());
    }
}

TEST_F(VXPoint2DsTest, InsertPutsTheCopyBeforeTheIndexOrAtTheEnd)
{
    struct Case
    {
        int index;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {0, {9, 1, 2, 3}},
        {2, {1, 2, 9, 3}},
        {3, {1, 2, 3, 9}},
        {10, {1, 2, 3, 9}},
        {-1, {1, 2, 3, 9}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        reset();
        EXPECT_TRUE(Call(m_list, "Insert", {point(9, 9), c.index}).convert_cast<bool>());
        EXPECT_EQ(c.expected, xs());
    }
}

TEST_F(VXPoint2DsTest, RemoveAtRemovesWhatLiesInRange)
{
    struct Case
    {
        int index, count;
        int removed;
        std::vector<double> left;
    };
    const Case cases[] = {
        {1, 5, 2, {1}},
        {1, 1, 1, {1, 3}},
        {1, 0, 0, {1, 2, 3}},
        {3, 1, 0, {1, 2, 3}},
        {-1, 1, 0, {1, 2, 3}},
        {1, -1, 2, {1}}, // a negative count is a very large one
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "RemoveAt(" << c.index << ", " << c.count << ")");
        reset();
        EXPECT_EQ(c.removed, Call(m_list, "RemoveAt", {c.index, c.count}).convert_cast<int>());
        EXPECT_EQ(c.left, xs());
    }
}

// A missing point is a failed call, never a crash.
TEST_F(VXPoint2DsTest, NullPointsChangeNothing)
{
    // A null point makes Add answer -1 instead of an index.
    EXPECT_EQ(-1, Call(m_list, "Add", {nullptr}).convert_cast<int>());
    EXPECT_FALSE(Call(m_list, "Insert", {nullptr, 0}).convert_cast<bool>());
    // set_Item with null answers nothing to check, so the test reads the list to see it unchanged.
    Call(m_list, "set_Item", {0, nullptr});
    EXPECT_EQ((std::vector<double>{1, 2, 3}), xs());
}

TEST_F(VXPoint2DsTest, ToPoint3DsAddsZeroHeightsAndLeavesTheListAsItWas)
{
    auto list3d = Call(m_list, "ToPoint3Ds").convert_cast<boost::shared_ptr<VXPoint3Ds>>();
    ASSERT_TRUE(list3d);
    ASSERT_EQ(3, Get(list3d, "Count").convert_cast<int>());
    for (int i = 0; i < 3; ++i)
    {
        auto p = Call(list3d, "get_Item", {i}).convert_cast<boost::shared_ptr<VXPoint3D>>();
        EXPECT_EQ(i + 1.0, Get(p, "X").convert_cast<double>());
        EXPECT_EQ((i + 1.0) * 10, Get(p, "Y").convert_cast<double>());
        EXPECT_EQ(0.0, Get(p, "Z").convert_cast<double>());
    }
    EXPECT_EQ((std::vector<double>{1, 2, 3}), xs());

    // Converting an empty list still yields a list object, with Count 0.
    auto empty = Call(boost::make_shared<VXPoint2Ds>(), "ToPoint3Ds");
    ASSERT_TRUE(empty.convert_cast<boost::shared_ptr<VXPoint3Ds>>()) << "an empty list, not null";
    EXPECT_EQ(
        0, Get(empty.convert_cast<boost::shared_ptr<VXPoint3Ds>>(), "Count").convert_cast<int>());
}
