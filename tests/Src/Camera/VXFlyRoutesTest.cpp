/*
 * Checks the script objects for route lists, routes, stop lists and stops, each a view over an
 * engine object reached through GetQZ... accessors. The tests cover which reads give new views of
 * one engine object and what happens to views when entries are removed or replaced. Angles set by
 * the page in degrees are held by the engine in radians, and the global scene type decides whether
 * longitude and latitude are treated as angles (0) or kept as coordinates (2). Tests that change
 * it set it back to 0 at their end. The remaining tests write and read XML and route files inside
 * a temporary cache root and check, through the log records, that values a route file cannot hold
 * or read back are refused.
 */
#include "LogRecords.h"
#include "PageReadFiles.h"
#include "PluginTestEnvironment.h"
#include "ScriptNames.h"
#include "TemporaryCacheRoot.h"

#include <Camera/VXCamera.h>
#include <Camera/VXFlyRoute.h>
#include <Camera/VXFlyRoutes.h>
#include <Camera/VXRouteStop.h>
#include <Camera/VXRouteStops.h>
#include <Geometry/VXPoint3Ds.h>
#include <Geometry3D/VXGeoLine3D.h>
#include <KoBase3D/QZMathEngine.h>
#include <KoScene/QZFlyRoute.h>
#include <KoScene/QZFlyRouteStop.h>
#include <KoScene/QZFlyRouteStops.h>
#include <KoScene/QZFlyRoutes.h>
#include <KoToolkit/QZLocalFile.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZStyle.h>
#include <Styles/VXGeoStyle3D.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace gavrona::testsupport;
using VXFlyRoutesTest = PluginTestEnvironment;

// Expected engine angles are written as fractions of pi, such as 90 degrees as pi/2.
constexpr double kPi = 3.14159265358979323846;

// A camera of the page at the place and angles given (degrees, metres).
boost::shared_ptr<VXCamera>
PageCamera(double longitude, double latitude, double heading, double tilt, double altitude)
{
    // Built through the script setters, so the values take the same conversion a page's calls
    // take.
    auto camera = boost::make_shared<VXCamera>();
    Set(camera, "Longitude", longitude);
    Set(camera, "Latitude", latitude);
    Set(camera, "Heading", heading);
    Set(camera, "Tilt", tilt);
    Set(camera, "Altitude", altitude);
    return camera;
}

// A route list of a local page, as the object factory makes it.
boost::shared_ptr<VXFlyRoutes> LocalRoutes()
{
    auto routes = boost::make_shared<VXFlyRoutes>();
    // File calls on this list resolve names against the page's folder under the cache root, as the
    // file tests below rely on.
    routes->SetPageOrigin(PageOrigin::Local());
    return routes;
}

boost::shared_ptr<VXFlyRoute> NamedRoute(const std::string& name)
{
    auto route = boost::make_shared<VXFlyRoute>();
    Set(route, "Name", name);
    return route;
}

// The stop list of a route the page holds as a script value.
boost::shared_ptr<VXRouteStops> StopsOf(const FB::variant& route)
{
    // Takes a variant because GetItem returns one. Each read of "RouteStops" yields a new view of
    // the route's one engine stop list.
    return Get(route.convert_cast<boost::shared_ptr<VXFlyRoute>>(), "RouteStops")
        .convert_cast<boost::shared_ptr<VXRouteStops>>();
}

// The camera of a stop the page holds as a script value.
boost::shared_ptr<VXCamera> CameraOf(const FB::variant& stop)
{
    return Get(stop.convert_cast<boost::shared_ptr<VXRouteStop>>(), "Camera")
        .convert_cast<boost::shared_ptr<VXCamera>>();
}

// Each list is compared in registration order, name and kind together.
TEST(VXFlyRouteNames, EachClassRegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXFlyRoutes(),
                      {
                          {"CameraDistanceX", kGetSet},
                          {"CameraDistanceY", kGetSet},
                          {"CameraDistanceZ", kGetSet},
                          {"CurrentRouteIndex", kGetSet},
                          {"CurrentRoute", kGet},
                          {"Count", kGet},
                          {"Add", kMethod},
                          {"Remove", kMethod},
                          {"Clear", kMethod},
                          {"IndexOf", kMethod},
                          {"Contains", kMethod},
                          {"ToXML", kMethod},
                          {"FromXML", kMethod},
                          {"FromFile", kMethod},
                          {"ToFile", kMethod},
                          {"GetItem", kMethod},
                          {"SetItem", kMethod},
                      });
    ExpectScriptNames(VXFlyRoute(),
                      {
                          {"Name", kGetSet},
                          {"DefaultStyle", kGetSet},
                          {"IsStopsVisible", kGetSet},
                          {"IsLinesVisible", kGetSet},
                          {"IsAltitudeFixed", kGetSet},
                          {"IsHeadingFixed", kGetSet},
                          {"IsTiltFixed", kGetSet},
                          {"IsFlyingLoop", kGetSet},
                          {"IsFlyAlongTheRoute", kGetSet},
                          {"Speed", kGetSet},
                          {"RouteStops", kGetSet},
                          {"FromXML", kMethod},
                          {"ToXML", kMethod},
                          {"ToGeoLine3D", kMethod},
                          {"FromGeoLine3D", kMethod},
                      });
    ExpectScriptNames(VXRouteStops(),
                      {
                          {"StartStopIndex", kGetSet},
                          {"Count", kGet},
                          {"SetItem", kMethod},
                          {"GetItem", kMethod},
                          {"Add", kMethod},
                          {"Insert", kMethod},
                          {"Remove", kMethod},
                          {"Clear", kMethod},
                          {"IsContains", kMethod},
                          {"GetIndexByName", kMethod},
                      });
    ExpectScriptNames(VXRouteStop(),
                      {
                          {"Name", kGetSet},
                          {"Speed", kGetSet},
                          {"Style", kGetSet},
                          {"Camera", kGetSet},
                          {"WaitTime", kGetSet},
                          {"Duration", kGetSet},
                          {"RotationDuration", kGet},
                          {"IsExcluded", kGetSet},
                          {"TurnTime", kGetSet},
                          {"IsSlowTurning", kGetSet},
                          {"AngularSpeed", kGetSet},
                          {"AlongRouteHeading", kGet},
                          {"DistanceToNextStop", kGet},
                          {"DurationToNextStop", kGet},
                          {"CompleteRouteTurnBegin", kGet},
                          {"CompleteRouteTurnEnd", kGet},
                          {"ToXML", kMethod},
                          {"FromXML", kMethod},
                      });
}

