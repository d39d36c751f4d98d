/*
 * Checks the cache paths and cache upkeep of VXSupportTools below a per-test cache root. This
 * covers folder names built from service addresses, configuration and file paths by layer type,
 * dropping of index files, refusal of hostile names, online map folders, cache file status,
 * deletion and compaction. It also covers camera angle conversion and layer list names.
 * CacheRootFixture sets g_strCachePath to "<top>/Cache/./", so built() is the prefix expected on
 * returned paths, and the helpers make folders below it as they answer. Tests that change
 * g_strCachePath rely on the fixture's destructor to put it back.
 */
#include "Base/FilePaths.h"
#include "Services/LayerKinds.h"
#include "Services/VXSupportTools.h"
#include "ServicesTestSupport.h"

#include <KoStream/QZCacheFile.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using gavrona::servicestest::CacheRootFixture;
using gavrona::servicestest::filesBelow;
using gavrona::servicestest::u;
using gavrona::servicestest::writeText;
using PLTX::PltxUnicodeString;

namespace
{
// kServer and kFolder belong together: ServiceURLToFolderName turns kServer into kFolder (first
// row below), so expected paths are written as built() + kFolder + the path below the server.
const char* const kServer = "http://127.0.0.1:8090/rest/orvalon";
const char* const kFolder = "127_0_0_1_8090";

class VXSupportToolsCacheTest : public ::testing::Test, public CacheRootFixture
{
protected:
    /// A cache file with one entry, made under `key`.
    static void MakeTiles(const std::filesystem::path& path, const char* key, size_t bytes)
    {
        // The parent folder is made first, so the cache file can be created inside it.
        std::filesystem::create_directories(path.parent_path());
        QZR::QZCacheFile file;
        ASSERT_EQ(QZR::QZCacheFile::kOpenOk,
                  file.Open(u(path.string()), u(key), QZR::QZCacheFile::kOpenCreate));
        ASSERT_TRUE(file.AddFile(u"0/0/0.png", std::string(bytes, 'x'), 1));
    }
};
} // namespace

