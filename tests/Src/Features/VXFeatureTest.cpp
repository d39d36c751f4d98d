/*
 * Checks the script side of a single feature: the three names it registers, how setting a Geometry
 * gives the feature that geometry's identifier and engine object, and how Clone copies the
 * geometry. Line builds a two-point line whose engine geometry carries a given ID.
 */
#include "ScriptNames.h"

#include <Features/VXFeature.h>
#include <Geometry3D/VXGeoLine3D.h>
#include <KoGeometry3D/QZGeoLine3D.h>

using namespace gavrona::testsupport;

namespace
{
using Feature = boost::shared_ptr<VXFeature>;

boost::shared_ptr<VXGeoLine3D> Line(int id)
{
    auto line = boost::make_shared<VXGeoLine3D>();
    const PLTX::PltxPoint3D points[] = {{0, 0, 0}, {1, 1, 0}};
    // One two-point part makes the line a usable geometry; the ID goes on the engine geometry,
    // which is where the feature takes it from.
    dynamic_cast<QZR::QZGeoLine3D*>(line->GetQZGeometry())->AddSub(points, 2);
    line->GetQZGeometry()->SetID(id);
    return line;
}
} // namespace

TEST(VXFeature, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXFeature(), {{"ID", kGetSet}, {"Geometry", kGetSet}, {"Clone", kMethod}});
}

TEST(VXFeature, AGeometryGivesTheFeatureItsIdentifier)
{
    const auto feature = boost::make_shared<VXFeature>();
    EXPECT_TRUE(Get(feature, "Geometry").is_null());
    // Without a geometry the ID is kept as written.
    Set(feature, "ID", 5);
    EXPECT_EQ(5, Get(feature, "ID").convert_cast<int>());

    const auto line = Line(42);
    // Setting a geometry copies its ID 42 over the 5 and points the engine record at the line's
    // engine geometry without marking the record modified.
    Set(feature, "Geometry", line);
    EXPECT_EQ(42, Get(feature, "ID").convert_cast<int>()) << "the geometry's ID replaces 5";
    EXPECT_EQ(line, Get(feature, "Geometry").convert_cast<boost::shared_ptr<VXGeoLine3D>>());
    EXPECT_EQ(line->GetQZGeometry(), feature->GetQZFeature().GetGeometry());
    EXPECT_FALSE(feature->GetQZFeature().IsModified());

    // The geometry already kept changes nothing, not even an ID set since.
    Set(feature, "ID", 7);
    // Setting the same line again is ignored, so the ID 7 written in between stays.
    Set(feature, "Geometry", line);
    EXPECT_EQ(7, Get(feature, "ID").convert_cast<int>());

    // A geometry object without an engine geometry clears the record's reference.
    const auto empty = boost::make_shared<VXGeoLine3D>();
    // After ReleaseQZGeometry the wrapper has no engine geometry; the feature still returns that
    // wrapper, but its record's geometry becomes null.
    empty->ReleaseQZGeometry();
    Set(feature, "Geometry", empty);
    EXPECT_EQ(nullptr, feature->GetQZFeature().GetGeometry());
    EXPECT_EQ(empty, Get(feature, "Geometry").convert_cast<boost::shared_ptr<VXGeoLine3D>>());
}

TEST(VXFeature, CloneCopiesTheGeometry)
{
    const auto bare = boost::make_shared<VXFeature>();
    // The clone of a bare feature does not carry the ID 9: it reads 0 and has no geometry.
    Set(bare, "ID", 9);
    auto bareCopy = Call(bare, "Clone").convert_cast<Feature>();
    ASSERT_TRUE(bareCopy);
    EXPECT_TRUE(Get(bareCopy, "Geometry").is_null());
    EXPECT_EQ(0, Get(bareCopy, "ID").convert_cast<int>()) << "the engine's default ID";

    const auto feature = boost::make_shared<VXFeature>();
    const auto line = Line(3);
    Set(feature, "Geometry", line);
    // With a geometry, the clone gets a new wrapper over a new engine geometry that owns itself,
    // and the ID 3 comes along.
    auto copy = Call(feature, "Clone").convert_cast<Feature>();
    auto copied = Get(copy, "Geometry").convert_cast<boost::shared_ptr<VXGeoLine3D>>();
    ASSERT_TRUE(copied);
    EXPECT_NE(line, copied);
    EXPECT_NE(line->GetQZGeometry(), copied->GetQZGeometry());
    EXPECT_TRUE(copied->GetAutoRelease());
    EXPECT_EQ(3, Get(copy, "ID").convert_cast<int>());
}
