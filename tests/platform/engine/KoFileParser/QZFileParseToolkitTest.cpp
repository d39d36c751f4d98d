/*
 * Saves a 40 by 30 image through QZFileParseToolkit::SaveImageData into a scratch folder, then
 * checks each written file from outside: its leading bytes, its size as stb_image decodes it, and
 * the engine log. For each call, the fixture's save helper builds the exchange parameters, head
 * reads back a file's first bytes, and loggedFailure scans the shared log. SetUp empties that log
 * first, so only this test's records count. The failure cases also read the toolkit's last-failure
 * text, which a later successful save resets.
 */
#include "SystemSupport.h"

#include <KoFileParser/QZExchangeParams.h>
#include <KoFileParser/QZFileParseToolkit.h>
#include <KoRender/QZImageData.h>
#include <KoToolkit/QZLogFile.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stb_image.h>
#include <string>

namespace
{
namespace fs = std::filesystem;
using QZR::QZExchangeParams;
using QZR::QZFileParseToolkit;
using QZR::QZImageData;

// Writes scene images into a temporary folder; the engine log starts empty.
class QZFileParseToolkitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.ok());
        // The log is one instance shared by all tests; without clearing it, records left by
        // earlier tests would make loggedFailure report true.
        QZR::QZLogFile::GetInstance()->ClearRecords();
    }

    bool save(QZR::QZExportFileType type,
              const fs::path& file,
              const PLTX::PltxRect2D& region = PLTX::PltxRect2D()) const
    {
        QZExchangeParams params(type);
        params.SetFilePathName(PLTX::PltxUnicodeString(file.string().c_str()));
        const QZImageData image(40, 30);
        // A default-constructed region yields the whole image; any other region is cut from the 40
        // by 30 image, as the cases below show.
        return QZFileParseToolkit::SaveImageData(&params, &image, false, region);
    }

    static std::string head(const fs::path& file, std::size_t count)
    {
        std::ifstream in(file, std::ios::binary);
        std::string bytes(count, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(count));
        // Shrinking to the count actually read makes a short or unopened file yield fewer bytes,
        // so the comparison fails instead of matching against zero padding.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        return bytes;
    }

    static bool loggedFailure()
    {
        for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
        {
            // Any record at level 400 or above counts as a failure.
            if (record.level >= 400)
                return true;
        }
        return false;
    }

    gavrona::testsupport::TemporaryFolder m_folder{"gavrona-export"};
};

// Each format gives a picture that a reader opens, of the image's size or of the region's.
TEST_F(QZFileParseToolkitTest, WritesRealPicturesOfTheFormatAsked)
{
    const struct
    {
        QZR::QZExportFileType type;
        const char* name;
        std::string signature;
        PLTX::PltxRect2D region;
        int width;
        int height;
    } cases[] = {
        {QZR::ExportPNG, "whole.png", "\x89PNG\r\n\x1a\n", {}, 40, 30},
        {QZR::ExportJPG, "whole.jpg", "\xFF\xD8\xFF", {}, 40, 30},
        {QZR::ExportBMP, "whole.bmp", "BM", {}, 40, 30},
        {QZR::ExportPNG, "part.png", "\x89PNG\r\n\x1a\n", {5, 25, 15, 5}, 10, 20},
        {QZR::ExportJPG, "clamped.jpg", "\xFF\xD8\xFF", {30, 100, 90, 20}, 10, 10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path file = m_folder / c.name;
        ASSERT_TRUE(save(c.type, file, c.region));
        EXPECT_EQ(c.signature, head(file, c.signature.size()));
        int width = 0;
        int height = 0;
        int channels = 0;
        // Asking for 3 channels makes stb_image return packed RGB whatever the file holds, so
        // pixels[0..2] is the first pixel.
        stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 3);
        ASSERT_NE(nullptr, pixels) << stbi_failure_reason();
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.height, height);
        // JPEG is lossy, so its first pixel need not decode to exact zero; only the lossless
        // formats are checked for black.
        if (c.type != QZR::ExportJPG)
        {
            EXPECT_EQ(0, pixels[0] + pixels[1] + pixels[2]) << "the image is black";
        }
        stbi_image_free(pixels);
    }
    EXPECT_FALSE(loggedFailure());
}

// A picture that cannot be written leaves no file and its reason for the caller's record, and
// the engine logs nothing of it itself: the caller's record names what the page asked.
TEST_F(QZFileParseToolkitTest, RefusesWhatItCannotWriteAndKeepsTheReasonForTheCaller)
{
    const struct
    {
        QZR::QZExportFileType type;
        fs::path file;
        PLTX::PltxRect2D region;
        const char* reason;
    } cases[] = {
        {QZR::ExportTIF, m_folder / "scene.tif", {}, "TIF pictures are not written"},
        {QZR::ExportPNG,
         m_folder / "no-such-folder" / "scene.png",
         {},
         "the picture cannot be written: No such file or directory"},
        {QZR::ExportPNG, m_folder / "outside.png", {100, 300, 200, 200}, "the picture is empty"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file.string());
        // Cleared for each case so that a record from one case cannot hide or cause a failure in
        // the next.
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(save(c.type, c.file, c.region));
        EXPECT_FALSE(fs::exists(c.file));
        EXPECT_EQ(c.reason, QZFileParseToolkit::GetLastFailure().ToStd());
        EXPECT_FALSE(loggedFailure());
    }
    // A successful save afterwards must reset the last failure, so a reason from the cases above
    // does not linger for a later caller.
    ASSERT_TRUE(save(QZR::ExportBMP, m_folder / "kept.bmp"));
    EXPECT_EQ("", QZFileParseToolkit::GetLastFailure().ToStd());
}

} // namespace
