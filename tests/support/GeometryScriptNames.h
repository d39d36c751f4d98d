/*
 * Builds expected script member lists for geometries in layers: GeometryNamesAnd holds the names
 * every geometry shares and appends the caller's own, while Geometry3DNamesAnd passes the 3D-only
 * names as that own list, then appends its caller's, giving geometry, then 3D, then own.
 */
#pragma once

#include "ScriptNames.h"

#include <vector>

namespace gavrona::testsupport
{
/// The script names of every geometry, followed by `own`.
inline std::vector<FB::JSAPIAuto::MemberInfo>
GeometryNamesAnd(const std::vector<FB::JSAPIAuto::MemberInfo>& own = {})
{
    std::vector<FB::JSAPIAuto::MemberInfo> names = {
        {"ID", kGetSet},
        {"Type", kGet},
        {"Bounds", kGet},
        {"InnerPoint", kGet},
        {"IsEmpty", kGet},
        {"IsValid", kGet},
        {"FromXML", kMethod},
        {"HitTest", kMethod},
        {"Mirror", kMethod},
        {"Offset", kMethod},
        {"Resize", kMethod},
        {"Rotate", kMethod},
        {"Inflate", kMethod},
        {"SetEmpty", kMethod},
        {"GetQZGeoObject", kMethod},
        {"SetQZGeoObject", kMethod},
        {"Clone", kMethod},
        {"SetAutoRelease", kMethod},
        {"GetAutoRelease", kMethod},
    };
    names.insert(names.end(), own.begin(), own.end());
    return names;
}

/// The script names of every geometry, then those of every 3D geometry, followed by `own`.
inline std::vector<FB::JSAPIAuto::MemberInfo>
Geometry3DNamesAnd(const std::vector<FB::JSAPIAuto::MemberInfo>& own)
{
    // Nesting the 3D list as GeometryNamesAnd's own puts its sixteen entries right after the
    // nineteen shared ones, so a 3D geometry's own members start at index 35.
    std::vector<FB::JSAPIAuto::MemberInfo> names = GeometryNamesAnd({
        {"Style3D", kGetSet},
        {"BoundingBox", kGet},
        {"InnerPoint3D", kGet},
        {"Position", kGetSet},
        {"RotationX", kGetSet},
        {"RotationY", kGetSet},
        {"RotationZ", kGetSet},
        {"ScaleX", kGetSet},
        {"ScaleY", kGetSet},
        {"ScaleZ", kGetSet},
        {"Volume", kGet},
        {"Mirror3D", kMethod},
        {"Offset3D", kMethod},
        {"Resize3D", kMethod},
        {"Rotate3D", kMethod},
        {"Inflate3D", kMethod},
    });
    // Unlike GeometryNamesAnd, `own` has no default here, so callers always pass a list, even an
    // empty one.
    names.insert(names.end(), own.begin(), own.end());
    return names;
}

} // namespace gavrona::testsupport
