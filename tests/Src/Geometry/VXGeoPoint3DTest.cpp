/*
 * Checks the script 3D point: the full ordered list of names it registers, and when it counts as
 * empty. The list runs through the shared geometry names, then the 3D geometry names, and ends
 * with X, Y and Z. A point is empty only when all three coordinates are NaN, and SetEmpty makes it
 * both empty and invalid.
 */
#include "ScriptNames.h"

#include <Geometry/VXGeoPoint3D.h>
#include <boost/make_shared.hpp>
#include <limits>

using namespace gavrona::testsupport;

namespace
{
// A quiet NaN stands for a coordinate with no number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(VXGeoPoint3D, RegistersTheGeometryNamesThenItsOwn)
{
    // The order must match the registration order exactly, so a name added or moved anywhere in
    // the list fails this test.
    ExpectScriptNames(VXGeoPoint3D(),
                      {{"ID", kGetSet},
                       {"Type", kGet},
                       {"Bounds", kGet},
                       {"InnerPoint", kGet},
                       {"IsEmpty", kGet},
                       {"IsValid", kGet},
                       {"FromXML", kMethod},
                       {"HitTest", kMethod},
                       {"Mirror", kMethod},
                       {"Offset", kMethod},
                       {"Resize", kMethod},
                       {"Rotate", kMethod},
                       {"Inflate", kMethod},
                       {"SetEmpty", kMethod},
                       {"GetQZGeoObject", kMethod},
                       {"SetQZGeoObject", kMethod},
                       {"Clone", kMethod},
                       {"SetAutoRelease", kMethod},
                       {"GetAutoRelease", kMethod},
                       {"Style3D", kGetSet},
                       {"BoundingBox", kGet},
                       {"InnerPoint3D", kGet},
                       {"Position", kGetSet},
                       {"RotationX", kGetSet},
                       {"RotationY", kGetSet},
                       {"RotationZ", kGetSet},
                       {"ScaleX", kGetSet},
                       {"ScaleY", kGetSet},
                       {"ScaleZ", kGetSet},
                       {"Volume", kGet},
                       {"Mirror3D", kMethod},
                       {"Offset3D", kMethod},
                       {"Resize3D", kMethod},
                       {"Rotate3D", kMethod},
                       {"Inflate3D", kMethod},
                       {"X", kGetSet},
                       {"Y", kGetSet},
                       {"Z", kGetSet}});
}

TEST(VXGeoPoint3D, IsEmptyOnlyWithoutAnyNumber)
{
    struct Case
    {
        double x, y, z;
        bool empty;
    };
    // Zeros are a real point, and one real coordinate among NaNs is enough to make the point
    // non-empty.
    const Case cases[] = {
        {0, 0, 0, false},
        {kNaN, kNaN, kNaN, true},
        {kNaN, kNaN, 3, false},
    };
    for (const Case& c : cases)
    {
        // The trace prints the three coordinates so that a failure shows which case it was.
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        auto point = boost::make_shared<VXGeoPoint3D>();
        Set(point, "X", c.x);
        Set(point, "Y", c.y);
        Set(point, "Z", c.z);
        EXPECT_EQ(c.empty, Get(point, "IsEmpty").convert_cast<bool>());
    }

    auto cleared = boost::make_shared<VXGeoPoint3D>();
    // SetEmpty on a default point gives IsEmpty true and IsValid false.
    Call(cleared, "SetEmpty");
    EXPECT_TRUE(Get(cleared, "IsEmpty").convert_cast<bool>());
    EXPECT_FALSE(Get(cleared, "IsValid").convert_cast<bool>());
}
