/*
 * Checks the contour-map wrapper's script interface: the names it registers, that property values
 * read back, and how Build and Clear move its analysis into and out of the scene's analysis list.
 * Build must leave alone which scene the process root holds active. A colour dictionary whose
 * value and colour lists differ in length is ignored as a whole.
 */
#include "AnalysisFixture.h"

#include <Analysis/VXContourMap.h>
#include <Geometry/VXRectangle2D.h>
#include <KoRender/QZRenderObjectList.h>
#include <gtest/gtest.h>

namespace
{
using namespace gavrona::testsupport;
using VXContourMapTest = AnalysisFixture;

TEST(VXContourMapNames, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXContourMap(),
                      {
                          {"DisplayStyle", kGetSet},
                          {"Interval", kGetSet},
                          {"ContourColor", kGetSet},
                          {"CoverageArea", kGetSet},
                          {"CoverageRegion", kGetSet},
                          {"Opacity", kGetSet},
                          {"MinVisibleAltitude", kGetSet},
                          {"MaxVisibleAltitude", kGetSet},
                          {"BorderColor", kGetSet},
                          {"BorderVisible", kGetSet},
                          {"SetColorDictionary", kMethod},
                          {"GetColorTable", kMethod},
                          {"GetContourValues", kMethod},
                          {"Build", kMethod},
                          {"Clear", kMethod},
                      });
}

TEST(VXContourMapValues, PropertiesReadBackWhatWasSetAndOpacityInSinglePrecision)
{
    // Each entry sets a property and expects the second value back. Opacity 0.1 returns 0.1
    // rounded to float, so opacity is held in single precision, while 0.5 is exact in both
    // precisions.
    ExpectRoundTrips<VXContourMap>({
        {"Opacity", 0.5, 0.5},
        {"Opacity", 0.1, static_cast<double>(0.1f)},
        {"Interval", 25.0, 25.0},
        {"MinVisibleAltitude", -50.0, -50.0},
        {"MaxVisibleAltitude", 2500.0, 2500.0},
        {"DisplayStyle", 2, 2},
        {"ContourColor", static_cast<int>(0x80FF0010), static_cast<int>(0x80FF0010)},
        {"BorderColor", static_cast<int>(0xFF00FF00), static_cast<int>(0xFF00FF00)},
    });
}

TEST_F(VXContourMapTest, BuildLeavesTheActiveSceneAndClearTurnsTheBorderOff)
{
    QZR::QZRoot3D* root = VXSceneControl::GetRoot3D();
    // The active scene is cleared first, so a null read after Build shows that Build set no scene.
    root->SetActiveScene(nullptr);
    auto contour = Make<VXContourMap>();
    QZR::QZRenderObjectList& list = m_engineScene->GetRenderAnalyst3DList();
    Set(contour, "BorderVisible", true);
    EXPECT_TRUE(Call(contour, "Build").convert_cast<bool>());
    // A second Build must not add the analysis to the list again, so the count stays at 1.
    EXPECT_TRUE(Call(contour, "Build").convert_cast<bool>());
    EXPECT_EQ(nullptr, root->GetActiveScene());
    EXPECT_EQ(1, list.GetCount());
    EXPECT_TRUE(Get(contour, "BorderVisible").convert_cast<bool>());
    Call(contour, "Clear");
    EXPECT_FALSE(Get(contour, "BorderVisible").convert_cast<bool>());
    EXPECT_EQ(0, list.GetCount());
    // After Clear the wrapper owns its analysis again, since the scene's list no longer holds it.
    EXPECT_TRUE(contour->IsOwned());
    // "Build" does not turn the border back on.
    EXPECT_TRUE(Call(contour, "Build").convert_cast<bool>());
    EXPECT_FALSE(Get(contour, "BorderVisible").convert_cast<bool>());
}

TEST_F(VXContourMapTest, MismatchedDictionaryLengthsKeepThePreviousValues)
{
    auto contour = Make<VXContourMap>();
    auto values = [&]
    { return Call(contour, "GetContourValues").convert_cast<std::vector<double>>(); };
    Call(
        contour, "SetColorDictionary", {std::vector<double>{10, 20}, std::vector<int>{255, 65280}});
    EXPECT_EQ((std::vector<double>{10, 20}), values());
    EXPECT_EQ((std::vector<int>{255, 65280}),
              Call(contour, "GetColorTable").convert_cast<std::vector<int>>());
    // Two values against three colours: the whole call is ignored, so the values from the previous
    // call stay.
    Call(contour, "SetColorDictionary", {std::vector<double>{1, 2}, std::vector<int>{1, 2, 3}});
    EXPECT_EQ((std::vector<double>{10, 20}), values());

    // The same rectangle must come back unchanged through the script getter.
    Set(contour,
        "CoverageArea",
        boost::make_shared<VXRectangle2D>(PLTX::PltxRect2D(10, 40, 30, 20)));
    EXPECT_EQ(
        PLTX::PltxRect2D(10, 40, 30, 20),
        Get(contour, "CoverageArea").convert_cast<boost::shared_ptr<VXRectangle2D>>()->GetValue());
}
} // namespace
