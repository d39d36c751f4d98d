#pragma once

#include <optional>
#include <string>

namespace QZR
{
/// The size in pixels of a picture file.
struct ImageSize
{
    int width = 0;
    int height = 0;
};

/// Reads the size from the header of a picture file at the path (UTF-8): a BMP's from its own
/// header, whatever its compression or header version; PNG, JPEG (baseline or progressive), TGA
/// and the other formats stb_image reads, with stb_image. Nothing for a file that cannot be read,
/// is no picture, or has no size or a side beyond 2^24 pixels.
std::optional<ImageSize> ReadImageSize(const std::string& path);

} // namespace QZR
