/*
 * Tests the picture geometry: its script names, its size and data name, and loading an image from
 * a web address. Loads go to the loopback map server of MapServerFixture. Each fixture test first
 * writes the file it needs with writeFixture, then asks for it through url(...). The imagePathOf
 * helper reads the local path that the engine ground overlay shows. That path lets the tests check
 * that the file landed in the temporary cache root's download directory and that a second load
 * reuses it. Failed loads are checked through IsEmpty, the unchanged size and the engine log
 * records.
 */
#include "Geometry3DTesting.h"
#include "ImageBytes.h"
#include "LogRecords.h"
#include "MapServerFixture.h"
#include "TemporaryCacheRoot.h"

#include <Conversions.h>
#include <Geometry3D/VXGeoPicture3D.h>
#include <KoGeometry3D/QZGeoGroundOverlay.h>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace gavrona::testsupport;
namespace images = gavrona::testsupport::image_bytes;

namespace
{
using Picture = boost::shared_ptr<VXGeoPicture3D>;

// The local path the engine overlay shows.
std::string imagePathOf(const Picture& picture)
{
    // Gives an empty string when the engine geometry is not a ground overlay, so callers can
    // compare the result with "" after a failed load.
    const auto* overlay = dynamic_cast<QZR::QZGeoGroundOverlay*>(picture->GetQZGeometry());
    return overlay ? UnicodeToStdString(overlay->GetImagePath()) : std::string();
}

// The bytes of a real picture file (see the pictures' SOURCES.md).
std::string realPicture(const char* name)
{
    // Reads the whole file as binary. A file that cannot be opened gives an empty string, because
    // the stream iterators then read nothing.
    std::ifstream file(std::filesystem::path(GAVRONA_PICTURES_DIR) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

double number(const Picture& picture, const char* name)
{
    return Get(picture, name).convert_cast<double>();
}

// Pictures fetched from the loopback map server into a temporary cache root.
class VXGeoPicture3DTest : public MapServerFixture
{
protected:
    // Each test gets its own cache root, and loaded image paths must sit directly in its downloads
    // directory.
    TemporaryCacheRoot m_cache;
};
} // namespace

TEST(VXGeoPicture3D, RegistersTheGeometryNamesThenItsOwn)
{
    ExpectScriptNames(VXGeoPicture3D(),
                      Geometry3DNamesAnd({{"Height", kGetSet},
                                          {"Width", kGetSet},
                                          {"DataName", kGetSet},
                                          {"FromImageFile", kMethod}}));
}

TEST(VXGeoPicture3D, ANewPictureIsEmptyAndKeepsItsDataNameToItself)
{
    auto picture = boost::make_shared<VXGeoPicture3D>();
    EXPECT_TRUE(Get(picture, "IsEmpty").convert_cast<bool>());
    // A new picture has an empty data name and a width of zero.
    EXPECT_EQ("", Get(picture, "DataName").convert_cast<std::string>());
    EXPECT_EQ(0.0, number(picture, "Width"));

    // Leading and trailing spaces and a non-ASCII letter survive the round trip unchanged.
    Set(picture, "DataName", std::string("  Ödland 7 "));
    EXPECT_EQ("  Ödland 7 ", Get(picture, "DataName").convert_cast<std::string>());
    auto clone = Call(picture, "Clone").convert_cast<Picture>();
    EXPECT_EQ("", Get(clone, "DataName").convert_cast<std::string>());

    // Width reads back as set; of the two heights, only the positive one takes effect.
    Set(picture, "Width", 12.5);
    Set(picture, "Height", 3.0);
    Set(picture, "Height", -1.0);
    EXPECT_EQ(12.5, number(picture, "Width"));
    EXPECT_EQ(3.0, number(picture, "Height")) << "the engine refuses a negative height";
}

// A picture loads by address through the download cache and takes the size of its pixels.
TEST_F(VXGeoPicture3DTest, LoadsAnImageByAddressOnce)
{
    // Each row gives a served path, its bytes and the size the picture must take from them. The
    // path extension may be upper case, and a negative BMP height still reads as a height of 4.
    // The last two rows use real files.
    const struct
    {
        const char* file;
        std::string bytes;
        double width;
        double height;
    } pictures[] = {
        {"/img/a.png", images::Png(64, 32), 64, 32},
        {"/img/b.jpg", images::Jpeg(30, 20), 30, 20},
        {"/img/c.JPEG", images::Jpeg(7, 5), 7, 5},
        {"/img/d.bmp", images::Bmp(9, -4), 9, 4},
        {"/img/e.tga", images::Tga(2, 3), 2, 3},
        {"/img/f.bmp", realPicture("bit8_RLE.bmp"), 100, 100},
        {"/img/g.bmp", realPicture("bit16_565.bmp"), 100, 100},
    };
    for (const auto& p : pictures)
    {
        SCOPED_TRACE(p.file);
        // writeFixture takes the path without its leading slash, while url takes it with the
        // slash.
        ASSERT_TRUE(writeFixture(std::string(p.file).substr(1), p.bytes));
        auto picture = boost::make_shared<VXGeoPicture3D>();
        Call(picture, "FromImageFile", {url(p.file)});
        EXPECT_FALSE(Get(picture, "IsEmpty").convert_cast<bool>());
        EXPECT_EQ(p.width, number(picture, "Width"));
        EXPECT_EQ(p.height, number(picture, "Height"));
        // lexically_normal removes any "." or ".." parts before the directory of the image is
        // compared with the downloads directory.
        EXPECT_EQ(m_cache.downloads(),
                  std::filesystem::path(imagePathOf(picture)).lexically_normal().parent_path());

        // A second picture that loads the same address must get the same local file, while the
        // server sees only one request.
        auto again = boost::make_shared<VXGeoPicture3D>();
        Call(again, "FromImageFile", {url(p.file)});
        EXPECT_EQ(imagePathOf(picture), imagePathOf(again));
        EXPECT_EQ(1u, mapServer().requestCount(p.file)) << "the second load used the cache";
    }
}

// Whatever cannot be fetched, or is no picture, leaves the picture without an image: "IsEmpty"
// is how the page learns that the load failed.
TEST_F(VXGeoPicture3DTest, AFailedLoadEmptiesThePicture)
{
    // Serves one good 8 by 6 picture and four files that are no usable picture, each for a
    // different reason.
    ASSERT_TRUE(writeFixture("img/good.png", images::Png(8, 6)));
    ASSERT_TRUE(writeFixture("img/notes.txt", "text"));
    ASSERT_TRUE(writeFixture("img/text.png", "no picture in here, only words and words"));
    ASSERT_TRUE(writeFixture("img/model.3ds", std::string(64, 'M')));
    ASSERT_TRUE(writeFixture("img/pack.ZIP", "PK not really"));

    // The failures cover text that is no address, a local path, a type that is not loaded, a file
    // the server lacks, and content that is not a picture.
    const struct
    {
        const char* what;
        std::string address;
    } failures[] = {
        {"no web address", "just some words"},
        {"a local path", "/tmp/good.png"},
        {"an unsupported type", url("/img/notes.txt")},
        {"a missing file", url("/img/missing.png")},
        {"no picture inside", url("/img/text.png")},
        {"a model", url("/img/model.3ds")},
        {"an archive in capitals that does not unpack", url("/img/pack.ZIP")},
        {"empty", ""},
    };
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.what);
        auto picture = boost::make_shared<VXGeoPicture3D>();
        // Each case starts from a picture holding the good image, so the failed load has to empty
        // a picture that was loaded.
        Call(picture, "FromImageFile", {url("/img/good.png")});
        ASSERT_FALSE(Get(picture, "IsEmpty").convert_cast<bool>());
        // The log is cleared so that LogHolds sees only the records of the failing load.
        QZR::QZLogFile::GetInstance()->ClearRecords();

        Call(picture, "FromImageFile", {f.address});
        EXPECT_TRUE(Get(picture, "IsEmpty").convert_cast<bool>());
        EXPECT_EQ("", imagePathOf(picture));
        EXPECT_EQ(8.0, number(picture, "Width")) << "the size stays";
        EXPECT_TRUE(LogHolds("FromImageFile:"));
        // A good address loads the image again.
        Call(picture, "FromImageFile", {url("/img/good.png")});
        EXPECT_FALSE(Get(picture, "IsEmpty").convert_cast<bool>());
    }
    // notes.txt is turned away by its type before any request is made, while pack.ZIP is fetched
    // once and fails only after the download.
    EXPECT_EQ(0u, mapServer().requestCount("/img/notes.txt")) << "unusable types are not fetched";
    EXPECT_EQ(1u, mapServer().requestCount("/img/pack.ZIP"));
}

// A failed download is one record ("EAg034" with the address, from the fetch) that holds the
// transfer's reason; neither the transfer nor the cache it was for quotes the address again.
TEST_F(VXGeoPicture3DTest, AFailedDownloadIsLoggedOnce)
{
    // The server has no such file, so the fetch fails with HTTP status 404.
    const std::string address = url("/img/missing.png");
    auto picture = boost::make_shared<VXGeoPicture3D>();
    QZR::QZLogFile::GetInstance()->ClearRecords();
    Call(picture, "FromImageFile", {address});

    std::vector<std::string> quoting; // code and text of each record that quotes the address
    for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
    {
        // Only records that contain the full address are collected; other records about the
        // failure may exist as long as they do not quote it.
        if (record.text.find(address) != std::string::npos)
            quoting.push_back(record.code + " " + record.text);
    }
    // Exactly one record may quote the address: the fetch's code, with the transfer's status
    // appended to its text.
    EXPECT_EQ(std::vector<std::string>{"EAg034 Download failed: " + address + " (HTTP status 404)"},
              quoting);
}
