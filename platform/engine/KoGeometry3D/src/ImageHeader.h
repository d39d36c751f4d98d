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

/// Reads the size from the header of a picture file at the path (UTF-8) with stb_image: PNG,
/// JPEG (baseline or progressive), BMP (either row order), TGA and the other formats stb reads;
/// nothing for a file that cannot be read, is no picture or has no size.
std::optional<ImageSize> ReadImageSize(const std::string& path);

} // namespace QZR
