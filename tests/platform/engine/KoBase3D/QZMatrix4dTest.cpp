/*
 * Checks the 4x4 matrix: identity on construction, range-checked element access, the basic
 * transforms, product order, inverse and determinant, and the divide by w. ExpectNear compares
 * vectors within kTolerance, and ExpectIdentity checks all 16 entries, naming the row and column
 * that fails.
 */
#include "ExpectNear.h"

#include <KoBase3D/QZMatrix4d.h>
#include <cmath>
#include <gtest/gtest.h>

using QZR::QZMatrix4d;
using QZR::QZVector3d;

namespace
{
using gavrona::testsupport::ExpectNear;
constexpr double kTolerance = 1e-12;

constexpr double kHalfPi = 1.5707963267948966;

void ExpectIdentity(const QZMatrix4d& m)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(m.Get(row, column), row == column ? 1.0 : 0.0, 1e-12)
                << "at " << row << "," << column;
}
} // namespace

TEST(QZMatrix4d, StartsAsIdentityAndIgnoresIndexesOutOfRange)
{
    QZMatrix4d m;
    EXPECT_TRUE(m.IsIdentity());
    EXPECT_EQ(m.Transform(QZVector3d(1, 2, 3)), QZVector3d(1, 2, 3));
    // Writes outside rows and columns 0 to 3 are dropped, and such reads give 0.
    m.Set(4, 0, 9);
    m.Set(0, -1, 9);
    EXPECT_TRUE(m.IsIdentity());
    EXPECT_EQ(m.Get(0, 4), 0);
    EXPECT_EQ(m.Get(-1, 0), 0);
}

TEST(QZMatrix4d, BasicTransformsMovePoints)
{
    struct Case
    {
        const char* name;
        QZMatrix4d matrix;
        QZVector3d point;
        QZVector3d expected;
    };
    // The x axis given with length 2 must act as a unit axis. 2.0943951023931957 is a third of a
    // turn, which carries x onto y about the diagonal. A zero axis leaves points where they were.
    const Case cases[] = {
        {"translation", QZMatrix4d::Translation({1, -2, 3}), {1, 1, 1}, {2, -1, 4}},
        {"scaling", QZMatrix4d::Scaling({2, 3, -1}), {1, 1, 1}, {2, 3, -1}},
        {"quarter turn about z", QZMatrix4d::Rotation({0, 0, 1}, kHalfPi), {1, 0, 0}, {0, 1, 0}},
        {"quarter turn about x", QZMatrix4d::Rotation({2, 0, 0}, kHalfPi), {0, 1, 0}, {0, 0, 1}},
        {"quarter turn about y", QZMatrix4d::Rotation({0, 1, 0}, kHalfPi), {0, 0, 1}, {1, 0, 0}},
        {"third turn about the diagonal",
         QZMatrix4d::Rotation({1, 1, 1}, 2.0943951023931957),
         {1, 0, 0},
         {0, 1, 0}},
        {"zero axis", QZMatrix4d::Rotation({0, 0, 0}, 1), {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectNear(c.matrix.Transform(c.point), c.expected, kTolerance);
    }
}

TEST(QZMatrix4d, ProductsApplyTheRightFactorFirst)
{
    const QZMatrix4d move = QZMatrix4d::Translation({10, 0, 0});
    const QZMatrix4d scale = QZMatrix4d::Scaling({2, 2, 2});
    // The right factor acts first: scaling (1,1,1) gives (2,2,2), then moving gives (12,2,2); the
    // other order moves to (11,1,1), then scales to (22,2,2).
    ExpectNear((move * scale).Transform({1, 1, 1}), {12, 2, 2}, kTolerance);
    ExpectNear((scale * move).Transform({1, 1, 1}), {22, 2, 2}, kTolerance);

    QZMatrix4d built;
    // Translate then Scale multiply on the right, so the built matrix equals move * scale.
    built.Translate({10, 0, 0});
    built.Scale({2, 2, 2});
    EXPECT_EQ(built, move * scale);

    // Directions ignore the translation.
    ExpectNear((move * scale).TransformVector({1, 0, 0}), {2, 0, 0}, kTolerance);
}

TEST(QZMatrix4d, InverseUndoesTheTransformAndSingularMatricesHaveNone)
{
    QZMatrix4d m = QZMatrix4d::Translation({3, -4, 5});
    m.Rotate({1, 2, 3}, 0.7);
    m.Scale({2, 0.5, 4});
    QZMatrix4d inverse;
    ASSERT_TRUE(m.GetInverse(inverse));
    ExpectIdentity(m * inverse);
    ExpectIdentity(inverse * m);
    ExpectNear(inverse.Transform(m.Transform({1, 2, 3})), {1, 2, 3}, kTolerance);
    // The rotation contributes a determinant of 1, leaving the product of the scale factors, 4.
    EXPECT_NEAR(m.Determinant(), 2 * 0.5 * 4, 1e-12);

    const QZMatrix4d flat = QZMatrix4d::Scaling({1, 0, 1});
    QZMatrix4d untouched = QZMatrix4d::Translation({7, 7, 7});
    // A failed inverse leaves the output matrix as it was.
    EXPECT_FALSE(flat.GetInverse(untouched));
    EXPECT_EQ(untouched, QZMatrix4d::Translation({7, 7, 7}));
}

TEST(QZMatrix4d, ProjectiveRowDividesByW)
{
    QZMatrix4d m;
    m.Set(3, 2, 1); // w = z
    m.Set(3, 3, 0);
    // (4,6,2) has w = 2, so dividing gives (2,3,1).
    ExpectNear(m.Transform({4, 6, 2}), {2, 3, 1}, kTolerance);
    EXPECT_EQ(m.Transposed().Get(2, 3), 1);
}
