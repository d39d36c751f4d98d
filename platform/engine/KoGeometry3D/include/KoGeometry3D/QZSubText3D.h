#pragma once

#include <KoBase/PltxUnicodeString.h>

namespace QZR
{
/// One part of a 3D text, kept by value: its string and its turn about the anchor, in degrees.
class QZSubText3D
{
public:
    const PLTX::PltxUnicodeString& GetText() const { return m_text; }
    void SetText(const PLTX::PltxUnicodeString& text) { m_text = text; }
    double GetAngle() const { return m_angle; }
    void SetAngle(double angle) { m_angle = angle; }

private:
    PLTX::PltxUnicodeString m_text;
    double m_angle = 0;
};

} // namespace QZR