TEST_F(VXFlyRoutesTest, ListsFindRemoveAndRefuseWhatIsNotThere)
{
    auto routes = boost::make_shared<VXFlyRoutes>();
    // An empty list has no current route and reports index -1.
    EXPECT_TRUE(Get(routes, "CurrentRoute").is_null());
    EXPECT_EQ(-1, Get(routes, "CurrentRouteIndex").convert_cast<int>());
    auto harbour = NamedRoute("Harbour");
    EXPECT_EQ(0, Call(routes, "Add", {harbour}).convert_cast<int>());
    // Add returns the position the route takes, counting from 0.
    EXPECT_EQ(1, Call(routes, "Add", {NamedRoute("Quay")}).convert_cast<int>());
    // A route a list holds is not taken twice.
    EXPECT_EQ(-1, Call(routes, "Add", {harbour}).convert_cast<int>());

    EXPECT_EQ(0, Call(routes, "IndexOf", {std::string("Harbour")}).convert_cast<int>());
    EXPECT_TRUE(Call(routes, "Contains", {std::string("Harbour")}).convert_cast<bool>());
    EXPECT_FALSE(Call(routes, "Contains", {std::string("Sheds")}).convert_cast<bool>());
    EXPECT_EQ(-1, Call(routes, "IndexOf", {std::string("Sheds")}).convert_cast<int>());
    EXPECT_FALSE(Call(routes, "Remove", {std::string("Sheds")}).convert_cast<bool>());
    // Outside the list a route of its own, empty and in no list: the page can read and set it,
    // and add it as a new route.
    std::vector<boost::shared_ptr<VXFlyRoute>> strays;
    // -1, one past the end and far past it. Each out-of-range GetItem returns a new empty route
    // that is not in the list. Naming it neither adds it nor makes it findable, and the count
    // stays 2.
    for (int index : {-1, 2, 1000})
    {
        SCOPED_TRACE(index);
        auto stray = Call(routes, "GetItem", {index}).convert_cast<boost::shared_ptr<VXFlyRoute>>();
        ASSERT_TRUE(stray);
        EXPECT_EQ("", Get(stray, "Name").convert_cast<std::string>());
        auto stops = Get(stray, "RouteStops").convert_cast<boost::shared_ptr<VXRouteStops>>();
        EXPECT_EQ(0, Get(stops, "Count").convert_cast<int>());
        Set(stray, "Name", std::string("Stray"));
        EXPECT_EQ("Stray", Get(stray, "Name").convert_cast<std::string>());
        EXPECT_EQ(-1, Call(routes, "IndexOf", {std::string("Stray")}).convert_cast<int>());
        EXPECT_EQ(2, Get(routes, "Count").convert_cast<int>());
        strays.push_back(stray);
    }
    // Each stray wraps its own engine route, not one shared fallback.
    EXPECT_NE(strays[0]->GetQZFlyRoute(), strays[1]->GetQZFlyRoute());
    // A stray is added like any other new route, at the end as index 2, then removed by position,
    // which brings the count back to 2.
    EXPECT_EQ(2, Call(routes, "Add", {strays[2]}).convert_cast<int>());
    EXPECT_TRUE(Call(routes, "Remove", {2}).convert_cast<bool>());
    EXPECT_EQ(2, Get(routes, "Count").convert_cast<int>());
    // The current route stays the first one, Harbour.
    auto current = Get(routes, "CurrentRoute").convert_cast<boost::shared_ptr<VXFlyRoute>>();
    EXPECT_EQ("Harbour", Get(current, "Name").convert_cast<std::string>());

    // Two reads of one index are two views of one engine route.
    auto first = Call(routes, "GetItem", {1}).convert_cast<boost::shared_ptr<VXFlyRoute>>();
    auto second = Call(routes, "GetItem", {1}).convert_cast<boost::shared_ptr<VXFlyRoute>>();
    // Two reads of one index give two wrapper objects over the same engine route.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetQZFlyRoute(), second->GetQZFlyRoute());

    // Removed by name, the route is gone for every view, the page's own object included.
    EXPECT_TRUE(Call(routes, "Remove", {std::string("Harbour")}).convert_cast<bool>());
    // The page's own object now reads an empty name, and setting a value on it is accepted without
    // an error.
    EXPECT_EQ("", Get(harbour, "Name").convert_cast<std::string>());
    Set(harbour, "Speed", 5.0);
    // With Harbour gone, Quay is at position 0. Removing it empties the list, so the earlier view
    // of index 1 reads an empty name and there is no current route.
    EXPECT_TRUE(Call(routes, "Remove", {0}).convert_cast<bool>());
    EXPECT_EQ("", Get(first, "Name").convert_cast<std::string>());
    EXPECT_TRUE(Get(routes, "CurrentRoute").is_null());
}

// "Remove" takes a name or a position; any other value (an object, null) is the page's argument
// error, and the list keeps every entry.
TEST_F(VXFlyRoutesTest, RemoveRefusesKeysThatAreNeitherNameNorPosition)
{
    auto routes = boost::make_shared<VXFlyRoutes>();
    Call(routes, "Add", {NamedRoute("Harbour")});
    auto stops = boost::make_shared<VXRouteStops>();
    auto stop = boost::make_shared<VXRouteStop>();
    Set(stop, "Name", std::string("A"));
    Call(stops, "Add", {stop});
    // An object key and a null key, tried on a route list and on a stop list. Both throw the
    // script error and remove nothing.
    const FB::variant keys[] = {FB::variant(boost::make_shared<VXFlyRoute>()), FB::variant()};
    for (const FB::variant& key : keys)
    {
        SCOPED_TRACE(key.is_null() ? "null" : "object");
        EXPECT_THROW(Call(routes, "Remove", {key}), FB::script_error);
        EXPECT_THROW(Call(stops, "Remove", {key}), FB::script_error);
    }
    EXPECT_EQ(1, Get(routes, "Count").convert_cast<int>());
    EXPECT_EQ(1, Get(stops, "Count").convert_cast<int>());
}

TEST_F(VXFlyRoutesTest, DefaultStyleIsOneViewAndRouteStopsAreNewViewsOfOneList)
{
    auto route = boost::make_shared<VXFlyRoute>();
    auto style = Get(route, "DefaultStyle").convert_cast<boost::shared_ptr<VXGeoStyle3D>>();
    // DefaultStyle gives the same object on each read, and a style set on the engine route shows
    // through it, so the view is not a copy.
    EXPECT_EQ(style, Get(route, "DefaultStyle").convert_cast<boost::shared_ptr<VXGeoStyle3D>>());
    QZR::QZStyle changed;
    changed.SetBottomAltitude(42.0f);
    route->GetQZFlyRoute()->SetDefaultStyle(&changed);
    EXPECT_EQ(42.0, Get(style, "BottomAltitude").convert_cast<double>());
    // The view cannot be made an owner.
    Call(style, "SetAutoRelease", {true});
    EXPECT_FALSE(Call(style, "GetAutoRelease").convert_cast<bool>());

    // In no scene, the flag changes and nothing is refreshed.
    Set(route, "IsLinesVisible", false);
    EXPECT_FALSE(Get(route, "IsLinesVisible").convert_cast<bool>());

    auto stops = Get(route, "RouteStops").convert_cast<boost::shared_ptr<VXRouteStops>>();
    auto again = Get(route, "RouteStops").convert_cast<boost::shared_ptr<VXRouteStops>>();
    // Unlike DefaultStyle, each read of "RouteStops" makes a new view, yet every view points to
    // the same engine list.
    EXPECT_NE(stops, again);
    EXPECT_EQ(stops->GetQZFlyRouteStops(), again->GetQZFlyRouteStops());

    // A list of its own becomes the route's list, not a copy.
    auto own = boost::make_shared<VXRouteStops>();
    Call(own, "Add", {boost::make_shared<VXRouteStop>()});
    Set(route, "RouteStops", own);
    // After the set, the engine route holds own's engine list itself.
    EXPECT_EQ(own->GetQZFlyRouteStops(), route->GetQZFlyRoute()->GetStops());
    // The list the route had is gone for its views.
    EXPECT_EQ(nullptr, again->GetQZFlyRouteStops());
    EXPECT_EQ(0, Get(again, "Count").convert_cast<int>());
    // The page's route goes; the list it took keeps it alive.
    route.reset();
    // With the page's route released, own still counts its one stop, so the list it handed over
    // stays alive.
    EXPECT_EQ(1, Get(own, "Count").convert_cast<int>());
}

