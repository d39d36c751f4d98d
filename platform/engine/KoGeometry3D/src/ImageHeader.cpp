#include "ImageHeader.h"

#include <climits>
#include <cstdint>
#include <fstream>
#include <stb_image.h>

namespace QZR
{
namespace
{
// Largest width or height taken from a header, as stb_image allows.
constexpr int64_t kMaxSide = 1 << 24;

uint32_t littleEndian(const unsigned char* bytes, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

std::optional<ImageSize> sized(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return std::nullopt;
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

// Reads a BMP's size from its own header, whatever its compression (run-length, bit fields,
// embedded JPEG or PNG): "BM", the file header, then an info header of 12 bytes (16-bit sizes)
// or of one of the longer known sizes (32-bit sizes, a negative height meaning rows that run top
// down). False for a file that is no BMP; true for one, with its size in `result`, or nothing
// there when its header is broken.
bool readBmp(const std::string& path, std::optional<ImageSize>& result)
{
    unsigned char head[32] = {};
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(head), sizeof head);
    const std::streamsize got = file.gcount();
    if (got < 2 || head[0] != 'B' || head[1] != 'M')
        return false;
    result = std::nullopt;
    const uint32_t infoSize = got < 18 ? 0 : littleEndian(head + 14, 4);
    if (got < (infoSize == 12 ? 26 : 30))
        return true;
    uint32_t planes = 0;
    uint32_t bitCount = 0;
    if (infoSize == 12)
    {
        planes = littleEndian(head + 22, 2);
        bitCount = littleEndian(head + 24, 2);
        if (planes == 1 && bitCount != 0)
            result = sized(littleEndian(head + 18, 2), littleEndian(head + 20, 2));
        return true;
    }
    // The sizes of the Windows and OS/2 info headers, and of the latter's shortest form.
    if (infoSize != 16 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 64 &&
        infoSize != 108 && infoSize != 124)
        return true;
    planes = littleEndian(head + 26, 2);
    bitCount = littleEndian(head + 28, 2);
    const auto width = static_cast<int32_t>(littleEndian(head + 18, 4));
    const auto height = static_cast<int32_t>(littleEndian(head + 22, 4));
    // A bit count of 0 belongs to an embedded JPEG or PNG, which states its own depth.
    const bool knownDepth = bitCount == 0 || bitCount == 1 || bitCount == 2 || bitCount == 4 ||
                            bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32 ||
                            bitCount == 64;
    if (planes == 1 && knownDepth)
        result = sized(width, height < 0 ? -static_cast<int64_t>(height) : height);
    return true;
}
} // namespace

std::optional<ImageSize> ReadImageSize(const std::string& path)
{
    std::optional<ImageSize> bmp;
    if (readBmp(path, bmp))
        return bmp;
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info(path.c_str(), &width, &height, &channels) != 1)
        return std::nullopt;
    return sized(width, height);
}

} // namespace QZR
