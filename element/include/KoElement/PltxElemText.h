#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxPoint2D.h>
#include <KoBase/PltxTextStyle.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoElement/PltxElement.h>

namespace PLTX
{
/// A text: anchor points, strings and values side by side, drawn with one text style.
///
/// The three arrays are kept as given; their lengths are not checked against each other.
class PltxElemText : public PltxElement
{
public:
    /// The type code, 7.
    int GetType() const override;
    /// The style dimension, -1 (no single style kind).
    int GetStyleDimension() const override;

    /// Replaces the three arrays (grow steps included) and the text style; an array argument
    /// that is the element's own member leaves that member as it is. Always true.
    bool Make(const PltxArray<PltxPoint2D>& newPoints,
              const PltxArray<PltxUnicodeString>& newTexts,
              const PltxArray<double>& newValues,
              const PltxTextStyle& newTextStyle);
    /// Copies the other text's arrays and text style; tag, style and bounds stay. False and no
    /// change when other is null.
    bool Make(const PltxElemText* other);

    /// The anchor points in order.
    PltxArray<PltxPoint2D> points;
    /// The strings in order.
    PltxArray<PltxUnicodeString> texts;
    /// Values kept beside the strings for the drawing engine.
    PltxArray<double> values;
    /// How the strings are drawn.
    PltxTextStyle textStyle;
};

} // namespace PLTX
