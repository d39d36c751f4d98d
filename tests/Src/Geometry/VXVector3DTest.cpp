/*
 * Tests the 3D vector: its script names, its Length, its IsEmpty rule, and that Equals compares
 * every component exactly, with NaN and a null argument never equal.
 */
#include "ScriptNames.h"

#include <Geometry/VXVector3D.h>
#include <boost/make_shared.hpp>
#include <limits>

using namespace gavrona::testsupport;

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

boost::shared_ptr<VXVector3D> vector(double x, double y, double z)
{
    auto v = boost::make_shared<VXVector3D>();
    Set(v, "X", x);
    Set(v, "Y", y);
    Set(v, "Z", z);
    return v;
}
} // namespace

TEST(VXVector3D, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXVector3D(),
                      {{"X", kGetSet},
                       {"Y", kGetSet},
                       {"Z", kGetSet},
                       {"IsEmpty", kGet},
                       {"Length", kGet},
                       {"Equals", kMethod}});
}

TEST(VXVector3D, LengthAndEmptiness)
{
    // 3, 4 and 12 give 9 + 16 + 144 = 169, whose square root is 13.
    EXPECT_EQ(13.0, Get(vector(3, 4, 12), "Length").convert_cast<double>());
    // The zero vector is not empty; a single NaN component, as in the next line, makes it empty.
    EXPECT_FALSE(Get(vector(0, 0, 0), "IsEmpty").convert_cast<bool>());
    EXPECT_TRUE(Get(vector(1, kNaN, 1), "IsEmpty").convert_cast<bool>());
}

TEST(VXVector3D, EqualsComparesEveryComponentExactly)
{
    struct Case
    {
        double x, y, z;
        bool equal;
    };
    const Case cases[] = {
        {1, 2, 3, true},
        {1, 2, 3.0000001, false},
        {-1, 2, 3, false},
        {kNaN, 2, 3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        EXPECT_EQ(c.equal,
                  Call(vector(1, 2, 3), "Equals", {vector(c.x, c.y, c.z)}).convert_cast<bool>());
    }
    // A null vector gives false rather than a script error.
    EXPECT_FALSE(Call(vector(1, 2, 3), "Equals", {nullptr}).convert_cast<bool>());
}
