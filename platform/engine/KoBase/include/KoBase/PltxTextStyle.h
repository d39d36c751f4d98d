#pragma once

#include <KoBase/PltxCharset.h>
#include <KoBase/PltxColor.h>
#include <KoBase/PltxUnicodeString.h>
#include <cstdint>

namespace PLTX
{
/// How a text is drawn: its font, size, colours and alignment.
///
/// A plain value record: copying and assignment copy every member, and equality compares
/// every member exactly (the face name by code units). Sizes are millimetres on the output;
/// colours are packed as PltxColor.h describes.
class PltxTextStyle
{
public:
    /// Font face name; empty selects the renderer's default face.
    PltxUnicodeString faceName;
    /// Character set of the font; `PLTXCharset::Default` unless set.
    PLTXCharset::Charset charset = PLTXCharset::Default;
    /// Character height in millimetres.
    double height = 5.0;
    /// Character width in millimetres; 0 keeps the face's own proportions.
    double width = 0.0;
    /// Rotation of the text line in degrees, counter-clockwise.
    double angle = 0.0;
    /// Stroke weight, 100 to 900: 400 normal, 700 bold.
    int32_t weight = 400;
    /// Alignment code of the text against its anchor point; 0 is top left.
    uint8_t align = 0;
    /// Text colour; opaque black by default.
    uint32_t foreColor = PLTXRGB(0, 0, 0);
    /// Colour of the box, halo or shadow behind the text; opaque white by default.
    uint32_t backColor = PLTXRGB(255, 255, 255);
    /// Whether a box in the back colour is painted behind the text.
    bool backOpaque = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    /// Whether a shadow in the back colour is drawn.
    bool shadow = false;
    /// Whether a halo in the back colour is drawn around each character.
    bool outline = false;
    /// Whether the size stays the same on the output whatever the display scale.
    bool fixedSize = false;

    friend bool operator==(const PltxTextStyle& a, const PltxTextStyle& b);
    friend bool operator!=(const PltxTextStyle& a, const PltxTextStyle& b) { return !(a == b); }
};

} // namespace PLTX
