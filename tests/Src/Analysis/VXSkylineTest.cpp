/*
 * Tests the skyline wrapper: registered names, round-tripped properties, the skyline line it
 * builds over the ridge terrain, the limit bodies it keeps by index, and how Build and Clear move
 * the analysis into and out of the scene. The geometries it hands out are new wrapper objects over
 * engine geometry it keeps. Several views share one engine object, and dropping a view frees
 * nothing. A view reads null once its engine object is replaced, removed or shut down with the
 * scene. Limit regions are copied rather than shared with the caller.
 */
#include "AnalysisFixture.h"

#include <Analysis/VXSkyline.h>
#include <Geometry/VXGeometry.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoRender/QZRenderObjectList.h>
#include <gtest/gtest.h>

namespace
{
using namespace gavrona::testsupport;
using VXSkylineTest = AnalysisFixture;
using GeometryPtr = boost::shared_ptr<VXGeometry>;

TEST(VXSkylineNames, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXSkyline(),
                      {
                          {"Color", kGetSet},
                          {"ViewerPosition", kGetSet},
                          {"Direction", kGetSet},
                          {"Pitch", kGetSet},
                          {"Quality", kGetSet},
                          {"DisplayStyle", kGetSet},
                          {"InViewport", kGetSet},
                          {"SetViewerVisible", kMethod},
                          {"AddLimitBody", kMethod},
                          {"GetLimitRegion", kMethod},
                          {"RemoveLimitBody", kMethod},
                          {"GetLimitBodyCount", kMethod},
                          {"RemoveAllLimitBodies", kMethod},
                          {"SetLimitBody", kMethod},
                          {"LocateToViewerPosition", kMethod},
                          {"GetLimitModel", kMethod},
                          {"GetSkyline", kMethod},
                          {"Build", kMethod},
                          {"Clear", kMethod},
                      });
}

TEST(VXSkylineValues, PropertiesReadBackWhatWasSet)
{
    ExpectRoundTrips<VXSkyline>({
        {"Quality", 3, 3},
        {"DisplayStyle", 2, 2},
        {"Direction", 135.5, 135.5},
        {"Pitch", -10.0, -10.0},
        {"Color", static_cast<int>(0x80FF0010), static_cast<int>(0x80FF0010)},
    });
}

TEST_F(VXSkylineTest, TheSkylineFollowsTheRidgeEastAndTheRangeOverFlatGround)
{
    LoadTerrain(Ridge);
    auto skyline = Make<VXSkyline>();
    Set(skyline, "ViewerPosition", Point(0.005, 0.01, 2));
    // The viewer is asked to be shown before Build, yet the engine reports it hidden afterwards.
    Call(skyline, "SetViewerVisible", {true});
    ASSERT_TRUE(Call(skyline, "Build").convert_cast<bool>());
    EXPECT_FALSE(skyline->GetEngine()->IsViewerVisible());
    EXPECT_EQ(m_engineScene, VXSceneControl::GetRoot3D()->GetActiveScene());

    auto line = Call(skyline, "GetSkyline").convert_cast<GeometryPtr>();
    ASSERT_TRUE(line);
    auto* engineLine = dynamic_cast<QZR::QZGeoLine3D*>(line->GetQZGeometry());
    ASSERT_NE(nullptr, engineLine);
    // The line has one point for each of the engine's kDirections directions.
    ASSERT_EQ(QZR::QZSkyline::kDirections, engineLine->GetSubPntCount(0));
    // The test reads index 90 as due east and 270 as due west.
    const PLTX::PltxPoint3D* points = engineLine->GetPoints(0);
    // Due east the highest angle is met on the crest.
    EXPECT_NEAR(0.01, points[90].x, 1e-4);
    EXPECT_NEAR(0.01, points[90].y, 1e-9);
    // The crest is 100 metres high, and 10 metres leaves room for the grid interpolation.
    EXPECT_NEAR(100.0, points[90].z, 10.0);
    // Due west the ground stays flat: the line ends at the range, on the ground.
    EXPECT_NEAR(
        0.005 - QZR::QZSkyline::kRange / QZR::QZAnalysis3D::kMetresPerDegree, points[270].x, 1e-6);
    EXPECT_EQ(0.0, points[270].z);

    // A second call is a new view of the same engine line; dropping views frees nothing.
    auto again = Call(skyline, "GetSkyline").convert_cast<GeometryPtr>();
    EXPECT_NE(line, again);
    EXPECT_EQ(line->GetQZGeometry(), again->GetQZGeometry());
    again.reset();
    // The first view still reaches the same engine line after the second is released.
    EXPECT_EQ(engineLine, line->GetQZGeometry());

    // The engine's line goes with the scene, and the view reads nothing afterwards.
    ShutDownEngineScene();
    EXPECT_EQ(nullptr, line->GetQZGeometry());
    EXPECT_TRUE(Call(skyline, "GetSkyline").is_null());
}

