#pragma once

namespace QZR
{
/// Draws one base of a line symbol on the screen. The plug-in passes only its dash records.
class QZLineSymbolBaseDrawer
{
public:
    /// One dash of the base's pattern as drawn: drawn (1) or a gap (0), and its length in
    /// pixels.
    struct ModeLenPair
    {
        int m_nMode = 0;
        float m_fLength = 0.0f;
    };
};

} // namespace QZR
