/*
 * Tests the sightline wrapper and its result objects: registered script names, visibility of
 * targets over the ridge terrain, failure values for indexes outside the target list, and who owns
 * the engine analysis. Build hands the analysis to the scene's analysis list, once however often
 * it is called. Clear takes the analysis back to the wrapper and empties the targets. Once the
 * scene is shut down, the scene's list frees the analysis and the wrapper's calls answer with
 * failure values.
 */
#include "AnalysisFixture.h"

#include <Analysis/VXSightline.h>
#include <Analysis/VXSightlineResult.h>
#include <KoRender/QZRenderObjectList.h>
#include <KoRender/QZSightline.h>
#include <gtest/gtest.h>

namespace
{
using namespace gavrona::testsupport;
using VXSightlineTest = AnalysisFixture;

TEST(VXSightlineNames, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXSightline(),
                      {
                          {"ViewerPosition", kGetSet},
                          {"VisibleColor", kGetSet},
                          {"HiddenColor", kGetSet},
                          {"InViewport", kGetSet},
                          {"TargetPointCount", kGet},
                          {"AddTargetPoint", kMethod},
                          {"GetTargetPoint", kMethod},
                          {"SetTargetPoint", kMethod},
                          {"RemoveTargetPoint", kMethod},
                          {"RemoveAllTargetPoints", kMethod},
                          {"GetSightlineResult", kMethod},
                          {"Build", kMethod},
                          {"Clear", kMethod},
                      });
    ExpectScriptNames(VXSightlineResult(),
                      {
                          {"ViewPosition", kGet},
                          {"TargetPoint", kGet},
                          {"BarrierPoint", kGet},
                          {"ReflectionPoint", kGet},
                          {"Visible", kGet},
                      });
}

TEST_F(VXSightlineTest, ATargetBehindTheRidgeIsHiddenAtTheRidgeAndOneInTheOpenIsVisible)
{
    LoadTerrain(Ridge);
    auto sightline = Make<VXSightline>();
    // The viewer stands 2 metres up, 0.005 degrees west of the crest at 0.01 east.
    Set(sightline, "ViewerPosition", Point(0.005, 0.01, 2));
    // AddTargetPoint answers the new target's index. The first target lies 0.005 degrees east of
    // the crest, behind the ridge; the second lies due north of the viewer.
    EXPECT_EQ(0, Call(sightline, "AddTargetPoint", {Point(0.015, 0.01, 2)}).convert_cast<int>());
    EXPECT_EQ(1, Call(sightline, "AddTargetPoint", {Point(0.005, 0.015, 2)}).convert_cast<int>());
    EXPECT_TRUE(Call(sightline, "Build").convert_cast<bool>());

    auto hidden = Call(sightline, "GetSightlineResult", {0})
                      .convert_cast<boost::shared_ptr<VXSightlineResult>>();
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(Get(hidden, "Visible").convert_cast<bool>());
    auto barrier = Get(hidden, "BarrierPoint").convert_cast<boost::shared_ptr<VXPoint3D>>();
    // The line at 2 metres meets the ridge's flank near its foot (one grid step is 22 metres).
    EXPECT_NEAR(0.01 - 100.0 / QZR::QZAnalysis3D::kMetresPerDegree, barrier->GetX(), 1e-4);
    EXPECT_LT(barrier->GetX(), 0.01);
    // The barrier lies on the straight line at 0.01 north between viewer and target.
    EXPECT_NEAR(0.01, barrier->GetY(), 1e-9);
    EXPECT_NEAR(2.0, barrier->GetZ(), 2.5);
    // The same point object on every read; the result keeps its view position.
    EXPECT_EQ(barrier, Get(hidden, "BarrierPoint").convert_cast<boost::shared_ptr<VXPoint3D>>());

    auto open = Call(sightline, "GetSightlineResult", {1})
                    .convert_cast<boost::shared_ptr<VXSightlineResult>>();
    // The northern target's line stays 0.005 degrees from the crest, beyond the ridge's 100-metre
    // half-width, so it crosses flat ground and the target is visible.
    EXPECT_TRUE(Get(open, "Visible").convert_cast<bool>());

    Set(sightline, "ViewerPosition", Point(1, 1, 1));
    EXPECT_EQ(0.005,
              Get(hidden, "ViewPosition").convert_cast<boost::shared_ptr<VXPoint3D>>()->GetX());
}

