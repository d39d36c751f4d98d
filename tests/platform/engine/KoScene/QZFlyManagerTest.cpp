#include <KoScene/QZFlyManager.h>
#include <KoScene/QZFlyRoutes.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// A looping route of three stops: 1 s at each of the first two, 2 s between stops, and the
// given wait at the last one.
std::string LoopingRoute(const char* lastWait)
{
    return std::string(R"(<FlyRoutes version="1"><FlyRoute name="Ring" loop="1">
  <RouteStop name="A" waitTime="1" duration="2"><Camera longitude="0"/></RouteStop>
  <RouteStop name="B" waitTime="1" duration="2"><Camera longitude="0.01"/></RouteStop>
  <RouteStop name="C" waitTime=")") +
           lastWait + R"("><Camera longitude="0.02"/></RouteStop>
</FlyRoute></FlyRoutes>)";
}

TEST(QZFlyManagerTest, ALoopingRouteReportsEveryArrivalAtItsLastStop)
{
    const struct
    {
        const char* lastWait;
        std::vector<int> arrivals; // over 12.5 s in 100 ms frames
    } cases[] = {
        {"0", {1, 2, 1, 2}}, // the last stop is reached only as the route starts again
        {"1", {1, 2, 0, 1}}, // the last stop is reached before; the new round reports the first
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lastWait);
        QZR::QZFlyManager manager;
        ASSERT_TRUE(manager.GetRoutes()->FromXML(LoopingRoute(c.lastWait).c_str()));
        manager.Play();
        EXPECT_EQ(0, manager.GetArrivedNewStopIndex());
        std::vector<int> arrivals;
        for (int frame = 0; frame < 125; ++frame)
        {
            manager.Advance(100.0);
            if (const int stop = manager.GetArrivedNewStopIndex(); stop != -1)
                arrivals.push_back(stop);
        }
        EXPECT_EQ(c.arrivals, arrivals);
        EXPECT_EQ(QZR::QZFlyManager::kFlying, manager.GetFlyStatus());
    }
}
} // namespace
