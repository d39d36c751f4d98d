#pragma once

#include <cstdint>

namespace QZR
{
/// A colour of the 3D engine: four channels from 0.0 to 1.0.
///
/// It converts to and from the engine's packed colour (PltxColor.h: red in the low byte, alpha
/// in the high byte); a packed value set with `SetValue` reads back unchanged from `GetValue`.
class QZColorValue3D
{
public:
    /// Opaque white.
    QZColorValue3D() = default;
    /// A colour of these channels, each 0.0 to 1.0 (values outside are clamped when packed).
    QZColorValue3D(float red, float green, float blue, float alpha);

    /// Replaces the channels with those of the packed colour.
    void SetValue(uint32_t packed);
    /// The packed colour; each channel rounded to the nearest of 0 to 255.
    uint32_t GetValue() const;

    float GetRed() const { return m_red; }
    float GetGreen() const { return m_green; }
    float GetBlue() const { return m_blue; }
    float GetAlpha() const { return m_alpha; }

    friend bool operator==(const QZColorValue3D& a, const QZColorValue3D& b)
    {
        return a.m_red == b.m_red && a.m_green == b.m_green && a.m_blue == b.m_blue &&
               a.m_alpha == b.m_alpha;
    }
    friend bool operator!=(const QZColorValue3D& a, const QZColorValue3D& b) { return !(a == b); }

private:
    float m_red = 1.0f;
    float m_green = 1.0f;
    float m_blue = 1.0f;
    float m_alpha = 1.0f;
};

} // namespace QZR