TEST_F(VXSupportToolsCacheTest, ServiceAddressToFolderName)
{
    struct Case
    {
        const char* url;
        const char* folder;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8090/rest/orvalon", "127_0_0_1_8090"},
        {"http://maps.example.org:8090/a/b/rest/orvalon", "maps_example_org_8090_a_b"},
        {"http://maps.example.org:8090/a/b", "maps_example_org_8090_a_b"},
        {"http://h:1/rest/orvalon/rest/orvalon", "h_1_rest_orvalon"},
        {"http://h:1/rest/orvalonx", "h_1_rest_orvalonx"},
        // A whole prefix is cut, not a set of characters: hosts beginning with h, t or p keep
        // their first letters.
        {"http://thp.example:80/x?token=1&a=b", "thp_example_80_x"},
        {"https://h:443/rest/orvalon", "https___h_443"},
        {"http://h:1/%2e%2e/up", "h_1____up"},
        // Hostile or unusable addresses give no folder.
        {"http://h:1/a%5Cb", ""},
        {"http://h:1/a%0Ab", ""},
        {"http://h:1/a%00b", ""},
        {"not an address", ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        // An empty name is the refusal.
        EXPECT_EQ(c.folder, VXSupportTools::ServiceURLToFolderName(u(c.url)).ToStd());
    }
}

// The path is <server folder>/<kind folder>/<data>/<layer>.<extension>, and the folder holding it
// is made during the call. Types without a configuration return "", yet the server folder itself
// must still exist afterwards, because folderMade "" checks serverFolder alone.
TEST_F(VXSupportToolsCacheTest, LayerKindToConfigurationPath)
{
    struct Case
    {
        int type;
        const char* path; ///< below the server folder; "" for no configuration
        const char* folderMade;
    };
    // Types 2 and 102 share "OGC/KML" and differ only in their extension; type 9 has no kind
    // folder and sits straight below the server folder.
    const Case cases[] = {
        {1, "/Images/data/layer.gci3d", "/Images/data/"},
        {2, "/OGC/KML/data/layer.kml", "/OGC/KML/data/"},
        {102, "/OGC/KML/data/layer.kmz", "/OGC/KML/data/"},
        {4, "/GEImages/data/layer.gci", "/GEImages/data/"},
        {7, "/Models/data/layer.gcm", "/Models/data/"},
        {8, "/Elevations/data/layer.gct", "/Elevations/data/"},
        {9, "/data/layer.gci", "/data/"},
        {10, "/Vectors/data/layer.gcv", "/Vectors/data/"},
        {15, "/OSGB/data/layer.gcp", "/OSGB/data/"},
        {0, "", ""},
        {11, "", ""},
        {12, "", ""},
        {17, "", ""},
        {21, "", ""},
        {22, "", ""},
        {3, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const std::string serverFolder = built() + kFolder;
        const PltxUnicodeString path =
            VXSupportTools::GetLayerCacheConfigPath(u(kServer), u"layer", u"data", c.type, false);
        // *c.path is false for the empty string, so those rows expect an empty result.
        EXPECT_EQ(*c.path ? serverFolder + c.path : std::string(), path.ToStd());
        EXPECT_TRUE(std::filesystem::is_directory(serverFolder + c.folderMade));
    }
}

// Asking with dropIndex deletes "indexdata.index" from the layer's folder only for types 7 and 10.
// Every other type, and any call with dropIndex false, leaves it in place.
TEST_F(VXSupportToolsCacheTest, DropIndexOnlyForModelAndVectorCaches)
{
    struct Case
    {
        int type;
        bool dropIndex;
        bool indexDeleted;
    };
    const Case configCases[] = {
        {7, true, true},
        {10, true, true},
        {7, false, false},
        {10, false, false},
        {15, true, false},
        {1, true, false},
        {9, true, false},
        {8, true, false},
    };
    for (const Case& c : configCases)
    {
        SCOPED_TRACE(std::to_string(c.type) + (c.dropIndex ? " drop" : " keep"));
        // This first call, without dropping, only finds the folder in which to plant the index.
        const PltxUnicodeString first =
            VXSupportTools::GetLayerCacheConfigPath(u(kServer), u"layer", u"data", c.type, false);
        const auto index = std::filesystem::path(first.ToStd()).parent_path() / "indexdata.index";
        writeText(index, "index");
        // The return value is ignored; only the effect of the second call on the index file is
        // checked.
        VXSupportTools::GetLayerCacheConfigPath(u(kServer), u"layer", u"data", c.type, c.dropIndex);
        EXPECT_EQ(!c.indexDeleted, std::filesystem::exists(index));
        std::filesystem::remove(index);
    }

    struct FileCase
    {
        const char* serverPath;
        bool dropIndex;
        bool indexDeleted;
    };
    // For server file paths, the kind comes from the file's extension, matched regardless of case:
    // ".GCV" drops the index like ".gcv", while ".gct" keeps it.
    const FileCase fileCases[] = {
        {"/datas/m/config.gcm", true, true},
        {"/datas/v/config.GCV", true, true},
        {"/datas/m/config.gcm", false, false},
        {"/datas/t/config.gct", true, false},
    };
    for (const FileCase& c : fileCases)
    {
        SCOPED_TRACE(c.serverPath);
        // The returned path is the server folder followed by the server path exactly as given.
        const std::string expected = built() + kFolder + c.serverPath;
        const auto index = std::filesystem::path(expected).parent_path() / "indexdata.index";
        writeText(index, "index");
        EXPECT_EQ(expected,
                  VXSupportTools::GetServiceFileCachePath(u(kServer), u(c.serverPath), c.dropIndex)
                      .ToStd());
        EXPECT_EQ(!c.indexDeleted, std::filesystem::exists(index));
        std::filesystem::remove(index);
    }

    // The caller learns whether the folder was made now, and so holds nothing yet.
    bool made = false;
    const std::string fresh = built() + kFolder + "/datas/fresh/config.gcv";
    // made is set to true only when this call created the folder; the second call for the same
    // path finds it already there and sets made to false.
    EXPECT_EQ(
        fresh,
        VXSupportTools::GetServiceFileCachePath(u(kServer), u"/datas/fresh/config.gcv", true, &made)
            .ToStd());
    EXPECT_TRUE(made);
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(fresh).parent_path()));
    VXSupportTools::GetServiceFileCachePath(u(kServer), u"/datas/fresh/config.gcv", true, &made);
    EXPECT_FALSE(made);
}

