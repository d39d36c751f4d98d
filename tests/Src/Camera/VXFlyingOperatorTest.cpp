/*
 * Tests for the flying operator's script calls, each run against the fixture's scene camera
 * (m_camera) and engine scene (m_engineScene). Each test gets the operator part by name, calls a
 * script method through Call, then checks the camera's flight target, duration and motion, or the
 * log records. Flights move only when the test advances motion time, and IsFlying shows whether a
 * call started one. The global end-of-flight counter and the log singleton live outside the
 * fixture, so each test that checks them resets them first.
 */
#include "LogRecords.h"
#include "SceneFixture.h"

#include <Camera/VXCamera.h>
#include <Camera/VXFlyingOperator.h>
#include <Camera/VXLookAt.h>
#include <Geometry/VXRectangle2D.h>
#include <Geometry3D/VXGeoLine3D.h>
#include <KoBase/PltxPoint3D.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoToolkit/QZLogFile.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace
{
using namespace gavrona::testsupport;
using VXFlyingOperatorTest = SceneFixture;

// Flight targets are compared in radians, so degree inputs are checked against fractions of this
// value, e.g. 90 degrees against kPi / 2.
constexpr double kPi = 3.14159265358979323846;

// Global because the end-of-flight callback is a plain function; the test that reads it sets it to
// 0 before starting its flight.
int g_flightsEnded = 0;
// The uint64_t argument is ignored; only the number of calls matters.
void CountFlightEnd(uint64_t)
{
    ++g_flightsEnded;
}

// Angles are given in degrees, as a page would set them; the fixed altitude of 1500 is expected to
// reach the flight target unchanged.
boost::shared_ptr<VXCamera> MakeCamera(double lon, double lat, double tilt, double heading)
{
    auto camera = boost::make_shared<VXCamera>();
    Set(camera, "Longitude", lon);
    Set(camera, "Latitude", lat);
    Set(camera, "Tilt", tilt);
    Set(camera, "Heading", heading);
    Set(camera, "Altitude", 1500.0);
    return camera;
}

// A two-point line from (10, 50) to (10.2, endLatitude); its longitudes centre on 10.1, which the
// geometry and circle flights expect as the target longitude. An endLatitude of 100 gives an
// out-of-range case.
boost::shared_ptr<VXGeoLine3D> MakeLine(double endLatitude = 50.1)
{
    auto line = boost::make_shared<VXGeoLine3D>();
    const PLTX::PltxPoint3D points[] = {{10.0, 50.0, 0.0}, {10.2, endLatitude, 0.0}};
    // The cast relies on a new VXGeoLine3D holding a QZGeoLine3D engine geometry; the 2 is the
    // number of points in the array.
    static_cast<QZR::QZGeoLine3D*>(line->GetQZGeometry())->AddSub(points, 2);
    return line;
}

// The list is compared in order, so a new script name or a reordering must be reflected here.
TEST(VXFlyingOperatorNames, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXFlyingOperator(),
                      {
                          {"FlyTo", kMethod},
                          {"FlyToLookAt", kMethod},
                          {"FlyToBounds", kMethod},
                          {"FlyToGeometry", kMethod},
                          {"Play", kMethod},
                          {"FlyCircle", kMethod},
                      });
}

