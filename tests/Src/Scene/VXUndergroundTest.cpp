/*
 * Checks that VXUnderground registers visibility and depth and passes both to the engine's single
 * underground unchanged. Every view's object reads that same underground. After shutdown the
 * getters read false and 0.
 */
#include "SceneFixture.h"

#include <KoRender/QZUnderground.h>
#include <Scene/VXUnderground.h>
#include <gtest/gtest.h>

namespace
{
using namespace gavrona::testsupport;
using VXUndergroundTest = SceneFixture;

TEST(VXUndergroundNames, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXUnderground(),
                      {
                          {"IsVisible", kGetSet},
                          {"Depth", kGetSet},
                      });
}

TEST_F(VXUndergroundTest, VisibilityAndDepthPassUnchanged)
{
    auto underground = Part<VXUnderground>("Underground");
    QZR::QZUnderground* engine = m_engineScene->GetUnderground();
    Set(underground, "IsVisible", true);
    EXPECT_TRUE(engine->IsVisible());
    // Negative and zero depths pass as given, without clamping.
    for (double depth : {123.456, -50.0, 0.0})
    {
        SCOPED_TRACE(depth);
        Set(underground, "Depth", depth);
        EXPECT_EQ(depth, engine->GetDepth());
        // A fresh Part lookup each time reads the same value, so all views share one engine
        // underground.
        EXPECT_EQ(depth, Get(Part<VXUnderground>("Underground"), "Depth").convert_cast<double>())
            << "every view shows the one underground";
    }

    // Detached, the getters read false and 0, and the setter at the end must not fail.
    ShutDownEngineScene();
    EXPECT_FALSE(Get(underground, "IsVisible").convert_cast<bool>());
    EXPECT_EQ(0.0, Get(underground, "Depth").convert_cast<double>());
    Set(underground, "Depth", 7.0);
}
} // namespace
