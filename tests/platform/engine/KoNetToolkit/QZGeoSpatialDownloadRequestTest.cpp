#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using PLTX::PltxUnicodeString;
using QZR::QZGeoSpatialDownloadRequest;
using QZR::QZHttpHelper;

namespace
{
const PltxUnicodeString kServer("http://127.0.0.1:8090/rest/orvalon");

std::string utf8(const PltxUnicodeString& text)
{
    return text.ToStd();
}

TEST(QZGeoSpatialDownloadRequestTest, BuildersGiveTheDocumentedAddresses)
{
    using Req = QZGeoSpatialDownloadRequest;
    struct Case
    {
        const char* name;
        std::function<PltxUnicodeString()> build;
        std::string expected;
    };
    const std::string s = utf8(kServer);
    const Case cases[] = {
        {"scene list",
         [] { return Req::UrlGetSceneListInfo(kServer, "", "", 1.0); },
         s + "/scenes.xml?version=1.0"},
        {"scene",
         [] { return Req::UrlGetSceneInfo(kServer, "City", "", "", 1.0); },
         s + "/scenes/City.scenezip?version=1.0"},
        {"layer list",
         [] { return Req::UrlGetLayerListInfo(kServer, "City", "", "", 1.0); },
         s + "/scenes/City/layers.xml?version=1.0"},
        {"layer style",
         [] { return Req::UrlGetLayerStyleInfo(kServer, "City", "Roads", "", "", 1.0); },
         s + "/scenes/City/layers/Roads/style.xml?version=1.0"},
        {"data config",
         [] { return Req::UrlGetDataConfig(kServer, "dem", "", "", 1.0); },
         s + "/datas/dem/config?version=1.0"},
        {"data by path",
         [] { return Req::UrlGetDataByPath(kServer, "kml", "Layer.kml", 0, "", "", 1.0); },
         s + "/datas/kml/data/path/Layer.kml?version=1.0"},
        {"data by path, zipped, sub-folders kept, backslash and blank",
         [] { return Req::UrlGetDataByPath(kServer, "kml", "/a\\b c.kmz", 1, "", "", 1.0); },
         s + "/datas/kml/data/path/a/b%20c.kmz?version=1.0&compressType=zip"},
        {"update list",
         [] { return Req::UrlGetUpdateTileInfo(kServer, "roads", 42); },
         s + "/datas/roads/tileupdates.xml?revision=42"},
        {"access key",
         [] { return Req::UrlGetCacheAccessKey(kServer, "", "", 1.0); },
         s + "/cacheaccesskey.xml?version=1.0"},
        {"trailing slash of the server dropped",
         [] { return Req::UrlGetDataConfig(kServer + "//", "dem", "", "", 1.0); },
         s + "/datas/dem/config?version=1.0"},
        {"other version",
         [] { return Req::UrlGetSceneListInfo(kServer, "", "", 2.5); },
         s + "/scenes.xml?version=2.5"},
        {"names are percent-encoded, slash too",
         [] { return Req::UrlGetLayerStyleInfo(kServer, "a/b?c", "x&y #", "", "", 1.0); },
         s + "/scenes/a%2Fb%3Fc/layers/x%26y%20%23/style.xml?version=1.0"},
        {"non-ASCII names as UTF-8",
         [] { return Req::UrlGetDataConfig(kServer, u"\u00e9t\u00e9", "", "", 1.0); },
         s + "/datas/%C3%A9t%C3%A9/config?version=1.0"},
        {"data config: reserved characters escaped, another version, server of slashes only",
         [] { return Req::UrlGetDataConfig(PltxUnicodeString("//"), "a b&c", "", "", 2.5); },
         "/datas/a%20b%26c/config?version=2.5"},
        {"credentials never in the address",
         [] { return Req::UrlGetDataConfig(kServer, "dem", "alice", "s3cret", 1.0); },
         s + "/datas/dem/config?version=1.0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, utf8(c.build()));
    }
}

// The background loader and the fetch path cut the service address back out of a configuration
// or data address by the length of the name as it is on disk; that must hold for every name.
TEST(QZGeoSpatialDownloadRequestTest, ServiceAddressCutsBackOutOfDataAddresses)
{
    const PltxUnicodeString names[] = {"roads", "dem 1", u"\u6570\u636e", "a/b", "50%"};
    for (const PltxUnicodeString& name : names)
    {
        SCOPED_TRACE(utf8(name));
        PltxUnicodeString address;
        PltxUnicodeString rest;

        const PltxUnicodeString config =
            QZGeoSpatialDownloadRequest::UrlGetDataConfig(kServer, name, "", "", 1.0) +
            "&fileExtension=jpg_png";
        ASSERT_TRUE(QZHttpHelper::QZParseURL3(config, address, rest));
        EXPECT_EQ("version=1.0&fileExtension=jpg_png", utf8(rest));
        const int configTail = (PltxUnicodeString("/datas/") + name + "/config").GetLength();
        EXPECT_EQ(utf8(kServer), utf8(address.Left(address.GetLength() - configTail)));

        const PltxUnicodeString data = QZGeoSpatialDownloadRequest::UrlGetDataByPath(
            kServer, name, "Layer.kml", 0, "", "", 1.0);
        ASSERT_TRUE(QZHttpHelper::QZParseURL3(data, address, rest));
        const PltxUnicodeString folder = address.Left(address.ReverseFind(u'/') + 1);
        const int dataTail = (PltxUnicodeString("/datas/") + name + "/data/path/").GetLength();
        EXPECT_EQ(utf8(kServer), utf8(folder.Left(folder.GetLength() - dataTail)));
    }
}

// Older servers are asked for the plain document by replacing the one ".scenezip".
TEST(QZGeoSpatialDownloadRequestTest, SceneAddressHoldsOneSceneZipForOlderServers)
{
    PltxUnicodeString url =
        QZGeoSpatialDownloadRequest::UrlGetSceneInfo(kServer, "City", "", "", 1.0);
    EXPECT_EQ(1, url.Replace(".scenezip", ".xml"));
    EXPECT_EQ(utf8(kServer) + "/scenes/City.xml?version=1.0", utf8(url));
}

class SessionDictTest : public ::testing::Test
{
protected:
    void TearDown() override { QZGeoSpatialDownloadRequest::ms_strJsessionIDs.RemoveAll(); }
};

TEST_F(SessionDictTest, LooksUpExactServerAddresses)
{
    auto& sessions = QZGeoSpatialDownloadRequest::ms_strJsessionIDs;
    sessions.SetAt(kServer, "first");
    sessions.SetAt(kServer, "second");
    PltxUnicodeString id;
    ASSERT_TRUE(sessions.Lookup(kServer, id));
    EXPECT_EQ("second", utf8(id));
    EXPECT_FALSE(sessions.Lookup(kServer + "/", id));
    EXPECT_EQ(1, sessions.GetCount());
    EXPECT_TRUE(sessions.RemoveKey(kServer));
    EXPECT_FALSE(sessions.Lookup(kServer, id));
}

TEST_F(SessionDictTest, FindsTheSessionOfARequestAddress)
{
    auto& sessions = QZGeoSpatialDownloadRequest::ms_strJsessionIDs;
    sessions.SetAt("http://h:1/rest", "outer");
    sessions.SetAt("http://h:1/rest/orvalon", "inner");
    sessions.SetAt("http://slash:1/a/", "slash");
    struct Case
    {
        const char* url;
        const char* id; // null: none
    };
    const Case cases[] = {
        {"http://h:1/rest/orvalon/datas/x/config?version=1.0", "inner"},
        {"http://h:1/rest/orvalon", "inner"},
        {"http://h:1/rest/orvalon?x=1", "inner"},
        {"http://h:1/rest/other/x", "outer"},
        {"http://h:1/restricted/x", nullptr},
        {"http://h:1/rest.xml", nullptr},
        {"http://h:2/rest/orvalon/x", nullptr},
        {"http://slash:1/a/b", "slash"},
        {"", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        PltxUnicodeString id;
        const bool found = sessions.FindForUrl(c.url, id);
        EXPECT_EQ(c.id != nullptr, found);
        if (c.id && found)
        {
            EXPECT_EQ(c.id, utf8(id));
        }
    }
}

} // namespace
