#pragma once

#include <KoBase/PltxColor.h>
#include <cstdint>

namespace PLTX
{
/// How an element is drawn: its point symbol, its line and its fill.
///
/// A plain value record: copying and assignment copy every member, and equality compares
/// every member exactly. An element uses the group that matches its style dimension (0 point,
/// 1 line, 2 area) and keeps the others unchanged. Sizes and widths are millimetres on the
/// output; colours are packed as PltxColor.h describes.
class PltxStyle
{
public:
    // Point symbol.
    /// Symbol code; 0 is the plain dot.
    int32_t symbolId = 0;
    /// Symbol size in millimetres.
    double symbolSize = 2.0;
    /// Symbol rotation in degrees, counter-clockwise.
    double symbolAngle = 0.0;
    /// Symbol colour; opaque black by default.
    uint32_t symbolColor = PLTXRGB(0, 0, 0);

    // Line.
    /// Line pattern code; 0 is the solid line.
    int32_t lineId = 0;
    /// Line width in millimetres.
    double lineWidth = 0.1;
    /// Line colour; opaque black by default.
    uint32_t lineColor = PLTXRGB(0, 0, 0);

    // Fill.
    /// Fill pattern code; 0 is the solid fill in the fore colour.
    int32_t fillId = 0;
    /// Fill colour, and the colour of a pattern's strokes; opaque white by default.
    uint32_t fillForeColor = PLTXRGB(255, 255, 255);
    /// Colour between a pattern's strokes; opaque white by default.
    uint32_t fillBackColor = PLTXRGB(255, 255, 255);
    /// Whether the back colour is painted; false leaves the gaps of a pattern clear.
    bool fillBackOpaque = false;

    friend bool operator==(const PltxStyle& a, const PltxStyle& b);
    friend bool operator!=(const PltxStyle& a, const PltxStyle& b) { return !(a == b); }
};

} // namespace PLTX
