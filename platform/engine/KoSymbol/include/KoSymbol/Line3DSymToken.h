#pragma once

#include <cstdint>

namespace QZR
{
/// One token of a 3D line symbol's pattern, repeated along the line: the marker symbol it
/// places (its code; 0 for a gap) and the length of line it takes, in metres.
struct Line3DSymToken
{
    int32_t m_nMarkerCode = 0;
    double m_dLength = 0.0;
};

} // namespace QZR
