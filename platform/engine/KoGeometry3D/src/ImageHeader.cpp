#include "ImageHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace QZR
{
namespace
{
using Bytes = std::vector<unsigned char>;

uint32_t bigEndian(const Bytes& b, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | b[at + static_cast<size_t>(i)];
    return value;
}

uint32_t littleEndian(const Bytes& b, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | b[at + static_cast<size_t>(i)];
    return value;
}

std::optional<ImageSize> sized(long long width, long long height)
{
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX)
        return std::nullopt;
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

// PNG: the signature, then the IHDR chunk with the width and height, big-endian.
std::optional<ImageSize> readPng(const Bytes& b)
{
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin()) ||
        std::string(b.begin() + 12, b.begin() + 16) != "IHDR")
        return std::nullopt;
    return sized(bigEndian(b, 16, 4), bigEndian(b, 20, 4));
}

// JPEG: segments after the start marker up to the first start-of-frame, which holds the height
// and the width, big-endian.
std::optional<ImageSize> readJpeg(std::ifstream& file)
{
    const auto next = [&file]() { return file.get(); };
    if (next() != 0xFF || next() != 0xD8)
        return std::nullopt;
    for (;;)
    {
        int marker = next();
        if (marker != 0xFF)
            return std::nullopt;
        while (marker == 0xFF) // fill bytes
            marker = next();
        if (marker == std::char_traits<char>::eof())
            return std::nullopt;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        if (marker == 0xD9 || marker == 0xDA)
            return std::nullopt; // the end, or the picture data, before any frame
        const int high = next();
        const int low = next();
        if (high == std::char_traits<char>::eof() || low == std::char_traits<char>::eof())
            return std::nullopt;
        const int length = (high << 8) | low;
        if (length < 2)
            return std::nullopt;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame)
        {
            Bytes header(5);
            if (length < 7 || !file.read(reinterpret_cast<char*>(header.data()), 5))
                return std::nullopt;
            return sized(bigEndian(header, 3, 2), bigEndian(header, 1, 2));
        }
        if (!file.seekg(length - 2, std::ios::cur))
            return std::nullopt;
    }
}

// BMP: "BM", then the info header; a core header has 16-bit sizes, the others 32-bit ones, and
// a negative height means the rows run top down.
std::optional<ImageSize> readBmp(const Bytes& b)
{
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M')
        return std::nullopt;
    const uint32_t infoSize = littleEndian(b, 14, 4);
    if (infoSize == 12)
        return sized(littleEndian(b, 18, 2), littleEndian(b, 20, 2));
    if (infoSize < 40)
        return std::nullopt;
    const auto width = static_cast<int32_t>(littleEndian(b, 18, 4));
    const auto height = static_cast<int32_t>(littleEndian(b, 22, 4));
    return sized(width, std::llabs(static_cast<long long>(height)));
}

// TGA: no signature; the 18-byte header names a known colour-map and image type, then the
// width and height, little-endian.
std::optional<ImageSize> readTga(const Bytes& b)
{
    if (b.size() < 18 || b[1] > 1)
        return std::nullopt;
    const unsigned char type = b[2];
    const bool known = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
    const unsigned char depth = b[16];
    const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    if (!known || !knownDepth)
        return std::nullopt;
    return sized(littleEndian(b, 12, 2), littleEndian(b, 14, 2));
}
} // namespace

std::optional<ImageSize> ReadImageSize(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    Bytes head(32);
    file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(file.gcount()));
    if (head.size() >= 2 && head[0] == 0xFF && head[1] == 0xD8)
    {
        file.clear();
        file.seekg(0);
        return readJpeg(file);
    }
    if (auto size = readPng(head))
        return size;
    if (auto size = readBmp(head))
        return size;
    return readTga(head);
}

} // namespace QZR
