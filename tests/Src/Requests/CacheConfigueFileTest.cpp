/*
 * These tests cover how a downloaded cache configuration is rewritten for use as a local cache.
 * The engine pass is given a layer type and the service address, and the tests list the root's
 * children as "name=text" pairs after the pass. Which elements are replaced, inserted, blanked or
 * dropped depends on the root tag and the version. A second test writes a pending configuration
 * whose path differs in letter case from the existing folders.
 */
#include "TestSupport.h"

#include <KoBase/PltxUnicodeString.h>
#include <KoToolkit/QZMarkup.h>
#include <Requests/CacheConfigueFile.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using gavrona::testsupport::u;

/// The children of a rewritten configuration's root as "name=text", in order.
std::vector<std::string> rewritten(const std::string& document, int layerType, bool* changed)
{
    // SetDoc must succeed, or the listed children describe an empty document.
    QZR::QZMarkup markup;
    EXPECT_TRUE(markup.SetDoc(u(document)));
    *changed =
        CacheConfigueFile::RewriteOpenedConfigue(markup, layerType, u"http://s/rest/orvalon");
    std::vector<std::string> children;
    // Resets the cursor to the root and to its first child, so the walk starts from the beginning
    // whatever position the rewrite left.
    markup.ResetPos();
    markup.FindElem();
    markup.ResetChildPos();
    while (markup.FindChildElem())
        children.push_back(markup.GetChildTagName().ToStd() + "=" + markup.GetChildData().ToStd());
    return children;
}

TEST(CacheConfigueFileTest, DownloadedConfigurationsAreRewrittenForTheLocalCache)
{
    const std::string s = "http://s/rest/orvalon";
    // Each case holds the input document, the layer type, whether the pass should report a change,
    // and the exact children expected afterwards.
    struct Case
    {
        const char* name;
        std::string document;
        int layerType;
        bool changed;
        std::vector<std::string> children;
    };
    // Version 5 image: Provider becomes the address, MongoDSConnection is dropped and
    // StorageType=Single is appended. Version 6.2: an existing StorageType is overwritten. Version
    // 5 vector: TileStorageType follows DatasetType and nothing is dropped. Version 4.9: StoreType
    // follows CacheName, NetCachePath follows Version and LocalCachePath is emptied. An unknown
    // root stays untouched and unchanged.
    const std::vector<Case> cases = {
        {"version 5 image cache",
         "<GavronaCache><ovl:Version>5</ovl:Version><ovl:Provider>x</ovl:Provider>"
         "<ovl:FillMargin>1</ovl:FillMargin><ovl:MongoDSConnection>m</ovl:MongoDSConnection>"
         "</GavronaCache>",
         1,
         true,
         {"ovl:Version=5", "ovl:Provider=" + s, "ovl:FillMargin=1", "ovl:StorageType=Single"}},
        {"version 6 with a storage type of its own",
         "<GavronaCache_Unicode><ovl:Version>6.2</ovl:Version>"
         "<ovl:StorageType>Compact</ovl:StorageType></GavronaCache_Unicode>",
         8,
         true,
         {"ovl:Version=6.2", "ovl:StorageType=Single"}},
        {"version 5 vector",
         "<GavronaCache><ovl:Version>5.0</ovl:Version><ovl:DatasetType>3</ovl:DatasetType>"
         "<ovl:Bounds>b</ovl:Bounds><ovl:MongoDSConnection>m</ovl:MongoDSConnection>"
         "</GavronaCache>",
         10,
         true,
         {"ovl:Version=5.0",
          "ovl:DatasetType=3",
          "ovl:TileStorageType=SingleFile",
          "ovl:Bounds=b",
          "ovl:MongoDSConnection=m"}},
        {"version 4.9",
         "<GavronaGlobalCache><ovl:CacheName>c</ovl:CacheName><ovl:Version>4.9</ovl:Version>"
         "<ovl:LocalCachePath>D:/cache</ovl:LocalCachePath><ovl:Provider>x</ovl:Provider>"
         "</GavronaGlobalCache>",
         1,
         true,
         {"ovl:CacheName=c",
          "ovl:StoreType=SingleFile",
          "ovl:Version=4.9",
          "ovl:NetCachePath=" + s,
          "ovl:LocalCachePath=",
          "ovl:Provider=x"}},
        {"no version, elements there",
         "<GavronaGlobalCache_Unicode><ovl:NetCachePath>old</ovl:NetCachePath>"
         "<ovl:StoreType>Loose</ovl:StoreType></GavronaGlobalCache_Unicode>",
         8,
         true,
         {"ovl:NetCachePath=" + s, "ovl:StoreType=SingleFile"}},
        {"another root",
         "<Other><ovl:Version>6</ovl:Version></Other>",
         1,
         false,
         {"ovl:Version=6"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool changed = false;
        // The order of the children is compared too, not only which ones are present.
        EXPECT_EQ(c.children, rewritten(c.document, c.layerType, &changed));
        EXPECT_EQ(c.changed, changed);
    }
}
TEST(CacheConfigueFileTest, APendingConfigurationIsRewrittenIntoItsFolderOfAnotherCase)
{
    // The data-set folder exists only as "vectors/vec"; the path spells it "Vectors/Vec".
    gavrona::testsupport::TemporaryFolder cache("gavrona-pending");
    ASSERT_TRUE(cache.ok());
    // Only the lower-case folders exist, so the write has to find them despite the different
    // spelling.
    ASSERT_TRUE(std::filesystem::create_directories(cache / "vectors/vec"));
    const std::string bytes = gavrona::testsupport::configue(
        "<ovl:Version>4</ovl:Version><ovl:CacheName>r</ovl:CacheName>");
    const std::string spelled = (cache / "Vectors/Vec/roads.gcv").string();
    {
        // The scope ends the pending object before the file is read back.
        CacheConfigueFile::PendingConfigue pending(&bytes, u(spelled));
        EXPECT_TRUE(pending.WriteRewritten(u"http://s/rest/orvalon"));
        // A successful write leaves nothing pending.
        EXPECT_FALSE(pending.IsPending());
    }
    // Reading through the real lower-case path proves the file was written into the existing
    // folder.
    const std::string stored = gavrona::testsupport::readText(cache / "vectors/vec/roads.gcv");
    EXPECT_NE(std::string::npos,
              stored.find("<ovl:NetCachePath>http://s/rest/orvalon</ovl:NetCachePath>"))
        << stored;
    // No second, upper-case folder tree is created.
    EXPECT_FALSE(std::filesystem::exists(cache / "Vectors"));
}
} // namespace
