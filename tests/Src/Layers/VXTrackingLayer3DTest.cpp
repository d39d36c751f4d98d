/*
 * Exercises the script-facing 3D tracking layer against the engine scene that SceneFixture builds,
 * checking each script call through its return value, the engine objects and the call journal. The
 * tests add geometries and read the auto-release flag through Owns to see which side will free a
 * geometry. An object reports false while the layer lists it and true again once it is removed.
 * The call journal and the log are cleared right before the step whose entries are then searched,
 * so each check sees only that step's calls. The last test shuts the engine scene down and checks
 * the failure values a detached layer gives.
 */
#include "LogRecords.h"
#include "SceneFixture.h"

#include <Geometry/VXPoint.h>
#include <Geometry3D/VXGeoLine3D.h>
#include <Geometry3D/VXGeoPlacemark.h>
#include <Geometry3D/VXGeoPoint3D.h>
#include <KoGeometry/QZFeature.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoScene/QZRenderFeature.h>
#include <KoScene/QZRenderTarget.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZTrackingLayer3D.h>
#include <Layers/VXTrackingLayer3D.h>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{
using namespace gavrona::testsupport;
using VXTrackingLayer3DTest = SceneFixture;
using GeometryPtr = boost::shared_ptr<VXGeometry>;

GeometryPtr NewPoint()
{
    return boost::make_shared<VXGeoPoint3D>();
}

// Builds a line with two vertices written straight into the engine geometry, so that Add accepts
// it; a bare VXGeoLine3D with no vertices is refused as invalid.
GeometryPtr NewLine()
{
    auto line = boost::make_shared<VXGeoLine3D>();
    const PLTX::PltxPoint3D points[] = {{0, 0, 0}, {1, 1, 0}};
    // The cast relies on a VXGeoLine3D wrapping a QZGeoLine3D; the count 2 must match the length
    // of the array.
    static_cast<QZR::QZGeoLine3D*>(line->GetQZGeometry())->AddSub(points, 2);
    return line;
}

// Reads the script property GetAutoRelease. It is true when the wrapper frees its engine geometry
// itself, and false while the layer lists the object or a placemark holds the geometry.
bool Owns(const GeometryPtr& object)
{
    return Call(object, "GetAutoRelease").convert_cast<bool>();
}

// An entry must match a whole journal entry, and only entries recorded since the last Clear are
// seen.
bool Journaled(const std::string& entry)
{
    const auto entries = QZR::QZCallJournal::GetEntries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// The expected names must come in registration order, each with its kind: a read-only property, a
// read-write property or a method.
TEST(VXTrackingLayer3DNames, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXTrackingLayer3D(SceneLink()),
                      {
                          {"Count", kGet},
                          {"IsVisible", kGetSet},
                          {"IsSelectable", kGetSet},
                          {"IsEditable", kGetSet},
                          {"get_Item", kMethod},
                          {"set_Item", kMethod},
                          {"get_ItemVisible", kMethod},
                          {"set_ItemVisible", kMethod},
                          {"Add", kMethod},
                          {"RemoveAll", kMethod},
                          {"RemoveAt", kMethod},
                          {"GetTag", kMethod},
                          {"SetTag", kMethod},
                          {"IndexOf", kMethod},
                          {"Refresh", kMethod},
                          {"HitTest", kMethod},
                      });
}

