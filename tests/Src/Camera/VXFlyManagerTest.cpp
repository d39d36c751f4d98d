/*
 * Drives the fly manager's script interface against a live engine scene from the fixture, which
 * supplies the manager, the engine scene and its camera. Each test reads the route list through
 * the manager's "Routes", loads the three-stop route below from XML and moves simulated time
 * forward with AdvanceMotion in steps of 100. Progress, stop arrivals and the camera longitude are
 * then checked. The call journal records the engine calls, so a test clears it and looks for an
 * entry to see whether a page call reached the engine. The status read as "FlyStatus" is 0 after
 * Stop, 1 after Pause and 2 after Play, as the setup steps below establish.
 */
#include "SceneFixture.h"

#include <Camera/VXFlyManager.h>
#include <Camera/VXFlyRoute.h>
#include <Camera/VXFlyRoutes.h>
#include <Camera/VXRouteStop.h>
#include <Camera/VXRouteStops.h>
#include <KoBase/QZCallJournal.h>
#include <KoScene/QZFlyManager.h>
#include <KoScene/QZFlyRoutes.h>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using namespace gavrona::testsupport;
using VXFlyManagerTest = SceneFixture;

// Three stops a degree apart in longitude: wait 1 s at each, 2 s between them (7 s in all).
const char* const kThreeStops = R"(<FlyRoutes version="1">
  <FlyRoute name="Harbour">
    <RouteStop name="Pier" waitTime="1" duration="2">
      <Camera longitude="0" latitude="0" altitude="500"/></RouteStop>
    <RouteStop name="Quay" waitTime="1" duration="2">
      <Camera longitude="0.017453292519943295" latitude="0" altitude="500"/></RouteStop>
    <RouteStop name="Sheds" waitTime="1">
      <Camera longitude="0.03490658503988659" latitude="0" altitude="500"/></RouteStop>
  </FlyRoute>
</FlyRoutes>)";

// True when the journal holds an entry equal to the given text. Callers clear the journal first,
// so only the calls of the current step are seen.
bool Journaled(const std::string& entry)
{
    const std::vector<std::string> entries = QZR::QZCallJournal::GetEntries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// ExpectScriptNames checks each name and its kind (get, get and set, method) in registration
// order, so a property inserted anywhere shifts this list.
TEST(VXFlyManagerNames, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXFlyManager(),
                      {
                          {"Routes", kGet},
                          {"Duration", kGetSet},
                          {"Progress", kGetSet},
                          {"CurrentStopIndex", kGetSet},
                          {"FlyStatus", kGet},
                          {"PlayRate", kGetSet},
                          {"Play", kMethod},
                          {"Pause", kMethod},
                          {"Stop", kMethod},
                          {"Update", kMethod},
                          {"IsArrivedNewStop", kMethod},
                      });
}

TEST_F(VXFlyManagerTest, RoutesIsOneObjectOverTheManagersOwnList)
{
    auto manager = Part<VXFlyManager>("FlyManager");
    // The manager wraps the engine fly manager the scene owns rather than one of its own.
    EXPECT_EQ(m_engineScene->GetFlyManager(), manager->GetQZFlyManager());
    auto routes = Get(manager, "Routes").convert_cast<boost::shared_ptr<VXFlyRoutes>>();
    // Two reads of "Routes" give the same object, and a route added through it lands in the
    // engine's own route list.
    EXPECT_EQ(routes, Get(manager, "Routes").convert_cast<boost::shared_ptr<VXFlyRoutes>>());
    EXPECT_EQ(0, Call(routes, "Add", {boost::make_shared<VXFlyRoute>()}).convert_cast<int>());
    EXPECT_EQ(1, manager->GetQZFlyManager()->GetRoutes()->GetCount());
}

TEST_F(VXFlyManagerTest, PlayPauseAndStopReachTheEngineOnlyWhenTheStateChanges)
{
    auto manager = Part<VXFlyManager>("FlyManager");
    QZR::QZFlyManager* engine = manager->GetQZFlyManager();
    // Each case puts the engine into a status by calling it directly and says whether the page's
    // call should reach the engine. The call that would leave the status as it is gets dropped:
    // Stop at 0, Pause at 1 and Play at 2. Every other call is passed on.
    const struct
    {
        int status;
        const char* call;
        bool reaches;
    } cases[] = {
        {0, "Play", true},
        {0, "Pause", true},
        {0, "Stop", false},
        {1, "Play", true},
        {1, "Pause", false},
        {1, "Stop", true},
        {2, "Play", false},
        {2, "Pause", true},
        {2, "Stop", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.call);
        // Stopping first gives every case the same starting point before the engine is moved into
        // the case's status.
        engine->Stop();
        if (c.status == 1)
            engine->Pause();
        else if (c.status == 2)
            engine->Play();
        ASSERT_EQ(c.status, Get(manager, "FlyStatus").convert_cast<int>());
        // Cleared after the setup calls, so the engine calls made to reach the status do not count
        // as the page's call reaching it.
        QZR::QZCallJournal::Clear();
        Call(manager, c.call);
        EXPECT_EQ(c.reaches, Journaled(std::string("QZFlyManager::") + c.call));
    }
}

