/*
 * Defines equality for symbol, line and fill styles: two styles are equal only when every one of
 * the eleven fields listed below matches.
 */
#include <KoBase/PltxStyle.h>

namespace PLTX
{
// Compares with each field's own ==, so color fields follow whatever equality their type defines.
bool operator==(const PltxStyle& a, const PltxStyle& b)
{
    return a.symbolId == b.symbolId && a.symbolSize == b.symbolSize &&
           a.symbolAngle == b.symbolAngle && a.symbolColor == b.symbolColor &&
           a.lineId == b.lineId && a.lineWidth == b.lineWidth && a.lineColor == b.lineColor &&
           a.fillId == b.fillId && a.fillForeColor == b.fillForeColor &&
           a.fillBackColor == b.fillBackColor && a.fillBackOpaque == b.fillBackOpaque;
}

} // namespace PLTX