// Every hostile layer or data name is refused with an empty path for each of the four types, and
// each refusal logs something. The file tree under top() must be exactly as it was before the
// calls, so nothing was created or deleted even with dropIndex set.
TEST_F(VXSupportToolsCacheTest, HostileNamesAreRefusedAndNothingIsTouched)
{
    // Data that a hostile name would reach if it were used.
    writeText(top() / "outside.gcm", "keep");
    writeText(cache() / "indexdata.index", "keep");
    // Snapshot of the whole tree, compared with the tree after all the calls at the end of the
    // test.
    const auto before = filesBelow(top());

    struct Case
    {
        const char* layer;
        const char* data;
    };
    const Case cases[] = {
        {"layer", ".."},
        {"layer", "../.."},
        {"..", "data"},
        {"../../outside", "d"},
        {"a/b", "data"},
        {"layer", "a\\b"},
        {"layer", "C:"},
        {"C:evil", "data"},
        {"layer", "."},
        {"la\nyer", "data"},
        {"layer", "da\x7fta"},
        {"", "data"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.layer) + " | " + c.data);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        // Types 7 and 10 take the index-dropping branch, while 9 and 2 cover a type without a kind
        // folder and a KML type.
        for (int type : {7, 10, 9, 2})
        {
            EXPECT_TRUE(VXSupportTools::GetLayerCacheConfigPath(
                            u(kServer), u(c.layer), u(c.data), type, true)
                            .IsEmpty());
        }
        // The records were cleared just before, so a non-empty list shows this case logged its
        // refusal.
        EXPECT_FALSE(QZR::QZLogFile::GetInstance()->GetRecords().empty());
    }
    // A NUL inside a name.
    const PltxUnicodeString withNul(std::u16string(u"la\0yer", 6));
    EXPECT_TRUE(
        VXSupportTools::GetLayerCacheConfigPath(u(kServer), withNul, u"data", 7, true).IsEmpty());

    // Server paths with dot segments, backslashes, a drive letter, control characters, a trailing
    // "..", or nothing but "" or "/" are all refused with an empty path.
    for (const char* serverPath : {"/../../outside.gcm",
                                   "/datas/../../x.gcm",
                                   "/datas/./x.gcm",
                                   "datas/x.gcm/..",
                                   "/a\\b/c.gcm",
                                   "/c:/x.gcm",
                                   "/datas/d\t/x.gcm",
                                   "/datas/d\x7f/x.gcm",
                                   "/datas/d\xc2\x85/x.gcm",
                                   "",
                                   "/"})
    {
        SCOPED_TRACE(serverPath);
        EXPECT_TRUE(
            VXSupportTools::GetServiceFileCachePath(u(kServer), u(serverPath), true).IsEmpty());
    }
    // An address whose folder name is refused makes both the layer path and the online map folder
    // empty.
    for (const char* url : {"http://h:1/a%5C..%5C..", "http://h:1/%0A", "no address"})
    {
        SCOPED_TRACE(url);
        EXPECT_TRUE(VXSupportTools::GetLayerCacheConfigPath(u(url), u"l", u"d", 7, true).IsEmpty());
        EXPECT_TRUE(VXSupportTools::GetOnlineMapCacheDir(u(url), 17).IsEmpty());
    }
    EXPECT_EQ(before, filesBelow(top()));
}

