#include "ImageHeader.h"

#include <climits>
#include <stb_image.h>

namespace QZR
{
std::optional<ImageSize> ReadImageSize(const std::string& path)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info(path.c_str(), &width, &height, &channels) != 1)
        return std::nullopt;
    // stb_image reports the height of a BMP whose rows run top down as negative.
    if (height < 0 && height != INT_MIN)
        height = -height;
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return ImageSize{width, height};
}

} // namespace QZR
