/*
 * Text element with type code 7 and style dimension -1, holding points, strings, values and a text
 * style.
 */
#include <KoElement/PltxElemText.h>

namespace PLTX
{
int PltxElemText::GetType() const
{
    return 7;
}

int PltxElemText::GetStyleDimension() const
{
    return -1;
}

// The four parts are stored as given, with no check that the three arrays have matching lengths.
bool PltxElemText::Make(const PltxArray<PltxPoint2D>& newPoints,
                        const PltxArray<PltxUnicodeString>& newTexts,
                        const PltxArray<double>& newValues,
                        const PltxTextStyle& newTextStyle)
{
    points = newPoints;
    texts = newTexts;
    values = newValues;
    textStyle = newTextStyle;
    return true;
}

bool PltxElemText::Make(const PltxElemText* other)
{
    // A null source returns false and leaves every part unchanged.
    return other ? Make(other->points, other->texts, other->values, other->textStyle) : false;
}

} // namespace PLTX