// "default" means the cache root is not settled yet. No path is built then, and no folder named
// "default" + kFolder appears relative to the working directory.
TEST_F(VXSupportToolsCacheTest, NothingIsMadeWhileTheCacheRootIsUnsettled)
{
    g_strCachePath.Set(PltxUnicodeString(u"default"));
    EXPECT_TRUE(VXSupportTools::GetLayerCacheConfigPath(u(kServer), u"l", u"d", 7, true).IsEmpty());
    EXPECT_TRUE(VXSupportTools::GetOnlineMapCacheDir(u(kServer), 12).IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(std::string("default") + kFolder));
}

// The same server's folder, asked for again and again, follows the cache root as it changes.
TEST_F(VXSupportToolsCacheTest, AServerFolderFollowsTheCacheRoot)
{
    // Each root as set, and as the paths built below it are written.
    const std::pair<std::string, std::string> first = {root(), built()};
    // A root below the first one, ending in "./" as set, but written without the "./" in the paths
    // built below it.
    const std::pair<std::string, std::string> second = {root() + "other/", built() + "other/"};
    // The unsettled root, paired with "" because no path is expected while it is set.
    const std::pair<std::string, std::string> unsettled = {"default", ""};
    // The first root comes once more after the others, so each answer must follow the root set
    // just before it, not one used earlier.
    for (const auto& [cacheRoot, written] : {first, first, unsettled, second, first})
    {
        SCOPED_TRACE(cacheRoot);
        g_strCachePath.Set(u(cacheRoot));
        const std::string path =
            VXSupportTools::GetServiceFileCachePath(u(kServer), u"/datas/d/config.gcv", false)
                .ToStd();
        // An empty written form means the call must return "".
        EXPECT_EQ(written.empty() ? "" : written + kFolder + "/datas/d/config.gcv", path);
    }
}

// Type 11 gives "OGC/WMS/<server folder>" with no trailing slash, type 12 gives "OGC/" for every
// server, and type 17 gives "Custom/<server folder>/". Any other type gives "". Asking makes no
// folder: the cache afterwards holds only what the fixture put there.
TEST_F(VXSupportToolsCacheTest, OnlineMapFolders)
{
    struct Case
    {
        int type;
        std::string folder;
    };
    const Case cases[] = {
        {11, built() + "OGC/WMS/" + kFolder},
        {12, built() + "OGC/"},
        {17, built() + "Custom/" + kFolder + "/"},
        {7, ""},
        {0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.folder, VXSupportTools::GetOnlineMapCacheDir(u(kServer), c.type).ToStd());
    }
    // Two different servers get the same type-12 folder.
    EXPECT_EQ(VXSupportTools::GetOnlineMapCacheDir(u"http://other:1", 12),
              VXSupportTools::GetOnlineMapCacheDir(u(kServer), 12));
    EXPECT_EQ((std::vector<std::string>{"Temp/", "Temp/temp.xml"}), filesBelow(cache()));
}

