/*
 * Tests the script-facing 3D feature wrapper: its registered script names, how a new feature takes
 * its one geometry, what Clone copies, how views of engine render features read, what replacing
 * the engine object does, and how it reads without a KML factory. The tests work on features
 * through helpers that get, set and call script members by name. Engine line geometries come from
 * MakeLine and are measured with PointsOf. Live-instance counts of engine KML features show when
 * an owned engine object is deleted.
 */
#include "FeatureScriptNames.h"
#include "ScriptNames.h"

#include <Camera/VXCamera.h>
#include <Features/VXFeature3D.h>
#include <Geometry3D/VXGeoLine3D.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoScene/QZKmlFactory.h>
#include <KoScene/QZKmlFeature3D.h>
#include <KoScene/QZRenderFeature.h>

using namespace gavrona::testsupport;

namespace
{
using Feature = boost::shared_ptr<VXFeature3D>;
using Line = boost::shared_ptr<VXGeoLine3D>;

// Builds a line wrapper from the first `points` vertices of a fixed three-vertex part, so `points`
// is at most three, and gives its engine geometry the ID. With one vertex the line fails the
// engine's validity test, which the tests use as an invalid geometry.
Line MakeLine(int id, int points = 2)
{
    auto line = boost::make_shared<VXGeoLine3D>();
    const PLTX::PltxPoint3D part[] = {{120, 30, 0}, {121, 31, 5}, {122, 30, 9}};
    // With zero or fewer points no part is added and the line stays empty.
    if (points > 0)
        dynamic_cast<QZR::QZGeoLine3D*>(line->GetQZGeometry())->AddSub(part, points);
    line->GetQZGeometry()->SetID(id);
    return line;
}

// Gives the vertex count of the line in the variant, or -1 when the variant holds no line wrapper
// or its engine geometry is not a line.
int PointsOf(const FB::variant& geometry)
{
    auto line = geometry.convert_cast<Line>();
    const auto* engine =
        line ? dynamic_cast<const QZR::QZGeoLine3D*>(line->GetQZGeometry()) : nullptr;
    return engine ? engine->GetPointCount() : -1;
}
} // namespace

TEST(VXFeature3D, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXFeature3D(), Feature3DNamesAnd());
}

TEST(VXFeature3D, ANewFeatureTakesOneOwningValidGeometryOnce)
{
    const auto feature = boost::make_shared<VXFeature3D>();
    // A new feature reads type 2 and ID -1 because no render feature exists until a geometry is
    // set; setting the ID before then is ignored.
    EXPECT_EQ(2, Get(feature, "Type").convert_cast<int>());
    EXPECT_EQ(-1, Get(feature, "ID").convert_cast<int>()) << "no render feature yet";
    Set(feature, "ID", 4);
    EXPECT_EQ(-1, Get(feature, "ID").convert_cast<int>());
    EXPECT_TRUE(Get(feature, "Geometry").is_null());

    // A geometry that fails the engine's validity test is refused and left as it was.
    const Line invalid = MakeLine(8, 1);
    Set(feature, "Geometry", invalid);
    EXPECT_TRUE(Get(feature, "Geometry").is_null());
    EXPECT_NE(nullptr, invalid->GetQZGeometry());
    EXPECT_TRUE(invalid->GetAutoRelease());

    // Two vertices and ID 17: the feature afterwards reports ID 17, its render feature holds a
    // two-point line, and its update state is cleared.
    const Line line = MakeLine(17);
    Set(feature, "Geometry", line);
    EXPECT_EQ(line, Get(feature, "Geometry").convert_cast<Line>()) << "the very object set";
    EXPECT_TRUE(line->GetAutoRelease());
    EXPECT_EQ(17, Get(feature, "ID").convert_cast<int>());
    const QZR::QZRenderFeature* render = feature->GetQZFeature()->GetRenderFeature();
    ASSERT_NE(nullptr, render);
    EXPECT_EQ(2, dynamic_cast<const QZR::QZGeoLine3D*>(render->GetGeometry())->GetPointCount());
    EXPECT_FALSE(feature->GetQZFeature()->GetUpdateState());

    // A second geometry, or one the page does not own, changes nothing.
    Set(feature, "Geometry", MakeLine(18, 3));
    // A geometry taken by another feature leaves this one's geometry and ID unchanged.
    const auto other = boost::make_shared<VXFeature3D>();
    Set(other, "Geometry", MakeLine(19, 3));
    const Line borrowed = MakeLine(20, 3);
    // With auto-release off the page does not own the line, so the fresh feature refuses it and
    // keeps no geometry.
    borrowed->SetAutoRelease(false);
    const auto fresh = boost::make_shared<VXFeature3D>();
    Set(fresh, "Geometry", borrowed);
    EXPECT_EQ(line, Get(feature, "Geometry").convert_cast<Line>());
    EXPECT_EQ(17, Get(feature, "ID").convert_cast<int>());
    EXPECT_TRUE(Get(fresh, "Geometry").is_null());
}

