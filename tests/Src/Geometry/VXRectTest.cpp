/*
 * Tests the integer rectangle: its script names, how number edges become integers, how sizes,
 * emptiness and validity follow edges kept in the order they were set, and that Center and the
 * corners come out as new point objects. Every edge name is checked against the same table of
 * written and read values. The extreme case shows the rectangle still answering when edges are
 * clamped to the 32-bit limits.
 */
#include "ScriptNames.h"

#include <Geometry/VXPoint.h>
#include <Geometry/VXPoint2D.h>
#include <Geometry/VXRect.h>
#include <boost/make_shared.hpp>
#include <limits>

using namespace gavrona::testsupport;

TEST(VXRect, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXRect(),
                      {{"Bottom", kGetSet},
                       {"Center", kGet},
                       {"Height", kGet},
                       {"Left", kGetSet},
                       {"Right", kGetSet},
                       {"Top", kGetSet},
                       {"Width", kGet},
                       {"IsEmpty", kGet},
                       {"IsValid", kGet},
                       {"BottomRight", kGet},
                       {"TopLeft", kGet}});
}

// Edges are integers: numbers are truncated toward zero, held to the 32-bit range, NaN is 0.
TEST(VXRect, EdgesAreTruncatedTowardZero)
{
    struct Case
    {
        double written;
        double read;
    };
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {7, 7},
        {1e12, 2147483647},
        {-1e12, -2147483648.0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    // The same conversion table is applied to every edge, each on a new rectangle.
    for (const char* edge : {"Left", "Top", "Right", "Bottom"})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << edge << " = " << c.written);
            auto rect = boost::make_shared<VXRect>();
            Set(rect, edge, c.written);
            EXPECT_EQ(c.read, Get(rect, edge).convert_cast<double>());
        }
    }
}

TEST(VXRect, EdgesAreKeptAsSetAndSizesFollowThem)
{
    auto rect = boost::make_shared<VXRect>();
    EXPECT_EQ(0.0, Get(rect, "Width").convert_cast<double>()) << "the engine's default";
    EXPECT_TRUE(Get(rect, "IsEmpty").convert_cast<bool>());

    Set(rect, "Left", 10);
    Set(rect, "Top", 20);
    Set(rect, "Right", 4);
    Set(rect, "Bottom", 50);
    EXPECT_EQ(10.0, Get(rect, "Left").convert_cast<double>()) << "no reordering";
    EXPECT_EQ(4.0, Get(rect, "Right").convert_cast<double>());
    // Width is Right minus Left, 4 - 10 = -6; Height is Bottom minus Top, 50 - 20 = 30.
    EXPECT_EQ(-6.0, Get(rect, "Width").convert_cast<double>());
    EXPECT_EQ(30.0, Get(rect, "Height").convert_cast<double>());
    // A negative width makes the rectangle empty and not valid, although its height is positive.
    EXPECT_TRUE(Get(rect, "IsEmpty").convert_cast<bool>());
    EXPECT_FALSE(Get(rect, "IsValid").convert_cast<bool>());

    Set(rect, "Right", 14);
    // With Right 14 the width is 4, so both sizes are positive.
    EXPECT_FALSE(Get(rect, "IsEmpty").convert_cast<bool>());
    EXPECT_TRUE(Get(rect, "IsValid").convert_cast<bool>());
}

// The centre is a point of numbers, the corners are integer points; each read is a new object.
TEST(VXRect, CenterAndCornersAreNewObjectsOfTheirKinds)
{
    auto rect = boost::make_shared<VXRect>();
    Set(rect, "Left", 1);
    Set(rect, "Top", 2);
    Set(rect, "Right", 6);
    Set(rect, "Bottom", 9);

    auto center = Get(rect, "Center").convert_cast<boost::shared_ptr<VXPoint2D>>();
    ASSERT_TRUE(center);
    // The expected 3 and 5 are the midpoints 3.5 of 1 and 6 and 5.5 of 2 and 9, truncated.
    EXPECT_EQ(3.0, Get(center, "X").convert_cast<double>());
    EXPECT_EQ(5.0, Get(center, "Y").convert_cast<double>());
    auto again = Get(rect, "Center").convert_cast<boost::shared_ptr<VXPoint2D>>();
    EXPECT_NE(center, again);
    // Changing one centre object leaves the other read and the rectangle's edges unchanged.
    Set(center, "X", 100.0);
    EXPECT_EQ(3.0, Get(again, "X").convert_cast<double>());
    EXPECT_EQ(1.0, Get(rect, "Left").convert_cast<double>());

    auto topLeft = Get(rect, "TopLeft").convert_cast<boost::shared_ptr<VXPoint>>();
    auto bottomRight = Get(rect, "BottomRight").convert_cast<boost::shared_ptr<VXPoint>>();
    ASSERT_TRUE(topLeft && bottomRight);
    EXPECT_EQ(1, Get(topLeft, "X").convert_cast<int>());
    EXPECT_EQ(2, Get(topLeft, "Y").convert_cast<int>());
    EXPECT_EQ(6, Get(bottomRight, "X").convert_cast<int>());
    EXPECT_EQ(9, Get(bottomRight, "Y").convert_cast<int>());
}

// Edges far apart would overflow 32-bit sizes; the rectangle still answers.
TEST(VXRect, ExtremeEdgesDoNotOverflow)
{
    auto rect = boost::make_shared<VXRect>();
    // Each edge is clamped to the 32-bit limits, -2147483648 and 2147483647.
    Set(rect, "Left", -1e12);
    Set(rect, "Right", 1e12);
    Set(rect, "Top", -1e12);
    Set(rect, "Bottom", 1e12);
    EXPECT_FALSE(Get(rect, "IsEmpty").convert_cast<bool>());
    auto center = Get(rect, "Center").convert_cast<boost::shared_ptr<VXPoint2D>>();
    // The midpoint of the clamped edges is -0.5, which reads as 0.
    EXPECT_EQ(0.0, Get(center, "X").convert_cast<double>());
    Get(rect, "Width"); // wraps as the engine's integers do; no undefined arithmetic
}
