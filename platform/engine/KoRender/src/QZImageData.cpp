#include <KoRender/QZImageData.h>
#include <algorithm>

namespace QZR
{
QZImageData::QZImageData(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4, 0)
{
    for (std::size_t i = 3; i < m_pixels.size(); i += 4)
        m_pixels[i] = 255;
}

QZImageData::~QZImageData() = default;

} // namespace QZR
