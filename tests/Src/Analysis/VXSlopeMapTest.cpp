/*
 * Tests the script-facing VXSlopeMap wrapper through the AnalysisFixture helpers: Make creates a
 * wrapper, Get, Set and Call reach it only by its registered script names, and LoadTerrain swaps
 * the terrain it samples. The map is built once and each terrain is loaded after Build, so
 * sampling always reads terrain loaded after the build. Other cases cover the engine scene's
 * analyst list, the colour dictionary and the coverage area and region.
 */
#include "AnalysisFixture.h"

#include <Analysis/VXSlopeMap.h>
#include <Geometry/VXGeometry.h>
#include <Geometry/VXRectangle2D.h>
#include <KoRender/QZRenderObjectList.h>
#include <KoRender/QZSlopeMap.h>
#include <gtest/gtest.h>

namespace
{
using namespace gavrona::testsupport;
using VXSlopeMapTest = AnalysisFixture;

// Names must match exactly as registered, in order, with kGetSet for properties and kMethod for
// methods.
TEST(VXSlopeMapNames, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXSlopeMap(),
                      {
                          {"DisplayStyle", kGetSet},
                          {"Opacity", kGetSet},
                          {"CoverageArea", kGetSet},
                          {"CoverageRegion", kGetSet},
                          {"MinVisibleSlope", kGetSet},
                          {"MaxVisibleSlope", kGetSet},
                          {"BorderColor", kGetSet},
                          {"BorderVisible", kGetSet},
                          {"GetSlopeValue", kMethod},
                          {"GetSlopeDirectionValue", kMethod},
                          {"SetColorDictionary", kMethod},
                          {"GetColorTable", kMethod},
                          {"GetSlopValues", kMethod},
                          {"Build", kMethod},
                          {"Clear", kMethod},
                      });
}

TEST_F(VXSlopeMapTest, APlaneTiltedFortyFiveDegreesGivesSlopeAndDirection)
{
    // Each height changes by one unit per horizontal unit along one axis, which must read as a
    // 45-degree slope; direction is the expected downhill bearing, clockwise from north.
    const struct
    {
        std::function<double(double, double)> height;
        double direction;
    } planes[] = {
        {[](double east, double) { return east; }, 270.0},   // rises eastwards, falls west
        {[](double, double north) { return -north; }, 0.0},  // falls northwards
        {[](double east, double) { return -east; }, 90.0},   // falls east
        {[](double, double north) { return north; }, 180.0}, // falls south
    };
    auto slope = Make<VXSlopeMap>();
    ASSERT_TRUE(Call(slope, "Build").convert_cast<bool>());
    for (const auto& plane : planes)
    {
        SCOPED_TRACE(plane.direction);
        LoadTerrain(plane.height);
        // A plane has the same slope everywhere, so two unrelated points must give the same
        // answers.
        for (auto point : {Point(0.005, 0.005, 0), Point(0.013, 0.017, 0)})
        {
            EXPECT_NEAR(45.0, Call(slope, "GetSlopeValue", {point}).convert_cast<double>(), 0.05);
            const double direction =
                Call(slope, "GetSlopeDirectionValue", {point}).convert_cast<double>();
            // std::remainder folds the difference into [-180, 180], so a result of 359.95 against
            // an expected 0 counts as 0.05 off, not 359.95.
            EXPECT_NEAR(0.0, std::remainder(plane.direction - direction, 360.0), 0.1);
        }
    }
    // Flat terrain has no downhill bearing, so the slope is zero and the direction is reported as
    // -1.
    LoadTerrain([](double, double) { return 7.0; });
    EXPECT_NEAR(
        0.0, Call(slope, "GetSlopeValue", {Point(0.01, 0.01, 0)}).convert_cast<double>(), 1e-9);
    EXPECT_EQ(-1.0,
              Call(slope, "GetSlopeDirectionValue", {Point(0.01, 0.01, 0)}).convert_cast<double>());
    // A null variant in place of a point also gives -1.
    EXPECT_EQ(-1.0, Call(slope, "GetSlopeValue", {FB::variant()}).convert_cast<double>());
}

