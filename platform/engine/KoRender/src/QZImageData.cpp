/*
 * An RGBA image stored row by row at four bytes per pixel, starting black and opaque.
 */
#include <KoRender/QZImageData.h>
#include <algorithm>

namespace QZR
{
// Negative sizes become 0, which gives an empty buffer.
QZImageData::QZImageData(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4, 0)
{
    // Sets the alpha byte of every pixel to opaque.
    for (std::size_t i = 3; i < m_pixels.size(); i += 4)
        m_pixels[i] = 255;
}

QZImageData::~QZImageData() = default;

void QZImageData::SetPixel(int x, int y, uint8_t red, uint8_t green, uint8_t blue)
{
    // Writes outside the image are ignored; the alpha byte is never changed.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                            static_cast<std::size_t>(x)) *
                           4;
    m_pixels[at] = red;
    m_pixels[at + 1] = green;
    m_pixels[at + 2] = blue;
}

} // namespace QZR
