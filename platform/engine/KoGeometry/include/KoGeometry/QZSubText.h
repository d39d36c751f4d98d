#pragma once

#include <KoBase/PltxPoint2D.h>
#include <KoBase/PltxUnicodeString.h>

namespace QZR
{
/// One part of a 2D text, kept by value: its string, where it sits against the text's anchor
/// and its turn about that point, in degrees.
struct QZSubText
{
    PLTX::PltxUnicodeString m_strText;
    PLTX::PltxPoint2D m_ptOffset;
    double m_dAngle = 0.0;
};

} // namespace QZR