TEST_F(VXSlopeMapTest, BuildLeavesTheActiveSceneAndClearTurnsTheBorderOff)
{
    QZR::QZRoot3D* root = VXSceneControl::GetRoot3D();
    // With no active scene beforehand, the check after Build shows Build does not set one.
    root->SetActiveScene(nullptr);
    auto slope = Make<VXSlopeMap>();
    Set(slope, "BorderVisible", true);
    EXPECT_TRUE(Call(slope, "Build").convert_cast<bool>());
    EXPECT_EQ(nullptr, root->GetActiveScene());
    // Build lists exactly one object in the fixture's engine scene, and Clear removes it again.
    EXPECT_EQ(1, m_engineScene->GetRenderAnalyst3DList().GetCount());
    Call(slope, "Clear");
    EXPECT_FALSE(Get(slope, "BorderVisible").convert_cast<bool>());
    EXPECT_EQ(0, m_engineScene->GetRenderAnalyst3DList().GetCount());

    // Properties stay readable and writable after Clear; Opacity comes back exactly as set.
    Set(slope, "Opacity", 0.1);
    EXPECT_EQ(0.1, Get(slope, "Opacity").convert_cast<double>());
    Set(slope, "BorderColor", static_cast<int>(0x80FF0010));
    EXPECT_EQ(static_cast<int>(0x80FF0010), Get(slope, "BorderColor").convert_cast<int>());
}

// SetColorDictionary takes values and colours as parallel lists and keeps them sorted by value,
// colours following: {30, 10} with {255, 65280} reads back as {10, 30} with {65280, 255}.
TEST_F(VXSlopeMapTest, TheColourDictionaryRoundTripsAndMismatchedLengthsChangeNothing)
{
    auto slope = Make<VXSlopeMap>();
    auto values = [&] { return Call(slope, "GetSlopValues").convert_cast<std::vector<double>>(); };
    Call(slope, "SetColorDictionary", {std::vector<double>{30, 10}, std::vector<int>{255, 65280}});
    EXPECT_EQ((std::vector<double>{10, 30}), values());
    EXPECT_EQ((std::vector<int>{65280, 255}),
              Call(slope, "GetColorTable").convert_cast<std::vector<int>>());
    // A value given twice keeps its later colour.
    Call(slope,
         "SetColorDictionary",
         {std::vector<double>{30, 20, 10, 30}, std::vector<int>{1, 2, 3, 4}});
    // Sorted {10, 20, 30}; 30 keeps colour 4 from its second entry, not 1.
    EXPECT_EQ((std::vector<double>{10, 20, 30}), values());
    EXPECT_EQ((std::vector<int>{3, 2, 4}),
              Call(slope, "GetColorTable").convert_cast<std::vector<int>>());
    Call(slope, "SetColorDictionary", {std::vector<double>{10, 30}, std::vector<int>{65280, 255}});
    // Three values against two colours is ignored, so the {10, 30} set just before stays.
    Call(slope, "SetColorDictionary", {std::vector<double>{1, 2, 3}, std::vector<int>{255, 65280}});
    EXPECT_EQ((std::vector<double>{10, 30}), values());
    // An empty pair empties the dictionary.
    Call(slope, "SetColorDictionary", {std::vector<double>{}, std::vector<int>{}});
    EXPECT_TRUE(values().empty());
}

TEST_F(VXSlopeMapTest, TheCoverageAreaIsARegionThroughTheRectanglesCorners)
{
    auto slope = Make<VXSlopeMap>();
    auto area = Get(slope, "CoverageArea").convert_cast<boost::shared_ptr<VXRectangle2D>>();
    // Before any area is set, the area is an empty rectangle and there is no region.
    EXPECT_EQ(PLTX::PltxRect2D(), area->GetValue());
    EXPECT_TRUE(Get(slope, "CoverageRegion").is_null());

    Set(slope, "CoverageArea", boost::make_shared<VXRectangle2D>(PLTX::PltxRect2D(10, 40, 30, 20)));
    area = Get(slope, "CoverageArea").convert_cast<boost::shared_ptr<VXRectangle2D>>();
    EXPECT_EQ(PLTX::PltxRect2D(10, 40, 30, 20), area->GetValue());
    auto region = Get(slope, "CoverageRegion").convert_cast<boost::shared_ptr<VXGeometry>>();
    auto again = Get(slope, "CoverageRegion").convert_cast<boost::shared_ptr<VXGeometry>>();
    ASSERT_TRUE(region && again);
    // Each read makes a new wrapper, but both wrap the same engine geometry.
    EXPECT_NE(region, again);
    EXPECT_EQ(region->GetQZGeometry(), again->GetQZGeometry());
    EXPECT_EQ(105, region->GetType());
    region.reset();
    again.reset();
    // The engine's coverage area outlives both released wrappers, so they do not own it.
    EXPECT_NE(nullptr, slope->GetEngine()->GetCoverageArea());
    // No rectangle changes nothing.
    Set(slope, "CoverageArea", FB::variant());
    EXPECT_EQ(
        PLTX::PltxRect2D(10, 40, 30, 20),
        Get(slope, "CoverageArea").convert_cast<boost::shared_ptr<VXRectangle2D>>()->GetValue());
}
} // namespace