TEST_F(VXFlyingOperatorTest, FlyToClampsTheDurationAndConvertsACopyByTheSceneType)
{
    auto op = Part<VXFlyingOperator>("FlyingOperator");
    // A negative duration is flown as 0; zero and larger durations are kept, e.g. -5 flies for 0
    // and 3000 for 3000.
    const struct
    {
        int duration;
        int64_t flown;
    } durations[] = {{-5, 0}, {1, 1}, {3000, 3000}};
    for (const auto& c : durations)
    {
        SCOPED_TRACE(c.duration);
        Call(op, "FlyTo", {MakeCamera(1, 2, 3, 4), c.duration, 7});
        EXPECT_EQ(c.flown, m_camera->GetFlightDuration());
        EXPECT_TRUE(m_camera->IsFlying());
    }

    // Longitude is converted to radians only in scene type 0 and stays in degrees in types 1 and
    // 2; tilt and heading reach the target in radians in all three.
    const struct
    {
        int sceneType;
        double longitude;
    } types[] = {{0, kPi / 2}, {1, 90.0}, {2, 90.0}};
    for (const auto& c : types)
    {
        SCOPED_TRACE(c.sceneType);
        m_engineScene->SetType(c.sceneType);
        auto camera = MakeCamera(90, 30, 45, 180);
        // Flying the same camera twice must give the same target. If the conversion changed the
        // page's object, the second call would convert values that are already radians.
        for (int twice = 0; twice < 2; ++twice)
        {
            Call(op, "FlyTo", {camera, 10, 0});
            const QZR::QZCameraState target = m_camera->GetFlightTarget();
            EXPECT_DOUBLE_EQ(c.longitude, target.dLongitude);
            EXPECT_DOUBLE_EQ(kPi / 4, target.dTilt);
            EXPECT_DOUBLE_EQ(kPi, target.dHeading);
            EXPECT_EQ(1500.0, target.dAltitude);
        }
        // The page's camera keeps its degrees.
        EXPECT_EQ(90.0, Get(camera, "Longitude").convert_cast<double>());
        EXPECT_EQ(30.0, Get(camera, "Latitude").convert_cast<double>());
        EXPECT_EQ(45.0, Get(camera, "Tilt").convert_cast<double>());
        EXPECT_EQ(180.0, Get(camera, "Heading").convert_cast<double>());
    }

    // A look-at travels the same way: its range in the altitude slot.
    m_engineScene->SetType(0);
    // The look-at's range is expected in dAltitude and its own altitude in dSecondAltitude; the
    // duration -1 is clamped to 0.
    auto lookAt = boost::make_shared<VXLookAt>();
    Set(lookAt, "Range", 800.0);
    Set(lookAt, "Altitude", 12.0);
    Call(op, "FlyToLookAt", {lookAt, -1});
    EXPECT_EQ(0, m_camera->GetFlightDuration());
    EXPECT_EQ(800.0, m_camera->GetFlightTarget().dAltitude);
    EXPECT_EQ(12.0, m_camera->GetFlightTarget().dSecondAltitude);
}

TEST_F(VXFlyingOperatorTest, AFlightArrivesOverFrameTimeAndEndsOnce)
{
    auto op = Part<VXFlyingOperator>("FlyingOperator");
    g_flightsEnded = 0;
    // The callback is registered before the flight starts so that its end is counted.
    m_camera->SetEndFlyFunc(&CountFlightEnd, 1);
    Call(op, "FlyTo", {MakeCamera(90, 0, 0, 0), 1000, 0});
    // Motion advances only through the scene, so after 500 of 1000 time units the longitude is
    // expected at half of the 90-degree target, kPi / 4.
    m_engineScene->AdvanceMotion(500);
    QZR::QZCameraState halfway;
    m_camera->GetCameraState(&halfway);
    EXPECT_NEAR(kPi / 4, halfway.dLongitude, 1e-12);
    EXPECT_EQ(0, g_flightsEnded);
    // Two further steps total 1500 units, more than the flight's 1000. The camera must stop
    // exactly on the target, and the callback must fire once even though time runs past the end.
    m_engineScene->AdvanceMotion(500);
    m_engineScene->AdvanceMotion(500);
    QZR::QZCameraState arrived;
    m_camera->GetCameraState(&arrived);
    EXPECT_DOUBLE_EQ(kPi / 2, arrived.dLongitude);
    EXPECT_EQ(1, g_flightsEnded);
    EXPECT_FALSE(m_camera->IsFlying());
}

TEST_F(VXFlyingOperatorTest, BoundsAndGeometriesAreFramedWithTheirDurations)
{
    auto op = Part<VXFlyingOperator>("FlyingOperator");
    // The rectangle spans longitudes 10 to 12 and latitudes 49 to 51, so its centre (11, 50)
    // becomes the target in radians.
    auto rect = boost::make_shared<VXRectangle2D>(PLTX::PltxRect2D(10.0, 51.0, 12.0, 49.0));
    Call(op, "FlyToBounds", {rect, -1});
    EXPECT_EQ(0, m_camera->GetFlightDuration());
    QZR::QZCameraState target = m_camera->GetFlightTarget();
    EXPECT_DOUBLE_EQ(11.0 * kPi / 180, target.dLongitude);
    EXPECT_DOUBLE_EQ(50.0 * kPi / 180, target.dLatitude);
    EXPECT_GT(target.dAltitude, 100000.0); // two degrees of latitude fit into the view

    // When the first duration is negative, the second is used as it is, so -7 is flown as -7.
    // Otherwise the first is used, so 0 with a second of 3000 flies for 0.
    const struct
    {
        int first;
        int second;
        int64_t flown;
    } durations[] = {{-1, 3000, 3000}, {0, 3000, 0}, {-1, -7, -7}};
    for (const auto& c : durations)
    {
        SCOPED_TRACE(c.first);
        Call(op, "FlyToGeometry", {MakeLine(), c.first, c.second});
        EXPECT_EQ(c.flown, m_camera->GetFlightDuration());
    }
    EXPECT_DOUBLE_EQ(10.1 * kPi / 180, m_camera->GetFlightTarget().dLongitude);

    // A geometry object without an engine geometry does nothing.
    m_camera->ResetMotion();
    auto empty = boost::make_shared<VXGeoLine3D>();
    empty->SetQZGeometry(nullptr);
    Call(op, "FlyToGeometry", {empty, 100, 100});
    Call(op, "FlyCircle", {empty, 30.0});
    EXPECT_FALSE(m_camera->IsFlying());
}

