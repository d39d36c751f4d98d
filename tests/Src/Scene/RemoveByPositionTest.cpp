/*
 * Checks that the remove-by-position calls of thirteen scripted collections reject positions
 * outside 0 to Count-1. A table of Collection rows says how each collection is made, how its two
 * entries are added, which removal call it offers, any arguments that call takes after the
 * position, and what it answers on failure. One loop gives each collection two entries, tries six
 * bad positions, and expects Count to stay at 2, the failure answer, and a "no entry at position"
 * line in the engine log. Position 1 is then removed to show that a position inside the range
 * works. LoggedNoEntry reads the engine log, which is cleared before each attempt.
 */
#include "SceneFixture.h"
#include "TestSupport.h"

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
#include <filesystem>
#include <functional>

using namespace gavrona::testsupport;

namespace
{
using RemoveByPositionTest = SceneFixture;

// One collection that removes by position: how it is made empty and given its entries, and what
// its removal call answers when it removes nothing.
struct Collection
{
    // The label SCOPED_TRACE shows, so a failure names its row.
    const char* what;
    // Builds or fetches the collection as a script object; the loop calls it once per row.
    std::function<FB::JSAPIPtr()> make;
    // The call that adds an entry, given the arguments for the entry of a number; null when the
    // arguments function adds the entry itself.
    const char* add;
    // Given n, 0 or 1, returns the arguments for entry n; names or tags come from 'a' + n, so the
    // two entries differ.
    std::function<FB::VariantList(int)> entry;
    // The script name of the removal call, "RemoveAt" or "Remove".
    const char* remove;
    // The arguments after the position ("RemoveAt" of the point lists and the selection also
    // take a count).
    FB::VariantList after;
    // What a failed removal answers: an empty variant means it answers nothing; otherwise the
    // answer is compared with this value as an int.
    FB::variant failure;
};

// Scans every log record kept since the last ClearRecords for the failure text, so the caller must
// clear the log before the call it checks.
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
    // The bubbles collection is linked to the fixture's scene before use.
    bubbles->SetScene(SceneLink(m_scene));
    // Adds a layer of type 10 named `name` straight to the engine scene's layer list, without the
    // script wrapper; the "layers" row needs these additions to show in Layer3Ds' Count.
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
        // The accessor's name is the one the terrain wrapper carries into the terrain collection.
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
    // A vector layer whose data holds the objects 40 and 41, the only ones its selection takes.
    const auto vectorLayer = [this]
    {
        // Writes a vector data file holding objects 40 and 41 under the test root, then opens an
        // engine layer of type 10 on it with a key.
        const std::filesystem::path file = PluginTestEnvironment::m_root / "roads.gcv";
        EXPECT_TRUE(gavrona::testsupport::writeText(
            file,
            gavrona::testsupport::configue(
                "<ovl:Objects><ovl:Object id=\"40\"/><ovl:Object id=\"41\"/></ovl:Objects>")));
        auto* layer = QZR::QZLayer3DManager::CreateLayer3D(10);
        EXPECT_TRUE(
            layer->Open(gavrona::testsupport::u(file.string()), gavrona::testsupport::u("key")));
        auto wrapper = boost::make_shared<VXLayer3D>();
        wrapper->SetQZLayer3D(layer);
        return wrapper;
    };
    // Holds each vector layer wrapper, because the selection row's make returns only the selection
    // and the layer must outlive it.
    std::vector<boost::shared_ptr<VXLayer3D>> keptLayers;

