/*
 * Tests the 2D number point: the script names it registers and its IsEmpty rule, checked over a
 * table of coordinate pairs that includes zero, negative, tiny and NaN values.
 */
#include "ScriptNames.h"

#include <Geometry/VXPoint2D.h>
#include <boost/make_shared.hpp>
#include <limits>

using namespace gavrona::testsupport;

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(VXPoint2D, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXPoint2D(), {{"X", kGetSet}, {"Y", kGetSet}, {"IsEmpty", kGet}});
}

// Only a point with both coordinates strictly positive is not empty.
TEST(VXPoint2D, IsEmptyUnlessBothCoordinatesArePositive)
{
    struct Case
    {
        double x, y;
        bool empty;
    };
    const Case cases[] = {
        {120.5, 30.2, false},
        {-120.5, 30.2, true},
        {0, 5, true},
        {5, 0, true},
        {1e-300, 1e-300, false},
        {kNaN, 5, true},
        {5, kNaN, true},
    };
    for (const Case& c : cases)
    {
        // The trace names the pair, so a failed case can be told apart from the others in the
        // table.
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        auto point = boost::make_shared<VXPoint2D>();
        Set(point, "X", c.x);
        Set(point, "Y", c.y);
        EXPECT_EQ(c.empty, Get(point, "IsEmpty").convert_cast<bool>());
    }
}
