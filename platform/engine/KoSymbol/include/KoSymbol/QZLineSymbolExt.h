#pragma once

#include <cstdint>

namespace QZR
{
/// A line symbol with markers set along the line. The plug-in passes only its token records.
class QZLineSymbolExt
{
public:
    /// One marker of the pattern: its symbol code, its distance from the start of the pattern
    /// and its offset to the left of the line (millimetres), and its turn against the line's
    /// direction (degrees).
    struct QZExtTokenData
    {
        int32_t m_nMarkerCode = 0;
        double m_dPosition = 0.0;
        double m_dOffset = 0.0;
        double m_dAngle = 0.0;
    };
};

} // namespace QZR
