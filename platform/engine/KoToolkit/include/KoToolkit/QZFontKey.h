#pragma once

#include <KoBase/PltxUnicodeString.h>

namespace QZR
{
/// What tells one font of a text style from another: face name, height (points), weight and
/// slant.
struct QZFontKey
{
    PLTX::PltxUnicodeString m_strFaceName;
    double m_dHeight = 0.0;
    bool m_bBold = false;
    bool m_bItalic = false;
};

} // namespace QZR
