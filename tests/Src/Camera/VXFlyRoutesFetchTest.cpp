#include "PluginTestEnvironment.h"
#include "ScopedMapServer.h"
#include "ScriptNames.h"
#include "TemporaryCacheRoot.h"

#include <Camera/VXFlyRoute.h>
#include <Camera/VXFlyRoutes.h>
#include <gtest/gtest.h>
#include <string>

namespace
{
using namespace gavrona::testsupport;
using VXFlyRoutesFetchTest = PluginTestEnvironment;

// A route list with one route named `name`, as the list writes it.
std::string RouteFile(const std::string& name)
{
    auto routes = boost::make_shared<VXFlyRoutes>();
    auto route = boost::make_shared<VXFlyRoute>();
    Set(route, "Name", name);
    Call(routes, "Add", {route});
    return Call(routes, "ToXML").convert_cast<std::string>();
}

TEST_F(VXFlyRoutesFetchTest, WebAddressesInAnyCaseAreFetchedAndFailuresKeepTheRoutes)
{
    TemporaryCacheRoot cache;
    ScopedMapServer server;
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(server.writeFile("routes/tour.fpf", RouteFile("Tour")));
    ASSERT_TRUE(server.writeFile("routes/broken.fpf", "<FlyRoutes><FlyRoute"));
    const std::string address = server.url("/routes/tour.fpf");

    auto routes = boost::make_shared<VXFlyRoutes>();
    for (const std::string& scheme : {std::string("http"), std::string("HtTp")})
    {
        SCOPED_TRACE(scheme);
        Call(routes, "Clear");
        const std::string mixed = scheme + address.substr(4);
        EXPECT_TRUE(Call(routes, "FromFile", {mixed}).convert_cast<bool>());
        EXPECT_TRUE(Call(routes, "Contains", {std::string("Tour")}).convert_cast<bool>());
    }

    // Failed fetches and broken files load nothing and keep the routes; "https:" is fetched
    // too (this loopback server speaks no TLS, so the fetch fails) and never read as a path.
    const std::string failing[] = {
        server.url("/routes/missing.fpf"),
        server.url("/routes/broken.fpf"),
        "https" + address.substr(4),
        "HTTPS" + address.substr(4),
    };
    for (const std::string& source : failing)
    {
        SCOPED_TRACE(source);
        EXPECT_FALSE(Call(routes, "FromFile", {source}).convert_cast<bool>());
        EXPECT_EQ(1, Get(routes, "Count").convert_cast<int>());
    }
    EXPECT_EQ(1u, server.server().requestCount("/routes/missing.fpf"));
}
} // namespace
