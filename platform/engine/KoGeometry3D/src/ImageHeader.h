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

/// Reads the size from the header of a PNG, JPEG, BMP or TGA file at the path (UTF-8); nothing
/// for a file that cannot be read, is of another kind or has no size.
std::optional<ImageSize> ReadImageSize(const std::string& path);

} // namespace QZR