    // Turns a factory into an entry function whose object is named "a" for n = 0 and "b" for n =
    // 1.
    const auto named = [](auto made)
    {
        return [made](int n) -> FB::VariantList
        {
            auto object = made();
            Set(object, "Name", std::string(1, static_cast<char>('a' + n)));
            return {object};
        };
    };
    // Entry for the tracking and screen layers: a geometry point with X = n plus the tag "a" or
    // "b".
    const auto tagged = [point](int n) -> FB::VariantList {
        return {point(n), std::string(1, static_cast<char>('a' + n))};
    };
    const Collection collections[] = {
        {"bubbles",
         [&] { return bubbles; },
         "Add",
         named([] { return boost::make_shared<VXBubble>(); }),
         "RemoveAt",
         {},
         false},
        {"layers",
         [&] { return Part<VXLayer3Ds>("Layer3Ds"); },
         nullptr,
         [&](int n) -> FB::VariantList
         {
             // This row has no add call, because the entry function adds the engine layer itself
             // and returns no arguments.
             layer(std::string(1, static_cast<char>('a' + n)));
             return {};
         },
         "RemoveAt",
         {},
         false},
        {"terrain layers",
         [&] { return Part<VXTerrainLayers>("TerrainLayers"); },
         "Insert",
         [&](int n) -> FB::VariantList {
             // Insert takes the terrain wrapper and a position, so the two terrains go in at
             // positions 0 and 1.
             return {terrain(std::string(1, static_cast<char>('a' + n))), n};
         },
         "RemoveAt",
         {},
         false},
        {"tracking layer",
         [&] { return Part<VXTrackingLayer3D>("TrackingLayer3D"); },
         "Add",
         tagged,
         "RemoveAt",
         {},
         false},
        {"screen layer",
         [&] { return Part<VXScreenLayer3D>("ScreenLayer3D"); },
         "Add",
         tagged,
         "RemoveAt",
         {},
         false},
        {"selection",
         [&]
         {
             // Each call opens a new vector layer and keeps it alive, then returns the layer's
             // Selection3D object.
             keptLayers.push_back(vectorLayer());
             return Get(keptLayers.back(), "Selection3D")
                 .convert_cast<boost::shared_ptr<VXSelection3D>>();
         },
         "Add",
         [](int n) -> FB::VariantList { return {40 + n}; },
         "RemoveAt",
         {1},
         FB::variant()},
        {"features",
         [] { return boost::make_shared<VXFeature3Ds>(); },
         "Add",
         named([] { return boost::make_shared<VXFeature3D>(); }),
         "RemoveAt",
         {},
         false},
        {"3D point list",
         [] { return boost::make_shared<VXPoint3Ds>(); },
         "Add",
         [](int) -> FB::VariantList { return {boost::make_shared<VXPoint3D>()}; },
         "RemoveAt",
         {1},
         0},
        {"2D point list",
         [] { return boost::make_shared<VXPoint2Ds>(); },
         "Add",
         [](int) -> FB::VariantList { return {boost::make_shared<VXPoint2D>()}; },
         "RemoveAt",
         {1},
         0},
        {"graph theme items",
         [] { return boost::make_shared<VXTheme3DGraph>(); },
         "Add",
         [series](int n) -> FB::VariantList { return {series(n ? "Population" : "Area")}; },
         "Remove",
         {},
         false},
        {"meshes",
         []
         {
             return Get(boost::make_shared<VXGeoModel>(), "Meshes")
                 .convert_cast<boost::shared_ptr<VXMeshes>>();
         },
         "Add",
         [mesh](int) -> FB::VariantList { return {mesh()}; },
         "Remove",
         {},
         FB::variant()},
        {"route lists",
         [] { return boost::make_shared<VXFlyRoutes>(); },
         "Add",
         named([] { return boost::make_shared<VXFlyRoute>(); }),
         "Remove",
         {},
         false},
        {"route stops",
         [] { return boost::make_shared<VXRouteStops>(); },
         "Add",
         named([] { return boost::make_shared<VXRouteStop>(); }),
         "Remove",
         {},
         false},
    };
    // Each row runs the same steps; SCOPED_TRACE tags any failure with the row's label.
    for (const Collection& c : collections)
    {
        SCOPED_TRACE(c.what);
        const FB::JSAPIPtr collection = c.make();
        for (int n = 0; n < 2; ++n)
        {
            const FB::VariantList arguments = c.entry(n);
            // A null add means entry already added the item, and its arguments are not used.
            if (c.add)
                Call(collection, c.add, arguments);
        }
        // Both entries must be in place before the removals mean anything; ASSERT ends the test if
        // not.
        ASSERT_EQ(2, Get(collection, "Count").convert_cast<int>());
        // -1, -2 and INT_MIN are negative; 2 equals Count, and 3 and INT_MAX lie past it. INT_MAX
        // also covers a bound check that could overflow on position + 1.
        for (const int position : {-1, -2, INT_MIN, 2, 3, INT_MAX})
        {
            SCOPED_TRACE(position);
            // Clearing first means LoggedNoEntry can see only this attempt's record.
            QZR::QZLogFile::GetInstance()->ClearRecords();
            FB::VariantList arguments{position};
            // The trailing arguments follow the position, so point lists and the selection get,
            // for example, RemoveAt(2, 1).
            arguments.insert(arguments.end(), c.after.begin(), c.after.end());
            const FB::variant answer = Call(collection, c.remove, arguments);
            // Both the expected and the actual answer must be empty, or both must hold a value.
            EXPECT_EQ(c.failure.empty(), answer.empty());
            if (!c.failure.empty())
            {
                EXPECT_EQ(c.failure.convert_cast<int>(), answer.convert_cast<int>());
            }
            // Count staying at 2 proves the rejected call removed nothing.
            EXPECT_EQ(2, Get(collection, "Count").convert_cast<int>());
            EXPECT_TRUE(LoggedNoEntry());
        }
        // Position 1 is the last valid entry; removing it must bring Count to 1.
        FB::VariantList arguments{1};
        arguments.insert(arguments.end(), c.after.begin(), c.after.end());
        Call(collection, c.remove, arguments);
        EXPECT_EQ(1, Get(collection, "Count").convert_cast<int>());
    }
}
} // namespace
