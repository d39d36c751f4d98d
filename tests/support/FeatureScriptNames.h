/*
 * Builds the expected script members of a 3D feature: a fixed list of the names and access kinds
 * every feature shares, with the caller's own members appended after it.
 */
#pragma once

#include "ScriptNames.h"

#include <vector>

namespace gavrona::testsupport
{
/// The script names of every 3D feature, followed by `own`.
inline std::vector<FB::JSAPIAuto::MemberInfo>
Feature3DNamesAnd(const std::vector<FB::JSAPIAuto::MemberInfo>& own = {})
{
    // Fourteen shared entries, so the first of `own` lands at index 14.
    std::vector<FB::JSAPIAuto::MemberInfo> names = {
        {"ID", kGetSet},
        {"Geometry", kGetSet},
        {"Type", kGet},
        {"Description", kGetSet},
        {"Name", kGetSet},
        {"IsVisible", kGetSet},
        {"Camera", kGetSet},
        {"VisibleDistance", kGetSet},
        {"UpdateData", kMethod},
        {"Clone", kMethod},
        {"GetQZRenderObject", kMethod},
        {"SetQZRenderObject", kMethod},
        {"SetAutoRelease", kMethod},
        {"GetAutoRelease", kMethod},
    };
    // Appending keeps `own` in its given order.
    names.insert(names.end(), own.begin(), own.end());
    return names;
}

} // namespace gavrona::testsupport
