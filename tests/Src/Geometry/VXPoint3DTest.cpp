/*
 * Tests the 3D number point: its script names, its IsEmpty rule over a table of coordinates mixing
 * NaN and numbers, and the static ToPltxPoint3D that writes a point into an engine vector.
 */
#include "ScriptNames.h"

#include <Geometry/VXPoint3D.h>
#include <KoBase3D/QZVector3d.h>
#include <boost/make_shared.hpp>
#include <limits>

using namespace gavrona::testsupport;

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(VXPoint3D, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXPoint3D(),
                      {{"X", kGetSet}, {"Y", kGetSet}, {"Z", kGetSet}, {"IsEmpty", kGet}});
}

// Empty means no number at all: any one coordinate makes the point a point.
TEST(VXPoint3D, IsEmptyOnlyWhenEveryCoordinateIsNaN)
{
    struct Case
    {
        double x, y, z;
        bool empty;
    };
    const Case cases[] = {
        {kNaN, kNaN, kNaN, true},
        {kNaN, kNaN, 1, false},
        {1, kNaN, kNaN, false},
        {0, 0, 0, false},
        {-5, -5, -5, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ", " << c.z << ")");
        auto point = boost::make_shared<VXPoint3D>();
        Set(point, "X", c.x);
        Set(point, "Y", c.y);
        Set(point, "Z", c.z);
        EXPECT_EQ(c.empty, Get(point, "IsEmpty").convert_cast<bool>());
    }
}

TEST(VXPoint3D, WritesItsCoordinatesIntoAnEngineVector)
{
    auto point = boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(1.5, -2, 3));
    // The vector starts at (9, 9, 9) so that values the call fails to write would show.
    QZR::QZVector3d vector(9, 9, 9);
    VXPoint3D::ToPltxPoint3D(point, vector);
    EXPECT_EQ(QZR::QZVector3d(1.5, -2, 3), vector);

    // A null point leaves the vector's earlier values in place.
    VXPoint3D::ToPltxPoint3D(nullptr, vector);
    EXPECT_EQ(QZR::QZVector3d(1.5, -2, 3), vector) << "a missing point changes nothing";
}
