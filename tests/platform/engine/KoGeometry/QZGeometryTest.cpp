/*
 * Exercises plane edits, cached bounds and cloning of geometries, comparing coordinates within
 * kTolerance. Mirror and Rotate move a point while keeping its height. QZGeoText bounds come from
 * its text style and stay cached until the geometry's own edit or SetBoundsDirty.
 * QZGeometryManager::CloneGeometry returns a deep copy, or null on null input or while
 * SetCloneFails is on.
 */
#include "ExpectNear.h"

#include <KoGeometry/QZGeoText.h>
#include <KoGeometry/QZGeometryManager.h>
#include <KoGeometry3D/QZGeoPoint3D.h>
#include <gtest/gtest.h>
#include <memory>

using PLTX::PltxPoint2D;
using PLTX::PltxRect2D;

namespace
{
using gavrona::testsupport::ExpectNear;
constexpr double kTolerance = 1e-9;

} // namespace

// The plane edits move every defining point; heights stay.
TEST(QZGeometry, PlaneEditsMoveThePoints)
{
    QZR::QZGeoPoint3D point;
    point.SetX(2);
    point.SetY(0);
    point.SetZ(7);
    // Mirroring (2, 0) across y = x swaps its coordinates to (0, 2).
    EXPECT_TRUE(point.Mirror(PltxPoint2D(0, 0), PltxPoint2D(1, 1))); // the line y = x
    ExpectNear(PltxPoint2D(0, 2), PltxPoint2D(point.GetX(), point.GetY()), kTolerance);
    EXPECT_EQ(7, point.GetZ());
    EXPECT_FALSE(point.Mirror(PltxPoint2D(1, 1), PltxPoint2D(1, 1))) << "no line";

    EXPECT_TRUE(point.Rotate(PltxPoint2D(0, 0), -90));
    // Turning (0, 2) by -90 degrees, clockwise, about the origin gives (2, 0).
    ExpectNear(PltxPoint2D(2, 0), PltxPoint2D(point.GetX(), point.GetY()), kTolerance);
    EXPECT_FALSE(point.Inflate(1, 1)) << "a point has no extent to scale";

    point.Clear();
    EXPECT_FALSE(point.IsValid());
    EXPECT_FALSE(point.Offset(1, 1));
    EXPECT_FALSE(point.HitTest(PltxPoint2D(0, 0), 1e9));
}

// Bounds are cached and recomputed after the geometry's own edits or when marked dirty.
TEST(QZGeometry, BoundsFollowTheShape)
{
    QZR::QZGeoText text;
    text.SetText(PLTX::PltxUnicodeString("ab"));
    text.GetTextStyle()->SetHeight(3);
    text.GetTextStyle()->SetWidth(2);
    // Two characters of width 2 give 4 across, and the height 3 gives top 3; the rectangle reads
    // left, top, right, bottom.
    EXPECT_EQ(PltxRect2D(0, 3, 4, 0), text.GetBounds());

    text.GetTextStyle()->SetWidth(5); // behind the geometry's back
    EXPECT_EQ(PltxRect2D(0, 3, 4, 0), text.GetBounds()) << "cached";
    text.SetBoundsDirty(true);
    // With width 5 the two characters span 10.
    EXPECT_EQ(PltxRect2D(0, 3, 10, 0), text.GetBounds());

    EXPECT_TRUE(text.Inflate(1, 1));
    // Inflate(1, 1) pushes each side out by one.
    EXPECT_EQ(PltxRect2D(-1, 4, 11, -1), text.GetBounds());

    // A flipped rectangle gives the text negative sizes: its box is turned over.
    EXPECT_TRUE(text.Resize(PltxRect2D(8, 0, 4, 6)));
    // The target spans right minus left, 4 - 8 = -4, over two characters, so each is -2 wide; top
    // minus bottom, 0 - 6, gives the height -6.
    EXPECT_EQ(-2, text.GetTextStyle()->GetWidth());
    EXPECT_EQ(-6, text.GetTextStyle()->GetHeight());
    EXPECT_EQ(PltxRect2D(4, 6, 8, 0), text.GetBounds());
}

TEST(QZGeometryManager, CloneGivesAnIndependentCopyOrNothing)
{
    QZR::QZGeoPoint3D point;
    point.SetID(5);
    point.SetX(1);
    std::unique_ptr<QZR::QZGeometry> copy(QZR::QZGeometryManager::CloneGeometry(&point));
    ASSERT_TRUE(copy);
    EXPECT_EQ(101, copy->GetType());
    EXPECT_EQ(5, copy->GetID());
    // The copy is a new object with its own serial, even though its ID is copied.
    EXPECT_NE(point.GetObjectSerial(), copy->GetObjectSerial());
    point.SetX(9);
    EXPECT_EQ(1, static_cast<QZR::QZGeoPoint3D&>(*copy).GetX());

    EXPECT_EQ(nullptr, QZR::QZGeometryManager::CloneGeometry(nullptr));
    QZR::QZGeometryManager::SetCloneFails(true);
    EXPECT_EQ(nullptr, QZR::QZGeometryManager::CloneGeometry(&point));
    // The failure switch is static and would make clones in later tests fail if left on.
    QZR::QZGeometryManager::SetCloneFails(false);
}
