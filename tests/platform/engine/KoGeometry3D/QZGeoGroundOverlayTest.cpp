/*
 * Checks that QZGeoGroundOverlay takes a picture's pixel size from its file header when given an
 * image path. It refuses files it cannot read as a picture and keeps the path it had, and it
 * behaves as a rectangle centred on its position. The fixture writes byte strings built by the
 * image_bytes helpers into a temporary folder and passes their paths to SetImagePath. A second
 * test reads sample pictures from GAVRONA_PICTURES_DIR. A width set before the path is kept, while
 * the height comes from the picture.
 */
#include "ImageBytes.h"
#include "SystemSupport.h"

#include <KoGeometry3D/QZGeoGroundOverlay.h>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace fs = std::filesystem;
namespace images = gavrona::testsupport::image_bytes;

namespace
{
// A temporary folder for the picture files of one test.
class GroundOverlayTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_scratch.ok()); }

    PLTX::PltxUnicodeString write(const std::string& name, const std::string& bytes) const
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the overlay reads it.
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
        return PLTX::PltxUnicodeString((m_folder / name).string().c_str());
    }

    gavrona::testsupport::TemporaryFolder m_scratch{"gavrona-overlay"};
    // Members are initialised in declaration order, so m_scratch must stay declared before this
    // reference to its path.
    const fs::path& m_folder = m_scratch.path();
};
} // namespace

// Only the header is read; a picture takes its size in pixels where the overlay has none.
TEST_F(GroundOverlayTest, ReadsThePictureSizeFromTheHeader)
{
    const struct
    {
        const char* name;
        std::string bytes;
        double width;
        double height;
    } pictures[] = {
        {"a.png", images::Png(40, 30), 40, 30},
        {"b.jpg", images::Jpeg(17, 9), 17, 9},
        {"c.bmp", images::Bmp(5, 7), 5, 7},
        {"d.bmp", images::Bmp(6, -8), 6, 8},
        {"e.tga", images::Tga(3, 2), 3, 2},
    };
    for (const auto& picture : pictures)
    {
        SCOPED_TRACE(picture.name);
        QZR::QZGeoGroundOverlay overlay;
        const PLTX::PltxUnicodeString path = write(picture.name, picture.bytes);
        EXPECT_TRUE(overlay.SetImagePath(path));
        EXPECT_EQ(path, overlay.GetImagePath());
        EXPECT_EQ(picture.width, overlay.GetWidth());
        EXPECT_EQ(picture.height, overlay.GetHeight());
    }

    QZR::QZGeoGroundOverlay sized;
    EXPECT_TRUE(sized.SetWidth(100));
    EXPECT_TRUE(sized.SetImagePath(write("f.png", images::Png(40, 30))));
    EXPECT_EQ(100, sized.GetWidth()) << "a size given before stays";
    EXPECT_EQ(30, sized.GetHeight());
}

// Real pictures of the kinds whose headers differ most (see pictures/SOURCES.md).
TEST(GroundOverlay, ReadsTheSizeOfRealPictures)
{
    const struct
    {
        const char* file;
        double width;
        double height;
    } pictures[] = {
        {"gray-gradient.interlaced.png", 1, 16},
        {"yellow_rose-small-v5.png", 16, 12},
        {"basn2c16.png", 32, 32},
        {"video-001.q50.420.progressive.jpeg", 150, 103},
        {"yellow_rose-small.bmp", 16, 12},
        {"gtk-logo-cmap-rle-8bpp-top-left.tga", 48, 48},
        {"bit8_RLE.bmp", 100, 100},
        {"bit4_RLE.bmp", 100, 100},
        {"bit16_565.bmp", 100, 100},
    };
    for (const auto& picture : pictures)
    {
        SCOPED_TRACE(picture.file);
        QZR::QZGeoGroundOverlay overlay;
        const fs::path path = fs::path(GAVRONA_PICTURES_DIR) / picture.file;
        // Fails here if the sample file is absent, rather than later as a refused picture.
        ASSERT_TRUE(fs::is_regular_file(path));
        EXPECT_TRUE(overlay.SetImagePath(PLTX::PltxUnicodeString(path.string().c_str())));
        EXPECT_EQ(picture.width, overlay.GetWidth());
        EXPECT_EQ(picture.height, overlay.GetHeight());
    }
}

