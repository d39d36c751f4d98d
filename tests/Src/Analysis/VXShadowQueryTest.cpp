#include "AnalysisFixture.h"

#include <Analysis/VXShadowQuery.h>
#include <Geometry/VXGeometry.h>
#include <Geometry/VXPoint.h>
#include <KoRender/QZRenderObjectList.h>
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
    EXPECT_EQ(-8, query.GetEngine()->GetTimeZone().nBias);
    // An offset whose negation does not fit is refused.
    query.SetBaseUtcOffset(std::numeric_limits<int>::min());
    EXPECT_EQ(8, query.GetBaseUtcOffset());
}

TEST_F(VXShadowQueryTest, APointInTheRidgesMorningShadowHasAHigherRatioThanOneInTheOpen)
{
    LoadTerrain(Ridge);
    auto query = Make<VXShadowQuery>();
    Set(query, "QueryRegion", GeometryPtr(Region(0, kExtent, kExtent, 0)));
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

TEST_F(VXShadowQueryTest, TheQueryRegionIsReadAsIndependentCopies)
{
    auto query = Make<VXShadowQuery>();
    EXPECT_TRUE(Get(query, "QueryRegion").is_null());
    Set(query, "QueryRegion", GeometryPtr(Region(10, 40, 30, 20)));
    auto first = Get(query, "QueryRegion").convert_cast<GeometryPtr>();
    auto second = Get(query, "QueryRegion").convert_cast<GeometryPtr>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(105, first->GetType());
    EXPECT_NE(first->GetQZGeometry(), second->GetQZGeometry());
    EXPECT_NE(query->GetEngine()->GetQueryRegion(), first->GetQZGeometry());
    EXPECT_TRUE(first->GetAutoRelease());
    first.reset();
    second.reset();
    ASSERT_NE(nullptr, query->GetEngine()->GetQueryRegion());
    Set(query, "QueryRegion", FB::variant());
    EXPECT_EQ(PLTX::PltxRect2D(10, 40, 30, 20), query->GetEngine()->GetQueryRegion()->GetBounds());
}

TEST_F(VXShadowQueryTest, BuildMarksTheAnalysisUninitialisedEveryTime)
{
    auto query = Make<VXShadowQuery>();
    QZR::QZRenderObjectList& list = m_engineScene->GetRenderAnalyst3DList();
    for (int i = 0; i < 2; ++i)
    {
        query->GetEngine()->SetInitialized(true);
        EXPECT_TRUE(Call(query, "Build").convert_cast<bool>());
        EXPECT_FALSE(query->GetEngine()->IsInitialized());
    }
    EXPECT_EQ(1, list.GetCount());
    EXPECT_EQ(m_engineScene, VXSceneControl::GetRoot3D()->GetActiveScene());

    Call(query, "SetColorDictionary", {std::vector<double>{0.5, 0.25}, std::vector<int>{1, 2}});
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
