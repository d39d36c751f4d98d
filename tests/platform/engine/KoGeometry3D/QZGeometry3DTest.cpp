/*
 * Exercises the 3D geometries: how the 3D edits move defining points and the bounding box, how
 * parts are added, inserted and deleted under their index rules, and which object deletes what.
 * Ownership in QZGeoPlacemark and QZGeoCompound is checked by the shared live-instance count. That
 * count must return to its starting value once a test's objects are gone. The helpers put a part's
 * points into a shape and copy them back out for comparison within kTolerance.
 */
#include "ExpectNear.h"

#include <KoGeometry/QZGeoCompound.h>
#include <KoGeometry/QZGeoLine.h>
#include <KoGeometry3D/QZGeoGroundOverlay.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <KoGeometry3D/QZGeoModelPro.h>
#include <KoGeometry3D/QZGeoPlacemark.h>
#include <KoGeometry3D/QZGeoPoint3D.h>
#include <KoGeometry3D/QZGeoRegion3D.h>
#include <KoGeometry3D/QZGeoSolids.h>
#include <KoGeometry3D/QZGeoText3D.h>
#include <KoGeometry3D/QZGeometry3DFactory.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using PLTX::PltxPoint3D;
using QZR::QZBoundingBox;
using QZR::QZVector3d;

namespace
{
using gavrona::testsupport::ExpectNear;
constexpr double kTolerance = 1e-9;

template <class Shape> void addPart(Shape& shape, const std::vector<PltxPoint3D>& points)
{
    // ASSERT needs a void function; a failure here leaves only this helper, so the calling test
    // goes on with the part missing.
    ASSERT_TRUE(shape.AddSub(points.data(), static_cast<int>(points.size())));
}

std::vector<PltxPoint3D> partOf(const QZR::QZGeoParts3D& shape, int index)
{
    const PltxPoint3D* first = shape.GetPoints(index);
    // Copies as many points as GetSubPntCount reports, starting at the first, so later edits to
    // the shape do not change the returned vector.
    return std::vector<PltxPoint3D>(first, first + shape.GetSubPntCount(index));
}

int liveGeometries()
{
    // Counts every live QZGeometry; tests compare the difference from their starting count.
    return QZR::QZGeometry::GetLiveInstances();
}
} // namespace

