/*
 * Defines equality for text styles: two styles are equal only when all sixteen fields match, from
 * face name, charset and size through colors and the italic, underline, strikeout, shadow, outline
 * and fixed-size flags.
 */
#include <KoBase/PltxTextStyle.h>

namespace PLTX
{
bool operator==(const PltxTextStyle& a, const PltxTextStyle& b)
{
    return a.faceName == b.faceName && a.charset == b.charset && a.height == b.height &&
           a.width == b.width && a.angle == b.angle && a.weight == b.weight && a.align == b.align &&
           a.foreColor == b.foreColor && a.backColor == b.backColor &&
           a.backOpaque == b.backOpaque && a.italic == b.italic && a.underline == b.underline &&
           a.strikeout == b.strikeout && a.shadow == b.shadow && a.outline == b.outline &&
           a.fixedSize == b.fixedSize;
}

} // namespace PLTX
