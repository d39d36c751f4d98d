/*
 * Checks the 3D screen layer's script interface: the names it registers and their order, selecting
 * and removing items by position or by tag, writing an item back, and passing viewport visibility
 * and unit values to the engine layer. Each fixture test takes the layer from the scene with Part
 * and adds point geometries through the script name "Add". It then reads the engine's call journal
 * or the log to see which engine calls were made. The journal is cleared before the step under
 * test, so only that step's calls are found.
 */
#include "LogRecords.h"
#include "SceneFixture.h"

#include <Geometry3D/VXGeoPoint3D.h>
#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZScreenLayer3D.h>
#include <Layers/VXScreenLayer3D.h>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{
using namespace gavrona::testsupport;
using VXScreenLayer3DTest = SceneFixture;
using GeometryPtr = boost::shared_ptr<VXGeometry>;

// Scans the whole engine call journal for an exact entry. Entries from earlier steps count too, so
// callers clear the journal first when only a later step matters.
bool Journaled(const std::string& entry)
{
    const auto entries = QZR::QZCallJournal::GetEntries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// The layer is built on an empty scene link, so only the registration is exercised, and the order
// of the list is part of what must hold.
TEST(VXScreenLayer3DNames, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXScreenLayer3D(SceneLink()),
                      {
                          {"Count", kGet},
                          {"IsVisible", kGetSet},
                          {"XUnit", kGetSet},
                          {"YUnit", kGetSet},
                          {"get_Item", kMethod},
                          {"set_Item", kMethod},
                          {"Add", kMethod},
                          {"RemoveAll", kMethod},
                          {"RemoveAt", kMethod},
                          {"GetTag", kMethod},
                          {"SetTag", kMethod},
                          {"SetSelected", kMethod},
                          {"IsSelected", kMethod},
                          {"IndexOf", kMethod},
                          {"Refresh", kMethod},
                          {"SetObjsVisibleInViewport", kMethod},
                          {"GetObjVisibleInViewport", kMethod},
                      });
}

// Items are told apart by their geometries' identifiers, which new geometries each have their
// own of: selecting one item selects no other.
TEST_F(VXScreenLayer3DTest, SelectsOneItemAtATime)
{
    auto layer = Part<VXScreenLayer3D>("ScreenLayer3D");
    GeometryPtr items[2];
    for (int i = 0; i < 2; ++i)
    {
        // Each pass makes a fresh point, so the two items carry different geometry identifiers.
        items[i] = boost::make_shared<VXGeoPoint3D>();
        // Add answers the new item's position, 0 and then 1. While the layer holds an item, that
        // item's auto-release flag is expected to be false.
        ASSERT_EQ(
            i, Call(layer, "Add", {items[i], "overlay" + std::to_string(i)}).convert_cast<int>());
        EXPECT_FALSE(Call(items[i], "GetAutoRelease").convert_cast<bool>());
    }
    Call(layer, "SetSelected", {0, true});
    EXPECT_TRUE(Call(layer, "IsSelected", {0}).convert_cast<bool>());
    EXPECT_FALSE(Call(layer, "IsSelected", {1}).convert_cast<bool>());
    // Selecting by position also makes the engine screen layer the current 3D layer and leaves it
    // editable.
    EXPECT_EQ(m_engineScene->GetScreenLayer3D(), m_engineScene->GetLayer3Ds()->GetCurrentLayer());
    EXPECT_TRUE(m_engineScene->GetScreenLayer3D()->GetEditable());

    // Selecting by tag selects only that item and drops the earlier selection of item 0.
    Call(layer, "SetSelected", {"overlay1", true});
    EXPECT_FALSE(Call(layer, "IsSelected", {0}).convert_cast<bool>());
    EXPECT_TRUE(Call(layer, "IsSelected", {"overlay1"}).convert_cast<bool>());

    // Deselecting an unselected item changes nothing but still updates the selection.
    QZR::QZCallJournal::Clear();
    Call(layer, "SetSelected", {0, false});
    EXPECT_TRUE(Call(layer, "IsSelected", {1}).convert_cast<bool>());
    EXPECT_TRUE(Journaled("QZLayer3D::UpdateSelection"));

    // A tag no item carries: nothing happens, and false.
    QZR::QZCallJournal::Clear();
    Call(layer, "SetSelected", {"none", true});
    EXPECT_FALSE(Call(layer, "IsSelected", {"none"}).convert_cast<bool>());
    EXPECT_TRUE(Call(layer, "IsSelected", {1}).convert_cast<bool>());
    EXPECT_FALSE(Journaled("QZLayer3D::UpdateSelection"));

    // Removing by tag removes one item at position 0, as the journal entry "RemoveAt(0,1)" shows.
    // It hands the geometry back with auto-release set.
    EXPECT_TRUE(Call(layer, "RemoveAt", {"overlay0"}).convert_cast<bool>());
    EXPECT_TRUE(Journaled("QZScreenLayer3D::RemoveAt(0,1)"));
    EXPECT_TRUE(Call(items[0], "GetAutoRelease").convert_cast<bool>());
}