TEST_F(VXFlyRoutesTest, StopCamerasAreDegreesOnThePageAndEngineUnitsInTheStop)
{
    const struct
    {
        int sceneType;
        double longitude;
        double latitude;
    } cases[] = {{0, kPi / 2, kPi / 6}, {2, 90.0, 30.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sceneType);
        // The scene type is a global of the math engine. Setting it here changes how every
        // following camera conversion treats longitude and latitude, which is why it is set back
        // to 0 after the loop.
        QZR::QZMathEngine::m_msSceneType = c.sceneType;
        auto stop = boost::make_shared<VXRouteStop>();
        auto camera = PageCamera(90.0, 30.0, 180.0, 45.0, 320.0);
        Set(stop, "Camera", camera);
        // Scene 0 keeps 90° and 30° as pi/2 and pi/6, while scene 2 keeps them as plain 90 and 30.
        // Tilt 45° becomes pi/4 and heading 180° becomes pi in both scenes. The altitude fills
        // both the altitude and the second altitude.
        const QZR::QZCameraState* kept = stop->GetQZFlyRouteStop()->GetCamera();
        EXPECT_DOUBLE_EQ(c.longitude, kept->dLongitude);
        EXPECT_DOUBLE_EQ(c.latitude, kept->dLatitude);
        EXPECT_DOUBLE_EQ(kPi / 4, kept->dTilt);
        EXPECT_DOUBLE_EQ(kPi, kept->dHeading);
        EXPECT_EQ(320.0, kept->dAltitude);
        EXPECT_EQ(320.0, kept->dSecondAltitude);
        // The page's camera is not touched by the conversion: it still reads 90.
        EXPECT_EQ(90.0, Get(camera, "Longitude").convert_cast<double>());

        auto read = Get(stop, "Camera").convert_cast<boost::shared_ptr<VXCamera>>();
        // Each read of "Camera" makes a new camera object, converted back to degrees.
        EXPECT_NE(read, Get(stop, "Camera").convert_cast<boost::shared_ptr<VXCamera>>());
        EXPECT_DOUBLE_EQ(90.0, Get(read, "Longitude").convert_cast<double>());
        EXPECT_DOUBLE_EQ(30.0, Get(read, "Latitude").convert_cast<double>());
        EXPECT_DOUBLE_EQ(45.0, Get(read, "Tilt").convert_cast<double>());
        EXPECT_DOUBLE_EQ(180.0, Get(read, "Heading").convert_cast<double>());
        // "Style" likewise gives a new object on each read.
        EXPECT_NE(Get(stop, "Style").convert_cast<boost::shared_ptr<VXGeoStyle3D>>(),
                  Get(stop, "Style").convert_cast<boost::shared_ptr<VXGeoStyle3D>>());
    }
    QZR::QZMathEngine::m_msSceneType = 0;
}

TEST_F(VXFlyRoutesTest, StopListsWorkOutTheWayOnAndRefuseMissingStops)
{
    auto stops = boost::make_shared<VXRouteStops>();
    auto route = boost::make_shared<VXFlyRoute>();
    Set(route, "RouteStops", stops);
    Set(route, "Speed", 10.0);
    for (double x : {0.0, 300.0})
    {
        auto stop = boost::make_shared<VXRouteStop>();
        Set(stop, "Name", std::string(x == 0.0 ? "A" : "B"));
        // The planar scene is set before each camera is set, so the longitudes 0 and 300 are kept
        // as coordinates and the stops are 300 apart.
        QZR::QZMathEngine::m_msSceneType = 2;
        auto camera = boost::make_shared<VXCamera>();
        Set(camera, "Longitude", x);
        Set(stop, "Camera", camera);
        Call(stops, "Add", {stop});
        // The same stop is not held twice.
        EXPECT_EQ(-1, Call(stops, "Add", {stop}).convert_cast<int>());
    }
    auto first = Call(stops, "GetItem", {0}).convert_cast<boost::shared_ptr<VXRouteStop>>();
    // 300 apart at route speed 10 takes 30 s. Once a Duration is set on the stop, that value, 12,
    // is used as the time to the next stop instead.
    EXPECT_EQ(300.0, Get(first, "DistanceToNextStop").convert_cast<double>());
    EXPECT_EQ(30.0, Get(first, "DurationToNextStop").convert_cast<double>());
    Set(first, "Duration", 12.0);
    EXPECT_EQ(12.0, Get(first, "Duration").convert_cast<double>());
    EXPECT_EQ(12.0, Get(first, "DurationToNextStop").convert_cast<double>());
    // A move toward larger longitude in the planar scene gives a heading of pi/2, in radians.
    EXPECT_DOUBLE_EQ(kPi / 2, Get(first, "AlongRouteHeading").convert_cast<double>());
    QZR::QZMathEngine::m_msSceneType = 0;

    EXPECT_TRUE(Call(stops, "IsContains", {std::string("B")}).convert_cast<bool>());
    EXPECT_EQ(1, Call(stops, "GetIndexByName", {std::string("B")}).convert_cast<int>());
    EXPECT_FALSE(Call(stops, "Remove", {std::string("C")}).convert_cast<bool>());
    EXPECT_EQ(2, Get(stops, "Count").convert_cast<int>());
    EXPECT_TRUE(Call(stops, "Remove", {std::string("A")}).convert_cast<bool>());
    // Removing A by name leaves the earlier view of it with an empty name and no camera.
    EXPECT_EQ("", Get(first, "Name").convert_cast<std::string>());
    EXPECT_TRUE(Get(first, "Camera").is_null());
}

// Outside the list a stop of its own, in no list: the page can read and set it, and add it.
TEST_F(VXFlyRoutesTest, StopListsGiveAStopOfItsOwnOutsideTheList)
{
    auto stops = boost::make_shared<VXRouteStops>();
    for (const char* name : {"A", "B"})
    {
        auto stop = boost::make_shared<VXRouteStop>();
        Set(stop, "Name", std::string(name));
        Call(stops, "Add", {stop});
    }
    std::vector<boost::shared_ptr<VXRouteStop>> strays;
    // Each out-of-range GetItem logs "GetItem: no route stop" and returns a new stop, not in the
    // list, that has a camera of its own.
    for (int index : {-1, 2, 1000})
    {
        SCOPED_TRACE(index);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        auto stray = Call(stops, "GetItem", {index}).convert_cast<boost::shared_ptr<VXRouteStop>>();
        ASSERT_TRUE(stray);
        EXPECT_TRUE(LogHolds("GetItem: no route stop"));
        EXPECT_EQ("", Get(stray, "Name").convert_cast<std::string>());
        EXPECT_TRUE(Get(stray, "Camera").convert_cast<boost::shared_ptr<VXCamera>>());
        Set(stray, "Name", std::string("Stray"));
        EXPECT_EQ("Stray", Get(stray, "Name").convert_cast<std::string>());
        EXPECT_FALSE(Call(stops, "IsContains", {std::string("Stray")}).convert_cast<bool>());
        EXPECT_EQ(2, Get(stops, "Count").convert_cast<int>());
        strays.push_back(stray);
    }
    // The strays are separate engine stops. One of them is then added at the end and found there
    // by its name.
    EXPECT_NE(strays[0]->GetQZFlyRouteStop(), strays[1]->GetQZFlyRouteStop());
    EXPECT_EQ(2, Call(stops, "Add", {strays[2]}).convert_cast<int>());
    EXPECT_EQ(2, Call(stops, "GetIndexByName", {std::string("Stray")}).convert_cast<int>());
}

TEST_F(VXFlyRoutesTest, XmlRoundTripsAndBadDocumentsLoadNothing)
{
    auto routes = boost::make_shared<VXFlyRoutes>();
    auto route = NamedRoute("Harbour");
    Set(route, "IsFlyingLoop", true);
    auto stop = boost::make_shared<VXRouteStop>();
    Set(stop, "Name", std::string("Pier"));
    Set(stop, "WaitTime", 2.5);
    Call(Get(route, "RouteStops").convert_cast<boost::shared_ptr<VXRouteStops>>(), "Add", {stop});
    Call(routes, "Add", {route});
    Set(routes, "CameraDistanceZ", 12.5);
    const std::string xml = Call(routes, "ToXML").convert_cast<std::string>();

    auto copy = boost::make_shared<VXFlyRoutes>();
    ASSERT_TRUE(Call(copy, "FromXML", {xml}).convert_cast<bool>());
    // Reading the XML back and writing it again gives the very same text.
    EXPECT_EQ(xml, Call(copy, "ToXML").convert_cast<std::string>());
    EXPECT_EQ(12.5, Get(copy, "CameraDistanceZ").convert_cast<double>());

    // Each text is empty, unfinished, has another root, another version, a value that does not
    // parse or overflows, or declares an entity. Every one is refused both by the list and by a
    // lone stop, leaving the list's one route and the stop's name Pier.
    const char* const bad[] = {
        "",
        "<FlyRoutes",
        "<Other/>",
        "<FlyRoutes version=\"2\"/>",
        "<FlyRoutes><FlyRoute speed=\"fast\"/></FlyRoutes>",
        "<FlyRoutes><FlyRoute><RouteStop waitTime=\"1e999\"/></FlyRoute></FlyRoutes>",
        "<FlyRoutes><FlyRoute loop=\"yes\"/></FlyRoutes>",
        "<FlyRoutes><FlyRoute><RouteStop><Camera altitudeMode=\"1.5\"/></RouteStop></FlyRoute>"
        "</FlyRoutes>",
        "<!DOCTYPE x [<!ENTITY a \"aaaa\">]><FlyRoutes current=\"&a;\"/>",
    };
    for (const char* text : bad)
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Call(copy, "FromXML", {std::string(text)}).convert_cast<bool>());
        EXPECT_EQ(1, Get(copy, "Count").convert_cast<int>());
        EXPECT_FALSE(Call(stop, "FromXML", {std::string(text)}).convert_cast<bool>());
    }
    EXPECT_EQ("Pier", Get(stop, "Name").convert_cast<std::string>());
}

