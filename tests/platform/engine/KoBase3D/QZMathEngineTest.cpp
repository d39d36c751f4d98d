/*
 * Checks heading arithmetic on radians, passing every degree case through DegreesToRadians and
 * back, so the conversions are exercised along with ShortTurn and WrappedHeading.
 */
#include <KoBase3D/QZMathEngine.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{
using QZR::QZMathEngine;

TEST(QZMathEngineTest, HeadingsTurnTheShortWayRoundAndStayWithinOneCircle)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // ShortTurn gives the signed turn the smaller way round, so 350 to 10 is +20 rather than -340,
    // and -720 to 45 is +45; a NaN or infinite heading gives no turn.
    const struct
    {
        double fromDegrees;
        double toDegrees;
        double turnDegrees;
    } turns[] = {
        {350.0, 10.0, 20.0},
        {10.0, 350.0, -20.0},
        {0.0, 90.0, 90.0},
        {-720.0, 45.0, 45.0},
        {0.0, nan, 0.0},
        {inf, 0.0, 0.0},
    };
    for (const auto& t : turns)
    {
        SCOPED_TRACE(std::to_string(t.fromDegrees) + " to " + std::to_string(t.toDegrees));
        EXPECT_NEAR(QZMathEngine::DegreesToRadians(t.turnDegrees),
                    QZMathEngine::ShortTurn(QZMathEngine::DegreesToRadians(t.fromDegrees),
                                            QZMathEngine::DegreesToRadians(t.toDegrees)),
                    1e-12);
    }

    // WrappedHeading brings any heading onto one circle counted from 0, so -10 becomes 350, 370
    // becomes 10 and -720 becomes 0.
    const struct
    {
        double headingDegrees;
        double wrappedDegrees;
    } headings[] = {{-10.0, 350.0}, {370.0, 10.0}, {0.0, 0.0}, {-720.0, 0.0}};
    for (const auto& h : headings)
    {
        SCOPED_TRACE(h.headingDegrees);
        EXPECT_NEAR(h.wrappedDegrees,
                    QZMathEngine::RadiansToDegrees(QZMathEngine::WrappedHeading(
                        QZMathEngine::DegreesToRadians(h.headingDegrees))),
                    1e-9);
    }
}
} // namespace