TEST(VXFeature3D, CloneHasItsOwnGeometryAndTheValues)
{
    const auto feature = boost::make_shared<VXFeature3D>();
    Set(feature, "Geometry", MakeLine(5, 3));
    Set(feature, "Name", std::string("Leuchtturm 灯塔"));
    Set(feature, "Description", std::string("<b>Nord</b>"));
    Set(feature, "VisibleDistance", 2500.0);
    Set(feature, "IsVisible", false);
    auto camera = boost::make_shared<VXCamera>();
    camera->GetCameraState().dLongitude = 121.5;
    camera->GetCameraState().dTilt = 45.0;
    Set(feature, "Camera", camera);

    // The copy is owned by the page and holds a line object of its own with the same three points
    // and ID 5.
    auto copy = Call(feature, "Clone").convert_cast<Feature>();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->GetAutoRelease());
    EXPECT_NE(Get(feature, "Geometry").convert_cast<Line>(),
              Get(copy, "Geometry").convert_cast<Line>());
    EXPECT_EQ(3, PointsOf(Get(copy, "Geometry")));
    EXPECT_EQ(5, Get(copy, "ID").convert_cast<int>());
    // Comparing as strings covers the double and bool properties as well as the texts.
    for (const char* name : {"Name", "Description", "VisibleDistance", "IsVisible"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(Get(feature, name).convert_cast<std::string>(),
                  Get(copy, name).convert_cast<std::string>());
    }
    auto copiedCamera = Get(copy, "Camera").convert_cast<boost::shared_ptr<VXCamera>>();
    ASSERT_TRUE(copiedCamera);
    // The camera is copied into a distinct object whose state keeps the longitude and tilt as
    // given.
    EXPECT_NE(camera, copiedCamera);
    EXPECT_EQ(121.5, copiedCamera->GetCameraState().dLongitude);
    EXPECT_EQ(45.0, copiedCamera->GetCameraState().dTilt) << "no angle converted";

    // Never read nor set: the clone has no geometry.
    auto bare = Call(boost::make_shared<VXFeature3D>(), "Clone").convert_cast<Feature>();
    EXPECT_TRUE(Get(bare, "Geometry").is_null());
}

TEST(VXFeature3D, KindsWithoutDescriptionOrCameraReadEmpty)
{
    EXPECT_TRUE(Get(boost::make_shared<VXFeature3D>(), "Camera").is_null());

    // A render feature of kind 5 is only viewed, so the wrapper does not own it; it reads the
    // render feature's type, ID and name, and its description, camera and geometry setters are
    // ignored.
    QZR::QZRenderFeature render(5);
    render.SetID(31);
    render.SetName(PLTX::PltxUnicodeString(u"Kran"));
    const auto feature = boost::make_shared<VXFeature3D>();
    feature->ViewQZRenderObject(&render);
    EXPECT_FALSE(feature->GetAutoRelease());
    EXPECT_EQ(5, Get(feature, "Type").convert_cast<int>());
    EXPECT_EQ(31, Get(feature, "ID").convert_cast<int>());
    EXPECT_EQ("Kran", Get(feature, "Name").convert_cast<std::string>());
    Set(feature, "Description", "x");
    EXPECT_EQ("", Get(feature, "Description").convert_cast<std::string>());
    Set(feature, "Camera", boost::make_shared<VXCamera>());
    EXPECT_TRUE(Get(feature, "Camera").is_null());
    Set(feature, "Geometry", MakeLine(1));
    EXPECT_TRUE(Get(feature, "Geometry").is_null()) << "only a new KML feature takes one";

    // The layer kinds 12 and 16 show their geometry but have no ID.
    QZR::QZRenderFeature solid(12);
    solid.SetID(77);
    solid.SetGeometry(MakeLine(77)->GetQZGeometry());
    // The view's geometry wrapper is kept between reads, so two reads give the same object; it
    // does not own the engine geometry and follows the render feature, reading null once that
    // geometry is cleared.
    const auto view = boost::make_shared<VXFeature3D>();
    view->ViewQZRenderObject(&solid);
    EXPECT_EQ(-1, Get(view, "ID").convert_cast<int>());
    auto geometry = Get(view, "Geometry").convert_cast<Line>();
    ASSERT_TRUE(geometry);
    EXPECT_FALSE(geometry->GetAutoRelease());
    EXPECT_EQ(geometry, Get(view, "Geometry").convert_cast<Line>());
    EXPECT_EQ(solid.GetGeometry(), geometry->GetQZGeometry());
    solid.SetGeometry(nullptr);
    EXPECT_EQ(nullptr, geometry->GetQZGeometry()) << "the view reaches no freed geometry";
}

