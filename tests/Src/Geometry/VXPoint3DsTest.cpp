/*
 * Tests the 3D point list: its script names and ToPoint2Ds, which drops z, checked by a round trip
 * through the 2D list's ToPoint3Ds, which puts back z as 0.
 */
#include "ScriptNames.h"

#include <Geometry/VXPoint2Ds.h>
#include <Geometry/VXPoint3Ds.h>
#include <boost/make_shared.hpp>

using namespace gavrona::testsupport;

TEST(VXPoint3Ds, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXPoint3Ds(),
                      {{"Count", kGet},
                       {"IsEmpty", kGet},
                       {"get_Item", kMethod},
                       {"set_Item", kMethod},
                       {"Add", kMethod},
                       {"RemoveAll", kMethod},
                       {"RemoveAt", kMethod},
                       {"Insert", kMethod},
                       {"ToPoint2Ds", kMethod}});
}

// The round trip 2D -> 3D -> 2D keeps x and y; the way down drops z.
TEST(VXPoint3Ds, ToPoint2DsDropsTheHeights)
{
    auto list = boost::make_shared<VXPoint3Ds>();
    Call(list, "Add", {boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(1, 2, 3))});
    // Insert at -1 appends, so (4, 5, 6) becomes the second point, read back at index 1.
    Call(list, "Insert", {boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(4, 5, 6)), -1});

    auto list2d = Call(list, "ToPoint2Ds").convert_cast<boost::shared_ptr<VXPoint2Ds>>();
    ASSERT_TRUE(list2d);
    ASSERT_EQ(2, Get(list2d, "Count").convert_cast<int>());
    auto second = Call(list2d, "get_Item", {1}).convert_cast<boost::shared_ptr<VXPoint2D>>();
    EXPECT_EQ(4.0, Get(second, "X").convert_cast<double>());
    EXPECT_EQ(5.0, Get(second, "Y").convert_cast<double>());

    auto back = Call(list2d, "ToPoint3Ds").convert_cast<boost::shared_ptr<VXPoint3Ds>>();
    auto first = Call(back, "get_Item", {0}).convert_cast<boost::shared_ptr<VXPoint3D>>();
    EXPECT_EQ(1.0, Get(first, "X").convert_cast<double>());
    EXPECT_EQ(2.0, Get(first, "Y").convert_cast<double>());
    // The z of 3 was dropped on the way down, so the way back up gives 0.
    EXPECT_EQ(0.0, Get(first, "Z").convert_cast<double>());
}