// Stop cameras are radians in route files and XML: a document holding degrees (latitude 59.9 is
// 3431 degrees) is refused whole with a log record naming the angle, by a route list's
// "FromXML" and "FromFile", a route's "FromXML" and a stop's "FromXML"; nothing changes.
TEST_F(VXFlyRoutesTest, StopAnglesOutOfRangeForRadiansRefuseTheWholeDocument)
{
    TemporaryCacheRoot cache;
    struct Case
    {
        const char* camera; // attributes of the second stop's camera
        int sceneType;
        const char* refusedAngle; // "" when the document loads
    };
    // Only the second stop's camera varies. In scene 0, each refused case holds one angle a radian
    // reading does not take, and the log record must name it. The planar case keeps large
    // longitude and latitude, yet still refuses a heading of 90.
    const Case cases[] = {
        {"longitude=\"0.187\" latitude=\"59.9\"", 0, "latitude"},
        {"longitude=\"10.7\" latitude=\"1.04\"", 0, "longitude"},
        {"latitude=\"1.04\" tilt=\"45\"", 0, "tilt"},
        {"latitude=\"1.04\" heading=\"-180\"", 0, "heading"},
        {"longitude=\"-6.28\" latitude=\"-1.57\" tilt=\"1.5\" heading=\"6.2\"", 0, ""},
        // In a planar scene longitude and latitude are plain coordinates.
        {"longitude=\"500000\" latitude=\"6600000\"", 2, ""},
        {"longitude=\"500000\" latitude=\"6600000\" heading=\"90\"", 2, "heading"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.camera);
        QZR::QZMathEngine::m_msSceneType = c.sceneType;
        // The same stops are used for the list XML, the route file, a lone route's XML and a lone
        // stop's XML, so all four calls see one camera.
        const std::string stops = std::string("<RouteStop name=\"A\"><Camera latitude=\"1\"/>") +
                                  "</RouteStop><RouteStop name=\"B\"><Camera " + c.camera +
                                  "/></RouteStop>";
        const std::string route = "<FlyRoute name=\"Read\">" + stops + "</FlyRoute>";
        const std::string list = "<FlyRoutes>" + route + "</FlyRoutes>";
        std::filesystem::create_directories(cache.pageFolder());
        WriteFile(cache.pageFolder() / "tour.fpf", list);
        const std::string stop =
            std::string("<RouteStop name=\"B\"><Camera ") + c.camera + "/></RouteStop>";

        auto routes = LocalRoutes();
        Call(routes, "Add", {NamedRoute("Kept")});
        auto single = NamedRoute("Kept");
        auto onlyStop = boost::make_shared<VXRouteStop>();
        Set(onlyStop, "Name", std::string("Kept"));
        QZR::QZLogFile::GetInstance()->ClearRecords();
        // The case loads when it names no refused angle.
        const bool loads = *c.refusedAngle == '\0';
        EXPECT_EQ(loads, Call(routes, "FromXML", {list}).convert_cast<bool>());
        EXPECT_EQ(
            loads ? "Read" : "Kept",
            Get(Call(routes, "GetItem", {0}).convert_cast<boost::shared_ptr<VXFlyRoute>>(), "Name")
                .convert_cast<std::string>());
        // Reset to one known route before FromFile: a load replaces Kept (index -1), and a refusal
        // leaves it at index 0.
        Call(routes, "Clear");
        Call(routes, "Add", {NamedRoute("Kept")});
        EXPECT_EQ(loads, Call(routes, "FromFile", {std::string("tour.fpf")}).convert_cast<bool>());
        EXPECT_EQ(loads ? -1 : 0,
                  Call(routes, "IndexOf", {std::string("Kept")}).convert_cast<int>());
        EXPECT_EQ(loads, Call(single, "FromXML", {route}).convert_cast<bool>());
        EXPECT_EQ(loads ? "Read" : "Kept", Get(single, "Name").convert_cast<std::string>());
        EXPECT_EQ(loads, Call(onlyStop, "FromXML", {stop}).convert_cast<bool>());
        EXPECT_EQ(loads ? "B" : "Kept", Get(onlyStop, "Name").convert_cast<std::string>());

        // Only records at level 400 or above are counted. The four refused calls give exactly
        // four, each naming "camera " followed by the angle.
        int refusals = 0;
        for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
        {
            if (record.level < 400)
                continue;
            ++refusals;
            EXPECT_NE(std::string::npos, record.text.find(std::string("camera ") + c.refusedAngle))
                << record.text;
        }
        EXPECT_EQ(loads ? 0 : 4, refusals);
    }
    QZR::QZMathEngine::m_msSceneType = 0;
}

// What a page sets on a stop's "Camera" is kept in the range route files take, so the file the
// plug-in writes reads back whole: heading wraps into 0 to below 360 and longitude into -180 to
// below 180, tilt and latitude go to the nearer end of 0 to 180 and -90 to 90 (in a planar scene
// longitude and latitude are coordinates, kept). Expected values of 1e308 are 1e308 mod 360 = 296,
// worked out in whole numbers.
TEST_F(VXFlyRoutesTest, StopCamerasSetByThePageReadBackFromRouteFilesAndXml)
{
    TemporaryCacheRoot cache;
    struct Case
    {
        const char* name; // the camera property set
        double set;
        double kept; // what "Camera" reads, before writing and after reading back
    };
    // Expected values wrap or clamp in degrees. For example, heading 361 gives 1, longitude 540
    // wraps to 180, which lies outside the range and so becomes -180, and -181 gives 179. Tilt 370
    // goes to the nearer end, 180, and -10 to 0. Longitude 1e308 is 296 after wrapping and so -64,
    // while -1e308 gives 64. In scene 2 only heading and tilt are changed.
    const struct
    {
        int sceneType;
        std::vector<Case> cases;
    } scenes[] = {
        {0,
         {
             {"Heading", 361.0, 1.0},
             {"Heading", -361.0, 359.0},
             {"Heading", 720.0, 0.0},
             {"Heading", -0.5, 359.5},
             {"Heading", 1e308, 296.0},
             {"Heading", -1e308, 64.0},
             {"Longitude", 540.0, -180.0},
             {"Longitude", 180.0, -180.0},
             {"Longitude", -181.0, 179.0},
             {"Longitude", 1e308, -64.0},
             {"Longitude", -1e308, 64.0},
             {"Tilt", 370.0, 180.0},
             {"Tilt", -10.0, 0.0},
             {"Tilt", 1e308, 180.0},
             {"Latitude", 91.0, 90.0},
             {"Latitude", -1e308, -90.0},
             {"Latitude", 45.5, 45.5},
         }},
        {2,
         {
             {"Longitude", 500000.0, 500000.0},
             {"Latitude", -1e308, -1e308},
             {"Heading", 450.0, 90.0},
             {"Tilt", 200.0, 180.0},
         }},
    };
    for (const auto& scene : scenes)
    {
        SCOPED_TRACE(scene.sceneType);
        QZR::QZMathEngine::m_msSceneType = scene.sceneType;
        auto routes = LocalRoutes();
        auto route = NamedRoute("Angles");
        auto stops = StopsOf(route);
        for (const Case& c : scene.cases)
        {
            auto camera = boost::make_shared<VXCamera>();
            // Only the property under test is set on the camera. The fixed altitude of 250 shows
            // that the wrapping leaves the other values alone.
            Set(camera, c.name, c.set);
            Set(camera, "Altitude", 250.0);
            auto stop = boost::make_shared<VXRouteStop>();
            Set(stop, "Name", std::string(c.name) + " " + std::to_string(c.set));
            Set(stop, "Camera", camera);
            // The page's own camera keeps the value as it was set. Only the stop's copy is brought
            // into range.
            EXPECT_EQ(c.set, Get(camera, c.name).convert_cast<double>());
            Call(stops, "Add", {stop});
        }
        Call(routes, "Add", {route});
        // An empty second route is written as well, and must still read back at index 1.
        Call(routes, "Add", {NamedRoute("Empty")});
        Call(routes, "ToFile", {std::string("angles.fpf")});

        auto fromFile = LocalRoutes();
        ASSERT_TRUE(Call(fromFile, "FromFile", {std::string("angles.fpf")}).convert_cast<bool>());
        auto fromXml = boost::make_shared<VXFlyRoutes>();
        ASSERT_TRUE(Call(fromXml, "FromXML", {Call(routes, "ToXML")}).convert_cast<bool>());
        // The list in memory, the list read from the file and the list read from XML must all give
        // the kept values.
        for (const auto& read : {routes, fromFile, fromXml})
        {
            ASSERT_EQ(2, Get(read, "Count").convert_cast<int>());
            EXPECT_EQ(1, Call(read, "IndexOf", {std::string("Empty")}).convert_cast<int>());
            auto readStops = StopsOf(Call(read, "GetItem", {0}));
            ASSERT_EQ(static_cast<int>(scene.cases.size()),
                      Get(readStops, "Count").convert_cast<int>());
            for (std::size_t i = 0; i < scene.cases.size(); ++i)
            {
                const Case& c = scene.cases[i];
                SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.set));
                auto camera = CameraOf(Call(readStops, "GetItem", {static_cast<int>(i)}));
                EXPECT_NEAR(c.kept, Get(camera, c.name).convert_cast<double>(), 1e-9);
                EXPECT_EQ(250.0, Get(camera, "Altitude").convert_cast<double>());
            }
        }
    }
    QZR::QZMathEngine::m_msSceneType = 0;
}