TEST_F(VXTrackingLayer3DTest, AddsFreeObjectsOnceAndRefusesGeometriesOwnedElsewhere)
{
    auto layer = Part<VXTrackingLayer3D>("TrackingLayer3D");
    const GeometryPtr point = NewPoint();
    // Add returns the position of the new item, here 0, and takes over the geometry, so the object
    // no longer frees it.
    EXPECT_EQ(0, Call(layer, "Add", {point, "first"}).convert_cast<int>());
    EXPECT_FALSE(Owns(point));
    // The same object again: the same position, re-tagged, nothing new in the engine.
    EXPECT_EQ(0, Call(layer, "Add", {point, "again"}).convert_cast<int>());
    // Count stays at 1, because adding an object that is already listed only replaces its tag.
    EXPECT_EQ(1, Get(layer, "Count").convert_cast<int>());
    EXPECT_EQ("again", Call(layer, "GetTag", {0}).convert_cast<std::string>());
    EXPECT_EQ(0, Call(layer, "IndexOf", {"again"}).convert_cast<int>());

    // A geometry another object holds (the inner geometry of a placemark) is refused.
    auto placemark = boost::make_shared<VXGeoPlacemark>();
    placemark->SetGeometry(NewPoint());
    const GeometryPtr inner = placemark->GetGeometry();
    ASSERT_TRUE(inner);
    // -1 is Add's failure value; the placemark keeps its inner geometry, so the layer must not
    // take it.
    EXPECT_EQ(-1, Call(layer, "Add", {inner, "inner"}).convert_cast<int>());
    // So are a wrapper without a geometry, a 2D one and an invalid one.
    EXPECT_EQ(-1,
              Call(layer, "Add", {boost::make_shared<VXGeometry>(), "none"}).convert_cast<int>());
    // A line with no vertices is refused as well, and none of the refusals changes Count.
    EXPECT_EQ(-1,
              Call(layer, "Add", {boost::make_shared<VXGeoLine3D>(), "empty"}).convert_cast<int>());
    EXPECT_EQ(1, Get(layer, "Count").convert_cast<int>());

    // Item look-ups by position and tag.
    EXPECT_EQ(point, Call(layer, "get_Item", {0}).convert_cast<GeometryPtr>());
    EXPECT_EQ(point, Call(layer, "get_Item", {"again"}).convert_cast<GeometryPtr>());
    // Both -1 and a position equal to Count are out of range, and each gives a null object.
    EXPECT_FALSE(Call(layer, "get_Item", {-1}).convert_cast<GeometryPtr>());
    EXPECT_FALSE(Call(layer, "get_Item", {1}).convert_cast<GeometryPtr>());
    // GetTag gives empty text for a position with no item.
    EXPECT_EQ("", Call(layer, "GetTag", {1}).convert_cast<std::string>());
    // SetTag ignores empty text, so the tag from the second Add remains.
    Call(layer, "SetTag", {0, ""});
    EXPECT_EQ("again", Call(layer, "GetTag", {0}).convert_cast<std::string>());

    // Visibility is set for each item separately; a position with no item reads as false.
    Call(layer, "set_ItemVisible", {0, false});
    EXPECT_FALSE(Call(layer, "get_ItemVisible", {0}).convert_cast<bool>());
    EXPECT_FALSE(Call(layer, "get_ItemVisible", {5}).convert_cast<bool>());
}

TEST_F(VXTrackingLayer3DTest, ObjectsOwnTheirGeometriesAgainWhenTheyLeave)
{
    auto layer = Part<VXTrackingLayer3D>("TrackingLayer3D");
    // Three objects of mixed kinds; each Add returns the next position, 0 to 2, with tags tag0 to
    // tag2.
    const GeometryPtr objects[] = {NewPoint(), NewLine(), NewPoint()};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i,
                  Call(layer, "Add", {objects[i], "tag" + std::to_string(i)}).convert_cast<int>());

    // RemoveAt accepts a tag or a position; an unknown tag or a position past the end gives false
    // and removes nothing.
    EXPECT_FALSE(Call(layer, "RemoveAt", {"no such tag"}).convert_cast<bool>());
    EXPECT_FALSE(Call(layer, "RemoveAt", {7}).convert_cast<bool>());
    // Removing the item hands its geometry back to the object instead of freeing it, and the items
    // after it move down, so objects[2] is now at position 1.
    EXPECT_TRUE(Call(layer, "RemoveAt", {"tag1"}).convert_cast<bool>());
    EXPECT_TRUE(Owns(objects[1]));
    EXPECT_TRUE(objects[1]->GetQZGeometry()) << "the removed item left the geometry alive";
    EXPECT_EQ(objects[2], Call(layer, "get_Item", {1}).convert_cast<GeometryPtr>());

    // RemoveAll hands every remaining geometry back the same way, which is why each object can be
    // added again afterwards.
    Call(layer, "RemoveAll");
    EXPECT_EQ(0, Get(layer, "Count").convert_cast<int>());
    for (const GeometryPtr& object : objects)
    {
        EXPECT_TRUE(Owns(object));
        EXPECT_TRUE(object->GetQZGeometry());
    }
    // Owned again, an object can be added again.
    EXPECT_EQ(0, Call(layer, "Add", {objects[0], "back"}).convert_cast<int>());
}