// GetCacheFileStatus returns 0 while the layer's folder has a configuration but no tile file, and
// returns the cache file's open result once "tiles.gc" exists. DeleteCacheData removes every ".gc"
// and ".gc00" file at any depth below the folder, but leaves the folders themselves, other files,
// the index and the configuration.
TEST_F(VXSupportToolsCacheTest, StaleKeyStatusAndDeletionKeepTheConfiguration)
{
    const PltxUnicodeString config =
        VXSupportTools::GetLayerCacheConfigPath(u(kServer), u"layer", u"data", 7, false);
    const std::filesystem::path folder = std::filesystem::path(config.ToStd()).parent_path();
    // Type 7 names its configuration "layer.gcm", which is why that file survives the deletion
    // below.
    writeText(config.ToStd(), "<GavronaCache/>");
    EXPECT_EQ(0, VXSupportTools::GetCacheFileStatus(config, u"key-1"));

    MakeTiles(folder / "tiles.gc", "key-1", 100);
    EXPECT_EQ(QZR::QZCacheFile::kOpenOk, VXSupportTools::GetCacheFileStatus(config, u"key-1"));
    // The same tile file opened with another key reports kOpenWrongKey rather than 0.
    EXPECT_EQ(QZR::QZCacheFile::kOpenWrongKey,
              VXSupportTools::GetCacheFileStatus(config, u"key-2"));

    for (const char* name : {"tiles.gc00",
                             "more/deep.gc",
                             "Texture/data.gc",
                             "Texture/data.gc00",
                             "Texture_LOD_1/data.gc",
                             "Texture_LOD_2/data.gc00"})
        writeText(folder / name, "tile");
    writeText(folder / "Texture/keep.png", "keep");
    writeText(folder / "indexdata.index", "keep");
    VXSupportTools::DeleteCacheData(u(folder.string()));
    EXPECT_EQ((std::vector<std::string>{"Texture/",
                                        "Texture/keep.png",
                                        "Texture_LOD_1/",
                                        "Texture_LOD_2/",
                                        "indexdata.index",
                                        "layer.gcm",
                                        "more/"}),
              filesBelow(folder));
    // With the tiles gone, the status is 0 again, even for the wrong key.
    EXPECT_EQ(0, VXSupportTools::GetCacheFileStatus(config, u"key-2"));
}

// DeleteCacheData refuses a folder outside the cache, a path leaving the cache through "..", the
// cache root itself in both spellings, and an empty path. The tile files planted outside the cache
// and at the cache root both survive.
TEST_F(VXSupportToolsCacheTest, DeletingTilesOutsideTheCacheIsRefused)
{
    writeText(top() / "elsewhere/tiles.gc", "tile");
    writeText(cache() / "tiles.gc", "tile");
    for (std::string folder : {(top() / "elsewhere").string(),
                               root() + "../elsewhere",
                               root(),
                               cache().string(),
                               std::string()})
    {
        SCOPED_TRACE(folder);
        VXSupportTools::DeleteCacheData(u(folder));
    }
    EXPECT_TRUE(std::filesystem::exists(top() / "elsewhere/tiles.gc"));
    EXPECT_TRUE(std::filesystem::exists(cache() / "tiles.gc"));
}

// CompactCacheFile returns the bytes it freed. The wrong key frees nothing and leaves the file at
// its size, a second compaction finds nothing more, and a missing file gives 0. After compaction
// the file is smaller by exactly the returned amount.
TEST_F(VXSupportToolsCacheTest, CompactingAndDeletingReportTheBytesFreed)
{
    const auto tiles = cache() / "data/tiles.gc";
    MakeTiles(tiles, "key", 5000);
    const auto size = static_cast<int64_t>(std::filesystem::file_size(tiles));

    EXPECT_EQ(0, VXSupportTools::CompactCacheFile(u(tiles.string()), u"other key"));
    EXPECT_EQ(size, static_cast<int64_t>(std::filesystem::file_size(tiles)));
    const int64_t freed = VXSupportTools::CompactCacheFile(u(tiles.string()), u"key");
    EXPECT_GT(freed, 5000);
    EXPECT_EQ(size - freed, static_cast<int64_t>(std::filesystem::file_size(tiles)));
    EXPECT_EQ(0, VXSupportTools::CompactCacheFile(u(tiles.string()), u"key"));
    EXPECT_EQ(0, VXSupportTools::CompactCacheFile(u((cache() / "missing.gc").string()), u"key"));

    // Sizes beyond 32 bits come back whole (a sparse file takes no room).
    const auto big = cache() / "big.kml";
    writeText(big, "");
    // 5 GiB plus 7 is 5368709127 bytes, beyond what 32 bits hold; truncate grows the empty file to
    // that size without writing data.
    const int64_t bigSize = (int64_t{5} << 30) + 7;
    ASSERT_EQ(0, ::truncate(big.c_str(), bigSize));
    // DeleteFileGetSize returns the size and removes the file. A second call on the missing file
    // gives 0, and a folder gives 0 and is kept.
    EXPECT_EQ(bigSize, VXSupportTools::DeleteFileGetSize(u(big.string())));
    EXPECT_FALSE(std::filesystem::exists(big));
    EXPECT_EQ(0, VXSupportTools::DeleteFileGetSize(u(big.string())));
    EXPECT_EQ(0, VXSupportTools::DeleteFileGetSize(u(cache().string())));
    EXPECT_TRUE(std::filesystem::is_directory(cache()));
}