TEST_F(VXSkylineTest, LimitBodiesAreAddedByIndexAndHandedOutAsViews)
{
    auto skyline = Make<VXSkyline>();
    auto region = Region(0.001, 0.003, 0.002, 0.001);
    // AddLimitBody answers the new body's index, while a null region is not added and gives -1.
    EXPECT_EQ(0, Call(skyline, "AddLimitBody", {region}).convert_cast<int>());
    EXPECT_EQ(1, Call(skyline, "AddLimitBody", {Region(1, 3, 2, 1)}).convert_cast<int>());
    EXPECT_EQ(-1, Call(skyline, "AddLimitBody", {FB::variant()}).convert_cast<int>());
    EXPECT_EQ(2, Call(skyline, "GetLimitBodyCount").convert_cast<int>());

    // The body keeps its own copy of the region.
    auto limit = Call(skyline, "GetLimitRegion", {0}).convert_cast<GeometryPtr>();
    ASSERT_TRUE(limit);
    EXPECT_NE(region->GetQZGeometry(), limit->GetQZGeometry());
    EXPECT_EQ(region->GetQZGeometry()->GetBounds(), limit->GetQZGeometry()->GetBounds());
    auto model = Call(skyline, "GetLimitModel", {0}).convert_cast<GeometryPtr>();
    ASSERT_TRUE(model);
    EXPECT_EQ(1201, model->GetType());
    auto modelAgain = Call(skyline, "GetLimitModel", {0}).convert_cast<GeometryPtr>();
    // Each call gives a new view, and both views sit over the same engine model.
    EXPECT_NE(model, modelAgain);
    EXPECT_EQ(model->GetQZGeometry(), modelAgain->GetQZGeometry());
    modelAgain.reset();
    // Dropping the second view leaves the model in place for the first.
    ASSERT_NE(nullptr, model->GetQZGeometry());

    // Indexes that name no body give failure values; 65536 must not wrap onto body 0.
    for (int index : {-1, 2, 65536})
    {
        SCOPED_TRACE(index);
        EXPECT_TRUE(Call(skyline, "GetLimitRegion", {index}).is_null());
        EXPECT_TRUE(Call(skyline, "GetLimitModel", {index}).is_null());
        EXPECT_FALSE(Call(skyline, "RemoveLimitBody", {index}).convert_cast<bool>());
        // SetLimitBody at a missing index adds nothing, so the count stays at 2.
        Call(skyline, "SetLimitBody", {index, Region(5, 6, 7, 5)});
    }
    EXPECT_EQ(2, Call(skyline, "GetLimitBodyCount").convert_cast<int>());

    // A new region replaces the body's own, and views of the old one read nothing.
    Call(skyline, "SetLimitBody", {0, Region(10, 40, 30, 20)});
    EXPECT_EQ(nullptr, limit->GetQZGeometry());
    auto replaced = Call(skyline, "GetLimitRegion", {0}).convert_cast<GeometryPtr>();
    EXPECT_EQ(PLTX::PltxRect2D(10, 40, 30, 20), replaced->GetQZGeometry()->GetBounds());
    Call(skyline, "SetLimitBody", {0, FB::variant()});
    // A null region is ignored and the body keeps its region, so the view of it still reads one.
    EXPECT_NE(nullptr, replaced->GetQZGeometry());

    EXPECT_TRUE(Call(skyline, "RemoveLimitBody", {0}).convert_cast<bool>());
    // Removing body 0 frees its model, so the view taken earlier reads null.
    EXPECT_EQ(nullptr, model->GetQZGeometry());
    EXPECT_EQ(1, Call(skyline, "GetLimitBodyCount").convert_cast<int>());
    Call(skyline, "RemoveAllLimitBodies");
    EXPECT_EQ(0, Call(skyline, "GetLimitBodyCount").convert_cast<int>());
}

TEST_F(VXSkylineTest, BuildTwiceListsOnceAndClearHidesTheViewerAndKeepsTheBodies)
{
    auto skyline = Make<VXSkyline>();
    QZR::QZRenderObjectList& list = m_engineScene->GetRenderAnalyst3DList();
    // Clear before any Build leaves the analysis with the wrapper.
    Call(skyline, "AddLimitBody", {Region(1, 3, 2, 1)});
    Call(skyline, "Clear");
    EXPECT_TRUE(skyline->IsOwned());
    EXPECT_EQ(0, list.GetCount());

    EXPECT_TRUE(Call(skyline, "Build").convert_cast<bool>());
    EXPECT_TRUE(Call(skyline, "Build").convert_cast<bool>());
    // The analysis is listed once although it was built twice.
    EXPECT_EQ(1, list.GetCount());
    Call(skyline, "SetViewerVisible", {true});
    // Clear hides both the viewer and the analysis, takes the analysis back from the scene and
    // keeps the limit bodies.
    Call(skyline, "Clear");
    EXPECT_FALSE(skyline->GetEngine()->IsViewerVisible());
    EXPECT_FALSE(skyline->GetEngine()->IsVisible());
    EXPECT_EQ(0, list.GetCount());
    EXPECT_TRUE(skyline->IsOwned());
    EXPECT_EQ(1, Call(skyline, "GetLimitBodyCount").convert_cast<int>());
    // LocateToViewerPosition still reaches the engine after Clear, counted once for the one call.
    Call(skyline, "LocateToViewerPosition");
    EXPECT_EQ(1, skyline->GetEngine()->GetLocateCount());
}
} // namespace
