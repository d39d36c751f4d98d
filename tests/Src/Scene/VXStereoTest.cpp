/*
 * Checks that VXStereo registers its five script properties in order and forwards each one to the
 * engine scene without change. Both mode properties take any int. The camera values keep their
 * exact doubles, and the angle gets no unit conversion. After the engine scene shuts down, the
 * getters read false or 0, and setting a property is harmless.
 */
#include "SceneFixture.h"

#include <Scene/VXStereo.h>
#include <gtest/gtest.h>
#include <limits>

namespace
{
using namespace gavrona::testsupport;
using VXStereoTest = SceneFixture;

TEST(VXStereoNames, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXStereo(),
                      {
                          {"Enable", kGetSet},
                          {"StereoMode", kGetSet},
                          {"ParallaxMode", kGetSet},
                          {"CameraSeparation", kGetSet},
                          {"CameraAngle", kGetSet},
                      });
}

TEST_F(VXStereoTest, SettingsReachTheEngineSceneUnchanged)
{
    auto stereo = Part<VXStereo>("Stereo");
    Set(stereo, "Enable", true);
    EXPECT_TRUE(m_engineScene->IsStereoEnable());
    EXPECT_TRUE(Get(stereo, "Enable").convert_cast<bool>());
    // Negative values and the largest int pass both ways unchanged: no range check on either mode.
    for (int mode : {1, 7, -3, std::numeric_limits<int>::max()})
    {
        SCOPED_TRACE(mode);
        Set(stereo, "StereoMode", mode);
        Set(stereo, "ParallaxMode", mode);
        EXPECT_EQ(mode, static_cast<int>(m_engineScene->GetStereoMode()));
        EXPECT_EQ(mode, static_cast<int>(m_engineScene->GetParallaxMode()));
        EXPECT_EQ(mode, Get(stereo, "StereoMode").convert_cast<int>());
        EXPECT_EQ(mode, Get(stereo, "ParallaxMode").convert_cast<int>());
    }
    Set(stereo, "CameraSeparation", 0.07);
    Set(stereo, "CameraAngle", 90.0);
    // Exact comparison: the separation keeps its double value with no narrowing.
    EXPECT_EQ(0.07, m_engineScene->GetCameraSeparation());
    EXPECT_EQ(90.0, m_engineScene->GetCameraAngle()) << "no unit conversion";
    EXPECT_EQ(90.0, Get(stereo, "CameraAngle").convert_cast<double>());

    // Once the engine scene is gone, the getters fall back to false or 0, and the setter at the
    // end must not fail.
    ShutDownEngineScene();
    EXPECT_FALSE(Get(stereo, "Enable").convert_cast<bool>());
    EXPECT_EQ(0, Get(stereo, "StereoMode").convert_cast<int>());
    EXPECT_EQ(0.0, Get(stereo, "CameraAngle").convert_cast<double>());
    Set(stereo, "CameraAngle", 1.0);
}
} // namespace