TEST(VXFeature3D, ReplacingTheEngineObjectDropsTheCachedGeometry)
{
    const auto feature = boost::make_shared<VXFeature3D>();
    Set(feature, "Geometry", MakeLine(3));
    // The engine object is exposed as a nonzero integer handle once a geometry has created it.
    const int own = Call(feature, "GetQZRenderObject").convert_cast<int>();
    EXPECT_NE(0, own);

    const int kml = QZR::QZKmlFeature3D::GetLiveInstances();
    // A handle that names no known engine object is ignored and the feature keeps its own.
    Call(feature, "SetQZRenderObject", {987654});
    EXPECT_EQ(own, Call(feature, "GetQZRenderObject").convert_cast<int>()) << "unknown handle";

    const auto other = boost::make_shared<VXFeature3D>();
    Set(other, "Name", "other");
    const int otherHandle = Call(other, "GetQZRenderObject").convert_cast<int>();
    // Taking another feature's handle deletes the owned KML feature, drops the cached geometry
    // wrapper and turns this feature into a view that later SetAutoRelease calls cannot make
    // owning.
    Call(feature, "SetQZRenderObject", {otherHandle});
    EXPECT_EQ(kml, QZR::QZKmlFeature3D::GetLiveInstances()) << "the owned feature went";
    EXPECT_TRUE(Get(feature, "Geometry").is_null()) << "the old geometry object is dropped";
    EXPECT_EQ("other", Get(feature, "Name").convert_cast<std::string>());
    EXPECT_FALSE(Call(feature, "GetAutoRelease").convert_cast<bool>()) << "only shown";
    Call(feature, "SetAutoRelease", {true});
    EXPECT_FALSE(Call(feature, "GetAutoRelease").convert_cast<bool>()) << "a view stays a view";

    // Handle 0 leaves the feature with no engine object: type 0 and an empty name.
    Call(feature, "SetQZRenderObject", {0});
    EXPECT_EQ(0, Call(feature, "GetQZRenderObject").convert_cast<int>());
    EXPECT_EQ(0, Get(feature, "Type").convert_cast<int>());
    EXPECT_EQ("", Get(feature, "Name").convert_cast<std::string>());
    EXPECT_EQ(kml, QZR::QZKmlFeature3D::GetLiveInstances());
}

TEST(VXFeature3D, WithoutAKmlFactoryEveryPropertyReadsItsFailureValue)
{
    // The factory is switched off only while the feature is built, so it has no engine object;
    // sets afterwards do nothing and every read gives its failure value.
    QZR::QZKmlFactory::SetNoFactory(true);
    const auto feature = boost::make_shared<VXFeature3D>();
    QZR::QZKmlFactory::SetNoFactory(false);
    Set(feature, "Name", "n");
    Set(feature, "Geometry", MakeLine(2));
    EXPECT_EQ(0, Get(feature, "Type").convert_cast<int>());
    EXPECT_EQ(-1, Get(feature, "ID").convert_cast<int>());
    EXPECT_EQ("", Get(feature, "Name").convert_cast<std::string>());
    EXPECT_FALSE(Get(feature, "IsVisible").convert_cast<bool>());
    EXPECT_TRUE(Get(feature, "Geometry").is_null());
    EXPECT_TRUE(Get(feature, "Camera").is_null());
}
