#include "SceneFixture.h"

#include <Bubbles/VXBubble.h>
#include <Bubbles/VXBubbles.h>
#include <Camera/VXFlyRoute.h>
#include <Camera/VXFlyRoutes.h>
#include <Camera/VXRouteStop.h>
#include <Camera/VXRouteStops.h>
#include <Features/VXFeature3D.h>
#include <Features/VXFeature3Ds.h>
#include <Geometry/VXPoint2D.h>
#include <Geometry/VXPoint2Ds.h>
#include <Geometry/VXPoint3D.h>
#include <Geometry/VXPoint3Ds.h>
#include <Geometry3D/VXGeoModel.h>
#include <Geometry3D/VXGeoPoint3D.h>
#include <KoRender/QZBubble.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoScene/QZLayer3DManager.h>
#include <KoScene/QZLayer3Ds.h>
#include <Layers/VXLayer3D.h>
#include <Layers/VXLayer3Ds.h>
#include <Layers/VXScreenLayer3D.h>
#include <Layers/VXSelection3D.h>
#include <Layers/VXTerrainLayer.h>
#include <Layers/VXTerrainLayers.h>
#include <Layers/VXTrackingLayer3D.h>
#include <Models/VXMesh.h>
#include <Models/VXMeshes.h>
#include <Themes/VXTheme3DGraph.h>
#include <Themes/VXTheme3DGraphItem.h>
#include <climits>
#include <functional>

using namespace gavrona::testsupport;