// A camera holding a number that is not finite is refused with a log record; the stop keeps the
// camera it had.
TEST_F(VXFlyRoutesTest, StopCamerasRefuseNumbersThatAreNotFinite)
{
    // Each of the five camera properties is tried with each of the three non-finite values in both
    // scene types. The stop's XML taken before serves as the proof that the camera did not change.
    const double notFinite[] = {std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
    for (int sceneType : {0, 2})
    {
        QZR::QZMathEngine::m_msSceneType = sceneType;
        auto stop = boost::make_shared<VXRouteStop>();
        auto before = PageCamera(10.0, 20.0, 30.0, 40.0, 50.0);
        Set(stop, "Camera", before);
        const std::string xml = Call(stop, "ToXML").convert_cast<std::string>();
        for (const char* name : {"Longitude", "Latitude", "Heading", "Tilt", "Altitude"})
        {
            for (double value : notFinite)
            {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(value) + " scene " +
                             std::to_string(sceneType));
                auto camera = boost::make_shared<VXCamera>();
                Set(camera, name, value);
                QZR::QZLogFile::GetInstance()->ClearRecords();
                Set(stop, "Camera", camera);
                // Each refusal logs this record and leaves the stop's XML exactly as before.
                EXPECT_TRUE(LogHolds("Camera: a number of the camera is not finite"));
                EXPECT_EQ(xml, Call(stop, "ToXML").convert_cast<std::string>());
            }
        }
    }
    QZR::QZMathEngine::m_msSceneType = 0;
}

// A route made from a line keeps its stops' cameras in range as "Camera" does, and reads back; a
// line with a coordinate that is not finite is refused with a log record, the stops kept.
TEST_F(VXFlyRoutesTest, RoutesFromLinesKeepTheirStopsInRange)
{
    auto line = boost::make_shared<VXGeoLine3D>();
    auto points = boost::make_shared<VXPoint3Ds>();
    // 540, 91 is kept as -180, 90, and -190, -95 as 170, -90, the same wrapping and clamping that
    // "Camera" applies. The headings worked out between stops also fall in 0 up to but not
    // including 360.
    points->GetArray().Add(PLTX::PltxPoint3D(540.0, 91.0, 10.0));
    points->GetArray().Add(PLTX::PltxPoint3D(-190.0, -95.0, 20.0));
    Call(line, "AddPart", {points});
    auto route = NamedRoute("Line");
    ASSERT_TRUE(Call(route, "FromGeoLine3D", {line}).convert_cast<bool>());
    auto copy = boost::make_shared<VXFlyRoute>();
    ASSERT_TRUE(Call(copy, "FromXML", {Call(route, "ToXML")}).convert_cast<bool>());
    auto stops = StopsOf(copy);
    ASSERT_EQ(2, Get(stops, "Count").convert_cast<int>());
    const double kept[][2] = {{-180.0, 90.0}, {170.0, -90.0}};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        auto camera = CameraOf(Call(stops, "GetItem", {i}));
        EXPECT_NEAR(kept[i][0], Get(camera, "Longitude").convert_cast<double>(), 1e-9);
        EXPECT_NEAR(kept[i][1], Get(camera, "Latitude").convert_cast<double>(), 1e-9);
        const double heading = Get(camera, "Heading").convert_cast<double>();
        EXPECT_TRUE(heading >= 0.0 && heading < 360.0) << heading;
    }

    const std::string xml = Call(route, "ToXML").convert_cast<std::string>();
    auto infinite = boost::make_shared<VXGeoLine3D>();
    auto far = boost::make_shared<VXPoint3Ds>();
    far->GetArray().Add(PLTX::PltxPoint3D(0.0, 0.0, 0.0));
    // An infinite x coordinate refuses the whole line. The route's XML shows that its stops are
    // unchanged.
    far->GetArray().Add(PLTX::PltxPoint3D(std::numeric_limits<double>::infinity(), 0.0, 0.0));
    Call(infinite, "AddPart", {far});
    QZR::QZLogFile::GetInstance()->ClearRecords();
    EXPECT_FALSE(Call(route, "FromGeoLine3D", {infinite}).convert_cast<bool>());
    EXPECT_TRUE(LogHolds("FromGeoLine3D: a point of the line is not finite"));
    EXPECT_EQ(xml, Call(route, "ToXML").convert_cast<std::string>());
}

TEST_F(VXFlyRoutesTest, RouteFilesAreWrittenOnlyToThePagesFolderAndReadBackByTheirName)
{
    TemporaryCacheRoot cache;
    auto routes = LocalRoutes();
    Call(routes, "Add", {NamedRoute("Harbour")});
    Call(routes, "ToFile", {std::string("tour.fpf")});
    const std::filesystem::path written = cache.pageFolder() / "tour.fpf";
    ASSERT_TRUE(std::filesystem::exists(written));
    // A name climbing out with "..", full paths to the cache root and to the exports folder, and a
    // path elsewhere. None of them may create a file at the root or in the exports folder.
    for (const std::string& refused : {std::string("../tour.fpf"),
                                       (cache.root() / "tour.fpf").string(),
                                       (cache.root() / "exports" / "tour.fpf").string(),
                                       std::string("/tmp/elsewhere/tour.fpf")})
    {
        SCOPED_TRACE(refused);
        Call(routes, "ToFile", {refused});
        EXPECT_FALSE(std::filesystem::exists(cache.root() / "tour.fpf"));
        EXPECT_FALSE(std::filesystem::exists(cache.root() / "exports" / "tour.fpf"));
    }
    // A copy in a subfolder, so names with a folder part, written with either slash, can be read.
    WriteFile(cache.pageFolder() / "tours" / "harbour.fpf", ReadFile(written));

    // The name "ToFile" was given reads the routes back, as do the other ways of naming a file
    // of the page's folder.
    for (const std::string& name : {std::string("tour.fpf"),
                                    std::string("./tour.fpf"),
                                    std::string("tours/harbour.fpf"),
                                    std::string("tours\\harbour.fpf"),
                                    written.string()})
    {
        SCOPED_TRACE(name);
        auto loaded = LocalRoutes();
        Call(loaded, "Add", {NamedRoute("Kept")});
        EXPECT_TRUE(Call(loaded, "FromFile", {name}).convert_cast<bool>());
        EXPECT_EQ(0, Call(loaded, "IndexOf", {std::string("Harbour")}).convert_cast<int>());
        // Reading replaces the list: Kept is gone and only Harbour remains.
        EXPECT_EQ(1, Get(loaded, "Count").convert_cast<int>());
    }

    // A broken file keeps the routes.
    auto loaded = LocalRoutes();
    Call(loaded, "Add", {NamedRoute("Kept")});
    WriteFile(cache.pageFolder() / "broken.fpf", "<FlyRoutes><FlyRoute name=\"x\">");
    EXPECT_FALSE(Call(loaded, "FromFile", {std::string("broken.fpf")}).convert_cast<bool>());
    // A file that does not parse loads nothing, and Kept stays at index 0.
    EXPECT_EQ(0, Call(loaded, "IndexOf", {std::string("Kept")}).convert_cast<int>());
}

