/*
 * Tests the number rectangle: its script names, how width, height, centre, emptiness and validity
 * follow four edges set through script names, and that each Center read is a new object. The table
 * shows that Height is Top minus Bottom, so a rectangle is valid only with Right not left of Left
 * and Top not below Bottom.
 */
#include "ScriptNames.h"

#include <Geometry/VXPoint2D.h>
#include <Geometry/VXRectangle2D.h>
#include <boost/make_shared.hpp>

using namespace gavrona::testsupport;

TEST(VXRectangle2D, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXRectangle2D(),
                      {{"Bottom", kGetSet},
                       {"Center", kGet},
                       {"Height", kGet},
                       {"Left", kGetSet},
                       {"Right", kGetSet},
                       {"Top", kGetSet},
                       {"Width", kGet},
                       {"IsEmpty", kGet},
                       {"IsValid", kGet}});
}

TEST(VXRectangle2D, SizesCentreAndValidityFollowTheEdges)
{
    struct Case
    {
        double left, top, right, bottom;
        double width, height, centerX, centerY;
        bool empty, valid;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, true, true}, // the engine's default
        {100, 40, 120.5, 30, 20.5, 10, 110.25, 35, false, true},
        {120, 40, 100, 30, -20, 10, 110, 35, true, false},
        {100, 30, 120, 40, 20, -10, 110, 35, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.left << " " << c.top << " " << c.right << " " << c.bottom);
        auto rect = boost::make_shared<VXRectangle2D>();
        Set(rect, "Left", c.left);
        Set(rect, "Top", c.top);
        Set(rect, "Right", c.right);
        Set(rect, "Bottom", c.bottom);
        EXPECT_EQ(c.left, Get(rect, "Left").convert_cast<double>());
        EXPECT_EQ(c.width, Get(rect, "Width").convert_cast<double>());
        EXPECT_EQ(c.height, Get(rect, "Height").convert_cast<double>());
        auto center = Get(rect, "Center").convert_cast<boost::shared_ptr<VXPoint2D>>();
        EXPECT_EQ(c.centerX, Get(center, "X").convert_cast<double>());
        EXPECT_EQ(c.centerY, Get(center, "Y").convert_cast<double>());
        EXPECT_EQ(c.empty, Get(rect, "IsEmpty").convert_cast<bool>());
        EXPECT_EQ(c.valid, Get(rect, "IsValid").convert_cast<bool>());
    }
}

TEST(VXRectangle2D, EachCentreReadIsANewObject)
{
    // Edges here are Left 0, Top 4, Right 2, Bottom 0, so the centre's X is 1 and the width 2.
    auto rect = boost::make_shared<VXRectangle2D>(PLTX::PltxRect2D(0, 4, 2, 0));
    auto center = Get(rect, "Center").convert_cast<boost::shared_ptr<VXPoint2D>>();
    auto again = Get(rect, "Center").convert_cast<boost::shared_ptr<VXPoint2D>>();
    EXPECT_NE(center, again);
    Set(center, "X", 50.0);
    EXPECT_EQ(1.0, Get(again, "X").convert_cast<double>());
    EXPECT_EQ(2.0, Get(rect, "Width").convert_cast<double>());
}