TEST_F(VXFlyingOperatorTest, FlyCircleTurnsAFullCircleAroundTheGeometry)
{
    auto op = Part<VXFlyingOperator>("FlyingOperator");
    // A speed of 90 per time second turns 360 degrees in 4 seconds, hence the expected duration of
    // 4000.
    Call(op, "FlyCircle", {MakeLine(), 90.0});
    EXPECT_EQ(4000, m_camera->GetFlightDuration());
    // After a quarter of the duration the heading is expected to have turned a quarter circle, kPi
    // / 2.
    m_engineScene->AdvanceMotion(1000);
    QZR::QZCameraState quarter;
    m_camera->GetCameraState(&quarter);
    EXPECT_NEAR(kPi / 2, quarter.dHeading, 1e-9);
    // At the end of the turn the camera is back over the line's centre longitude and no longer
    // flying.
    m_engineScene->AdvanceMotion(3000);
    QZR::QZCameraState done;
    m_camera->GetCameraState(&done);
    EXPECT_NEAR(10.1 * kPi / 180, done.dLongitude, 1e-12);
    EXPECT_FALSE(m_camera->IsFlying());
}

// A target the engine camera cannot take flies nothing and leaves one record of the reason; the
// same call with a target it can take flies and leaves none.
TEST_F(VXFlyingOperatorTest, TargetsTheCameraCannotTakeFlyNothingAndAreLogged)
{
    auto op = Part<VXFlyingOperator>("FlyingOperator");
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // The heading of 720 is above one full turn and is still accepted: the latitude-89.9 case
    // flies with no record.
    const auto camera = [](double lon, double lat, double altitude)
    {
        auto c = MakeCamera(lon, lat, 45, 720);
        Set(c, "Altitude", altitude);
        return c;
    };
    const auto lookAt = [](double lat, double range)
    {
        auto l = boost::make_shared<VXLookAt>();
        Set(l, "Latitude", lat);
        Set(l, "Range", range);
        return l;
    };
    // Only the left and top edges vary; right 12 and bottom 49 stay valid, so each case tests one
    // bad edge.
    const auto rectangle = [](double left, double top)
    { return boost::make_shared<VXRectangle2D>(PLTX::PltxRect2D(left, top, 12.0, 49.0)); };
    // A default-constructed line has an engine geometry but no points, which is expected to be
    // reported as having no valid coordinates.
    auto emptyLine = boost::make_shared<VXGeoLine3D>();
    const struct
    {
        const char* what;
        int sceneType;
        std::function<void()> fly;
        // The expected text must be found by LogHolds; several entries give only part of the
        // message.
        const char* logged; // null: it flies, with no record
    } cases[] = {
        {"FlyTo latitude 89.9",
         0,
         [&] {
             Call(op, "FlyTo", {camera(10, 89.9, 500), 10, 0});
         },
         nullptr},
        {"FlyTo latitude 200",
         0,
         [&] {
             Call(op, "FlyTo", {camera(10, 200, 500), 10, 0});
         },
         "FlyTo: latitude 200 is outside -90 to 90; nothing flies"},
        {"FlyTo latitude 200 in a plane",
         2,
         [&] {
             Call(op, "FlyTo", {camera(10, 200, 500), 10, 0});
         },
         nullptr},
        {"FlyTo longitude NaN",
         0,
         [&] {
             Call(op, "FlyTo", {camera(kNaN, 50, 500), 10, 0});
         },
         "FlyTo: a value is not a finite number; nothing flies"},
        {"FlyTo altitude infinite",
         2,
         [&] {
             Call(op, "FlyTo", {camera(10, 50, std::numeric_limits<double>::infinity()), 10, 0});
         },
         "FlyTo: a value is not a finite number"},
        {"FlyToLookAt latitude -200",
         0,
         [&] {
             Call(op, "FlyToLookAt", {lookAt(-200, 800), 10});
         },
         "FlyToLookAt: latitude -200 is outside -90 to 90"},
        {"FlyToLookAt range NaN",
         0,
         [&] {
             Call(op, "FlyToLookAt", {lookAt(50, kNaN), 10});
         },
         "FlyToLookAt: a value is not a finite number"},
        {"FlyToBounds to latitude 95",
         0,
         [&] {
             Call(op, "FlyToBounds", {rectangle(10, 95), 10});
         },
         "FlyToBounds: latitude 95 is outside -90 to 90"},
        {"FlyToBounds with a NaN edge",
         0,
         [&] {
             Call(op, "FlyToBounds", {rectangle(kNaN, 51), 10});
         },
         "FlyToBounds: a value is not a finite number"},
        {"FlyToGeometry of a line without points",
         0,
         [&] {
             Call(op, "FlyToGeometry", {emptyLine, 10, 10});
         },
         "FlyToGeometry: the geometry has no valid coordinates"},
        {"FlyToGeometry of a line to latitude 100",
         0,
         [&] {
             Call(op, "FlyToGeometry", {MakeLine(100), 10, 10});
         },
         "FlyToGeometry: latitude 100 is outside -90 to 90"},
        {"FlyCircle at speed 0",
         0,
         [&] {
             Call(op, "FlyCircle", {MakeLine(), 0.0});
         },
         "FlyCircle: the speed 0 is not a finite number above 0; nothing turns"},
        {"FlyCircle at speed NaN",
         0,
         [&] {
             Call(op, "FlyCircle", {MakeLine(), kNaN});
         },
         "is not a finite number above 0; nothing turns"},
        {"FlyCircle at speed 30",
         0,
         [&] {
             Call(op, "FlyCircle", {MakeLine(), 30.0});
         },
         nullptr},
    };
    // Each case sets its scene type, stops any motion and clears the log so that IsFlying and the
    // record count reflect only that case's call.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_engineScene->SetType(c.sceneType);
        m_camera->ResetMotion();
        QZR::QZLogFile::GetInstance()->ClearRecords();
        c.fly();
        // A case flies exactly when no record is expected.
        EXPECT_EQ(c.logged == nullptr, m_camera->IsFlying());
        const auto& records = QZR::QZLogFile::GetInstance()->GetRecords();
        if (c.logged)
        {
            // ASSERT stops the case before front() could be read from an empty record list.
            ASSERT_EQ(1u, records.size());
            EXPECT_TRUE(LogHolds(c.logged)) << records.front().text;
        }
        else
        {
            EXPECT_TRUE(records.empty());
        }
    }
}

