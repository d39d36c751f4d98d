/*
 * Writes a region of an image to a PNG, JPEG or BMP file named by the exchange parameters, and
 * keeps the reason for the calling thread's last failure. SaveImageData clamps the region with
 * pixelBounds. It then copies the first three bytes of each four-byte pixel, row by row, into a
 * packed buffer and hands that buffer to the stb_image_write function for the export type. Every
 * refusal goes through fail and a success clears the reason, so GetLastFailure reports on the same
 * thread's latest call. SetSaveFails sets a switch shared by all threads that makes later saves
 * fail before anything is written.
 */
#include <KoBase/QZCallJournal.h>
#include <KoFileParser/QZExchangeParams.h>
#include <KoFileParser/QZFileParseToolkit.h>
#include <KoRender/QZImageData.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stb_image_write.h>
#include <string>
#include <vector>

namespace QZR
{
namespace
{
// Shared by all threads and set through SetSaveFails; while true, SaveImageData fails before
// reading any pixel.
std::atomic<bool> g_saveFails{false};

// Why the calling thread's last SaveImageData failed; empty after a success.
thread_local std::string t_lastFailure;

// Keeps `reason` as the thread's last failure; false.
bool fail(const std::string& reason)
{
    t_lastFailure = reason;
    return false;
}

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
    // Right is clamped to at least left, and bottom to at least top, so an inverted region
    // collapses to an empty one, which SaveImageData rejects.
    right = std::clamp(static_cast<int>(region.right), left, width);
    // Example: on a 100 by 50 image, a region with top 45 and bottom 5 gives rows 50-45=5 up to
    // 50-5=45, exclusive.
    top = std::clamp(height - static_cast<int>(region.top), 0, height);
    bottom = std::clamp(height - static_cast<int>(region.bottom), top, height);
}
} // namespace

bool QZFileParseToolkit::SaveImageData(const QZExchangeParams* params,
                                       const QZImageData* image,
                                       bool flip,
                                       const PLTX::PltxRect2D& region)
{
    // The call is journaled before any check, so refused calls are recorded too; a null params
    // shows as null.
    QZCallJournal::Record("QZFileParseToolkit::SaveImageData(" +
                          (params ? params->GetFilePathName().ToStd() : std::string("null")) + ")");
    if (!params || params->GetFilePathName().IsEmpty())
        return fail("no file to write");
    if (!image)
        return fail("no picture to write");
    if (g_saveFails.load())
        return fail("the picture cannot be written");
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    pixelBounds(region, image->GetWidth(), image->GetHeight(), left, top, right, bottom);
    // This also catches an image of zero width or height, since an empty region takes the whole
    // image.
    if (right <= left || bottom <= top)
        return fail("the picture is empty");

    const int width = right - left;
    const int height = bottom - top;
    const std::vector<uint8_t>& pixels = image->GetPixels();
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                             3);
    uint8_t* out = rgb.data();
    for (int row = 0; row < height; ++row)
    {
        // With flip, the output rows run from the region's last row up to its first: for rows 5 to
        // 44, output row 0 reads image row 44.
        const int y = flip ? bottom - 1 - row : top + row;
        for (int x = left; x < right; ++x)
        {
            // The source is read as four bytes per pixel, in rows of the full image width rather
            // than the region width.
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(image->GetWidth()) +
                 static_cast<std::size_t>(x)) *
                4;
            out = std::copy_n(&pixels[at], 3, out);
        }
    }

    const std::string path = params->GetFilePathName().ToStd();
    // Cleared so that only an error set during the write is appended to the reason.
    errno = 0;
    int written = 0;
    switch (params->GetExportType())
    {
    case ExportPNG:
        // The stride is one packed row of width times three bytes; the stb write functions return
        // 0 on failure.
        written = stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3);
        break;
    case ExportJPG:
        written = stbi_write_jpg(path.c_str(), width, height, 3, rgb.data(), kJpegQuality);
        break;
    case ExportBMP:
        written = stbi_write_bmp(path.c_str(), width, height, 3, rgb.data());
        break;
    case ExportTIF:
        return fail("TIF pictures are not written");
    }
    if (written == 0)
        return fail(std::string("the picture cannot be written") +
                    (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()));
    t_lastFailure.clear();
    return true;
}

PLTX::PltxUnicodeString QZFileParseToolkit::GetLastFailure()
{
    PLTX::PltxUnicodeString reason;
    // The stored reason is read as UTF-8.
    reason.FromStd(t_lastFailure, PLTX::PLTXCharset::UTF8);
    return reason;
}

void QZFileParseToolkit::SetSaveFails(bool fail)
{
    g_saveFails.store(fail);
}

} // namespace QZR
