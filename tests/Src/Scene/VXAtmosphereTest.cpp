/*
 * Checks the scripting wrapper over the engine scene's atmosphere: its script names, and that
 * writes go straight to the engine while region reads hand out copies. Each wrapper is fetched
 * through the scene fixture, so two fetches can be distinct objects that still drive one engine
 * atmosphere.
 */
#include "SceneFixture.h"

#include <Geometry/VXRectangle2D.h>
#include <KoRender/QZAtmosphere.h>
#include <Scene/VXAtmosphere.h>
#include <gtest/gtest.h>

namespace
{
using namespace gavrona::testsupport;
using VXAtmosphereTest = SceneFixture;

TEST(VXAtmosphereNames, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXAtmosphere(),
                      {
                          {"SwipeEnabled", kGetSet},
                          {"SwipeRegion", kGetSet},
                      });
}

TEST_F(VXAtmosphereTest, TwoViewsShowOneAtmosphereAndRegionsAreFreshCopies)
{
    auto first = Part<VXAtmosphere>("Atmosphere");
    auto second = Part<VXAtmosphere>("Atmosphere");
    Set(first, "SwipeEnabled", true);
    EXPECT_TRUE(Get(second, "SwipeEnabled").convert_cast<bool>());
    EXPECT_TRUE(m_engineScene->GetAtmosphere()->GetScissorEnable());

    const PLTX::PltxRect2D box(0.0, 1.0, 0.5, 0.0);
    Set(first, "SwipeRegion", boost::make_shared<VXRectangle2D>(box));
    EXPECT_EQ(box, m_engineScene->GetAtmosphere()->GetScissorBox());

    auto region = Get(second, "SwipeRegion").convert_cast<boost::shared_ptr<VXRectangle2D>>();
    auto again = Get(second, "SwipeRegion").convert_cast<boost::shared_ptr<VXRectangle2D>>();
    ASSERT_TRUE(region);
    EXPECT_NE(region, again);
    EXPECT_EQ(box, region->GetValue());
    // Only the copy's right edge changes here, so the other copy and the engine box must keep the
    // old values until the copy is written back below.
    Set(region, "Right", 0.8);
    EXPECT_EQ(box, again->GetValue()) << "a read is a copy";
    EXPECT_EQ(box, m_engineScene->GetAtmosphere()->GetScissorBox()) << "until written back";
    Set(second, "SwipeRegion", region);
    EXPECT_EQ(0.8, m_engineScene->GetAtmosphere()->GetScissorBox().right);
    // A null region is ignored, so the right edge written just before stays 0.8.
    Set(second, "SwipeRegion", FB::variant(nullptr));
    EXPECT_EQ(0.8, m_engineScene->GetAtmosphere()->GetScissorBox().right);

    // Once the engine scene is gone, reads give false and null. The two writes that follow are
    // only called, to show they return on a detached wrapper.
    ShutDownEngineScene();
    EXPECT_FALSE(Get(first, "SwipeEnabled").convert_cast<bool>());
    EXPECT_TRUE(Get(first, "SwipeRegion").is_null());
    Set(first, "SwipeEnabled", false);
    Set(first, "SwipeRegion", region);
}
} // namespace