// The 3D edits move every defining point; the box follows.
TEST(QZGeometry3D, EditsMoveThePointsAndTheBoxFollows)
{
    QZR::QZGeoLine3D line;
    addPart(line, {{0, 0, 0}, {2, 0, 0}, {2, 4, 6}});
    // The box spans the least and greatest coordinate of the three points on each axis.
    EXPECT_EQ(QZBoundingBox(QZVector3d(0, 0, 0), QZVector3d(2, 4, 6)), line.GetBoundingBox());
    // The position is the box's centre, halfway between (0, 0, 0) and (2, 4, 6).
    ExpectNear({1, 2, 3}, line.GetPosition(), kTolerance);

    EXPECT_TRUE(line.Offset3D(1, 1, 1));
    // Every point moves by (1, 1, 1), so (2, 0, 0) becomes (3, 1, 1).
    ExpectNear({3, 1, 1}, partOf(line, 0)[1], kTolerance);

    EXPECT_TRUE(line.SetPosition({0, 0, 0}));
    // The box now runs from (1, 1, 1) to (3, 5, 7), centre (2, 3, 4); moving that centre to the
    // origin shifts every point by (-2, -3, -4), taking (1, 1, 1) to (-1, -2, -3).
    ExpectNear({-1, -2, -3}, partOf(line, 0)[0], kTolerance);

    // The plane z = 0 through three points turns heights over.
    EXPECT_TRUE(line.Mirror3D({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    // The third point, (1, 2, 3), has its z turned to -3.
    ExpectNear({1, 2, -3}, partOf(line, 0)[2], kTolerance);
    // Three points on one line span no plane, so nothing moves.
    EXPECT_FALSE(line.Mirror3D({0, 0, 0}, {1, 1, 1}, {2, 2, 2})) << "no plane";

    // A quarter turn about the z axis through the position (0, 0, 0).
    EXPECT_TRUE(line.Rotate3D(QZVector3d(0, 0, 1), 90));
    // A 90 degree turn takes (x, y) to (-y, x), so (1, 2, -3) becomes (-2, 1, -3).
    ExpectNear({-2, 1, -3}, partOf(line, 0)[2], kTolerance);
    EXPECT_FALSE(line.Rotate3D(QZVector3d(), 90)) << "no axis";

    EXPECT_TRUE(line.Resize3D(QZBoundingBox(QZVector3d(0, 0, 0), QZVector3d(10, 20, 30))));
    EXPECT_EQ(QZBoundingBox(QZVector3d(0, 0, 0), QZVector3d(10, 20, 30)), line.GetBoundingBox());
    // A default box has no extent to fit the line into.
    EXPECT_FALSE(line.Resize3D(QZBoundingBox()));

    EXPECT_TRUE(line.Inflate3D(1, 2, 3));
    // Each side moves out by the given amount for its axis, so x runs from -1 to 11.
    EXPECT_EQ(QZBoundingBox(QZVector3d(-1, -2, -3), QZVector3d(11, 22, 33)), line.GetBoundingBox());
    // The x extent is 12, and taking 6 off each side leaves 0.
    EXPECT_FALSE(line.Inflate3D(-6, 0, 0)) << "the extent would vanish";

    line.Clear();
    EXPECT_FALSE(line.Offset3D(1, 1, 1));
    // A cleared line has no points, so its box is null and the offset above reports false.
    EXPECT_TRUE(line.GetBoundingBox().IsNULL());
}

// Setting the position moves the whole shape of every kind: the position reads back the new
// place, and the box and the plane bounds move with it, keeping their size.
TEST(QZGeometry3D, SetPositionMovesEveryKindWithItsBoxAndBounds)
{
    using Make = std::function<std::unique_ptr<QZR::QZGeometry3D>()>;
    // The same three-point line serves the plain case and the placemark cases.
    const auto line3D = []
    {
        auto line = std::make_unique<QZR::QZGeoLine3D>();
        addPart(*line, {{0, 0, 0}, {2, 0, 0}, {2, 4, 6}});
        return line;
    };
    // A model read from a file: its box is that of its model data, set on the model.
    const auto fileModel = []
    {
        auto model = std::make_unique<QZR::QZGeoModel>();
        model->SetBoundingBox(QZBoundingBox(QZVector3d(-1, -2, 0), QZVector3d(1, 2, 3)));
        return model;
    };
    // Wraps a geometry in a placemark, which takes ownership of it; that is why the lambdas below
    // release their pointers into it.
    const auto holding = [](QZR::QZGeometry* inner)
    {
        auto placemark = std::make_unique<QZR::QZGeoPlacemark>();
        placemark->SetGeometry(inner);
        return placemark;
    };
    struct Case
    {
        const char* kind;
        Make make;
    };
    // Each case builds a valid shape; the placemark cases check that moving the outer placemark
    // moves what it holds, down to a placemark inside a placemark.
    const Case cases[] = {
        {"point",
         []
         {
             auto point = std::make_unique<QZR::QZGeoPoint3D>();
             point->SetX(1);
             return point;
         }},
        {"line", line3D},
        {"region",
         []
         {
             auto region = std::make_unique<QZR::QZGeoRegion3D>();
             addPart(*region, {{0, 0, 1}, {4, 0, 1}, {4, 2, 1}});
             return region;
         }},
        {"text",
         []
         {
             auto text = std::make_unique<QZR::QZGeoText3D>();
             QZR::QZSubText3D sub;
             sub.SetText(PLTX::PltxUnicodeString(u"quay"));
             text->AddSub({5, 6, 7}, sub);
             text->AddSub({9, 6, 7}, sub);
             return text;
         }},
        {"model", [] { return std::make_unique<QZR::QZGeoModel>(); }},
        {"model read from a file", fileModel},
        {"node model", [] { return std::make_unique<QZR::QZGeoModelPro>(); }},
        {"ground picture",
         []
         {
             auto picture = std::make_unique<QZR::QZGeoGroundOverlay>();
             picture->SetWidth(4);
             picture->SetHeight(2);
             return picture;
         }},
        {"box",
         []
         {
             auto box = std::make_unique<QZR::QZGeoBox>();
             box->SetBoxLength(4);
             return box;
         }},
        {"placemark of a point", [holding] { return holding(new QZR::QZGeoPoint3D()); }},
        {"placemark of a line", [holding, line3D] { return holding(line3D().release()); }},
        {"placemark of a file model",
         [holding, fileModel] { return holding(fileModel().release()); }},
        {"placemark of a placemark",
         [holding, line3D] { return holding(holding(line3D().release()).release()); }},
    };
    const PltxPoint3D target(100, -50, 20);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const std::unique_ptr<QZR::QZGeometry3D> shape = c.make();
        ASSERT_TRUE(shape->IsValid());
        const PltxPoint3D from = shape->GetPosition();
        // The shift that SetPosition must apply to the whole shape, taken from the position before
        // the move.
        const QZVector3d delta(target.x - from.x, target.y - from.y, target.z - from.z);
        const QZBoundingBox box = shape->GetBoundingBox();
        const PLTX::PltxRect2D bounds = shape->GetBounds();

        ASSERT_TRUE(shape->SetPosition(target));
        ExpectNear(shape->GetPosition(), target, kTolerance);
        const QZBoundingBox moved = shape->GetBoundingBox();
        // The box keeps its size: both corners move by the same delta.
        ExpectNear(moved.GetMin(), box.GetMin() + delta, kTolerance);
        ExpectNear(moved.GetMax(), box.GetMax() + delta, kTolerance);
        const PLTX::PltxRect2D movedBounds = shape->GetBounds();
        // The plane bounds move only by the x and y parts of the delta.
        EXPECT_NEAR(bounds.left + delta.x, movedBounds.left, kTolerance);
        EXPECT_NEAR(bounds.right + delta.x, movedBounds.right, kTolerance);
        EXPECT_NEAR(bounds.bottom + delta.y, movedBounds.bottom, kTolerance);
        EXPECT_NEAR(bounds.top + delta.y, movedBounds.top, kTolerance);
    }
}

// A flat shape keeps its flat axis when inflated and is placed at the box's floor on resize.
TEST(QZGeometry3D, AxesWithoutExtentStayFlat)
{
    QZR::QZGeoRegion3D region;
    addPart(region, {{0, 0, 5}, {4, 0, 5}, {4, 4, 5}});
    EXPECT_TRUE(region.Inflate3D(1, 1, 1));
    // x and y grow by one on each side, while z, which has no extent, stays at 5.
    EXPECT_EQ(QZBoundingBox(QZVector3d(-1, -1, 5), QZVector3d(5, 5, 5)), region.GetBoundingBox());
    EXPECT_TRUE(region.Resize3D(QZBoundingBox(QZVector3d(0, 0, -2), QZVector3d(1, 1, 2))));
    // The box's z runs from -2 to 2, and the flat region goes to its floor, -2.
    EXPECT_EQ(QZBoundingBox(QZVector3d(0, 0, -2), QZVector3d(1, 1, -2)), region.GetBoundingBox());
}

TEST(QZGeometry3D, PlacementAndStyleAreKeptAndCopied)
{
    QZR::QZGeoPoint3D point;
    // A new geometry has unit scale.
    EXPECT_EQ(QZVector3d(1, 1, 1), point.GetScale());
    point.SetRotation(10, 20, 30);
    point.SetScale(2, 3, 4);
    QZR::QZStyle style;
    style.SetLineWidth(7);
    QZR::QZStyle* own = point.GetStyle3D();
    point.SetStyle3D(style);
    EXPECT_EQ(own, point.GetStyle3D()) << "one style object for the geometry's life";
    EXPECT_EQ(7, point.GetStyle3D()->GetLineWidth());
    // GetStyle gives the same object as GetStyle3D.
    EXPECT_EQ(own, point.GetStyle());

    std::unique_ptr<QZR::QZGeometry3D> copy(QZR::QZGeometry3DFactory().CloneGeometry(&point));
    ASSERT_TRUE(copy);
    EXPECT_EQ(QZVector3d(10, 20, 30), copy->GetRotation());
    EXPECT_EQ(QZVector3d(2, 3, 4), copy->GetScale());
    // The clone gets a style object of its own, holding a copy of the settings.
    EXPECT_NE(own, copy->GetStyle3D());
    EXPECT_EQ(7, copy->GetStyle3D()->GetLineWidth());
    // A point encloses no volume.
    EXPECT_EQ(0, copy->GetVolume());

    // Taking the settings of a geometry whose style was never asked for gives the default
    // style, in the same style object, by every way of copying.
    const QZR::QZGeoPoint3D plain;
    point = plain;
    EXPECT_EQ(own, point.GetStyle3D());
    EXPECT_EQ(QZR::QZStyle().GetLineWidth(), point.GetStyle3D()->GetLineWidth());
    point.SetStyle3D(style);
    point.CopyAllBaseData(plain);
    EXPECT_EQ(own, point.GetStyle3D());
    EXPECT_EQ(QZR::QZStyle().GetLineWidth(), point.GetStyle3D()->GetLineWidth());
    const QZR::QZGeoPoint3D copied(plain);
    // A copy of a copy of plain still has the default width, so the copy constructor passes the
    // default style on as well.
    EXPECT_EQ(QZR::QZStyle().GetLineWidth(),
              QZR::QZGeoPoint3D(copied).GetStyle3D()->GetLineWidth());
}

TEST(QZGeoLine3D, PartsAreKeptInOrderWithTheirIndexRules)
{
    QZR::QZGeoLine3D line;
    const std::vector<PltxPoint3D> a = {{0, 0, 0}, {3, 4, 0}};
    const std::vector<PltxPoint3D> b = {{1, 1, 1}};
    // A count of zero is refused even with valid points.
    EXPECT_FALSE(line.AddSub(a.data(), 0)) << "no points";
    EXPECT_FALSE(line.AddSub(nullptr, 2));
    EXPECT_TRUE(line.AddSub(a.data(), 2));
    // Index 0 puts b before a.
    EXPECT_TRUE(line.InsertSub(0, b.data(), 1));
    EXPECT_TRUE(line.InsertSub(2, b.data(), 1)) << "the part count appends";
    // With three parts, 3 would append and 4 is past it.
    EXPECT_FALSE(line.InsertSub(4, b.data(), 1));
    EXPECT_FALSE(line.InsertSub(-1, b.data(), 1));
    // The order is now b, a, b.
    EXPECT_EQ(3, line.GetSubCount());
    EXPECT_EQ(4, line.GetPointCount());
    EXPECT_EQ(2, line.GetSubPntCount(1));
    // An index past the parts gives a count of 0 rather than a failure.
    EXPECT_EQ(0, line.GetSubPntCount(3));
    EXPECT_EQ(nullptr, line.GetPoints(-1));
    // Only a has a segment, from (0, 0, 0) to (3, 4, 0), of length 5; the single-point parts add
    // nothing.
    EXPECT_EQ(5, line.GetLength3D());
    EXPECT_TRUE(line.IsValid());

    EXPECT_FALSE(line.DelSub(3));
    // Deleting part 1 removes a, the only part with two points.
    EXPECT_TRUE(line.DelSub(1));
    EXPECT_FALSE(line.IsValid()) << "no sub-line of two points is left";
}

// Rings close back to their first point; a ring inside another is a hole.
TEST(QZGeoRegion3D, PerimeterClosesRingsAndAreaTakesHolesOff)
{
    QZR::QZGeoRegion3D region;
    addPart(region, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    // The closing edge back to (0, 0, 0) adds 10 to the three edges of 30.
    EXPECT_EQ(40, region.GetLength3D());
    EXPECT_EQ(100, region.GetArea());
    addPart(region, {{4, 4, 0}, {4, 6, 0}, {6, 6, 0}, {6, 4, 0}}); // either way round
    // The 2 by 2 inner ring takes 4 off the 100.
    EXPECT_EQ(96, region.GetArea());
    addPart(region, {{20, 0, 0}, {21, 0, 0}, {21, 1, 0}, {20, 1, 0}});
    EXPECT_EQ(97, region.GetArea()) << "a ring beside the others adds";
    addPart(region, {{30, 0, 0}, {31, 0, 0}});
    EXPECT_EQ(97, region.GetArea()) << "two points enclose nothing";
}

TEST(QZGeoText3D, PartsAreCopiedInAndRefusedWithoutAnAnchor)
{
    QZR::QZGeoText3D text;
    QZR::QZSubText3D sub;
    sub.SetText(PLTX::PltxUnicodeString("ab"));
    sub.SetAngle(30);
    // The sub text is copied in together with its anchor.
    EXPECT_TRUE(text.AddSub({1, 2, 3}, sub));
    sub.SetText(PLTX::PltxUnicodeString("cd"));
    EXPECT_EQ(PLTX::PltxUnicodeString("ab"), text.GetSub(0)->GetText()) << "copied in";
    // An anchor with a NaN coordinate is refused.
    EXPECT_FALSE(text.AddSub({std::nan(""), 0, 0}, sub));
    // Index 0 puts the new part first and moves the earlier one to index 1.
    EXPECT_TRUE(text.InsertSub(0, {5, 5, 5}, sub));
    // With two parts, 2 would append and 3 is past the end.
    EXPECT_FALSE(text.InsertSub(3, {5, 5, 5}, sub));
    // Replaces the part at index 1, the one first added at (1, 2, 3).
    EXPECT_TRUE(text.SetSub(1, {7, 7, 7}, sub));
    EXPECT_FALSE(text.SetSub(2, {7, 7, 7}, sub));
    EXPECT_EQ(nullptr, text.GetSub(2));
    ExpectNear({7, 7, 7}, text.GetSubAnchor(1), kTolerance);
    // The box spans the two anchors, (5, 5, 5) and (7, 7, 7).
    EXPECT_EQ(QZBoundingBox(QZVector3d(5, 5, 5), QZVector3d(7, 7, 7)), text.GetBoundingBox());

    QZR::QZTextStyle* own = text.GetTextStyle();
    QZR::QZTextStyle style;
    style.SetHeight(12);
    text.SetTextStyle(style);
    // SetTextStyle copies into the style object the text already has.
    EXPECT_EQ(own, text.GetTextStyle());
    EXPECT_EQ(12, own->GetHeight());
    EXPECT_TRUE(text.DelSub(0));
    // After deleting index 0, only index 0 remains.
    EXPECT_FALSE(text.DelSub(1));
}

// The placemark owns its inner geometry, passes edits to it, and never holds itself.
TEST(QZGeoPlacemark, OwnsItsInnerGeometryAndFollowsIt)
{
    const int before = liveGeometries();
    {
        QZR::QZGeoPlacemark placemark;
        // An empty placemark is not valid.
        EXPECT_FALSE(placemark.IsValid());
        EXPECT_FALSE(placemark.SetGeometry(nullptr));
        EXPECT_FALSE(placemark.SetGeometry(&placemark));

        auto* point = new QZR::QZGeoPoint3D();
        point->SetX(3);
        ASSERT_TRUE(placemark.SetGeometry(point));
        EXPECT_TRUE(placemark.IsValid());
        EXPECT_EQ(point, placemark.GetInnestGeometry());
        EXPECT_TRUE(placemark.HoldsGeometry(point));

        point->SetY(4); // behind the placemark's back
        // The bounds reflect the change made directly on the point: (3, 4) on both corners.
        EXPECT_EQ(PLTX::PltxRect2D(3, 4, 3, 4), placemark.GetBounds());
        EXPECT_TRUE(placemark.Offset3D(1, 0, 2));
        EXPECT_EQ(4, point->GetX());
        // The offset reaches the point: x goes from 3 to 4 and z rises by 2.
        EXPECT_EQ(2, point->GetZ());

        auto* outer = new QZR::QZGeoPlacemark();
        outer->SetGeometry(new QZR::QZGeoPlacemark(placemark));
        // Five are live: the placemark, its point, outer, the copied placemark and the point
        // copied into it.
        EXPECT_EQ(5, liveGeometries() - before);
        auto* inner = static_cast<QZR::QZGeoPlacemark*>(outer->GetGeometry());
        EXPECT_NE(point, inner->GetGeometry()) << "a copy copies the inner geometry";
        EXPECT_EQ(inner->GetGeometry(), outer->GetInnestGeometry());
        EXPECT_FALSE(inner->SetGeometry(outer)) << "it would hold itself";

        // Holding outer is allowed because outer contains only a copy of placemark, not placemark
        // itself.
        ASSERT_TRUE(placemark.SetGeometry(outer));
        EXPECT_EQ(4, liveGeometries() - before) << "the point went with SetGeometry";
        placemark.SetGeometryNull();
        // SetGeometryNull deletes the whole held chain, leaving only placemark alive.
        EXPECT_EQ(1, liveGeometries() - before);
    }
    EXPECT_EQ(before, liveGeometries());
}

// Parts given with the flag true are the compound's; parts only shown are never deleted.
TEST(QZGeoCompound, OwnsWhatItIsGivenAndRefusesCycles)
{
    const int before = liveGeometries();
    auto shown = std::make_unique<QZR::QZGeoPoint3D>();
    {
        QZR::QZGeoCompound compound;
        // An empty compound is not valid.
        EXPECT_FALSE(compound.IsValid());
        auto* owned = new QZR::QZGeoPoint3D();
        EXPECT_TRUE(compound.AddCompound(owned, true));
        // false marks shown as only shown, so the compound will not delete it.
        EXPECT_TRUE(compound.AddCompound(shown.get(), false));
        EXPECT_FALSE(compound.AddCompound(owned, true)) << "held already";
        EXPECT_FALSE(compound.AddCompound(&compound, true)) << "itself";
        EXPECT_FALSE(compound.AddCompound(nullptr, true));

        auto* nested = new QZR::QZGeoCompound();
        // nested goes first, so the order becomes nested, owned, shown.
        ASSERT_TRUE(compound.InsertCompound(0, nested));
        EXPECT_FALSE(nested->AddCompound(&compound, false)) << "would hold its holder";
        // The stack point outside counts among the live geometries; together with compound, owned,
        // the new point and shown it makes the five counted below.
        QZR::QZGeoPoint3D outside;
        EXPECT_FALSE(compound.InsertCompound(4, &outside)) << "beyond the end";
        EXPECT_EQ(3, compound.GetSubCount());
        EXPECT_EQ(nested, compound.GetGeometry(0));
        EXPECT_EQ(nullptr, compound.GetGeometry(3));

        ASSERT_TRUE(compound.SetCompound(0, new QZR::QZGeoPoint3D()));
        EXPECT_TRUE(compound.RemoveGeometry(2, true)) << "shown: taken out, not deleted";
        EXPECT_FALSE(compound.RemoveGeometry(2, true));
        EXPECT_EQ(5, liveGeometries() - before) << "the nested compound went with SetCompound";
    }
    EXPECT_EQ(1, liveGeometries() - before) << "only the shown point is left";
}

TEST(QZGeoCompound, CopiesDeeplyAndAdjustFlattensWhatItOwns)
{
    const int before = liveGeometries();
    auto shown = std::make_unique<QZR::QZGeoCompound>();
    // shown owns its single point, so it and that point outlive the inner scope and are the two
    // counted at the end.
    shown->AddCompound(new QZR::QZGeoPoint3D(), true);
    {
        QZR::QZGeoCompound compound;
        auto* nested = new QZR::QZGeoCompound();
        auto* a = new QZR::QZGeoPoint3D();
        auto* cleared = new QZR::QZGeoPoint3D();
        // cleared becomes invalid, which is what Adjust(true) later removes.
        cleared->Clear();
        nested->AddCompound(a, true);
        nested->AddCompound(cleared, true);
        compound.AddCompound(nested, true);
        compound.AddCompound(shown.get(), false);

        QZR::QZGeoCompound copy(compound);
        EXPECT_EQ(2, copy.GetSubCount());
        // The copy holds new parts, not the originals.
        EXPECT_NE(nested, copy.GetGeometry(0));
        EXPECT_NE(shown.get(), copy.GetGeometry(1)) << "shown parts are copied too";

        // Adjust(false) replaces the owned nested compound by its parts, giving a, cleared, shown.
        compound.Adjust(false);
        ASSERT_EQ(3, compound.GetSubCount());
        EXPECT_EQ(a, compound.GetGeometry(0));
        EXPECT_EQ(shown.get(), compound.GetGeometry(2)) << "a shown compound stays whole";
        EXPECT_EQ(1, shown->GetSubCount());
        compound.Adjust(true);
        EXPECT_EQ(2, compound.GetSubCount()) << "the cleared point went";
    }
    // Only shown and its point remain; the compound, its copy and every part they owned are gone.
    EXPECT_EQ(2, liveGeometries() - before);
}

TEST(QZGeoCompound, BoundsCoverThePartsOnceMarkedDirty)
{
    QZR::QZGeoCompound compound;
    auto* point = new QZR::QZGeoPoint3D();
    auto* line = new QZR::QZGeoLine3D();
    const std::vector<PltxPoint3D> points = {{2, 3, 0}, {4, -1, 0}};
    line->AddSub(points.data(), 2);
    compound.AddCompound(point, true);
    compound.AddCompound(line, true);
    // The default point sits at (0, 0) and the line spans x 2 to 4 and y -1 to 3, so together they
    // give left 0, top 3, right 4, bottom -1.
    EXPECT_EQ(PLTX::PltxRect2D(0, 3, 4, -1), compound.GetBounds());

    point->SetX(-5);
    EXPECT_EQ(PLTX::PltxRect2D(0, 3, 4, -1), compound.GetBounds()) << "cached";
    compound.SetBoundsDirty(true);
    EXPECT_EQ(PLTX::PltxRect2D(-5, 3, 4, -1), compound.GetBounds());
    EXPECT_TRUE(compound.Offset(1, 1));
    // Offset moves each part, taking the point to (-4, 1), where the hit test below finds it
    // within 0.1.
    EXPECT_EQ(-4, point->GetX());
    EXPECT_TRUE(compound.HitTest(PLTX::PltxPoint2D(-4, 1), 0.1));
}
