/*
 * Tests the script-facing VXViewShed3D wrapper through the AnalysisFixture helpers: its name
 * registration, values passed through to the engine object, viewer-position reads, aiming at a
 * point and the Build and Clear cycle. Unlike the slope map, Build here makes the fixture's engine
 * scene active, and the test checks that repeated builds list the object only once.
 */
#include "AnalysisFixture.h"

#include <Analysis/VXViewShed3D.h>
#include <KoRender/QZRenderObjectList.h>
#include <gtest/gtest.h>

namespace
{
using namespace gavrona::testsupport;
using VXViewShed3DTest = AnalysisFixture;
using PointPtr = boost::shared_ptr<VXPoint3D>;

TEST(VXViewShed3DNames, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXViewShed3D(),
                      {
                          {"VisibleAreaColor", kGetSet},
                          {"HiddenAreaColor", kGetSet},
                          {"ViewerPosition", kGetSet},
                          {"Direction", kGetSet},
                          {"Pitch", kGetSet},
                          {"HorizontalFov", kGetSet},
                          {"VerticalFov", kGetSet},
                          {"Distance", kGetSet},
                          {"Quality", kGetSet},
                          {"HintLineColor", kGetSet},
                          {"InViewport", kGetSet},
                          {"Build", kMethod},
                          {"Clear", kMethod},
                          {"SetDistDirByPoint", kMethod},
                      });
}

// Each entry gives a property, the value set and the value Get must return.
TEST(VXViewShed3DValues, PropertiesPassToTheEngineUnchanged)
{
    // A packed colour reads back as the engine colour keeps it.
    QZR::QZColorValue3D packed(1.0f, 1.0f, 1.0f, 1.0f);
    // The expected visible colour is found by passing the packed value through QZColorValue3D, so
    // the check holds however that class stores channels.
    packed.SetValue(0x80FF0010u);
    const int kept = static_cast<int>(packed.GetValue());
    ExpectRoundTrips<VXViewShed3D>({
        {"VisibleAreaColor", static_cast<int>(0x80FF0010), kept},
        {"HiddenAreaColor", static_cast<int>(0xFF00FF00), static_cast<int>(0xFF00FF00)},
        {"HintLineColor", -1, -1},
        {"Direction", 45.5, 45.5},
        {"Pitch", -12.25, -12.25},
        {"HorizontalFov", 120.0, 120.0},
        {"VerticalFov", 30.0, 30.0},
        {"Distance", 750.0, 750.0},
        {"Quality", 2, 2},
    });
}

// Each read of ViewerPosition is a new point: writing X on one changes neither the other nor the
// engine's position.
TEST_F(VXViewShed3DTest, ViewerPositionReadsAreIndependentCopies)
{
    auto viewshed = Make<VXViewShed3D>();
    Set(viewshed, "ViewerPosition", Point(0.005, 0.01, 2));
    auto first = Get(viewshed, "ViewerPosition").convert_cast<PointPtr>();
    auto second = Get(viewshed, "ViewerPosition").convert_cast<PointPtr>();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    Set(first, "X", 7.0);
    EXPECT_EQ(0.005, second->GetX());
    EXPECT_EQ(0.005, viewshed->GetEngine()->GetViewerPosition().x);
    // No point changes nothing.
    Set(viewshed, "ViewerPosition", FB::variant());
    EXPECT_EQ(0.005, viewshed->GetEngine()->GetViewerPosition().x);
}

TEST_F(VXViewShed3DTest, SetDistDirByPointAimsAtThePoint)
{
    auto viewshed = Make<VXViewShed3D>();
    Set(viewshed, "ViewerPosition", Point(0.005, 0.01, 0));
    // The target lies 0.001 degrees east, so the expected distance is that offset times
    // kMetresPerDegree, at a bearing of 90.
    const double east = 0.001 * QZR::QZAnalysis3D::kMetresPerDegree;
    Call(viewshed, "SetDistDirByPoint", {Point(0.006, 0.01, 0)});
    EXPECT_NEAR(90.0, Get(viewshed, "Direction").convert_cast<double>(), 1e-6);
    EXPECT_NEAR(east, Get(viewshed, "Distance").convert_cast<double>(), 0.01);
    // A target 0.001 degrees south turns the bearing to 180; a null variant leaves it there.
    Call(viewshed, "SetDistDirByPoint", {Point(0.005, 0.009, 0)});
    EXPECT_NEAR(180.0, Get(viewshed, "Direction").convert_cast<double>(), 1e-6);
    Call(viewshed, "SetDistDirByPoint", {FB::variant()});
    EXPECT_NEAR(180.0, Get(viewshed, "Direction").convert_cast<double>(), 1e-6);
}

TEST_F(VXViewShed3DTest, BuildMakesItsSceneActiveAndListsItOnce)
{
    QZR::QZRoot3D* root = VXSceneControl::GetRoot3D();
    // The active scene is cleared so the later check shows that Build sets it.
    root->SetActiveScene(nullptr);
    auto viewshed = Make<VXViewShed3D>();
    QZR::QZRenderObjectList& list = m_engineScene->GetRenderAnalyst3DList();
    // Clear before any Build lists nothing and leaves the engine object owned by the wrapper.
    Call(viewshed, "Clear");
    EXPECT_TRUE(viewshed->IsOwned());
    EXPECT_EQ(0, list.GetCount());
    EXPECT_TRUE(Call(viewshed, "Build").convert_cast<bool>());
    // A second Build still leaves only one listed object.
    EXPECT_TRUE(Call(viewshed, "Build").convert_cast<bool>());
    EXPECT_EQ(m_engineScene, root->GetActiveScene());
    EXPECT_EQ(1, list.GetCount());
    EXPECT_TRUE(viewshed->GetEngine()->IsVisible());
    // Changing a property after "Build" changes the listed object in place.
    Set(viewshed, "Distance", 300.0);
    // The object listed under the engine object's name is that engine object itself, and it takes
    // the new distance without a rebuild.
    EXPECT_EQ(viewshed->GetEngine(), list.GetAt(viewshed->GetEngine()->GetName()));
    EXPECT_EQ(300.0, viewshed->GetEngine()->GetDistance());
    // Clear removes the object from the list and hides it.
    Call(viewshed, "Clear");
    EXPECT_EQ(0, list.GetCount());
    EXPECT_FALSE(viewshed->GetEngine()->IsVisible());
}
} // namespace
