/*
 * Checks the point geometry's script names and when it counts as empty: only when all three
 * coordinates are NaN, or after SetEmpty, which also makes it invalid.
 */
#include "GeometryScriptNames.h"
#include "ScriptNames.h"

#include <Geometry3D/VXGeoPoint3D.h>
#include <boost/make_shared.hpp>
#include <limits>

using namespace gavrona::testsupport;

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(VXGeoPoint3D, RegistersTheGeometryNamesThenItsOwn)
{
    ExpectScriptNames(VXGeoPoint3D(),
                      Geometry3DNamesAnd({{"X", kGetSet}, {"Y", kGetSet}, {"Z", kGetSet}}));
}

TEST(VXGeoPoint3D, IsEmptyOnlyWithoutAnyNumber)
{
    struct Case
    {
        double x, y, z;
        bool empty;
    };
    // Zeros count as numbers, and a single number among NaNs is enough to keep the point from
    // being empty.
    const Case cases[] = {
        {0, 0, 0, false},
        {kNaN, kNaN, kNaN, true},
        {kNaN, kNaN, 3, false},
    };
    for (const Case& c : cases)
    {
        // The trace names the coordinates because the rows have no description.
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        auto point = boost::make_shared<VXGeoPoint3D>();
        Set(point, "X", c.x);
        Set(point, "Y", c.y);
        Set(point, "Z", c.z);
        EXPECT_EQ(c.empty, Get(point, "IsEmpty").convert_cast<bool>());
    }

    auto cleared = boost::make_shared<VXGeoPoint3D>();
    Call(cleared, "SetEmpty");
    EXPECT_TRUE(Get(cleared, "IsEmpty").convert_cast<bool>());
    EXPECT_FALSE(Get(cleared, "IsValid").convert_cast<bool>());
}
