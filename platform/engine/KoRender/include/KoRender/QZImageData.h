#pragma once

#include <KoBase/QZObject.h>
#include <cstdint>
#include <vector>

namespace QZR
{
/// An image read back from a scene: its size in pixels and its pixels, four bytes each (red,
/// green, blue, alpha), row by row from the top. Whoever asked for it deletes it.
class QZImageData : public QZObject, public QZInstanceCounter<QZImageData>
{
public:
    /// An image of the size, every pixel opaque black.
    QZImageData(int width, int height);
    ~QZImageData() override;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const std::vector<uint8_t>& GetPixels() const { return m_pixels; }
    /// Sets the pixel at column x and row y (from the top); nothing outside the image.
    void SetPixel(int x, int y, uint8_t red, uint8_t green, uint8_t blue);

private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
};

} // namespace QZR
