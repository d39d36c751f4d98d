/*
 * Converts a colour between four float channels and a packed PltxColor value, one byte per
 * channel.
 */
#include <KoBase/PltxColor.h>
#include <KoToolkit/QZColorValue3D.h>
#include <cmath>

namespace QZR
{
namespace
{
uint32_t toByte(float channel)
{
    // Values at or below 0, and NaN, give 0; 1 or more gives 255. Values in between are rounded,
    // so 0.5 gives 128.
    if (!(channel > 0.0f)) // NaN too
        return 0;
    if (channel >= 1.0f)
        return 255;
    return static_cast<uint32_t>(std::lround(channel * 255.0f));
}
} // namespace

QZColorValue3D::QZColorValue3D(float red, float green, float blue, float alpha)
    : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha)
{
}

void QZColorValue3D::SetValue(uint32_t packed)
{
    m_red = PLTX::PLTXREDVAL(packed) / 255.0f;
    m_green = PLTX::PLTXGREENVAL(packed) / 255.0f;
    m_blue = PLTX::PLTXBLUEVAL(packed) / 255.0f;
    m_alpha = PLTX::PLTXALPHAVAL(packed) / 255.0f;
}

uint32_t QZColorValue3D::GetValue() const
{
    return PLTX::PLTXRGBA(toByte(m_red), toByte(m_green), toByte(m_blue), toByte(m_alpha));
}

} // namespace QZR
