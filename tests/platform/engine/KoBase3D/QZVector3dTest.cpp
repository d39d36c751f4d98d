/*
 * Pins down the behaviour of the three-component vector: it starts at the origin, equality is
 * exact rather than tolerant, arithmetic works component by component with a scalar on either
 * side, and dot, cross, length and distance give exact small-integer results. Normalisation is
 * checked for its return value, its result, and its handling of zero and infinite vectors, neither
 * of which may turn into NaN.
 */
#include "ExpectNear.h"

#include <KoBase3D/QZVector3d.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using QZR::QZVector3d;

namespace
{
using gavrona::testsupport::ExpectNear;
// Needed only for the normalised vector, whose 0.6 and 0.8 are not exact in binary.
constexpr double kTolerance = 1e-12;

} // namespace

TEST(QZVector3d, StartsAtTheOriginAndComparesExactly)
{
    const QZVector3d zero;
    EXPECT_EQ(zero, QZVector3d(0, 0, 0));
    EXPECT_FALSE(zero.IsRealNaN());
    // A difference of 1e-10 in one component is enough for inequality, so == compares without any
    // tolerance.
    EXPECT_NE(QZVector3d(1, 2, 3), QZVector3d(1, 2, 3.0000000001));
    // One NaN component is enough for IsRealNaN to report true.
    EXPECT_TRUE(QZVector3d(1, std::nan(""), 3).IsRealNaN());
}

TEST(QZVector3d, Arithmetic)
{
    const QZVector3d a(1, 2, 3);
    const QZVector3d b(-4, 5, 0.5);
    EXPECT_EQ(a + b, QZVector3d(-3, 7, 3.5));
    EXPECT_EQ(a - b, QZVector3d(5, -3, 2.5));
    EXPECT_EQ(a * 2, QZVector3d(2, 4, 6));
    // A scalar on the left must give the same vector as one on the right.
    EXPECT_EQ(2 * a, a * 2);
    EXPECT_EQ(a / 2, QZVector3d(0.5, 1, 1.5));
    EXPECT_EQ(-a, QZVector3d(-1, -2, -3));
    // (1·-4) + (2·5) + (3·0.5) = 7.5.
    EXPECT_DOUBLE_EQ(a.Dot(b), -4 + 10 + 1.5);
    // 9 + 16 + 144 = 169, whose root is 13.
    EXPECT_DOUBLE_EQ(QZVector3d(3, 4, 12).Length(), 13);
    // The difference is (3, 4, 0), of length 5.
    EXPECT_DOUBLE_EQ(QZVector3d(1, 1, 1).Distance(QZVector3d(4, 5, 1)), 5);
}

TEST(QZVector3d, CrossProductIsRightHanded)
{
    struct Case
    {
        QZVector3d a;
        QZVector3d b;
        QZVector3d expected;
    };
    // Cyclic pairs of unit axes, one reversed pair giving -z, a general case (3·7−4·6, 4·2·... )
    // worked as (21−24, 20−14, 12−15) = (−3, 6, −3), and parallel vectors giving zero.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{2, 3, 4}, {5, 6, 7}, {-3, 6, -3}},
        {{2, 3, 4}, {4, 6, 8}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.a.x << "," << c.a.y << "," << c.a.z);
        EXPECT_EQ(c.a.Cross(c.b), c.expected);
        // The product must be perpendicular to its first factor; exact zero is expected because
        // these integer inputs give exact products.
        EXPECT_DOUBLE_EQ(c.a.Cross(c.b).Dot(c.a), 0);
    }
}

TEST(QZVector3d, NormalizeScalesToOneAndLeavesZeroAlone)
{
    QZVector3d v(0, 3, 4);
    // Normalize returns the length before scaling: (0, 3, 4) gives 5 and becomes (0, 0.6, 0.8).
    EXPECT_DOUBLE_EQ(v.Normalize(), 5);
    ExpectNear(v, QZVector3d(0, 0.6, 0.8), kTolerance);
    EXPECT_DOUBLE_EQ(v.Length(), 1);

    QZVector3d zero;
    // Zero returns a length of 0, stays the zero vector and must not become NaN.
    EXPECT_EQ(zero.Normalize(), 0);
    EXPECT_EQ(zero, QZVector3d());
    EXPECT_FALSE(zero.IsRealNaN());
    // Normalized also gives the zero vector back for zero.
    EXPECT_EQ(QZVector3d().Normalized(), QZVector3d());

    QZVector3d infinite(std::numeric_limits<double>::infinity(), 0, 0);
    infinite.Normalize();
    // For an infinite component only the absence of NaN is required, not any particular result.
    EXPECT_FALSE(infinite.IsRealNaN());
}