TEST_F(VXFlyingOperatorTest, PlayNeverMovesAndNoSceneIgnoresEveryCall)
{
    auto op = Part<VXFlyingOperator>("FlyingOperator");
    QZR::QZCameraState before;
    m_camera->GetCameraState(&before);
    // Play is called with a line and with an empty variant and negative values; neither call may
    // move the camera, even after 5000 units of motion time.
    Call(op, "Play", {MakeLine(), 0.0, 0.0});
    Call(op, "Play", {FB::variant(), -3.0, 5.0});
    m_engineScene->AdvanceMotion(5000);
    QZR::QZCameraState after;
    m_camera->GetCameraState(&after);
    EXPECT_EQ(before.dLongitude, after.dLongitude);
    EXPECT_FALSE(m_camera->IsFlying());

    // A newly constructed operator that is not part of the fixture's scene must leave the
    // fixture's camera still on every flying call.
    auto alone = boost::make_shared<VXFlyingOperator>();
    Call(alone, "FlyTo", {MakeCamera(1, 2, 3, 4), 10, 0});
    Call(alone, "FlyToBounds", {boost::make_shared<VXRectangle2D>(), 10});
    Call(alone, "FlyToGeometry", {MakeLine(), 10, 10});
    Call(alone, "FlyCircle", {MakeLine(), 10.0});
    EXPECT_FALSE(m_camera->IsFlying());

    // After the engine scene shuts down, the calls below carry no expectations; the test requires
    // only that they return.
    ShutDownEngineScene();
    Call(op, "FlyTo", {MakeCamera(1, 2, 3, 4), 10, 0});
    Call(op, "FlyToGeometry", {MakeLine(), 10, 10});
}
} // namespace