// A page reads no local file but its own, in its folder of the exports folder: a regular file of
// at most 64 MiB, named there and not reached through "..", a link or a full path elsewhere.
TEST_F(VXFlyRoutesTest, RouteFilesAreReadOnlyFromThePagesFolder)
{
    TemporaryCacheRoot cache;
    const std::string list = "<FlyRoutes><FlyRoute name=\"Far\"/></FlyRoutes>";
    // A well-formed list just beyond the bound; a comment makes up the size.
    const std::string routes = "<FlyRoute name=\"Far\"/></FlyRoutes>";
    // "<FlyRoutes><!--" is 15 characters and "-->" is 3, so the spaces bring the total to 64 MiB +
    // 1 bytes, one byte past the bound while still well-formed.
    const std::string large = "<FlyRoutes><!--" +
                              std::string((64u << 20) - 15 - 3 - routes.size() + 1, ' ') + "-->" +
                              routes;
    ASSERT_EQ((64u << 20) + 1, large.size());
    // Each entry carries the name a page would pass and a label for the trace.
    const auto refused = MakeRefusedPageFiles(cache.root(), "far.fpf", list, large);

    auto loaded = LocalRoutes();
    Call(loaded, "Add", {NamedRoute("Kept")});
    for (const RefusedPageFile& name : refused)
    {
        SCOPED_TRACE(name.what);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(Call(loaded, "FromFile", {name.name}).convert_cast<bool>());
        EXPECT_EQ(0, Call(loaded, "IndexOf", {std::string("Kept")}).convert_cast<int>());
        EXPECT_EQ(-1, Call(loaded, "IndexOf", {std::string("Far")}).convert_cast<int>());
        // Each refusal leaves a log record naming the call and the name given.
        EXPECT_TRUE(LoggedPageReadRefusal("FromFile", name.name));
    }
    // The plain name in the page's folder holds the small list and loads.
    EXPECT_TRUE(Call(loaded, "FromFile", {std::string("far.fpf")}).convert_cast<bool>());
    EXPECT_EQ(0, Call(loaded, "IndexOf", {std::string("Far")}).convert_cast<int>());
}
// Every number a route file keeps that a page sets by its script name: a value that is not
// finite is refused with a log record naming the property, the list, route or stop keeps its
// value, and what is written to a route file and to XML reads back whole, down to the smallest
// and largest finite numbers.
TEST_F(VXFlyRoutesTest, NumbersSetByThePageReadBackFromRouteFilesAndXml)
{
    TemporaryCacheRoot cache;
    // The object that holds the property: the list, its one route or that route's one stop.
    enum Holder
    {
        kList,
        kRoute,
        kStop
    };
    const struct
    {
        Holder holder;
        const char* name;
    } properties[] = {
        {kList, "CameraDistanceX"},
        {kList, "CameraDistanceY"},
        {kList, "CameraDistanceZ"},
        {kRoute, "Speed"},
        {kStop, "Speed"},
        {kStop, "WaitTime"},
        {kStop, "Duration"},
        {kStop, "TurnTime"},
        {kStop, "AngularSpeed"},
    };
    // The smallest positive and the largest finite double test that the written text keeps full
    // precision.
    const double finite[] = {
        2.5, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()};
    const double notFinite[] = {std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
    // The list, its one route and that route's one stop, each as the page holds it.
    const auto holderIn = [](const boost::shared_ptr<VXFlyRoutes>& routes, Holder holder)
    {
        // The route is fetched for every holder, including the list, as it is needed for reaching
        // the stop.
        auto route = Call(routes, "GetItem", {0});
        if (holder == kList)
            return boost::static_pointer_cast<FB::JSAPIAuto>(routes);
        if (holder == kRoute)
            return boost::static_pointer_cast<FB::JSAPIAuto>(
                route.convert_cast<boost::shared_ptr<VXFlyRoute>>());
        return boost::static_pointer_cast<FB::JSAPIAuto>(
            Call(StopsOf(route), "GetItem", {0}).convert_cast<boost::shared_ptr<VXRouteStop>>());
    };
    for (const auto& property : properties)
    {
        for (double kept : finite)
        {
            SCOPED_TRACE(std::string(property.name) + " of " +
                         (property.holder == kList    ? "the list"
                          : property.holder == kRoute ? "the route"
                                                      : "the stop") +
                         ", kept " + std::to_string(kept));
            auto routes = LocalRoutes();
            auto route = NamedRoute("Harbour");
            auto stop = boost::make_shared<VXRouteStop>();
            Set(stop, "Name", std::string("Pier"));
            Call(StopsOf(route), "Add", {stop});
            Call(routes, "Add", {route});
            auto holder = holderIn(routes, property.holder);
            // The finite value is set first, so each refusal below is checked against it.
            Set(holder, property.name, kept);
            for (double value : notFinite)
            {
                QZR::QZLogFile::GetInstance()->ClearRecords();
                Set(holder, property.name, value);
                EXPECT_TRUE(LogHolds(std::string(property.name) +
                                     ": a number that is not finite is refused"))
                    << value;
                // After each non-finite set, the log names the property and the value read is
                // still the finite one.
                EXPECT_EQ(kept, Get(holder, property.name).convert_cast<double>()) << value;
            }
            Call(routes, "ToFile", {std::string("numbers.fpf")});
            auto fromFile = LocalRoutes();
            ASSERT_TRUE(
                Call(fromFile, "FromFile", {std::string("numbers.fpf")}).convert_cast<bool>());
            auto fromXml = boost::make_shared<VXFlyRoutes>();
            ASSERT_TRUE(Call(fromXml, "FromXML", {Call(routes, "ToXML")}).convert_cast<bool>());
            for (const auto& read : {fromFile, fromXml})
            {
                ASSERT_EQ(1, Get(read, "Count").convert_cast<int>());
                auto readRoute = Call(read, "GetItem", {0});
                EXPECT_EQ("Harbour",
                          Get(readRoute.convert_cast<boost::shared_ptr<VXFlyRoute>>(), "Name")
                              .convert_cast<std::string>());
                EXPECT_EQ(0,
                          Call(StopsOf(readRoute), "GetIndexByName", {std::string("Pier")})
                              .convert_cast<int>());
                // Exact equality: the file and the XML must both give back the very same double.
                EXPECT_EQ(
                    kept,
                    Get(holderIn(read, property.holder), property.name).convert_cast<double>());
            }
        }
    }
}

// A list takes no more routes, and a stop list no more stops, than a route file reads back: one
// more is refused with a log record. A list at its most reads back.
TEST_F(VXFlyRoutesTest, ListsHoldNoMoreThanRouteFilesReadBack)
{
    TemporaryCacheRoot cache;
    auto routes = LocalRoutes();
    // Each Add returns its index until the list holds kMaxRoutes, which the log record gives as
    // 4096.
    for (int i = 0; i < QZR::QZFlyRoutes::kMaxRoutes; ++i)
        ASSERT_EQ(i, Call(routes, "Add", {boost::make_shared<VXFlyRoute>()}).convert_cast<int>());
    QZR::QZLogFile::GetInstance()->ClearRecords();
    auto more = NamedRoute("One more");
    EXPECT_EQ(-1, Call(routes, "Add", {more}).convert_cast<int>());
    EXPECT_TRUE(LogHolds("Add: the collection holds its most entries, 4096"));
    // The route refused stays the page's own.
    EXPECT_EQ("One more", Get(more, "Name").convert_cast<std::string>());
    Call(routes, "ToFile", {std::string("most.fpf")});
    auto fromFile = LocalRoutes();
    ASSERT_TRUE(Call(fromFile, "FromFile", {std::string("most.fpf")}).convert_cast<bool>());
    // A list at its limit is written and read back with the full count.
    EXPECT_EQ(QZR::QZFlyRoutes::kMaxRoutes, Get(fromFile, "Count").convert_cast<int>());

    auto stops = boost::make_shared<VXRouteStops>();
    for (int i = 0; i < QZR::QZFlyRoute::kMaxStops; ++i)
        stops->GetQZFlyRouteStops()->Add(new QZR::QZFlyRouteStop());
    QZR::QZLogFile::GetInstance()->ClearRecords();
    EXPECT_EQ(-1, Call(stops, "Add", {boost::make_shared<VXRouteStop>()}).convert_cast<int>());
    EXPECT_TRUE(LogHolds("Add: the collection holds its most entries, 100000"));
    EXPECT_FALSE(
        Call(stops, "Insert", {0, boost::make_shared<VXRouteStop>()}).convert_cast<bool>());
    EXPECT_TRUE(LogHolds("Insert: the collection holds its most entries"));
    EXPECT_EQ(QZR::QZFlyRoute::kMaxStops, Get(stops, "Count").convert_cast<int>());
}

// A route file larger than "FromFile" reads is not written: the file of that name stays as it
// was and reads back, with a log record of the refusal.
TEST_F(VXFlyRoutesTest, ARouteFileTooLargeToReadBackIsNotWritten)
{
    TemporaryCacheRoot cache;
    auto routes = LocalRoutes();
    Call(routes, "Add", {NamedRoute("harbour")});
    Call(routes, "ToFile", {std::string("tour.fpf")});
    // A name a little longer than the bound takes the file past it.
    const std::string name(QZR::QZLocalFile::kDefaultMaxBytes + 1024, 'a');
    Set(Call(routes, "GetItem", {0}).convert_cast<boost::shared_ptr<VXFlyRoute>>(), "Name", name);
    QZR::QZLogFile::GetInstance()->ClearRecords();
    Call(routes, "ToFile", {std::string("tour.fpf")});
    EXPECT_TRUE(LogHolds("ToFile(\"tour.fpf\"): the route file would be larger than FromFile "
                         "reads, 67108864 bytes (64 MiB)"));
    auto read = LocalRoutes();
    // The file from the first write is left in place and still reads back Harbour's lower-case
    // name.
    ASSERT_TRUE(Call(read, "FromFile", {std::string("tour.fpf")}).convert_cast<bool>());
    EXPECT_EQ("harbour",
              Get(Call(read, "GetItem", {0}).convert_cast<boost::shared_ptr<VXFlyRoute>>(), "Name")
                  .convert_cast<std::string>());
}

// The names a route file keeps (a route's and a stop's) refuse U+0000, U+FFFE and U+FFFF, which
// no XML document holds, with a log record that says whether a route or a stop refused it, and keep
// the name they had; the name kept reads back from route files and XML.
TEST_F(VXFlyRoutesTest, NamesThatNoRouteFileHoldsAreRefusedAndNamesReadBack)
{
    TemporaryCacheRoot cache;
    // The kept name mixes multibyte UTF-8 characters, including one outside the Basic Multilingual
    // Plane. The refused names each hold U+FFFE, U+FFFF or a NUL byte, alone or amid other text.
    const std::string kept = "Hafen S\u00fcd \u6e2f \U0001F6A2";
    // U+0000 would cut the name short where a file keeps it ("nul" for "nul\0x").
    const std::string refused[] = {
        "Pier \uFFFE", "\uFFFF", "a\uFFFFb\uFFFEc", std::string("nul\0x", 5), std::string(1, '\0')};
    enum Holder
    {
        kRoute,
        kStop
    };
    for (Holder holder : {kRoute, kStop})
    {
        for (const std::string& name : refused)
        {
            SCOPED_TRACE((holder == kRoute ? "route " : "stop ") + name);
            auto routes = LocalRoutes();
            // Only the holder under test gets the kept name, and the other object gets a plain
            // name.
            auto route = NamedRoute(holder == kRoute ? kept : "Harbour");
            auto stop = boost::make_shared<VXRouteStop>();
            Set(stop, "Name", holder == kStop ? kept : std::string("Pier"));
            Call(StopsOf(route), "Add", {stop});
            Call(routes, "Add", {route});
            const boost::shared_ptr<FB::JSAPIAuto> named =
                holder == kRoute ? boost::static_pointer_cast<FB::JSAPIAuto>(route)
                                 : boost::static_pointer_cast<FB::JSAPIAuto>(stop);
            QZR::QZLogFile::GetInstance()->ClearRecords();
            // The refused set logs one warning naming a route or a route stop and leaves the kept
            // name.
            Set(named, "Name", name);
            ExpectOneWarning(std::string("Name of ") +
                             (holder == kRoute ? "a route" : "a route stop") +
                             ": a text holding U+0000, U+FFFE or U+FFFF is refused; the value is "
                             "kept");
            EXPECT_EQ(kept, Get(named, "Name").convert_cast<std::string>());

            // The kept name must survive the route file, the list XML, the route's own XML and the
            // stop's own XML.
            Call(routes, "ToFile", {std::string("names.fpf")});
            auto fromFile = LocalRoutes();
            ASSERT_TRUE(
                Call(fromFile, "FromFile", {std::string("names.fpf")}).convert_cast<bool>());
            auto fromXml = boost::make_shared<VXFlyRoutes>();
            ASSERT_TRUE(Call(fromXml, "FromXML", {Call(routes, "ToXML")}).convert_cast<bool>());
            auto routeXml = boost::make_shared<VXFlyRoute>();
            ASSERT_TRUE(Call(routeXml, "FromXML", {Call(route, "ToXML")}).convert_cast<bool>());
            auto stopXml = boost::make_shared<VXRouteStop>();
            ASSERT_TRUE(Call(stopXml, "FromXML", {Call(stop, "ToXML")}).convert_cast<bool>());
            for (const auto& read : {fromFile, fromXml})
            {
                auto readRoute = Call(read, "GetItem", {0});
                EXPECT_EQ(holder == kRoute ? kept : "Harbour",
                          Get(readRoute.convert_cast<boost::shared_ptr<VXFlyRoute>>(), "Name")
                              .convert_cast<std::string>());
                EXPECT_EQ(holder == kStop ? kept : "Pier",
                          Get(Call(StopsOf(readRoute), "GetItem", {0})
                                  .convert_cast<boost::shared_ptr<VXRouteStop>>(),
                              "Name")
                              .convert_cast<std::string>());
            }
            EXPECT_EQ(Get(route, "Name").convert_cast<std::string>(),
                      Get(routeXml, "Name").convert_cast<std::string>());
            EXPECT_EQ(Get(stop, "Name").convert_cast<std::string>(),
                      Get(stopXml, "Name").convert_cast<std::string>());
        }
    }
}

// A route's or stop's XML that does not read leaves one record, the markup's with its reason,
// and nothing more of the same failure; XML that reads but is no route or stop says so.
TEST_F(VXFlyRoutesTest, AnXmlThatDoesNotReadLeavesOneRecord)
{
    struct Case
    {
        const char* what;
        bool route;
        std::string xml;
        const char* record;
    };
    const Case cases[] = {
        {"a route holding U+FFFF", true, "<FlyRoute Name=\"&#xFFFF;\"/>", "QZMarkup: "},
        {"a stop holding U+FFFE", false, "<RouteStop Name=\"&#65534;\"/>", "QZMarkup: "},
        {"a route of another element",
         true,
         "<Lens/>",
         "a route's XML is no \"FlyRoute\" document"},
        {"a stop of another element",
         false,
         "<Lens/>",
         "a route stop's XML is no \"RouteStop\" document"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const boost::shared_ptr<FB::JSAPIAuto> object =
            c.route ? boost::static_pointer_cast<FB::JSAPIAuto>(boost::make_shared<VXFlyRoute>())
                    : boost::static_pointer_cast<FB::JSAPIAuto>(boost::make_shared<VXRouteStop>());
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(Call(object, "FromXML", {c.xml}).convert_cast<bool>());
        const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
        // Exactly one record, and its text must start with the given prefix. That is the markup
        // reader's own record for a character no XML holds, or the object's record for a wrong
        // root.
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(0u, records[0].text.find(c.record)) << records[0].text;
    }
}

// Should the engine hold a name that no route file holds, nothing is written for it: "ToXML"
// gives "", and "ToFile" keeps the file of that name as it was; each with a record of why.
TEST_F(VXFlyRoutesTest, AValueTheFormatCannotHoldWritesNothing)
{
    TemporaryCacheRoot cache;
    auto routes = LocalRoutes();
    auto route = NamedRoute("harbour");
    auto stop = boost::make_shared<VXRouteStop>();
    Call(StopsOf(route), "Add", {stop});
    Call(routes, "Add", {route});
    Call(routes, "ToFile", {std::string("tour.fpf")});
    // The engine name is set directly, so the page's Name check is not applied.
    stop->GetQZFlyRouteStop()->SetStopName(PLTX::PltxUnicodeString(u"pier \uFFFF"));
    QZR::QZLogFile::GetInstance()->ClearRecords();
    Call(routes, "ToFile", {std::string("tour.fpf")});
    EXPECT_TRUE(LogHolds("a route file cannot hold the attribute \"name\" of <RouteStop>"));
    // Writing is refused with two records, the attribute it cannot hold and the file not written,
    // and the earlier file stays.
    EXPECT_TRUE(LogHolds("ToFile(\"tour.fpf\"): the route file could not be written"));
    for (const auto& holder : {boost::static_pointer_cast<FB::JSAPIAuto>(routes),
                               boost::static_pointer_cast<FB::JSAPIAuto>(route),
                               boost::static_pointer_cast<FB::JSAPIAuto>(stop)})
    {
        QZR::QZLogFile::GetInstance()->ClearRecords();
        // ToXML on the list, the route or the stop gives an empty string, with the same record
        // each time.
        EXPECT_EQ("", Call(holder, "ToXML").convert_cast<std::string>());
        EXPECT_TRUE(LogHolds("a route file cannot hold the attribute \"name\" of <RouteStop>"));
    }
    auto read = LocalRoutes();
    ASSERT_TRUE(Call(read, "FromFile", {std::string("tour.fpf")}).convert_cast<bool>());
    // The file from before the bad name is still there, and its stop had no name.
    EXPECT_EQ("",
              Get(Call(StopsOf(Call(read, "GetItem", {0})), "GetItem", {0})
                      .convert_cast<boost::shared_ptr<VXRouteStop>>(),
                  "Name")
                  .convert_cast<std::string>());
}

// An element inside a route document that the format does not have is skipped, with all it
// holds, and the document is read with one warning naming the first such element; a document
// whose root the call does not read is refused.
TEST_F(VXFlyRoutesTest, UnknownElementsInsideADocumentAreSkippedWithOneWarning)
{
    struct Case
    {
        std::string xml;
        std::string warning; // "" for a document refused
    };
    const std::string stop = "<RouteStop name=\"pier\" waitTime=\"2\"><Camera altitude=\"5\"/>";
    // A skipped element is counted once, with everything inside it: <Stop/> and
    // <Stop><RouteStop/></Stop> make 2, and the RouteStop inside is not read. A wrong root refuses
    // the document and keeps the earlier route.
    const Case lists[] = {
        {"<FlyRoutes><Note/><FlyRoute name=\"a\"/></FlyRoutes>",
         "a route document's element <Note> inside <FlyRoutes> is no part of the route file "
         "format and is not read"},
        {"<FlyRoutes><FlyRoute name=\"a\"><Stop/><Stop><RouteStop/></Stop></FlyRoute></FlyRoutes>",
         "a route document's element <Stop> inside <FlyRoute> is no part of the route file "
         "format and is not read; 2 such elements were skipped in all"},
        {"<Routes><FlyRoute name=\"a\"/></Routes>", ""},
    };
    for (const Case& c : lists)
    {
        SCOPED_TRACE(c.xml);
        auto routes = boost::make_shared<VXFlyRoutes>();
        Call(routes, "Add", {NamedRoute("before")});
        QZR::QZLogFile::GetInstance()->ClearRecords();
        const bool read = Call(routes, "FromXML", {c.xml}).convert_cast<bool>();
        EXPECT_EQ(!c.warning.empty(), read);
        EXPECT_EQ(
            read ? "a" : "before",
            Get(Call(routes, "GetItem", {0}).convert_cast<boost::shared_ptr<VXFlyRoute>>(), "Name")
                .convert_cast<std::string>());
        if (read)
        {
            ExpectOneWarning(c.warning);
            // No stop was read, since the only RouteStop sat inside a skipped element.
            EXPECT_EQ(0, Get(StopsOf(Call(routes, "GetItem", {0})), "Count").convert_cast<int>());
        }
        else
            EXPECT_EQ(400, LogLevelOf("no \"FlyRoutes\" document"));
    }

    // A route and a stop read alone: the same for elements inside them, also in the camera.
    auto route = boost::make_shared<VXFlyRoute>();
    QZR::QZLogFile::GetInstance()->ClearRecords();
    // <Lens> inside the stop and <Extra> inside the route make 2 in all. The warning names <Lens>,
    // the first in document order, and the stop itself is still read.
    ASSERT_TRUE(Call(route,
                     "FromXML",
                     {"<FlyRoute name=\"r\">" + stop + "<Lens/></RouteStop><Extra/></FlyRoute>"})
                    .convert_cast<bool>());
    ExpectOneWarning("a route document's element <Lens> inside <RouteStop> is no part of the "
                     "route file format and is not read; 2 such elements were skipped in all");
    EXPECT_EQ(1, Get(StopsOf(route), "Count").convert_cast<int>());
    // A root other than FlyRoute is refused, and the route keeps the name r.
    EXPECT_FALSE(Call(route, "FromXML", {std::string("<Route name=\"x\"/>")}).convert_cast<bool>());
    EXPECT_EQ("r", Get(route, "Name").convert_cast<std::string>());

    // Every element the stop's camera holds counts, each with all it holds, as at every level.
    const std::string camera = stop.substr(0, stop.size() - 2) + ">";
    // The camera string drops the "/>" of the stop's camera and adds ">", leaving the camera
    // element open for children. The first case has two more Camera elements skipped after the
    // first, so the altitude stays 5. The third counts Zoom and Lens but not Glass inside Lens.
    const Case stops[] = {
        {stop + "<Camera altitude=\"9\"/><Camera><Zoom/></Camera></RouteStop>",
         "a route document's element <Camera> inside <RouteStop> is no part of the route file "
         "format and is not read; 2 such elements were skipped in all"},
        {camera + "<Zoom/></Camera></RouteStop>",
         "a route document's element <Zoom> inside <Camera> is no part of the route file format "
         "and is not read"},
        {camera + "<Zoom/><Lens><Glass/></Lens></Camera></RouteStop>",
         "a route document's element <Zoom> inside <Camera> is no part of the route file format "
         "and is not read; 2 such elements were skipped in all"},
    };
    auto single = boost::make_shared<VXRouteStop>();
    for (const Case& c : stops)
    {
        SCOPED_TRACE(c.xml);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        ASSERT_TRUE(Call(single, "FromXML", {c.xml}).convert_cast<bool>());
        ExpectOneWarning(c.warning);
        // In every case the first camera's altitude of 5 is what is read.
        EXPECT_EQ(5.0, Get(CameraOf(single), "Altitude").convert_cast<double>());
    }
    // A root other than RouteStop is refused, and the stop keeps the name pier.
    EXPECT_FALSE(Call(single, "FromXML", {std::string("<Stop name=\"x\"/>")}).convert_cast<bool>());
    EXPECT_EQ("pier", Get(single, "Name").convert_cast<std::string>());
}
} // namespace
