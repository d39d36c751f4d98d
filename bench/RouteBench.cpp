// Flight routes through the page's script names, on a scene as the control makes it: reading a
// route of 3,162 stops ("FromXML") beside pugixml parsing the same text, and the whole life of a
// route of 1,000 and of 10,000 stops (read it, set the camera of every stop, play it to the end
// frame by frame) to see how it grows. Ends with "figure route_read_ratio VALUE" and "figure
// route_growth_exponent VALUE".
//
// Every path here runs on the benchmark's thread and never waits, so it is timed by that thread's
// CPU time. The read and its reference run in turns, and so do the two sizes of route; each
// figure takes the median of each side over the turns.
#include "BenchScene.h"

#include <Camera/VXCamera.h>
#include <Camera/VXFlyManager.h>
#include <Camera/VXFlyRoute.h>
#include <Camera/VXFlyRoutes.h>
#include <Camera/VXRouteStop.h>
#include <Camera/VXRouteStops.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <pugixml.hpp>
#include <string>

namespace
{
using gavrona::bench::call;
using gavrona::bench::get;
using gavrona::bench::set;
using gavrona::bench::threadSeconds;

constexpr int kReadStops = 3162;
constexpr double kFrameMs = 250.0;
constexpr int kFlying = 2; // "FlyStatus" while a flight is under way

/// A "FlyRoute" document of that many stops along a coast, every attribute a stop has written
/// out as the product writes it.
std::string routeDocument(int stops)
{
    std::string text =
        "<FlyRoute name=\"Coast\" speed=\"100\" stopsVisible=\"1\" linesVisible=\"1\""
        " altitudeFixed=\"0\" headingFixed=\"0\" tiltFixed=\"0\" loop=\"0\""
        " alongRoute=\"0\" startStop=\"0\">";
    char stop[512];
    for (int i = 0; i < stops; ++i)
    {
        std::snprintf(
            stop,
            sizeof stop,
            "<RouteStop name=\"Stop %d\" speed=\"0\" waitTime=\"0.5\" duration=\"0\""
            " excluded=\"0\" turnTime=\"0\" slowTurning=\"0\" angularSpeed=\"10\">"
            "<Camera longitude=\"%.17g\" latitude=\"%.17g\" altitude=\"500\" tilt=\"1.2\""
            " heading=\"%.17g\" reserved=\"0\" altitudeMode=\"0\" secondAltitude=\"500\"/>"
            "</RouteStop>",
            i,
            0.2 + i * 1e-5,
            0.7 + (i % 50) * 2e-6,
            (i % 628) / 100.0);
        text += stop;
    }
    return text + "</FlyRoute>";
}

/// The scene, its flight manager and the manager's current route, as a page reaches them.
struct RouteWorld
{
    RouteWorld()
    {
        manager = get(scene.scene, "FlyManager").convert_cast<boost::shared_ptr<VXFlyManager>>();
        auto routes = get(manager, "Routes").convert_cast<boost::shared_ptr<VXFlyRoutes>>();
        call(routes, "Add", {boost::make_shared<VXFlyRoute>()});
        set(routes, "CurrentRouteIndex", 0);
        route = get(routes, "CurrentRoute").convert_cast<boost::shared_ptr<VXFlyRoute>>();
    }