// The screen layer keeps its items as the tracking layer does; its own engine call re-sets one.
TEST_F(VXScreenLayer3DTest, SetItemWritesBackOnlyTheItemsOwnObject)
{
    auto layer = Part<VXScreenLayer3D>("ScreenLayer3D");
    const GeometryPtr own = boost::make_shared<VXGeoPoint3D>();
    ASSERT_EQ(0, Call(layer, "Add", {own, "item"}).convert_cast<int>());
    QZR::QZCallJournal::Clear();
    // Writing back the geometry the item already holds reaches the engine as SetGeometryAt(0), and
    // the geometry stays held, not auto-released.
    Call(layer, "set_Item", {0, own});
    EXPECT_TRUE(Journaled("QZScreenLayer3D::SetGeometryAt(0)"));
    EXPECT_FALSE(Call(own, "GetAutoRelease").convert_cast<bool>());

    const GeometryPtr free = boost::make_shared<VXGeoPoint3D>();
    QZR::QZCallJournal::Clear();
    // A geometry the item does not hold is refused. No engine call is made, the item keeps its own
    // geometry, the refused geometry is marked auto-release, and a record starting "set_Item:" is
    // logged.
    Call(layer, "set_Item", {0, free});
    EXPECT_FALSE(Journaled("QZScreenLayer3D::SetGeometryAt(0)"));
    EXPECT_EQ(own, Call(layer, "get_Item", {0}).convert_cast<GeometryPtr>());
    EXPECT_TRUE(Call(free, "GetAutoRelease").convert_cast<bool>());
    EXPECT_TRUE(LogHolds("set_Item:"));
}

TEST_F(VXScreenLayer3DTest, ViewportsAndUnitsPassThrough)
{
    auto layer = Part<VXScreenLayer3D>("ScreenLayer3D");
    // The object list {3, 1, 3} reaches the engine as "1 3", sorted and with the repeat dropped.
    // Afterwards (3, 2) reads false and (3, 1) reads true.
    Call(layer, "SetObjsVisibleInViewport", {FB::VariantList{3, 1, 3}, false, 2});
    EXPECT_TRUE(Journaled("QZScreenLayer3D::SetObjsVisibleInViewport(1 3,false,2)"));
    EXPECT_FALSE(Call(layer, "GetObjVisibleInViewport", {3, 2}).convert_cast<bool>());
    EXPECT_TRUE(Call(layer, "GetObjVisibleInViewport", {3, 1}).convert_cast<bool>());

    // Unit values pass through unchanged, 7 included. YUnit is given one more than XUnit, so a
    // crossed pair would show.
    const int units[] = {0, 1, 2, 7};
    for (int unit : units)
    {
        SCOPED_TRACE(unit);
        Set(layer, "XUnit", unit);
        Set(layer, "YUnit", unit + 1);
        EXPECT_EQ(unit, Get(layer, "XUnit").convert_cast<int>());
        EXPECT_EQ(unit + 1, Get(layer, "YUnit").convert_cast<int>());
    }

    // Once the engine scene is shut down, the layer answers defaults: unit 0, not visible, and -1
    // from Add.
    ShutDownEngineScene();
    EXPECT_EQ(0, Get(layer, "XUnit").convert_cast<int>());
    EXPECT_FALSE(Call(layer, "GetObjVisibleInViewport", {1, 1}).convert_cast<bool>());
    EXPECT_EQ(-1,
              Call(layer, "Add", {boost::make_shared<VXGeoPoint3D>(), "late"}).convert_cast<int>());
}

} // namespace
