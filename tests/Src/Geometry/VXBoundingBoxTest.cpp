/*
 * Checks the script bounding box: its names, that corners are copied on every read and write, that
 * Center is the midpoint, and that Equals compares the lower corners before the upper ones. The
 * helpers build vectors and boxes through the script setters and read a vector's X.
 */
#include "ScriptNames.h"

#include <Geometry/VXBoundingBox.h>
#include <Geometry/VXVector3D.h>
#include <boost/make_shared.hpp>

using namespace gavrona::testsupport;

namespace
{
using Vector = boost::shared_ptr<VXVector3D>;

Vector vector(double x, double y, double z)
{
    return boost::make_shared<VXVector3D>(QZR::QZVector3d(x, y, z));
}

boost::shared_ptr<VXBoundingBox> box(const Vector& lower, const Vector& upper)
{
    auto b = boost::make_shared<VXBoundingBox>();
    Set(b, "Lower", lower);
    Set(b, "Upper", upper);
    return b;
}

double x(const FB::variant& v)
{
    return Get(v.convert_cast<Vector>(), "X").convert_cast<double>();
}
} // namespace

TEST(VXBoundingBox, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXBoundingBox(),
                      {{"Center", kGet},
                       {"Lower", kGetSet},
                       {"Upper", kGetSet},
                       {"IsEmpty", kGet},
                       {"Equals", kMethod}});
}

// Corners go in and out as copies: only writing a corner moves it.
TEST(VXBoundingBox, CornersAreCopiedInAndOut)
{
    auto b = boost::make_shared<VXBoundingBox>();
    // A new box is empty; writing one corner makes it non-empty.
    EXPECT_TRUE(Get(b, "IsEmpty").convert_cast<bool>());

    auto lower = Get(b, "Lower").convert_cast<Vector>();
    Set(lower, "X", -5.0);
    EXPECT_EQ(0.0, x(Get(b, "Lower"))) << "the read vector is not the corner";
    Set(b, "Lower", lower);
    EXPECT_EQ(-5.0, x(Get(b, "Lower")));
    EXPECT_FALSE(Get(b, "IsEmpty").convert_cast<bool>());

    auto upper = vector(10, 10, 10);
    Set(b, "Upper", upper);
    Set(upper, "X", 99.0);
    EXPECT_EQ(10.0, x(Get(b, "Upper"))) << "the given vector is not kept";
    // Center X is the midpoint of -5 and 10, which is 2.5.
    EXPECT_EQ(2.5, x(Get(b, "Center")));

    // Each read of Center or Lower builds a new vector object.
    EXPECT_NE(Get(b, "Center").convert_cast<Vector>(), Get(b, "Center").convert_cast<Vector>());
    EXPECT_NE(Get(b, "Lower").convert_cast<Vector>(), Get(b, "Lower").convert_cast<Vector>());

    // Writing null to a corner is ignored.
    Set(b, "Lower", nullptr);
    EXPECT_EQ(-5.0, x(Get(b, "Lower"))) << "null changes nothing";
}

// Lower corners first: when they differ the upper ones do not matter.
TEST(VXBoundingBox, EqualsComparesLowerThenUpperCorners)
{
    const auto reference = box(vector(0, 0, 0), vector(1, 1, 1));
    struct Case
    {
        Vector lower, upper;
        bool equal;
    };
    // The cases are: both corners equal, only the upper differs, only the lower differs, and both
    // differ; only the first is equal.
    const Case cases[] = {
        {vector(0, 0, 0), vector(1, 1, 1), true},
        {vector(0, 0, 0), vector(1, 1, 2), false},
        {vector(0, 0, -1), vector(1, 1, 1), false},
        {vector(0, 0, -1), vector(1, 1, 2), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(
            cases[i].equal,
            Call(reference, "Equals", {box(cases[i].lower, cases[i].upper)}).convert_cast<bool>());
    }
    // A null argument compares unequal.
    EXPECT_FALSE(Call(reference, "Equals", {nullptr}).convert_cast<bool>());
}