TEST_F(VXSightlineTest, TargetIndexesOutsideTheListGiveFailureValues)
{
    auto sightline = Make<VXSightline>();
    Call(sightline, "AddTargetPoint", {Point(1, 2, 3)});
    Call(sightline, "AddTargetPoint", {Point(4, 5, 6)});
    EXPECT_EQ(2, Get(sightline, "TargetPointCount").convert_cast<int>());
    // -1 and 2 lie just outside the two-entry list, and 1000 lies far beyond it.
    for (int index : {-1, 2, 1000})
    {
        SCOPED_TRACE(index);
        EXPECT_TRUE(Call(sightline, "GetTargetPoint", {index}).is_null());
        EXPECT_TRUE(Call(sightline, "GetSightlineResult", {index}).is_null());
        Call(sightline, "SetTargetPoint", {index, Point(0, 0, 0)});
        Call(sightline, "RemoveTargetPoint", {index});
    }
    // SetTargetPoint and RemoveTargetPoint at those indexes change nothing, and both targets
    // remain.
    EXPECT_EQ(2, Get(sightline, "TargetPointCount").convert_cast<int>());
    // A null point is not added and gives the index -1.
    EXPECT_EQ(-1, Call(sightline, "AddTargetPoint", {FB::variant()}).convert_cast<int>());
    // An empty result gives null points and false.
    VXSightlineResult empty;
    EXPECT_TRUE(empty.GetBarrierPoint() == nullptr);
    EXPECT_FALSE(empty.GetVisible());
}

TEST_F(VXSightlineTest, BuildTwiceListsOnceAndClearTakesItBackAndEmptiesTheTargets)
{
    auto sightline = Make<VXSightline>();
    QZR::QZRenderObjectList& list = m_engineScene->GetRenderAnalyst3DList();
    Call(sightline, "AddTargetPoint", {Point(1, 2, 3)});
    // "Clear" before "Build" hides and empties but removes nothing.
    Call(sightline, "Clear");
    EXPECT_TRUE(sightline->IsOwned());
    EXPECT_EQ(0, list.GetCount());

    EXPECT_TRUE(Call(sightline, "Build").convert_cast<bool>());
    // A second Build does not list the analysis again, and ownership passes from the wrapper to
    // the scene.
    EXPECT_TRUE(Call(sightline, "Build").convert_cast<bool>());
    EXPECT_EQ(1, list.GetCount());
    EXPECT_FALSE(sightline->IsOwned());
    EXPECT_EQ(m_engineScene, VXSceneControl::GetRoot3D()->GetActiveScene());

    // A target added after Build is also removed by Clear.
    Call(sightline, "AddTargetPoint", {Point(1, 2, 3)});
    Call(sightline, "Clear");
    EXPECT_EQ(0, list.GetCount());
    EXPECT_TRUE(sightline->IsOwned());
    EXPECT_EQ(0, Get(sightline, "TargetPointCount").convert_cast<int>());
    EXPECT_FALSE(sightline->GetEngine()->IsVisible());
}

TEST_F(VXSightlineTest, AWrapperDroppedAfterBuildLeavesItsAnalysisToTheScene)
{
    const int before = QZR::QZAnalysis3D::GetLiveInstances();
    auto sightline = Make<VXSightline>();
    ASSERT_TRUE(Call(sightline, "Build").convert_cast<bool>());
    sightline.reset();
    // The analysis is still alive after the wrapper is dropped, one more instance than before.
    EXPECT_EQ(before + 1, QZR::QZAnalysis3D::GetLiveInstances());
    EXPECT_EQ(1, m_engineScene->GetRenderAnalyst3DList().GetCount());
    // The scene's list deletes it with the scene.
    ShutDownEngineScene();
    EXPECT_EQ(before, QZR::QZAnalysis3D::GetLiveInstances());
}

TEST_F(VXSightlineTest, AnAnalysisOutlivingItsSceneGivesFailureValues)
{
    auto sightline = Make<VXSightline>();
    Call(sightline, "AddTargetPoint", {Point(1, 2, 3)});
    ASSERT_TRUE(Call(sightline, "Build").convert_cast<bool>());
    ShutDownEngineScene();
    // Every call after shutdown answers a failure value: no targets, no viewer and a refused
    // Build. Clear must still return normally.
    EXPECT_EQ(0, Get(sightline, "TargetPointCount").convert_cast<int>());
    EXPECT_TRUE(Get(sightline, "ViewerPosition").is_null());
    EXPECT_FALSE(Call(sightline, "Build").convert_cast<bool>());
    Call(sightline, "Clear");

    // Made without a scene: "Build" is refused and the wrapper keeps its analysis.
    auto lone = boost::make_shared<VXSightline>();
    EXPECT_FALSE(Call(lone, "Build").convert_cast<bool>());
    EXPECT_TRUE(lone->IsOwned());
}
} // namespace
