#pragma once

#include <gtest/gtest.h>
#include <type_traits>
#include <utility>

namespace gavrona::testsupport
{
template <class T, class = void> struct HasZ : std::false_type
{
};
template <class T> struct HasZ<T, std::void_t<decltype(std::declval<T>().z)>> : std::true_type
{
};

/// Expects x, y and (where the type has it) z of `actual` each within `tolerance` of those of
/// `expected`.
template <class Point> void ExpectNear(const Point& actual, const Point& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    if constexpr (HasZ<Point>::value)
    {
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
}

} // namespace gavrona::testsupport
