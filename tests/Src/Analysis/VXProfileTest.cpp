/*
 * Tests the profile wrapper: its registered script names, its sampling of the terrain between two
 * points, and the JPEG picture it hands out as a Base64 data URL and as a file. It also checks
 * that both outputs fail without a picture or when saving fails. A small Base64 decoder turns the
 * data URL back into bytes, so stb_image can read the picture and report its size. A temporary
 * cache root receives any files, and file output is checked against it.
 */
#include "AnalysisFixture.h"
#include "TemporaryCacheRoot.h"

#include <Analysis/VXProfile.h>
#include <KoFileParser/QZFileParseToolkit.h>
#include <KoRender/QZProfile.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <string>
#include <vector>

namespace
{
using namespace gavrona::testsupport;
using VXProfileTest = AnalysisFixture;

/// The bytes of standard Base64 text, line breaks skipped.
std::vector<unsigned char> DecodeBase64(const std::string& text)
{
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<unsigned char> bytes;
    unsigned bits = 0;
    int count = 0;
    for (char c : text)
    {
        const std::size_t value = alphabet.find(c);
        // Characters outside the alphabet are skipped without adding bits. These include '='
        // padding and the CR LF breaks in the URL.
        if (value == std::string::npos)
            continue;
        // Each character adds 6 bits, and whenever 8 or more are pending the top 8 become a byte.
        // For "TWE", T (19) and W (22) give 12 bits: the byte 0x4D, with 4 bits left. E (4) brings
        // that to 10 bits: the byte 0x61, with 2 left, and those are dropped at the end.
        bits = (bits << 6) | static_cast<unsigned>(value);
        count += 6;
        if (count >= 8)
        {
            count -= 8;
            bytes.push_back(static_cast<unsigned char>((bits >> count) & 0xFF));
        }
    }
    return bytes;
}

TEST(VXProfileNames, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXProfile(),
                      {
                          {"StartPoint", kGetSet},
                          {"EndPoint", kGetSet},
                          {"ExtendHeight", kGetSet},
                          {"GetLeftTopPosition", kMethod},
                          {"GetRightBottomPosition", kMethod},
                          {"OutputProfileToBitMap", kMethod},
                          {"OutputProfileToJPG", kMethod},
                          {"Build", kMethod},
                          {"Clear", kMethod},
                      });
}

TEST_F(VXProfileTest, SamplesFollowTheGridAndThePictureIsAJpegOfTheEnginesSize)
{
    TemporaryCacheRoot cache;
    LoadTerrain(Ridge);
    auto profile = Make<VXProfile>();
    Set(profile, "StartPoint", Point(0.002, 0.01, 0));
    Set(profile, "EndPoint", Point(0.018, 0.01, 0));
    Set(profile, "ExtendHeight", 20.0);
    ASSERT_TRUE(Call(profile, "Build").convert_cast<bool>());
    // Build resets the engine once.
    EXPECT_EQ(1, profile->GetEngine()->GetResetCount());

    const std::vector<PLTX::PltxPoint3D> samples = profile->GetEngine()->GetSamples();
    ASSERT_EQ(QZR::QZProfile::kSamples, static_cast<int>(samples.size()));
    double highest = 0.0;
    // Both points lie at 0.01 north and Ridge ignores north, so each sample is checked by its
    // longitude alone.
    for (const PLTX::PltxPoint3D& sample : samples)
    {
        // Within what bilinear interpolation over 22-metre cells can miss of the ridge's crest.
        EXPECT_NEAR(Ridge(sample.x * QZR::QZAnalysis3D::kMetresPerDegree, 0), sample.z, 11.0);
        highest = std::max(highest, sample.z);
    }
    // The crest is 100 metres high, so a highest sample above 90 shows the samples reach close to
    // the crest.
    EXPECT_GT(highest, 90.0);
    // The picture's top edge is the highest sample plus the ExtendHeight of 20.
    EXPECT_NEAR(
        highest + 20.0,
        Call(profile, "GetLeftTopPosition").convert_cast<boost::shared_ptr<VXPoint3D>>()->GetZ(),
        1e-9);

    const std::string url = Call(profile, "OutputProfileToJPG").convert_cast<std::string>();
    ASSERT_EQ(0u, url.rfind("data:image/jpg;base64,", 0));
    // The Base64 text is broken into lines with CR LF, which DecodeBase64 skips.
    EXPECT_NE(std::string::npos, url.find("\r\n"));
    // The prefix "data:image/jpg;base64," is 22 characters long, so the rest is the Base64 text.
    const std::vector<unsigned char> jpeg = DecodeBase64(url.substr(22));
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(
        jpeg.data(), static_cast<int>(jpeg.size()), &width, &height, &channels, 0);
    ASSERT_NE(nullptr, pixels);
    stbi_image_free(pixels);
    EXPECT_EQ(QZR::QZProfile::kImageWidth, width);
    EXPECT_EQ(QZR::QZProfile::kImageHeight, height);
    // No temporary picture is left in the cache root.
    for (const auto& entry : std::filesystem::directory_iterator(cache.root()))
        EXPECT_NE(".jpg", entry.path().extension().string()) << entry.path();

    // The file goes into the page's folder of the exports folder and stays; other places are
    // refused.
    EXPECT_TRUE(Call(profile, "OutputProfileToBitMap", {"section.jpg", 122}).convert_cast<bool>());
    EXPECT_TRUE(std::filesystem::exists(cache.pageFolder() / "section.jpg"));
    const std::string outside = (cache.root() / "elsewhere.jpg").string();
    for (const std::string& path : {outside, std::string("../up.jpg"), std::string("a/b.jpg")})
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Call(profile, "OutputProfileToBitMap", {path, 122}).convert_cast<bool>());
    }
    EXPECT_FALSE(std::filesystem::exists(outside));
    // The same call with 9999 in place of 122 is refused.
    EXPECT_FALSE(Call(profile, "OutputProfileToBitMap", {"x.jpg", 9999}).convert_cast<bool>());
}

TEST_F(VXProfileTest, WithoutAPictureTheOutputsFail)
{
    TemporaryCacheRoot cache;
    auto profile = Make<VXProfile>();
    // Start and end at the same place give no picture.
    EXPECT_EQ("data:image/jpg;base64,",
              Call(profile, "OutputProfileToJPG").convert_cast<std::string>());
    EXPECT_FALSE(Call(profile, "OutputProfileToBitMap", {"none.jpg", 122}).convert_cast<bool>());

    Set(profile, "EndPoint", Point(0.01, 0.01, 0));
    // Now the points differ, yet a failing save still leaves only the prefix. The failure switch
    // is turned off again afterwards so later tests are unaffected.
    QZR::QZFileParseToolkit::SetSaveFails(true);
    EXPECT_EQ("data:image/jpg;base64,",
              Call(profile, "OutputProfileToJPG").convert_cast<std::string>());
    QZR::QZFileParseToolkit::SetSaveFails(false);
    // Two reads of a point give two objects.
    EXPECT_NE(Get(profile, "StartPoint").convert_cast<boost::shared_ptr<VXPoint3D>>(),
              Get(profile, "StartPoint").convert_cast<boost::shared_ptr<VXPoint3D>>());
}
} // namespace