TEST_F(VXTrackingLayer3DTest, SetItemWritesBackOnlyTheItemsOwnObject)
{
    auto layer = Part<VXTrackingLayer3D>("TrackingLayer3D");
    const GeometryPtr own = NewPoint();
    const GeometryPtr other = NewPoint();
    ASSERT_EQ(0, Call(layer, "Add", {own, "item"}).convert_cast<int>());
    ASSERT_EQ(1, Call(layer, "Add", {other, "other"}).convert_cast<int>());
    // The engine item at position 0 is read directly, so its geometry pointer can be compared
    // before and after set_Item. The cast assumes the engine layer holds render features.
    auto* item = static_cast<QZR::QZRenderFeature*>(m_engineScene->GetTrackingLayer3D()->GetAt(0));
    // Kept to show that set_Item reuses the same engine geometry rather than putting a new one in
    // its place.
    QZR::QZGeometry* geometry = own->GetQZGeometry();

    // The item's own object, changed by the page and written back, re-sets the item.
    Call(own, "Offset3D", {1.0, 2.0, 3.0});
    QZR::QZCallJournal::Clear();
    // With the item's own tag and its own object, set_Item calls SetGeometryAt(0) on the engine
    // layer. The item keeps the same geometry pointer, the engine feature keeps auto-release on,
    // and the object still does not own the geometry.
    Call(layer, "set_Item", {"item", own});
    EXPECT_TRUE(Journaled("QZTrackingLayer3D::SetGeometryAt(0)"));
    EXPECT_EQ(own, Call(layer, "get_Item", {0}).convert_cast<GeometryPtr>());
    EXPECT_EQ(geometry, item->GetGeometry());
    EXPECT_TRUE(item->GetFeature()->GetAutoReleaseGeometry());
    EXPECT_FALSE(Owns(own));

    // Anything else changes nothing, and the log says why.
    auto placemark = boost::make_shared<VXGeoPlacemark>();
    placemark->SetGeometry(NewPoint());
    // Each refused case pairs the reference given to set_Item, a position or a tag, with the
    // object offered.
    const struct
    {
        const char* what;
        GeometryPtr object;
        FB::variant reference;
    } refused[] = {
        {"a free object", NewLine(), 0},
        {"a free object by tag", NewPoint(), "item"},
        {"another item's object", other, 0},
        {"a geometry a placemark holds", placemark->GetGeometry(), 0},
        {"no object", GeometryPtr(), 0},
        {"the own object at a position with no item", own, 2},
        {"the own object under an unknown tag", own, "no such tag"},
    };
    for (const auto& r : refused)
    {
        SCOPED_TRACE(r.what);
        // Ownership is recorded before the call, so the check afterwards shows that set_Item left
        // the offered object's ownership as it was.
        const bool owned = r.object && Owns(r.object);
        QZR::QZCallJournal::Clear();
        QZR::QZLogFile::GetInstance()->ClearRecords();
        // "No object" is passed as an empty variant, not as a variant holding a null pointer.
        Call(layer, "set_Item", {r.reference, r.object ? FB::variant(r.object) : FB::variant()});
        // A refusal makes no engine call and leaves both items and the engine geometry unchanged.
        EXPECT_FALSE(Journaled("QZTrackingLayer3D::SetGeometryAt(0)"));
        EXPECT_EQ(own, Call(layer, "get_Item", {0}).convert_cast<GeometryPtr>());
        EXPECT_EQ(other, Call(layer, "get_Item", {1}).convert_cast<GeometryPtr>());
        EXPECT_EQ(geometry, item->GetGeometry());
        EXPECT_FALSE(Owns(own));
        if (r.object)
        {
            EXPECT_EQ(owned, Owns(r.object));
        }
        // Every refusal writes a log record holding "set_Item:".
        EXPECT_TRUE(LogHolds("set_Item:"));
    }
}

TEST_F(VXTrackingLayer3DTest, PlacemarkInnerGeometryStaysWithThePlacemark)
{
    auto layer = Part<VXTrackingLayer3D>("TrackingLayer3D");
    auto placemark = boost::make_shared<VXGeoPlacemark>();
    placemark->SetGeometry(NewPoint());
    // The placemark itself becomes the item; its inner geometry is not listed separately.
    ASSERT_EQ(0, Call(layer, "Add", {placemark, "pin"}).convert_cast<int>());
    const GeometryPtr inner = placemark->GetGeometry();
    EXPECT_FALSE(Owns(placemark));
    EXPECT_FALSE(Owns(inner));
    EXPECT_TRUE(Call(layer, "RemoveAt", {0}).convert_cast<bool>());
    EXPECT_TRUE(Owns(placemark));
    // After removal only the placemark owns its geometry again; the inner geometry still belongs
    // to the placemark, so it stays false.
    EXPECT_FALSE(Owns(inner));
}