// CameraStateToRadians always converts tilt and heading, but converts longitude and latitude only
// for scene type 0. It returns the same object it was given and leaves altitude, altitude mode and
// the other fields as they were. For example, 180° tilt becomes π and, for type 0, 90° longitude
// becomes π/2. CameraStateToDegrees undoes exactly what was converted.
TEST(VXSupportToolsCamera, ConvertsAnglesAndForTheGlobeAlsoThePosition)
{
    struct Case
    {
        int sceneType;
        bool positionConverted;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}})
    {
        SCOPED_TRACE(c.sceneType);
        QZR::QZCameraState state;
        state.dLongitude = 90.0;
        state.dLatitude = -45.0;
        state.dAltitude = 1000.0;
        state.dTilt = 180.0;
        state.dHeading = 360.0;
        state.dReserved = 3.0;
        state.nAltitudeMode = 2;
        state.dSecondAltitude = 7.0;

        QZR::QZCameraState& same = VXSupportTools::CameraStateToRadians(state, c.sceneType);
        EXPECT_EQ(&state, &same);
        EXPECT_DOUBLE_EQ(M_PI, state.dTilt);
        EXPECT_DOUBLE_EQ(2 * M_PI, state.dHeading);
        EXPECT_DOUBLE_EQ(c.positionConverted ? M_PI / 2 : 90.0, state.dLongitude);
        EXPECT_DOUBLE_EQ(c.positionConverted ? -M_PI / 4 : -45.0, state.dLatitude);
        EXPECT_EQ(1000.0, state.dAltitude);
        EXPECT_EQ(3.0, state.dReserved);
        EXPECT_EQ(2, state.nAltitudeMode);
        EXPECT_EQ(7.0, state.dSecondAltitude);

        VXSupportTools::CameraStateToDegrees(state, c.sceneType);
        EXPECT_DOUBLE_EQ(90.0, state.dLongitude);
        EXPECT_DOUBLE_EQ(-45.0, state.dLatitude);
        EXPECT_DOUBLE_EQ(180.0, state.dTilt);
        EXPECT_DOUBLE_EQ(360.0, state.dHeading);
        EXPECT_EQ(1000.0, state.dAltitude);
    }
}

// ByListName accepts the short name and the "...Layer" name of a kind in any case. "Vector" and
// "OSGB" are known only in their "Layer" form, and any extra character, such as a trailing space,
// gives 0.
TEST(VXSupportToolsLayerTypes, LayerListNamesIgnoreCase)
{
    struct Case
    {
        const char* name;
        int type;
    };
    const Case cases[] = {
        {"IMAGEFILE", 1},
        {"imagefilelayer", 1},
        {"TERRAIN", 8},
        {"TerrainFileLayer", 8},
        {"kml", 2},
        {"KMLLayer", 2},
        {"KMZ", 102},
        {"kmzlayer", 102},
        {"Model", 7},
        {"ModelLayer", 7},
        {"GEIMAGE", 4},
        {"GeImageLayer", 4},
        {"vectorlayer", 10},
        {"OSGBLayer", 15},
        {"Vector", 0},
        {"OSGB", 0},
        {"", 0},
        {"IMAGEFILE ", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type, LayerKinds::ByListName(u(c.name)));
    }
}