namespace
{
using RemoveByPositionTest = SceneFixture;

// One collection that removes by position: made holding two entries, and what its removal call
// answers when it removes nothing.
struct Collection
{
    const char* what;
    std::function<FB::JSAPIPtr()> make;
    const char* remove;
    // The arguments after the position ("RemoveAt" of the point lists and the selection also
    // take a count).
    FB::VariantList after;
    FB::variant failure;
};

template <class T> boost::shared_ptr<T> Named(const std::string& name)
{
    auto object = boost::make_shared<T>();
    Set(object, "Name", name);
    return object;
}

bool LoggedNoEntry()
{
    for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
    {
        if (record.text.find("no entry at position") != std::string::npos)
            return true;
    }
    return false;
}

// A negative position (the engines' "every entry" among them) or one at or past "Count" removes
// nothing from any collection, which answers its failure value and logs; a position inside
// removes one entry.
TEST_F(RemoveByPositionTest, PositionsOutsideTheCollectionRemoveNothing)
{
    auto bubbles = boost::make_shared<VXBubbles>();
    bubbles->SetScene(SceneLink(m_scene));
    const auto layer = [this](const std::string& name)
    {
        QZR::QZLayer3D* made =
            m_engineScene->GetLayer3Ds()->AddLayer(10,
                                                   PLTX::PltxUnicodeString(),
                                                   PLTX::PltxUnicodeString(),
                                                   PLTX::PltxUnicodeString(name.c_str()),
                                                   PLTX::PltxUnicodeString(),
                                                   false);
        return made != nullptr;
    };
    const auto terrain = [](const std::string& name)
    {
        auto wrapper = boost::make_shared<VXTerrainLayer>();
        auto* accessor = new QZR::QZTerrainAccessor(1);
        accessor->SetName(PLTX::PltxUnicodeString(name.c_str()));
        wrapper->SetQZTerrainAccessor(accessor);
        return wrapper;
    };
    const auto point = [](double x)
    {
        auto geometry = boost::make_shared<VXGeoPoint3D>();
        Set(geometry, "X", x);
        return geometry;
    };
    const auto mesh = []
    {
        auto made = boost::make_shared<VXMesh>();
        Set(made, "Vertices", FB::VariantList{1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
        return made;
    };
    const auto series = [](const std::string& expression)
    {
        auto item = boost::make_shared<VXTheme3DGraphItem>();
        Set(item, "GraphExpression", expression);
        return item;
    };
    const auto vectorLayer = []
    {
        auto wrapper = boost::make_shared<VXLayer3D>();
        wrapper->SetQZLayer3D(QZR::QZLayer3DManager::CreateLayer3D(10));
        return wrapper;
    };
    std::vector<boost::shared_ptr<VXLayer3D>> keptLayers;

    const Collection collections[] = {
        {"bubbles",
         [&]
         {
             Call(bubbles, "Add", {Named<VXBubble>("a")});
             Call(bubbles, "Add", {Named<VXBubble>("b")});
             return bubbles;
         },
         "RemoveAt",
         {},
         false},
        {"layers",
         [&]
         {
             layer("a");
             layer("b");
             return Part<VXLayer3Ds>("Layer3Ds");
         },
         "RemoveAt",
         {},
         false},
        {"terrain layers",
         [&]
         {
             auto terrains = Part<VXTerrainLayers>("TerrainLayers");
             Call(terrains, "Insert", {terrain("a"), 0});
             Call(terrains, "Insert", {terrain("b"), 1});
             return terrains;
         },
         "RemoveAt",
         {},
         false},
        {"tracking layer",
         [&]
         {
             auto tracking = Part<VXTrackingLayer3D>("TrackingLayer3D");
             Call(tracking, "Add", {point(1), std::string("a")});
             Call(tracking, "Add", {point(2), std::string("b")});
             return tracking;
         },
         "RemoveAt",
         {},
         false},
        {"screen layer",
         [&]
         {
             auto screen = Part<VXScreenLayer3D>("ScreenLayer3D");
             Call(screen, "Add", {point(1), std::string("a")});
             Call(screen, "Add", {point(2), std::string("b")});
             return screen;
         },
         "RemoveAt",
         {},
         false},
        {"selection",
         [&]
         {
             keptLayers.push_back(vectorLayer());
             auto selection = Get(keptLayers.back(), "Selection3D")
                                  .convert_cast<boost::shared_ptr<VXSelection3D>>();
             Call(selection, "Append", {FB::VariantList{40u, 41u}});
             return selection;
         },
         "RemoveAt",
         {1},
         FB::variant()},
        {"features",
         [&]
         {
             auto folder = boost::make_shared<VXFeature3Ds>();
             Call(folder, "Add", {Named<VXFeature3D>("a")});
             Call(folder, "Add", {Named<VXFeature3D>("b")});
             return folder;
         },
         "RemoveAt",
         {},
         false},
        {"3D point list",
         [&]
         {
             auto points = boost::make_shared<VXPoint3Ds>();
             Call(points, "Add", {boost::make_shared<VXPoint3D>()});
             Call(points, "Add", {boost::make_shared<VXPoint3D>()});
             return points;
         },
         "RemoveAt",
         {1},
         0},
        {"2D point list",
         [&]
         {
             auto points = boost::make_shared<VXPoint2Ds>();
             Call(points, "Add", {boost::make_shared<VXPoint2D>()});
             Call(points, "Add", {boost::make_shared<VXPoint2D>()});
             return points;
         },
         "RemoveAt",
         {1},
         0},
        {"graph theme items",
         [&]
         {
             auto theme = boost::make_shared<VXTheme3DGraph>();
             Call(theme, "Add", {series("Area")});
             Call(theme, "Add", {series("Population")});
             return theme;
         },
         "Remove",
         {},
         false},
        {"meshes",
         [&]
         {
             auto meshes = Get(boost::make_shared<VXGeoModel>(), "Meshes")
                               .convert_cast<boost::shared_ptr<VXMeshes>>();
             Call(meshes, "Add", {mesh()});
             Call(meshes, "Add", {mesh()});
             return meshes;
         },
         "Remove",
         {},
         FB::variant()},
        {"route lists",
         [&]
         {
             auto routes = boost::make_shared<VXFlyRoutes>();
             Call(routes, "Add", {Named<VXFlyRoute>("a")});
             Call(routes, "Add", {Named<VXFlyRoute>("b")});
             return routes;
         },
         "Remove",
         {},
         false},
        {"route stops",
         [&]
         {
             auto stops = boost::make_shared<VXRouteStops>();
             Call(stops, "Add", {Named<VXRouteStop>("a")});
             Call(stops, "Add", {Named<VXRouteStop>("b")});
             return stops;
         },
         "Remove",
         {},
         false},
    };
    for (const Collection& c : collections)
    {
        SCOPED_TRACE(c.what);
        const FB::JSAPIPtr collection = c.make();
        ASSERT_EQ(2, Get(collection, "Count").convert_cast<int>());
        for (const int position : {-1, -2, INT_MIN, 2, 3, INT_MAX})
        {
            SCOPED_TRACE(position);
            QZR::QZLogFile::GetInstance()->ClearRecords();
            FB::VariantList arguments{position};
            arguments.insert(arguments.end(), c.after.begin(), c.after.end());
            const FB::variant answer = Call(collection, c.remove, arguments);
            EXPECT_EQ(c.failure.empty(), answer.empty());
            if (!c.failure.empty())
            {
                EXPECT_EQ(c.failure.convert_cast<int>(), answer.convert_cast<int>());
            }
            EXPECT_EQ(2, Get(collection, "Count").convert_cast<int>());
            EXPECT_TRUE(LoggedNoEntry());
        }
        FB::VariantList arguments{1};
        arguments.insert(arguments.end(), c.after.begin(), c.after.end());
        Call(collection, c.remove, arguments);
        EXPECT_EQ(1, Get(collection, "Count").convert_cast<int>());
    }
}
} // namespace
