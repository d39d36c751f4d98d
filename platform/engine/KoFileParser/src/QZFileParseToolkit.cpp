#include <KoBase/QZCallJournal.h>
#include <KoFileParser/QZExchangeParams.h>
#include <KoFileParser/QZFileParseToolkit.h>
#include <KoRender/QZImageData.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stb_image_write.h>
#include <string>
#include <vector>

namespace QZR
{
namespace
{
std::atomic<bool> g_saveFails{false};

// Quality of written JPEG files, 1 (smallest) to 100 (best).
constexpr int kJpegQuality = 90;

// Clamps the region (in pixels) to the image; the whole image for an empty region.
void pixelBounds(const PLTX::PltxRect2D& region,
                 int width,
                 int height,
                 int& left,
                 int& top,
                 int& right,
                 int& bottom)
{
    left = 0;
    top = 0;
    right = width;
    bottom = height;
    if (region.IsEmpty())
        return;
    // The region's y grows upwards; rows count from the top.
    left = std::clamp(static_cast<int>(region.left), 0, width);
    right = std::clamp(static_cast<int>(region.right), left, width);
    top = std::clamp(height - static_cast<int>(region.top), 0, height);
    bottom = std::clamp(height - static_cast<int>(region.bottom), top, height);
}
} // namespace

bool QZFileParseToolkit::SaveImageData(const QZExchangeParams* params,
                                       const QZImageData* image,
                                       bool flip,
                                       const PLTX::PltxRect2D& region)
{
    QZCallJournal::Record("QZFileParseToolkit::SaveImageData(" +
                          (params ? params->GetFilePathName().ToStd() : std::string("null")) + ")");
    if (g_saveFails.load() || !params || !image || params->GetFilePathName().IsEmpty())
        return false;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    pixelBounds(region, image->GetWidth(), image->GetHeight(), left, top, right, bottom);
    if (right <= left || bottom <= top)
        return false;

    const int width = right - left;
    const int height = bottom - top;
    const std::vector<uint8_t>& pixels = image->GetPixels();
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                             3);
    uint8_t* out = rgb.data();
    for (int row = 0; row < height; ++row)
    {
        const int y = flip ? bottom - 1 - row : top + row;
        for (int x = left; x < right; ++x)
        {
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(image->GetWidth()) +
                 static_cast<std::size_t>(x)) *
                4;
            out = std::copy_n(&pixels[at], 3, out);
        }
    }

    const std::string path = params->GetFilePathName().ToStd();
    int written = 0;
    switch (params->GetExportType())
    {
    case ExportPNG:
        written = stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3);
        break;
    case ExportJPG:
        written = stbi_write_jpg(path.c_str(), width, height, 3, rgb.data(), kJpegQuality);
        break;
    case ExportBMP:
        written = stbi_write_bmp(path.c_str(), width, height, 3, rgb.data());
        break;
    case ExportTIF:
        QZ_LOG(400, "QZFileParseToolkit::SaveImageData: TIF pictures are not written");
        return false;
    }
    if (written == 0)
        QZ_LOG(400,
               PLTX::PltxUnicodeString("QZFileParseToolkit::SaveImageData: cannot write ") +
                   params->GetFilePathName());
    return written != 0;
}

void QZFileParseToolkit::SetSaveFails(bool fail)
{
    g_saveFails.store(fail);
}

} // namespace QZR