// A walk that knows its kind folders from one listing each makes, finds and refuses exactly the
// folders that a look at each finds: the same answers, the same made flags, the same tree. Two
// servers' folders start alike; the first is asked without a listing, the second with one
// listing for the whole walk.
TEST_F(VXSupportToolsCacheTest, AListingOfTheKindFoldersFindsWhatALookAtEachFinds)
{
    // Both servers get the same starting folders: an existing one, one in capitals, one with
    // non-ASCII letters, and a plain file where a folder name is asked for. The second server is
    // walked with one FolderListing shared by every path, and the first with none.
    const char* const kOtherServer = "http://127.0.0.1:8091/rest/orvalon";
    const std::filesystem::path looked = cache() / kFolder;
    const std::filesystem::path listed = cache() / "127_0_0_1_8091";
    for (const std::filesystem::path& folder : {looked, listed})
    {
        std::filesystem::create_directories(folder / "Vectors/there");
        std::filesystem::create_directories(folder / "Vectors/UPPER");
        std::filesystem::create_directories(folder / u8"Vectors/Ärger");
        writeText(folder / "Vectors/plainfile", "a file, no folder");
    }
    const char* const paths[] = {
        "/Vectors/there/there.gcv",
        "/Vectors/fresh/fresh.gcv",
        "/Vectors/fresh/fresh.gcv",
        "/Vectors/Fresh/Fresh.gcv",
        "/Vectors/upper/upper.gcv",
        "/Vectors/plainfile/plainfile.gcv",
        u8"/Vectors/ärger/ärger.gcv",
        "/Models/new/new.gcm",
        "/Models/other/other.gcm",
        "/Models/NEW/NEW.gcm",
    };
    // One listing is kept across the whole loop, so later paths are answered from what earlier
    // calls learned.
    FolderListing known;
    for (const char* path : paths)
    {
        SCOPED_TRACE(path);
        bool madeLooking = false;
        bool madeListed = false;
        // The UTF-8 form given beside the path is the path's own, with a listing or without.
        std::string lookedUtf8 = "left from before";
        std::string listedUtf8 = "left from before";
        const std::string byLook =
            VXSupportTools::GetServiceFileCachePath(
                u(kServer), u(path), false, &madeLooking, nullptr, &lookedUtf8)
                .ToStd();
        const std::string byListing =
            VXSupportTools::GetServiceFileCachePath(
                u(kOtherServer), u(path), false, &madeListed, &known, &listedUtf8)
                .ToStd();
        // Each answer is the server folder followed by the path exactly as asked, keeping its
        // case, whether or not a folder with another case already exists.
        EXPECT_EQ(built() + kFolder + path, byLook);
        EXPECT_EQ(built() + "127_0_0_1_8091" + path, byListing);
        EXPECT_EQ(byLook, lookedUtf8);
        EXPECT_EQ(byListing, listedUtf8);
        // Looking and listing must agree on whether each call made its folder, including the
        // repeated "fresh" path, which is made only the first time.
        EXPECT_EQ(madeLooking, madeListed);
    }
    std::vector<std::string> lookedTree = filesBelow(looked);
    std::vector<std::string> listedTree = filesBelow(listed);
    std::sort(lookedTree.begin(), lookedTree.end());
    std::sort(listedTree.begin(), listedTree.end());
    // The two trees must end up the same apart from their server folder.
    EXPECT_EQ(lookedTree, listedTree);
    // Nothing was made a second time in another case.
    for (const char* folder : {"Vectors/Fresh", "Vectors/upper", "Models/NEW"})
        EXPECT_FALSE(std::filesystem::exists(listed / folder)) << folder;
    // The plain file is still a file, not replaced by a folder, and the three differently cased
    // folders checked above are absent from the listed tree, although their paths were returned.
    EXPECT_TRUE(std::filesystem::is_regular_file(listed / "Vectors/plainfile"));
}