    gavrona::bench::BenchScene scene;
    boost::shared_ptr<VXFlyManager> manager;
    boost::shared_ptr<VXFlyRoute> route;
};

/// The route's read and the reference's parse in turn, over the same text, so that a change of
/// the machine's load reaches both alike.
///
/// The reference parses the same text into a DOM and nothing more: turning attributes into
/// numbers, making the stops and the page's UTF-16 text are the product's own work.
void ReadsInTurn(benchmark::State& state)
{
    const std::string text = routeDocument(kReadStops);
    RouteWorld world;
    for (auto _ : state)
    {
        double start = threadSeconds();
        const bool read = call(world.route, "FromXML", {text}).convert_cast<bool>();
        const double product = threadSeconds() - start;
        start = threadSeconds();
        bool parsed = false;
        {
            pugi::xml_document document;
            parsed = static_cast<bool>(document.load_buffer(text.data(), text.size()));
            benchmark::DoNotOptimize(document.first_child());
        }
        const double reference = threadSeconds() - start;
        if (!read || !parsed)
        {
            state.SkipWithError("the route did not read");
            break;
        }
        gavrona::bench::Samples::instance().add("RouteFromXml", product);
        gavrona::bench::Samples::instance().add("PugixmlParse", reference);
    }
    auto list = get(world.route, "RouteStops").convert_cast<boost::shared_ptr<VXRouteStops>>();
    if (get(list, "Count").convert_cast<int>() != kReadStops)
        state.SkipWithError("stops missed");
}

// Read, set every stop's camera (a little higher), stretch the route to one second a stop and
// play it to the end in frames of 250 ms, asking for arrivals each frame as a page does. False
// when a step failed.
bool liveRoute(RouteWorld& world, const std::string& text, int stops)
{
    if (!call(world.route, "FromXML", {text}).convert_cast<bool>())
        return false;
    auto list = get(world.route, "RouteStops").convert_cast<boost::shared_ptr<VXRouteStops>>();
    for (int i = 0; i < stops; ++i)
    {
        auto stop = call(list, "GetItem", {i}).convert_cast<boost::shared_ptr<VXRouteStop>>();
        auto camera = get(stop, "Camera").convert_cast<boost::shared_ptr<VXCamera>>();
        set(camera, "Altitude", 600.0 + i % 7);
        set(stop, "Camera", camera);
    }
    set(world.manager, "Duration", static_cast<double>(stops));
    call(world.manager, "Play", {});
    int arrivals = 0;
    for (int frame = 0;
         frame < 10 * stops && get(world.manager, "FlyStatus").convert_cast<int>() == kFlying;
         ++frame)
    {
        world.scene.engine->AdvanceMotion(kFrameMs);
        arrivals += call(world.manager, "IsArrivedNewStop", {}).convert_cast<bool>() ? 1 : 0;
    }
    return arrivals >= stops - 1 && get(world.manager, "Progress").convert_cast<double>() == 1.0;
}

constexpr int kSmallRoute = 1000;
constexpr int kLargeRoute = 10000;

/// The life of a route of 1,000 stops and of one of 10,000 in turn, each in a scene of its own,
/// so that a change of the machine's load reaches both sizes alike.
void RouteLivesInTurn(benchmark::State& state)
{
    const std::string smallText = routeDocument(kSmallRoute);
    const std::string largeText = routeDocument(kLargeRoute);
    RouteWorld smallWorld;
    RouteWorld largeWorld;
    for (auto _ : state)
    {
        double start = threadSeconds();
        const bool small = liveRoute(smallWorld, smallText, kSmallRoute);
        const double smallSeconds = threadSeconds() - start;
        start = threadSeconds();
        const bool large = liveRoute(largeWorld, largeText, kLargeRoute);
        const double largeSeconds = threadSeconds() - start;
        if (!small || !large)
        {
            state.SkipWithError("the flight missed stops or did not end");
            break;
        }
        gavrona::bench::Samples::instance().add("RouteLife/1000", smallSeconds);
        gavrona::bench::Samples::instance().add("RouteLife/10000", largeSeconds);
    }
}
} // namespace

BENCHMARK(ReadsInTurn)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(RouteLivesInTurn)->Iterations(15)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    gavrona::bench::FigureKeeper keeper;
    if (!gavrona::bench::runBenchmarks(&argc, argv, keeper))
        return 1;
    bool printed = gavrona::bench::printFigure(
        "route_read_ratio",
        gavrona::bench::Samples::instance().ratio("RouteFromXml", "PugixmlParse"));
    printed = gavrona::bench::printFigure(
                  "route_growth_exponent",
                  gavrona::bench::growthExponent(
                      gavrona::bench::Samples::instance().seconds("RouteLife/1000"),
                      gavrona::bench::Samples::instance().seconds("RouteLife/10000"))) &&
              printed;
    return printed ? 0 : 1;
}