TEST_F(VXFlyManagerTest, ARoutePlaysItsStopsInOrderWithProgress)
{
    auto manager = Part<VXFlyManager>("FlyManager");
    auto routes = Get(manager, "Routes").convert_cast<boost::shared_ptr<VXFlyRoutes>>();
    ASSERT_TRUE(Call(routes, "FromXML", {std::string(kThreeStops)}).convert_cast<bool>());
    // 7 s is three waits of 1 s plus two flights of 2 s. The last stop has no flight, as nothing
    // follows it.
    EXPECT_EQ(7.0, Get(manager, "Duration").convert_cast<double>());
    EXPECT_FALSE(Call(manager, "IsArrivedNewStop").convert_cast<bool>());

    Call(manager, "Play");
    EXPECT_EQ(2, Get(manager, "FlyStatus").convert_cast<int>());
    // Play sets the camera on stop 0 at once, so the first query reports an arrival and the next
    // reports none: each arrival is reported once.
    EXPECT_TRUE(Call(manager, "IsArrivedNewStop").convert_cast<bool>()); // at the first stop
    EXPECT_FALSE(Call(manager, "IsArrivedNewStop").convert_cast<bool>());

    std::vector<int> stops;
    double progress = 0.0;
    // Steps of 100 while the status is 2 (playing). The cap of 100 steps (10 s) is well past the 7
    // s route and ends the loop even if the flight never stops.
    for (int tick = 0; tick < 100 && Get(manager, "FlyStatus").convert_cast<int>() == 2; ++tick)
    {
        m_engineScene->AdvanceMotion(100);
        const double now = Get(manager, "Progress").convert_cast<double>();
        EXPECT_GE(now, progress);
        progress = now;
        if (Call(manager, "IsArrivedNewStop").convert_cast<bool>())
            stops.push_back(Get(manager, "CurrentStopIndex").convert_cast<int>());
        // After 20 steps, 2 s have passed: 1 s waiting at the first stop and 1 s of the 2 s
        // flight. The longitude is therefore half of one degree in radians.
        if (tick == 19) // 2 s in: halfway from the first stop to the second
        {
            QZR::QZCameraState state;
            m_camera->GetCameraState(&state);
            EXPECT_NEAR(0.017453292519943295 / 2, state.dLongitude, 1e-9);
        }
    }
    // Stop 0 was reported before the loop, so only the arrivals at stops 1 and 2 are collected
    // here.
    EXPECT_EQ((std::vector<int>{1, 2}), stops);
    EXPECT_EQ(1.0, Get(manager, "Progress").convert_cast<double>());
    // The route does not loop, so the flight ends with status 0, full progress and the camera on
    // the third stop.
    EXPECT_EQ(0, Get(manager, "FlyStatus").convert_cast<int>());
    QZR::QZCameraState state;
    m_camera->GetCameraState(&state);
    EXPECT_DOUBLE_EQ(0.03490658503988659, state.dLongitude);

    // Duration set: the engine stretches the route to it; without a route it works out 0.
    Set(manager, "Duration", 14.0);
    EXPECT_EQ(14.0, Get(manager, "Duration").convert_cast<double>());
    // Stretching 7 s to 14 s doubles every time. Stop 1 is reached after a 1 s wait and a 2 s
    // flight, 3 s of 7, which becomes 6 s of 14, so progress is 6/14.
    Set(manager, "CurrentStopIndex", 1);
    EXPECT_DOUBLE_EQ(6.0 / 14.0, Get(manager, "Progress").convert_cast<double>());
    // With the route list cleared there is nothing to stretch, and Duration reads 0 even though 14
    // was set.
    Call(routes, "Clear");
    EXPECT_EQ(0.0, Get(manager, "Duration").convert_cast<double>());
}

