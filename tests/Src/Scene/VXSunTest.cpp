/*
 * Checks the VXSun script object against the engine sun light. It covers the order of its script
 * names and the round trip of every property. The engine stores the time-zone bias as the negation
 * of the script offset. The slider method rewrites the time of day inside DateTime. Once the
 * engine scene shuts down, the getters read false or 0, and setters and the slider do nothing.
 */
#include "SceneFixture.h"

#include <KoRender/QZSunLight.h>
#include <Scene/VXSun.h>
#include <gtest/gtest.h>
#include <limits>

namespace
{
using namespace gavrona::testsupport;
using VXSunTest = SceneFixture;

TEST(VXSunNames, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXSun(),
                      {
                          {"IsVisible", kGetSet},
                          {"DateTime", kGetSet},
                          {"BaseUtcOffset", kGetSet},
                          {"TimeSliderVisible", kGetSet},
                          {"UpdateTimeBySlider", kMethod},
                      });
}

TEST_F(VXSunTest, PropertiesRoundTripAndTheEngineKeepsTheOppositeOffset)
{
    auto sun = Part<VXSun>("Sun");
    QZR::QZSunLight* engine = m_engineScene->GetSunLight();
    // Each bias is minus its offset; the largest int gives -2147483647, which still fits.
    const struct
    {
        int offset;
        int32_t bias;
    } offsets[] = {{8, -8}, {-5, 5}, {0, 0}, {std::numeric_limits<int>::max(), -2147483647}};
    for (const auto& c : offsets)
    {
        SCOPED_TRACE(c.offset);
        Set(sun, "BaseUtcOffset", c.offset);
        EXPECT_EQ(c.bias, engine->GetCurrentTimeZone().nBias);
        EXPECT_EQ(c.offset, Get(sun, "BaseUtcOffset").convert_cast<int>());
    }
    // The lowest integer has no opposite: refused.
    Set(sun, "BaseUtcOffset", std::numeric_limits<int>::min());
    EXPECT_EQ(-2147483647, engine->GetCurrentTimeZone().nBias);

    Set(sun, "IsVisible", false);
    EXPECT_FALSE(engine->IsVisible());
    EXPECT_FALSE(Get(sun, "IsVisible").convert_cast<bool>());
    Set(sun, "TimeSliderVisible", true);
    EXPECT_TRUE(engine->GetTimeSliderVisible());
    EXPECT_TRUE(Get(sun, "TimeSliderVisible").convert_cast<bool>());

    // The time value passes unchanged; the slider moves the time of day.
    Set(sun, "DateTime", 45000.25);
    // DateTime reaches the engine as the same double.
    EXPECT_EQ(45000.25, engine->GetDateTime().GetTime());
    // With 45000.25 stored, a slider value of 0.75 yields 45000.75: the whole part stays and 0.75
    // becomes the fraction.
    Call(sun, "UpdateTimeBySlider", {0.75});
    EXPECT_EQ(45000.75, Get(sun, "DateTime").convert_cast<double>());

    // Detached, the sun reads false and 0 and changes nothing.
    ShutDownEngineScene();
    EXPECT_FALSE(Get(sun, "IsVisible").convert_cast<bool>());
    EXPECT_EQ(0.0, Get(sun, "DateTime").convert_cast<double>());
    EXPECT_EQ(0, Get(sun, "BaseUtcOffset").convert_cast<int>());
    EXPECT_FALSE(Get(sun, "TimeSliderVisible").convert_cast<bool>());
    Set(sun, "DateTime", 1.0);
    Call(sun, "UpdateTimeBySlider", {0.5});
}
} // namespace
