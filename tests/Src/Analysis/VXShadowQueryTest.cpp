/*
 * Tests the shadow-query wrapper: its registered names and round-tripped properties, and the
 * shadow ratio it reports for grid points of a query region over the fixture terrain. It also
 * checks which instants between start and end time are sampled, how the query region is copied,
 * and how Build and Clear move the analysis into and out of the scene. GetShadowRatio takes a
 * column and row of the query grid and answers -1 off the grid. The instant test recomputes the
 * sun's elevation with the engine's SunPosition to predict each ratio.
 */
#include "AnalysisFixture.h"

#include <Analysis/VXShadowQuery.h>
#include <Geometry/VXGeometry.h>
#include <Geometry/VXPoint.h>
#include <KoRender/QZRenderObjectList.h>
#include <KoRender/QZShadowQueryPoints.h>
#include <gtest/gtest.h>
#include <limits>

namespace
{
using namespace gavrona::testsupport;
using VXShadowQueryTest = AnalysisFixture;
using GeometryPtr = boost::shared_ptr<VXGeometry>;

/// 20 March 2024 as an engine day number.
constexpr double kEquinox = 45371.0;

TEST(VXShadowQueryNames, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXShadowQuery(),
                      {
                          {"Spacing", kGetSet},
                          {"BaseUtcOffset", kGetSet},
                          {"StartTime", kGetSet},
                          {"EndTime", kGetSet},
                          {"TimeInterval", kGetSet},
                          {"QueryRegion", kGetSet},
                          {"InViewport", kGetSet},
                          {"SetColorDictionary", kMethod},
                          {"GetColorTable", kMethod},
                          {"GetRatioValues", kMethod},
                          {"GetShadowRatio", kMethod},
                          {"Build", kMethod},
                          {"Clear", kMethod},
                      });
}

TEST(VXShadowQueryValues, TimesOffsetsAndIntervalsReadBackWhatWasSet)
{
    ExpectRoundTrips<VXShadowQuery>({
        {"TimeInterval", 90, 90},
        {"TimeInterval", 0, 0},
        {"BaseUtcOffset", 8, 8},
        {"BaseUtcOffset", -5, -5},
        {"StartTime", kEquinox + 0.25, kEquinox + 0.25},
        {"EndTime", kEquinox + 0.5, kEquinox + 0.5},
        {"Spacing", 0.0005, 0.0005},
    });
    VXShadowQuery query;
    query.SetBaseUtcOffset(8);
    // The engine keeps the offset negated as its time-zone bias, so an offset of 8 is stored as
    // -8.
    EXPECT_EQ(-8, query.GetEngine()->GetTimeZone().nBias);
    // An offset whose negation does not fit is refused.
    query.SetBaseUtcOffset(std::numeric_limits<int>::min());
    // The refused value leaves the earlier offset of 8 in place.
    EXPECT_EQ(8, query.GetBaseUtcOffset());
}

TEST_F(VXShadowQueryTest, APointInTheRidgesMorningShadowHasAHigherRatioThanOneInTheOpen)
{
    LoadTerrain(Ridge);
    auto query = Make<VXShadowQuery>();
    Set(query, "QueryRegion", GeometryPtr(Region(0, kExtent, kExtent, 0)));
    // A spacing of 0.0005 degrees over the 0.02-degree region gives columns and rows 0 to 40, and
    // column 20 lies at 0.01, on the crest.
    Set(query, "Spacing", 0.0005);
    Set(query, "BaseUtcOffset", 0);
    Set(query, "StartTime", kEquinox + 6.0 / 24);
    Set(query, "EndTime", kEquinox + 10.0 / 24);
    Set(query, "TimeInterval", 15);
    ASSERT_TRUE(Call(query, "Build").convert_cast<bool>());
    auto ratio = [&](int column, int row)
    {
        return Call(query,
                    "GetShadowRatio",
                    {boost::make_shared<VXPoint>(PLTX::PltxPoint(column, row))})
            .convert_cast<double>();
    };
    // Column 17 lies 167 metres west of the crest (column 20), column 30 in the open east.
    const double shaded = ratio(17, 20);
    const double open = ratio(30, 20);
    EXPECT_GT(shaded, 0.4);
    EXPECT_LT(open, 0.15);
    EXPECT_GT(shaded, open);
    // No point, or one outside the region, gives -1.
    EXPECT_EQ(-1.0, Call(query, "GetShadowRatio", {FB::variant()}).convert_cast<double>());
    EXPECT_EQ(-1.0, ratio(41, 0));
    EXPECT_EQ(-1.0, ratio(-1, 0));
}

