#include <KoBase/QZCallJournal.h>
#include <KoFileParser/QZExchangeParams.h>
#include <KoFileParser/QZFileParseToolkit.h>
#include <KoRender/QZImageData.h>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace QZR
{
namespace
{
std::atomic<bool> g_saveFails{false};

const char* formatName(QZExportFileType type)
{
    switch (type)
    {
    case ExportBMP:
        return "bmp";
    case ExportJPG:
        return "jpg";
    case ExportPNG:
        return "png";
    case ExportTIF:
        return "tif";
    }
    return "unknown";
}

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

    std::ofstream out(std::filesystem::u8path(params->GetFilePathName().ToStd()),
                      std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << "P6\n# " << formatName(params->GetExportType()) << "\n"
        << (right - left) << " " << (bottom - top) << "\n255\n";
    const std::vector<uint8_t>& pixels = image->GetPixels();
    for (int row = 0; row < bottom - top; ++row)
    {
        const int y = flip ? bottom - 1 - row : top + row;
        for (int x = left; x < right; ++x)
        {
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(image->GetWidth()) +
                 static_cast<std::size_t>(x)) *
                4;
            out.write(reinterpret_cast<const char*>(&pixels[at]), 3);
        }
    }
    return static_cast<bool>(out.flush());
}

void QZFileParseToolkit::SetSaveFails(bool fail)
{
    g_saveFails.store(fail);
}

} // namespace QZR