TEST_F(VXTrackingLayer3DTest, HitTestPassesFractionsOfTheWindow)
{
    auto layer = Part<VXTrackingLayer3D>("TrackingLayer3D");
    const struct
    {
        int x;
        int y;
        const char* entry;
    } cases[] = {{0, 0, "QZTrackingLayer3D::HitTest(0,0,1)"},
                 {800, 600, "QZTrackingLayer3D::HitTest(1,1,1)"},
                 {400, 150, "QZTrackingLayer3D::HitTest(0.5,0.25,1)"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.entry);
        QZR::QZCallJournal::Clear();
        auto pixel = boost::make_shared<VXPoint>(PLTX::PltxPoint(c.x, c.y));
        // The layer is empty, so nothing is hit and HitTest returns -1 after asking the engine.
        EXPECT_EQ(-1, Call(layer, "HitTest", {pixel}).convert_cast<int>());
        EXPECT_TRUE(Journaled(c.entry));
    }
    // A window without size gives the failure value and asks the engine nothing.
    QZR::QZCallJournal::Clear();
    // With no window there is no size to divide by.
    m_engineScene->GetRenderTarget()->SetWindow(nullptr);
    EXPECT_EQ(-1, Call(layer, "HitTest", {boost::make_shared<VXPoint>()}).convert_cast<int>());
    // The whole journal is checked, not one entry, to show that no engine call of any kind was
    // made.
    EXPECT_TRUE(QZR::QZCallJournal::GetEntries().empty());
}

TEST_F(VXTrackingLayer3DTest, LayerSwitchesReachTheEngineLayer)
{
    auto layer = Part<VXTrackingLayer3D>("TrackingLayer3D");
    auto* engine = m_engineScene->GetTrackingLayer3D();
    Set(layer, "IsVisible", false);
    Set(layer, "IsSelectable", false);
    // Setting IsEditable also resets the edit environment of the scene editor window.
    Set(layer, "IsEditable", true);
    EXPECT_FALSE(engine->GetVisible());
    EXPECT_FALSE(engine->GetSelectable());
    EXPECT_TRUE(engine->GetEditable());
    EXPECT_TRUE(Get(layer, "IsEditable").convert_cast<bool>());
    EXPECT_TRUE(Journaled("QZSceneEditorWnd::SetEditEnvironment()"));
    // Refresh calls both Refresh(false) and Update on the engine layer.
    Call(layer, "Refresh");
    EXPECT_TRUE(Journaled("QZLayer3D::Refresh(false)"));
    EXPECT_TRUE(Journaled("QZLayer3D::Update(param)"));
}

TEST_F(VXTrackingLayer3DTest, DetachedLayerGivesFailureValuesAndUnembeddingFreesOnce)
{
    auto layer = Part<VXTrackingLayer3D>("TrackingLayer3D");
    const GeometryPtr point = NewPoint();
    const GeometryPtr line = NewLine();
    ASSERT_EQ(0, Call(layer, "Add", {point, "a"}).convert_cast<int>());
    ASSERT_EQ(1, Call(layer, "Add", {line, "b"}).convert_cast<int>());

    // The engine scene goes with its items listed: the engine frees their geometries once.
    ShutDownEngineScene();
    // Once the engine scene is gone, the layer reads as empty and invisible, and every call gives
    // its failure value.
    EXPECT_EQ(0, Get(layer, "Count").convert_cast<int>());
    EXPECT_FALSE(Get(layer, "IsVisible").convert_cast<bool>());
    EXPECT_FALSE(Call(layer, "get_Item", {0}).convert_cast<GeometryPtr>());
    EXPECT_EQ(-1, Call(layer, "Add", {NewPoint(), "c"}).convert_cast<int>());
    EXPECT_FALSE(Call(layer, "RemoveAt", {0}).convert_cast<bool>());
    EXPECT_EQ(-1, Call(layer, "IndexOf", {"a"}).convert_cast<int>());
    EXPECT_EQ(-1, Call(layer, "HitTest", {boost::make_shared<VXPoint>()}).convert_cast<int>());
    // These two calls return nothing; on a detached layer they must simply return.
    Call(layer, "RemoveAll");
    Call(layer, "Refresh");
    // The engine freed the point's geometry and the wrapper now holds null. The line's wrapper was
    // not given ownership back, so it will not free the geometry a second time.
    EXPECT_EQ(nullptr, point->GetQZGeometry());
    EXPECT_FALSE(Owns(line));
}

} // namespace
