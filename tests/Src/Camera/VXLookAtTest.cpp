/*
 * Checks VXLookAt through the shared Get, Set and ExpectScriptNames helpers. It covers the order
 * and access of its script names, shows that Range and Altitude are kept apart in the camera
 * state, and finds which attitude values IsValid accepts.
 */
#include "ScriptNames.h"

#include <Camera/VXLookAt.h>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <limits>

namespace
{
using namespace gavrona::testsupport;

TEST(VXLookAtTest, RegistersItsScriptNamesInOrder)
{
    // The names are compared in order, so a property registered in another place fails here even
    // when its name and access are right.
    ExpectScriptNames(VXLookAt(),
                      {
                          {"Altitude", kGetSet},
                          {"AltitudeMode", kGetSet},
                          {"Heading", kGetSet},
                          {"Latitude", kGetSet},
                          {"Longitude", kGetSet},
                          {"Tilt", kGetSet},
                          {"Range", kGetSet},
                          {"IsValid", kGet},
                      });
}

TEST(VXLookAtTest, RangeAndAltitudeTravelInTheirOwnSlots)
{
    auto lookAt = boost::make_shared<VXLookAt>();
    EXPECT_EQ(1, Get(lookAt, "AltitudeMode").convert_cast<int>());
    EXPECT_TRUE(Get(lookAt, "IsValid").convert_cast<bool>());
    // Range is set before Altitude so each check shows that writing one leaves the other alone:
    // Altitude still reads 0 after Range is 2500.
    Set(lookAt, "Range", 2500.0);
    EXPECT_EQ(0.0, Get(lookAt, "Altitude").convert_cast<double>());
    Set(lookAt, "Altitude", 12.0);
    EXPECT_EQ(2500.0, Get(lookAt, "Range").convert_cast<double>());
    // In the camera state, Range lands in dAltitude and Altitude lands in dSecondAltitude.
    EXPECT_EQ(2500.0, lookAt->GetCameraState().dAltitude);
    EXPECT_EQ(12.0, lookAt->GetCameraState().dSecondAltitude);
}

TEST(VXLookAtTest, ValidityTestsOnlyTheAttitude)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double longitude, latitude, tilt, heading;
        bool valid;
    } cases[] = {
        {500, 300, 45, 90, true},
        {0, 0, 90, 0, true},
        {0, 0, 180, 0, false},
        {0, 0, -0.001, 0, false},
        {0, 0, 0, 360, true},
        {0, 0, 0, 360.001, false},
        {0, 0, 0, -0.001, false},
        {0, 0, nan, 0, false},
        {0, 0, 0, nan, false},
        {nan, nan, 10, 10, true},
    };
    auto lookAt = boost::make_shared<VXLookAt>();
    // One object serves every case, and all four values are written each time, so no case inherits
    // an earlier one's values. Longitude 500 and NaN coordinates still give valid, so only tilt
    // and heading decide.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.longitude << ", " << c.latitude << ", tilt " << c.tilt
                                        << ", heading " << c.heading);
        Set(lookAt, "Longitude", c.longitude);
        Set(lookAt, "Latitude", c.latitude);
        Set(lookAt, "Tilt", c.tilt);
        Set(lookAt, "Heading", c.heading);
        EXPECT_EQ(c.valid, Get(lookAt, "IsValid").convert_cast<bool>());
    }
}
} // namespace
