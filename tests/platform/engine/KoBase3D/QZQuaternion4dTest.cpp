/*
 * Checks the quaternion type against the matrix rotation. For each axis and angle in a fixed
 * table, the quaternion must have length one and must turn a point as the rotation matrix does,
 * both directly and through its own matrix, and its conjugate must undo the turn. Further tests
 * fix the order in which a product applies its factors, and what a zero axis or a zero quaternion
 * gives.
 */
#include "ExpectNear.h"

#include <KoBase3D/QZQuaternion4d.h>
#include <gtest/gtest.h>

using QZR::QZMatrix4d;
using QZR::QZQuaternion4d;
using QZR::QZVector3d;

namespace
{
using gavrona::testsupport::ExpectNear;
// One absolute tolerance for every vector comparison; the points and axes here have components of
// a few units, so round-off stays far below it.
constexpr double kTolerance = 1e-12;

// The axes need not have unit length, as {1, 2, 3} and {-4, 0.5, 2} show, yet the test expects a
// unit quaternion from each.
struct Turn
{
    QZVector3d axis;
    double radians;
};
// Positive and negative angles, the last just under a half turn, on both aligned and skewed axes.
const Turn kTurns[] = {
    {{0, 0, 1}, 1.5707963267948966},
    {{1, 0, 0}, -0.3},
    {{1, 2, 3}, 2.5},
    {{-4, 0.5, 2}, 3.1},
};
} // namespace

TEST(QZQuaternion4d, RotationsAgreeWithTheMatrixRotation)
{
    const QZVector3d point(0.3, -1.2, 2.5);
    for (const Turn& turn : kTurns)
    {
        // The angle alone labels a failure, since it differs in every entry.
        SCOPED_TRACE(turn.radians);
        const QZQuaternion4d q = QZQuaternion4d::FromAxisAngle(turn.axis, turn.radians);
        const QZMatrix4d m = QZMatrix4d::Rotation(turn.axis, turn.radians);
        EXPECT_NEAR(q.Length(), 1, 1e-12);
        ExpectNear(q.Rotate(point), m.Transform(point), kTolerance);
        ExpectNear(q.ToMatrix().Transform(point), m.Transform(point), kTolerance);
        // The conjugate serves as the inverse, which holds only for a unit quaternion, as the
        // length check above requires.
        ExpectNear(q.Conjugate().Rotate(q.Rotate(point)), point, kTolerance);
    }
}

TEST(QZQuaternion4d, ProductTurnsByTheRightFactorFirst)
{
    const QZQuaternion4d a = QZQuaternion4d::FromAxisAngle(kTurns[1].axis, kTurns[1].radians);
    const QZQuaternion4d b = QZQuaternion4d::FromAxisAngle(kTurns[2].axis, kTurns[2].radians);
    const QZVector3d point(1, 2, 3);
    ExpectNear((a * b).Rotate(point), a.Rotate(b.Rotate(point)), kTolerance);
    ExpectNear((a * b).ToMatrix().Transform(point),
               (a.ToMatrix() * b.ToMatrix()).Transform(point),
               kTolerance);
}

TEST(QZQuaternion4d, DegenerateInputsGiveTheIdentity)
{
    // A zero axis gives exactly the default-constructed quaternion, compared exactly rather than
    // within tolerance.
    EXPECT_EQ(QZQuaternion4d::FromAxisAngle({0, 0, 0}, 1), QZQuaternion4d());
    EXPECT_TRUE(QZQuaternion4d(0, 0, 0, 0).ToMatrix().IsIdentity());
    QZQuaternion4d zero(0, 0, 0, 0);
    // Normalize returns 0 for the zero quaternion, and the next line requires the components to
    // stay at zero.
    EXPECT_EQ(zero.Normalize(), 0);
    EXPECT_EQ(zero, QZQuaternion4d(0, 0, 0, 0));
    // A quaternion that is not of length 1 still gives a pure rotation matrix.
    const QZQuaternion4d scaled(0, 0, 2 * 0.7071067811865476, 2 * 0.7071067811865476);
    // The scaled quaternion has length 2, yet (1,0,0) must land on (0,1,0) with length one, a
    // quarter turn with no stretch.
    ExpectNear(scaled.ToMatrix().Transform({1, 0, 0}), {0, 1, 0}, kTolerance);
}