TEST_F(VXFlyManagerTest, AChangeToTheRouteMidFlightReachesItsTimesAndTheFlight)
{
    using Stop = boost::shared_ptr<VXRouteStop>;
    // Each case changes one time value during the flight. The expected numbers add up as follows.
    // A first wait of 3 gives 3+2+1+2+1 = 9 with the second stop's turn at 3+2+1 = 6. A second
    // flight of 4 gives 1+2+1+4+1 = 9 with the turn still at 1+2+1 = 4. Excluding the second stop
    // gives 1+2+1 = 4 with turn 0. Starting at the second stop gives 1+2+1 = 4 with turn 4.
    const struct
    {
        const char* change;
        std::function<void(const boost::shared_ptr<VXRouteStops>&, const Stop&, const Stop&)> make;
        double duration;  // of the whole flight, in seconds
        double turnBegin; // of the second stop, seconds from the start
    } cases[] = {
        {"first stop waits 3 s",
         [](auto&, auto& first, auto&) { Set(first, "WaitTime", 3.0); },
         9,
         6},
        {"second stop flies 4 s",
         [](auto&, auto&, auto& second) { Set(second, "Duration", 4.0); },
         9,
         4},
        {"second stop excluded",
         [](auto&, auto&, auto& second) { Set(second, "IsExcluded", true); },
         4,
         0},
        {"start at the second stop",
         [](auto& stops, auto&, auto&) { Set(stops, "StartStopIndex", 1); },
         4,
         4},
    };
    auto manager = Part<VXFlyManager>("FlyManager");
    auto routes = Get(manager, "Routes").convert_cast<boost::shared_ptr<VXFlyRoutes>>();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.change);
        // Loading the XML again each round undoes the change made by the previous case.
        ASSERT_TRUE(Call(routes, "FromXML", {std::string(kThreeStops)}).convert_cast<bool>());
        auto route = Get(routes, "CurrentRoute").convert_cast<boost::shared_ptr<VXFlyRoute>>();
        auto stops = Get(route, "RouteStops").convert_cast<boost::shared_ptr<VXRouteStops>>();
        const Stop first = Call(stops, "GetItem", {0}).convert_cast<Stop>();
        const Stop second = Call(stops, "GetItem", {1}).convert_cast<Stop>();
        // Before any change the second stop's turn begins at 4: the first wait, the first flight
        // and its own wait, 1+2+1.
        EXPECT_EQ(4.0, Get(second, "CompleteRouteTurnBegin").convert_cast<double>());
        Call(manager, "Play");
        // Half a second in, still inside the first stop's 1 s wait, so the change lands mid-flight
        // before any stop is passed.
        m_engineScene->AdvanceMotion(500);
        ASSERT_EQ(7.0, Get(manager, "Duration").convert_cast<double>());

        c.make(stops, first, second);
        EXPECT_EQ(c.duration, Get(manager, "Duration").convert_cast<double>());
        EXPECT_EQ(c.turnBegin, Get(second, "CompleteRouteTurnBegin").convert_cast<double>());
        // 200 steps (20 s) cover the longest flight of 9 s with room to spare.
        for (int tick = 0; tick < 200 && Get(manager, "FlyStatus").convert_cast<int>() == 2; ++tick)
            m_engineScene->AdvanceMotion(100);
        EXPECT_EQ(0, Get(manager, "FlyStatus").convert_cast<int>());
        // Whatever changed, every flight ends on the last stop, index 2, at its longitude.
        EXPECT_EQ(2, Get(manager, "CurrentStopIndex").convert_cast<int>());
        QZR::QZCameraState state;
        m_camera->GetCameraState(&state);
        EXPECT_DOUBLE_EQ(0.03490658503988659, state.dLongitude);
    }
}

TEST_F(VXFlyManagerTest, TheSceneDroppingItsManagerLeavesNothingBehind)
{
    auto manager = Part<VXFlyManager>("FlyManager");
    auto routes = Get(manager, "Routes").convert_cast<boost::shared_ptr<VXFlyRoutes>>();
    Call(routes, "FromXML", {std::string(kThreeStops)});
    Call(manager, "Play");
    // Once the engine scene is shut down, the engine manager holds no scene. Update and setting
    // Progress afterwards must not throw, and the route list keeps its one route.
    ShutDownEngineScene();
    EXPECT_EQ(nullptr, manager->GetQZFlyManager()->GetScene());
    Call(manager, "Update");
    Set(manager, "Progress", 0.5);
    EXPECT_EQ(1, Get(routes, "Count").convert_cast<int>());
}
} // namespace
