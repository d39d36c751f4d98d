#include "CacheRecordSql.h"
#include "MapServerFixture.h"
#include "TemporaryCacheRoot.h"
#include "TestSupport.h"
#include "ZipArchives.h"

#include <Base/EngineHandles.h>
#include <Conversions.h>
#include <Factory/VXObjectManager.h>
#include <Geometry/GeometryClasses.h>
#include <Geometry/VXGeometry.h>
#include <Geometry3D/VXGeoPoint3D.h>
#include <KoGeometry/QZGeoText.h>
#include <KoGeometry3D/QZGeoPoint3D.h>
#include <KoToolkit/QZHashCode.h>
#include <Services/DownloadCache.h>
#include <boost/make_shared.hpp>
#include <chrono>
#include <filesystem>
#include <memory>
#include <openssl/sha.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using gavrona::testsupport::MapServerFixture;
using gavrona::testsupport::readText;
using gavrona::testsupport::ScopedCacheBound;
using gavrona::testsupport::TemporaryCacheRoot;
using gavrona::testsupport::writeZip;
using gavrona::testsupport::ZipEntries;

namespace
{
// Every regular file below the folder, relative to it, but for the cache's record, its journal and
// its ledger.
std::vector<std::string> filesBelow(const fs::path& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator();
         it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file() && name.rfind("cache-record.db", 0) != 0 &&
            name.rfind("cache-ledger", 0) != 0)
            files.push_back(fs::relative(it->path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

int liveGeometries()
{
    return QZR::QZGeometry::GetLiveInstances();
}
} // namespace

// The one table of geometry classes: codes with a class make owning wrappers of it, every
// other code gives null.
TEST(VXObjectManager, CreateGeometryByTypeMakesTheClassOfTheCode)
{
    const int before = liveGeometries();
    {
        auto point = CreateGeometryByType(101);
        ASSERT_TRUE(boost::dynamic_pointer_cast<VXGeoPoint3D>(point));
        EXPECT_EQ(101, point->GetType());
        EXPECT_TRUE(point->GetAutoRelease());
        EXPECT_EQ(before + 1, liveGeometries());
    }
    EXPECT_EQ(before, liveGeometries());

    for (int code : {0, -1, 7, 102, 104, 106, 1214, 1215, 1216, 1217, 99999})
    {
        SCOPED_TRACE(code);
        EXPECT_FALSE(CreateGeometryByType(code));
    }
    EXPECT_EQ(before, liveGeometries());
}

// A wrapped geometry stays with whoever keeps it; the wrapper's own fresh one is deleted.
TEST(VXObjectManager, WrapGeometryShowsWithoutOwning)
{
    const int before = liveGeometries();
    auto kept = std::make_unique<QZR::QZGeoPoint3D>();
    kept->SetX(4);
    {
        auto wrapper = WrapGeometry(kept.get());
        ASSERT_TRUE(boost::dynamic_pointer_cast<VXGeoPoint3D>(wrapper));
        EXPECT_FALSE(wrapper->GetAutoRelease());
        EXPECT_EQ(EngineHandles::ToHandle(kept.get()), wrapper->GetQZGeoObject());
        EXPECT_EQ(4.0, wrapper->GetProperty("X").convert_cast<double>());
        EXPECT_EQ(before + 1, liveGeometries());
    }
    EXPECT_EQ(before + 1, liveGeometries()) << "the kept geometry outlives its view";

    QZR::QZGeoText text;
    EXPECT_FALSE(WrapGeometry(&text)) << "plane text has no wrapper class";
    EXPECT_FALSE(WrapGeometry(nullptr));
    EXPECT_EQ(before + 2, liveGeometries());
}

class DownloadToCacheTest : public MapServerFixture
{
protected:
    // What the page gets for the address, as UTF-8.
    std::string download(const std::string& address) const
    {
        return UnicodeToStdString(DownloadToCache(address).file);
    }

    // The cache file name for the address: the SHA-256 of the address in hex and the extension.
    static std::string cacheName(const std::string& address, const std::string& extension)
    {
        unsigned char digest[SHA256_DIGEST_LENGTH];
        SHA256(reinterpret_cast<const unsigned char*>(address.data()), address.size(), digest);
        std::string name;
        for (unsigned char byte : digest)
        {
            name += "0123456789abcdef"[byte >> 4];
            name += "0123456789abcdef"[byte & 0x0f];
        }
        return name + extension;
    }

    TemporaryCacheRoot m_cache;
};

TEST_F(DownloadToCacheTest, FetchesOnceAndThenServesTheCachedFile)
{
    ASSERT_TRUE(writeFixture("img/a.png", "picture bytes"));
    const std::string address = url("/img/a.png");

    const std::string local = download(address);
    EXPECT_EQ((m_cache.downloads() / cacheName(address, ".png")).string(),
              fs::path(local).lexically_normal().string());
    EXPECT_EQ("picture bytes", readText(local));

    EXPECT_EQ(local, download("  " + address + "\t")) << "the address is trimmed";
    EXPECT_EQ(1u, mapServer().requestCount("/img/a.png"));
}

// Addresses whose 32-bit string hashes are equal ("Aa.png" and "BB.png") never answer each
// other's file, whichever came first; each is still fetched only once.
TEST_F(DownloadToCacheTest, AddressesWithEqualStringHashesKeepTheirOwnFiles)
{
    ASSERT_TRUE(writeFixture("img/Aa.png", "picture of Aa"));
    ASSERT_TRUE(writeFixture("img/BB.png", "planted by BB"));
    const std::string aa = url("/img/Aa.png");
    const std::string bb = url("/img/BB.png");
    ASSERT_EQ(QZR::QZHashCode::FastStringToHashCode(StdStringToUnicode(aa)),
              QZR::QZHashCode::FastStringToHashCode(StdStringToUnicode(bb)));

    const std::string localBb = download(bb);
    const std::string localAa = download(aa);
    EXPECT_EQ("planted by BB", readText(localBb));
    EXPECT_EQ("picture of Aa", readText(localAa));
    EXPECT_NE(localAa, localBb);

    EXPECT_EQ(localAa, download(aa));
    EXPECT_EQ(localBb, download(bb));
    EXPECT_EQ(1u, mapServer().requestCount("/img/Aa.png"));
    EXPECT_EQ(1u, mapServer().requestCount("/img/BB.png"));
}

// Only the types the plug-in can use are fetched; the extension comes from the path alone.
TEST_F(DownloadToCacheTest, FetchesOnlySupportedTypes)
{
    struct Case
    {
        const char* path;
        bool served;
    };
    const Case cases[] = {
        {"/f/route.fpf", true},
        {"/f/photo.JPG", true},
        {"/f/house.3DS", true},
        {"/f/tile.png?style=x.exe", true},
        {"/f/notes.txt", false},
        {"/f/run.exe", false},
        {"/f/noextension", false},
        {"/f/dir.png/file", false},
        {"/f/a.png%00x", false},
        {"/f/long.pngpngpng", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const std::string path = std::string(c.path).substr(0, std::string(c.path).find('?'));
        ASSERT_TRUE(writeFixture(path.substr(1), "data"));
        const std::string local = download(url(c.path));
        EXPECT_EQ(c.served, !local.empty());
        EXPECT_EQ(c.served ? 1u : 0u, mapServer().requestCount(path)) << "nothing fetched in vain";
    }
}

TEST_F(DownloadToCacheTest, TextsThatAreNoWebAddressGiveNothing)
{
    for (const char* text : {"",
                             "   ",
                             "not a url",
                             "/tmp/a.png",
                             "C:\\a.png",
                             "file:///tmp/a.png",
                             "ftp://127.0.0.1/a.png",
                             "http://",
                             "http:///a.png"})
    {
        SCOPED_TRACE(text);
        EXPECT_EQ("", download(text));
    }
    EXPECT_EQ(0u, mapServer().requestCount());
    EXPECT_TRUE(filesBelow(m_cache.root()).empty());
}

// An archive goes to a folder of its own, is unpacked there and gives its first model file.
TEST_F(DownloadToCacheTest, AnArchiveYieldsItsModelFile)
{
    struct Case
    {
        const char* name;
        ZipEntries entries;
        std::string model; // relative to the archive's folder; "" for none
    };
    const Case cases[] = {
        {"one", {{"tex/wall.png", "png"}, {"house/house.3ds", "3ds"}}, "house/house.3ds"},
        {"two", {{"b.ggm", "ggm"}, {"a.3ds", "3ds"}}, "a.3ds"}, // model list order
        // A folder's own files, in name order and of any case, before its subfolders'.
        {"depth", {{"a/a.3ds", "3ds"}, {"z.3ds", "3ds"}, {"y.3DS", "3ds"}}, "y.3DS"},
        {"none", {{"wall.png", "png"}}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("/m/") + c.name + ".zip";
        ASSERT_TRUE(writeZip(fixtureRoot() / path.substr(1), c.entries));
        const std::string address = url(path);
        const fs::path folder = m_cache.downloads() / cacheName(address, "");

        const std::string model = download(address);
        if (c.model.empty())
            EXPECT_EQ("", model);
        else
            EXPECT_EQ((folder / c.model).string(), fs::path(model).lexically_normal().string());
        EXPECT_TRUE(fs::exists(folder / cacheName(address, ".zip")));
        EXPECT_EQ(download(address), model) << "served again from the cache";
        EXPECT_EQ(1u, mapServer().requestCount(path));
    }
}

// ".zip" in any letter case names a model archive while the model list holds "zip" in any
// letter case, for every door that fetches models; an archive is unpacked in its own folder.
TEST_F(DownloadToCacheTest, AnArchiveInAnyLetterCaseIsUnpacked)
{
    ASSERT_TRUE(writeZip(fixtureRoot() / "m/B.ZIP", {{"b.3ds", "3ds"}}));
    const std::string address = url("/m/B.ZIP");
    const fs::path folder = m_cache.downloads() / cacheName(address, "");
    EXPECT_EQ((folder / "b.3ds").string(), fs::path(download(address)).lexically_normal().string());
    std::vector<std::string> unpacked{"b.3ds", cacheName(address, ".ZIP")};
    std::sort(unpacked.begin(), unpacked.end());
    EXPECT_EQ(unpacked, filesBelow(folder));

    const struct
    {
        const char* extension;
        std::initializer_list<const char*> models;
        bool archive;
    } cases[] = {
        {".zip", {"3ds", "zip"}, true},
        {".ZIP", {"3ds", "zip"}, true},
        {".Zip", {"3ds", "zip"}, true},
        {".zip", {"3ds", "ZIP"}, true},
        {".zip", {"3ds", "ggm"}, false},
        {".zipx", {"zip"}, false},
        {"zip", {"zip"}, false},
        {".3ds", {"3ds", "zip"}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.extension) + (c.archive ? " archive" : " no archive"));
        TemporaryCacheRoot settings(c.models);
        EXPECT_EQ(c.archive, IsModelArchive(PLTX::PltxUnicodeString(c.extension)));
    }
}

// Archives that cannot be unpacked safely are deleted and give nothing; nothing lands outside.
TEST_F(DownloadToCacheTest, ABadArchiveIsDeleted)
{
    ASSERT_TRUE(
        writeZip(fixtureRoot() / "m/evil.zip", {{"../../escaped.3ds", "3ds"}, {"ok.3ds", "3ds"}}));
    ASSERT_TRUE(writeFixture("m/broken.zip", "PK\x03\x04 not really an archive"));
    for (const char* path : {"/m/evil.zip", "/m/broken.zip"})
    {
        SCOPED_TRACE(path);
        EXPECT_EQ("", download(url(path)));
    }
    EXPECT_TRUE(filesBelow(m_cache.root()).empty());
    EXPECT_FALSE(fs::exists(m_cache.root() / "resource" / "escaped.3ds"));
}

// A failed or short transfer leaves no file that a later call could serve.
TEST_F(DownloadToCacheTest, AFailedTransferLeavesNothingBehind)
{
    ASSERT_TRUE(writeFixture("img/big.png", std::string(4096, 'x')));
    gavrona::MapServerRule truncated;
    truncated.path = "/img/big.png";
    truncated.truncateAfter = 100;
    truncated.count = 1;
    ASSERT_TRUE(mapServer().setRule(truncated));
    EXPECT_EQ("", download(url("/img/big.png")));
    EXPECT_TRUE(filesBelow(m_cache.root()).empty());

    gavrona::MapServerRule broken;
    broken.path = "/img/big.png";
    broken.status = 500;
    broken.count = 1;
    ASSERT_TRUE(mapServer().setRule(broken));
    EXPECT_EQ("", download(url("/img/big.png")));
    EXPECT_EQ("", download(url("/img/missing.png")));
    EXPECT_TRUE(filesBelow(m_cache.root()).empty());

    const std::string local = download(url("/img/big.png"));
    EXPECT_EQ(4096u, readText(local).size()) << "the next call fetches it whole";
    EXPECT_EQ(3u, mapServer().requestCount("/img/big.png"));
}

// The file given stays in the cache while its caller holds it, whatever later downloads need.
TEST_F(DownloadToCacheTest, TheFileGivenStaysWhileItIsHeld)
{
    const std::string held(6000, 'h');
    ASSERT_TRUE(writeFixture("img/held.png", held));
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(writeFixture("img/next" + std::to_string(i) + ".png", std::string(6000, 'n')));
    const ScopedCacheBound bound(128 * 1024);
    const CachedFile reading = DownloadToCache(url("/img/held.png"));
    ASSERT_FALSE(reading.file.IsEmpty());
    // Later downloads take the cache past its bound again and again while the first file is read.
    for (int i = 0; i < 30; ++i)
        download(url("/img/next" + std::to_string(i) + ".png"));
    EXPECT_TRUE(readText(reading.file.ToStd()) == held) << "the file held was removed";
}

// A fetch that the factory's closing leaves unanswered holds nothing: the file a later download
// puts at its path goes as any other when the cache needs the room.
TEST_F(DownloadToCacheTest, AClosedFactoryHoldsNoFileOfAFetchLeftUnanswered)
{
    ASSERT_TRUE(writeFixture("img/asked.png", std::string(6000, 'a')));
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(writeFixture("img/next" + std::to_string(i) + ".png", std::string(6000, 'n')));
    const std::string address = url("/img/asked.png");
    const ScopedCacheBound bound(128 * 1024);
    gavrona::MapServerRule slow;
    slow.path = "/img/asked.png";
    slow.delay = std::chrono::seconds(10);
    ASSERT_TRUE(mapServer().setRule(slow));
    // Not answered when the factory closes; the page still holds the factory.
    const auto factory = boost::make_shared<VXObjectManager>();
    factory->AsyncFetchPicture3D(address);
    factory->Close();
    mapServer().clearRules();
    const std::string asked = download(address);
    ASSERT_FALSE(asked.empty());
    // Later downloads take the cache past its bound again and again.
    for (int i = 0; i < 30; ++i)
        EXPECT_FALSE(download(url("/img/next" + std::to_string(i) + ".png")).empty());
    EXPECT_FALSE(fs::exists(asked)) << "the file of the fetch left unanswered is still held";
}

// A model fetch that fails leaves no folder in the download folder.
TEST_F(DownloadToCacheTest, AFailedModelFetchLeavesNoFolder)
{
    ASSERT_TRUE(writeZip(fixtureRoot() / "m/evil.zip", {{"../escaped.3ds", "3ds"}}));
    ASSERT_TRUE(writeFixture("m/cut.zip", std::string(4096, 'z')));
    gavrona::MapServerRule cut;
    cut.path = "/m/cut.zip";
    cut.truncateAfter = 100;
    ASSERT_TRUE(mapServer().setRule(cut));
    for (const char* path : {"/m/missing.zip", "/m/cut.zip", "/m/evil.zip"})
    {
        SCOPED_TRACE(path);
        EXPECT_EQ("", download(url(path)));
        std::vector<std::string> folders;
        for (const auto& entry : fs::directory_iterator(m_cache.downloads()))
            folders.push_back(entry.path().filename().string());
        EXPECT_TRUE(folders.empty()) << folders.front();
    }
}

TEST_F(DownloadToCacheTest, NothingIsFetchedBeforeTheCacheRootIsSettled)
{
    ASSERT_TRUE(writeFixture("img/a.png", "x"));
    g_strCachePath.Set(PLTX::PltxUnicodeString("default"));
    EXPECT_EQ("", download(url("/img/a.png")));
    EXPECT_EQ(0u, mapServer().requestCount());
}