TEST_F(GroundOverlayTest, RefusesWhatIsNoPictureAndKeepsTheOneItHas)
{
    QZR::QZGeoGroundOverlay overlay;
    const PLTX::PltxUnicodeString picture = write("a.png", images::Png(4, 4));
    // The overlay starts with a valid picture, so each refusal below can be checked to leave this
    // path in place.
    ASSERT_TRUE(overlay.SetImagePath(picture));
    const std::string png = images::Png(4, 4);
    std::string oversizedInfo = images::Bmp(4, 4);
    oversizedInfo[14] = '\xC8'; // an info header of 200 bytes
    const struct
    {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"text.png", "just some text that is long enough to read"},
        {"cut.png", png.substr(0, 20)},
        {"empty.png", images::Png(0, 4)},
        {"frameless.jpg", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6)},
        {"cut.jpg", images::Jpeg(4, 4).substr(0, 5)},
        {"model.3ds", std::string(64, '\x4d')},
        {"cut.bmp", images::Bmp(4, 4).substr(0, 24)},
        {"flat.bmp", images::Bmp(4, 0)},
        {"narrow.bmp", images::Bmp(-4, 4)},
        {"huge.bmp", images::Bmp(4, 1 << 25)},
        {"lowest.bmp", images::Bmp(4, INT32_MIN)},
        {"info.bmp", oversizedInfo},
    };
    for (const auto& file : refused)
    {
        SCOPED_TRACE(file.name);
        EXPECT_FALSE(overlay.SetImagePath(write(file.name, file.bytes)));
        EXPECT_EQ(picture, overlay.GetImagePath());
    }
    // A path to no file is refused the same way.
    EXPECT_FALSE(overlay.SetImagePath(PLTX::PltxUnicodeString("/no/such/file.png")));
    EXPECT_EQ(picture, overlay.GetImagePath());

    // An empty path is accepted and clears the picture.
    EXPECT_TRUE(overlay.SetImagePath(PLTX::PltxUnicodeString()));
    EXPECT_TRUE(overlay.GetImagePath().IsEmpty());
}

TEST_F(GroundOverlayTest, IsARectangleAboutItsCentre)
{
    QZR::QZGeoGroundOverlay overlay;
    EXPECT_TRUE(overlay.SetWidth(4));
    EXPECT_TRUE(overlay.SetHeight(2));
    EXPECT_FALSE(overlay.SetWidth(-1));
    EXPECT_FALSE(overlay.SetHeight(std::nan("")));
    EXPECT_EQ(4, overlay.GetWidth());
    EXPECT_TRUE(overlay.SetPosition(PLTX::PltxPoint3D(10, 20, 5)));
    // Width 4 and height 2 about the centre (10, 20) give left 8, right 12, top 21 and bottom 19.
    EXPECT_EQ(PLTX::PltxRect2D(8, 21, 12, 19), overlay.GetBounds());
    EXPECT_TRUE(overlay.Resize(PLTX::PltxRect2D(0, 10, 20, 0)));
    EXPECT_EQ(20, overlay.GetWidth());
    EXPECT_EQ(10, overlay.GetHeight());
    // Resize changes only the plane size; the height 5 of the position stays.
    EXPECT_EQ(5, overlay.GetPosition().z);

    // The result is not checked here; the picture only gives the clone a path to copy.
    overlay.SetImagePath(write("a.png", images::Png(4, 4)));
    std::unique_ptr<QZR::QZGeometry> copy(overlay.Clone());
    EXPECT_EQ(overlay.GetImagePath(), static_cast<QZR::QZGeoGroundOverlay&>(*copy).GetImagePath());
    overlay.Clear();
    EXPECT_FALSE(overlay.IsValid());
    EXPECT_TRUE(overlay.GetImagePath().IsEmpty());
}