// The instants are the start and whole steps after it, the end among them when it falls on a
// step: over flat ground a ratio is the share of those instants at which the sun is down, so
// each case's ratio shows which instants were taken. At (0, 0) on the equinox the sun sets at
// about 18:10.
TEST_F(VXShadowQueryTest, TheInstantsAreWholeStepsFromTheStartWithTheEndWhenItFallsOnAStep)
{
    // Flat ground casts no shadow, so a point is shaded only at instants when the sun is down.
    LoadTerrain([](double, double) { return 0.0; });
    struct Case
    {
        const char* what;
        double startHours, endHours;
        int intervalMinutes;
        int instants;
    };
    // For example, 14:00 to 19:00 every 20 minutes spans 300 minutes, or 15 whole steps, which
    // gives 16 instants with 19:00 included. Ending at 18:59 gives 299 minutes, 14 whole steps and
    // so 15 instants. An interval of 0, or equal start and end, leaves only the start.
    const Case cases[] = {
        {"14:00 to 19:00 every 20 minutes", 14, 19, 20, 16},
        {"13:00 to 18:20 every 20 minutes", 13, 18 + 20.0 / 60, 20, 17},
        {"14:00 to 18:59 every 20 minutes", 14, 18 + 59.0 / 60, 20, 15},
        {"18:00 to 19:00 every 7 minutes", 18, 19, 7, 9},
        {"17:30 to 20:30 every 90 minutes", 17.5, 20.5, 90, 3},
        {"an interval of 0", 14, 19, 0, 1},
        {"start and end at 19:00", 19, 19, 20, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto query = Make<VXShadowQuery>();
        Set(query, "QueryRegion", GeometryPtr(Region(0, kExtent, kExtent, 0)));
        Set(query, "Spacing", 0.0005);
        Set(query, "BaseUtcOffset", 0);
        Set(query, "StartTime", kEquinox + c.startHours / 24);
        Set(query, "EndTime", kEquinox + c.endHours / 24);
        Set(query, "TimeInterval", c.intervalMinutes);
        ASSERT_TRUE(Call(query, "Build").convert_cast<bool>());
        int down = 0;
        for (int i = 0; i < c.instants; ++i)
        {
            double elevation = 0.0;
            double azimuth = 0.0;
            // The instant of step i is the start plus i times the interval, with the minutes
            // converted to days by dividing by 1440.
            QZR::QZShadowQueryPoints::SunPosition(
                0.0,
                kExtent,
                kEquinox + (c.startHours * 60 + i * c.intervalMinutes) / 1440.0,
                elevation,
                azimuth);
            down += elevation <= 0 ? 1 : 0;
        }
        const double ratio =
            Call(query, "GetShadowRatio", {boost::make_shared<VXPoint>(PLTX::PltxPoint(0, 0))})
                .convert_cast<double>();
        // The ratio must equal the share of sampled instants with the sun at or below the horizon.
        EXPECT_DOUBLE_EQ(static_cast<double>(down) / c.instants, ratio);
    }
}

TEST_F(VXShadowQueryTest, TheQueryRegionIsReadAsIndependentCopies)
{
    auto query = Make<VXShadowQuery>();
    // A new query has no region.
    EXPECT_TRUE(Get(query, "QueryRegion").is_null());
    Set(query, "QueryRegion", GeometryPtr(Region(10, 40, 30, 20)));
    auto first = Get(query, "QueryRegion").convert_cast<GeometryPtr>();
    auto second = Get(query, "QueryRegion").convert_cast<GeometryPtr>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(105, first->GetType());
    // Each read makes a new copy of the engine's region, and neither copy is the engine's own.
    EXPECT_NE(first->GetQZGeometry(), second->GetQZGeometry());
    EXPECT_NE(query->GetEngine()->GetQueryRegion(), first->GetQZGeometry());
    EXPECT_TRUE(first->GetAutoRelease());
    // Releasing both copies leaves the engine's region in place.
    first.reset();
    second.reset();
    ASSERT_NE(nullptr, query->GetEngine()->GetQueryRegion());
    // Setting no region is ignored, and the previous region's bounds remain.
    Set(query, "QueryRegion", FB::variant());
    EXPECT_EQ(PLTX::PltxRect2D(10, 40, 30, 20), query->GetEngine()->GetQueryRegion()->GetBounds());
}

TEST_F(VXShadowQueryTest, BuildMarksTheAnalysisUninitialisedEveryTime)
{
    auto query = Make<VXShadowQuery>();
    QZR::QZRenderObjectList& list = m_engineScene->GetRenderAnalyst3DList();
    for (int i = 0; i < 2; ++i)
    {
        // The engine is marked initialised before each Build, which shows that Build resets the
        // flag every time and not only the first.
        query->GetEngine()->SetInitialized(true);
        EXPECT_TRUE(Call(query, "Build").convert_cast<bool>());
        EXPECT_FALSE(query->GetEngine()->IsInitialized());
    }
    EXPECT_EQ(1, list.GetCount());
    EXPECT_EQ(m_engineScene, VXSceneControl::GetRoot3D()->GetActiveScene());

    Call(query, "SetColorDictionary", {std::vector<double>{0.5, 0.25}, std::vector<int>{1, 2}});
    // The ratio values come back in ascending order, not in the order they were given.
    EXPECT_EQ((std::vector<double>{0.25, 0.5}),
              Call(query, "GetRatioValues").convert_cast<std::vector<double>>());
    Call(query, "Clear");
    EXPECT_EQ(0, list.GetCount());

    // Dropped after "Build", the wrapper leaves its analysis to the scene.
    const int before = QZR::QZAnalysis3D::GetLiveInstances();
    ASSERT_TRUE(Call(query, "Build").convert_cast<bool>());
    query.reset();
    EXPECT_EQ(before, QZR::QZAnalysis3D::GetLiveInstances());
    EXPECT_EQ(1, list.GetCount());
}
} // namespace
