#pragma once

namespace QZR
{
/// One point of a symbol's outline in the symbol's own units, and whether the pen is lifted
/// on the way to it (which starts a new stroke).
struct QZSymPoint
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    bool m_bPenUp = false;
};

} // namespace QZR
