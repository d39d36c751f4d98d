#include "ScriptNames.h"

#include <Camera/VXCamera.h>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <limits>

namespace
{
using namespace gavrona::testsupport;

TEST(VXCameraTest, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXCamera(),
                      {
                          {"Altitude", kGetSet},
                          {"AltitudeMode", kGetSet},
                          {"Heading", kGetSet},
                          {"Latitude", kGetSet},
                          {"Longitude", kGetSet},
                          {"Tilt", kGetSet},
                          {"IsEmpty", kGet},
                          {"IsValid", kGet},
                      });
}

TEST(VXCameraTest, ANewCameraIsZeroModeOneAndValid)
{
    auto camera = boost::make_shared<VXCamera>();
    for (const char* name : {"Altitude", "Heading", "Latitude", "Longitude", "Tilt"})
        EXPECT_EQ(0.0, Get(camera, name).convert_cast<double>()) << name;
    EXPECT_EQ(1, Get(camera, "AltitudeMode").convert_cast<int>());
    EXPECT_FALSE(Get(camera, "IsEmpty").convert_cast<bool>());
    EXPECT_TRUE(Get(camera, "IsValid").convert_cast<bool>());
}

TEST(VXCameraTest, ValidityFollowsTheRangesOfPlaceAndAttitude)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double longitude, latitude, tilt, heading;
        bool valid;
    } cases[] = {
        {179.999, -89.999, 0, 0, true},
        {180, 0, 0, 0, false},
        {-180, 0, 0, 0, false},
        {0, 90, 0, 0, false},
        {0, -90, 0, 0, false},
        {0, 0, 180, 0, true},
        {0, 0, -0.001, 0, false},
        {0, 0, 180.001, 0, false},
        {0, 0, 0, 359.999, true},
        {0, 0, 0, 360, false},
        {0, 0, 0, 720, false},
        {0, 0, 0, -0.001, false},
        {nan, 0, 0, 0, false},
        {0, nan, 0, 0, false},
        {0, 0, nan, 0, false},
        {0, 0, 0, nan, false},
    };
    auto camera = boost::make_shared<VXCamera>();
    Set(camera, "Altitude", nan); // altitude and mode are not tested
    Set(camera, "AltitudeMode", -7);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.longitude << ", " << c.latitude << ", tilt " << c.tilt
                                        << ", heading " << c.heading);
        Set(camera, "Longitude", c.longitude);
        Set(camera, "Latitude", c.latitude);
        Set(camera, "Tilt", c.tilt);
        Set(camera, "Heading", c.heading);
        EXPECT_EQ(c.valid, Get(camera, "IsValid").convert_cast<bool>());
    }
    Set(camera, "Heading", 720.0);
    EXPECT_EQ(720.0, Get(camera, "Heading").convert_cast<double>()) << "nothing wraps";
}
} // namespace
