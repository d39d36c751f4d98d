/*
 * Tests the script-facing WMTS services list against capabilities documents written as fixtures
 * and served by the local map server. Each test drives the list only through script calls: `Load`
 * with an address, then `Count`, `ServerRootAddress` and `get_Item`. The tests cover reading layer
 * identifiers in order and the GetCapabilities query sent for a bare service address. They also
 * cover reusing a buffered copy when the answer is bad or the server is down, keeping saved
 * documents under a cache bound, and loads that must return false.
 */
#include "Lists/VXLayer3DWMTSServicesList.h"

#include "Disk/CacheBudget.h"
#include "Lists/VXLayer3DWMTSServiceInfo.h"
#include "ListsTestSupport.h"

#include <KoBase/QZCallJournal.h>
#include <KoMapServiceStub/QZMapServiceParams.h>
#include <KoMapServiceStub/QZMapServiceParamsManager.h>
#include <boost/make_shared.hpp>

using namespace gavrona::testsupport;

namespace
{
/// A WMTS 1.0.0 capabilities document with layers of the given identifiers.
std::string capabilities(const std::vector<std::string>& identifiers)
{
    // Each identifier becomes one Layer whose title is the identifier plus " title", followed by a
    // single TileMatrixSet named "grid", so an empty vector still yields a well-formed document
    // with no layers.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<Capabilities xmlns=\"http://www.opengis.net/wmts/1.0\" "
                      "xmlns:ows=\"http://www.opengis.net/ows/1.1\" version=\"1.0.0\">"
                      "<ows:ServiceIdentification><ows:Title>t</ows:Title>"
                      "</ows:ServiceIdentification><Contents>";
    for (const std::string& id : identifiers)
        xml += "<Layer><ows:Title>" + id + " title</ows:Title><ows:Identifier>" + id +
               "</ows:Identifier></Layer>";
    return xml + "<TileMatrixSet><ows:Identifier>grid</ows:Identifier></TileMatrixSet>"
                 "</Contents></Capabilities>";
}

class VXLayer3DWMTSServicesListTest : public ListsFixture
{
protected:
    std::string nameAt(int index)
    {
        return Get(Call(m_list, "get_Item", {index}).convert_cast<FB::JSAPIPtr>(), "Name")
            .convert_cast<std::string>();
    }

    boost::shared_ptr<VXLayer3DWMTSServicesList> m_list =
        boost::make_shared<VXLayer3DWMTSServicesList>();
};

TEST(VXLayer3DWMTSServicesListNames, ScriptNamesInOrder)
{
    // The expected names are checked in the given order, together with whether each is a getter or
    // a method.
    ExpectScriptNames(
        VXLayer3DWMTSServicesList(),
        {{"ServerRootAddress", kGet}, {"Count", kGet}, {"get_Item", kMethod}, {"Load", kMethod}});
    ExpectScriptNames(VXLayer3DWMTSServiceInfo(), {{"Name", kGet}});
}

TEST_F(VXLayer3DWMTSServicesListTest, ReadsLayerIdentifiersInDocumentOrder)
{
    ASSERT_TRUE(writeFixture("wmts/1.0.0/WMTSCapabilities.xml",
                             capabilities({"coast", "depths", "wrecks"})));
    const std::string address = url("/wmts/1.0.0/WMTSCapabilities.xml");
    ASSERT_TRUE(Call(m_list, "Load", {address}).convert_cast<bool>());
    // The address is reported back exactly as it was passed to `Load`.
    EXPECT_EQ(address, Get(m_list, "ServerRootAddress").convert_cast<std::string>());
    ASSERT_EQ(3, Get(m_list, "Count").convert_cast<int>());
    EXPECT_EQ("coast", nameAt(0));
    EXPECT_EQ("wrecks", nameAt(2));
    EXPECT_EQ("", nameAt(3));
    // A successful load leaves an "OGC" directory under the cache root, where the documents are
    // kept.
    EXPECT_TRUE(std::filesystem::is_directory(cacheRoot() / "OGC"));

    // A service address without a document asks for its capabilities.
    ASSERT_TRUE(writeFixture("service", capabilities({"one"})));
    ASSERT_TRUE(Call(m_list, "Load", {url("/service")}).convert_cast<bool>());
    EXPECT_EQ(1, Get(m_list, "Count").convert_cast<int>());
    const auto requests = mapServer().requests();
    ASSERT_FALSE(requests.empty());
    // The last request the server saw carries the WMTS GetCapabilities query, because the address
    // named no document.
    EXPECT_EQ("SERVICE=WMTS&REQUEST=GetCapabilities&VERSION=1.0.0", requests.back().query);
}

TEST_F(VXLayer3DWMTSServicesListTest, OfflineReadsTheBufferedCapabilities)
{
    ASSERT_TRUE(writeFixture("caps.xml", capabilities({"coast", "depths"})));
    const std::string address = url("/caps.xml");
    ASSERT_TRUE(Call(m_list, "Load", {address}).convert_cast<bool>());

    // An answer that is no capabilities document keeps the buffered one.
    ASSERT_TRUE(writeFixture("caps.xml", "<ows:ExceptionReport/>"));
    // A new list loading the same address still gets two layers, because the exception report is
    // not a capabilities document and the buffered copy from the first load is read instead.
    auto second = boost::make_shared<VXLayer3DWMTSServicesList>();
    ASSERT_TRUE(Call(second, "Load", {address}).convert_cast<bool>());
    EXPECT_EQ(2, Get(second, "Count").convert_cast<int>());

    mapServer().stop();
    auto offline = boost::make_shared<VXLayer3DWMTSServicesList>();
    ASSERT_TRUE(Call(offline, "Load", {address}).convert_cast<bool>());
    EXPECT_EQ(2, Get(offline, "Count").convert_cast<int>());
    // With the server stopped, "?other" has no buffered copy, so this load fails, and the two
    // earlier entries stay.
    EXPECT_FALSE(Call(offline, "Load", {address + "?other"}).convert_cast<bool>());
    EXPECT_EQ(2, Get(offline, "Count").convert_cast<int>());
}

TEST_F(VXLayer3DWMTSServicesListTest, SavedCapabilitiesStayWithinTheCacheBound)
{
    // Forty addresses of one document of about 8 KiB: more than the bound holds beside the
    // cache's own record.
    constexpr uint64_t kBound = 192 * 1024;
    std::vector<std::string> identifiers;
    for (int i = 0; i < 100; ++i)
        identifiers.push_back("harbour-layer-" + std::to_string(i));
    const std::string document = capabilities(identifiers);
    ASSERT_GT(document.size(), 8000u);
    ASSERT_TRUE(writeFixture("caps.xml", document));
    const ScopedCacheBound bound(kBound);
    EXPECT_TRUE(Call(m_list, "Load", {url("/caps.xml?n=0")}).convert_cast<bool>());
    // The results of these loads are not checked; only what remains on disk is measured below.
    for (int n = 1; n < 40; ++n)
        Call(m_list, "Load", {url("/caps.xml?n=" + std::to_string(n))});

    uint64_t saved = 0;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cacheRoot() / "OGC"))
    {
        if (!entry.is_regular_file())
            continue;
        saved += entry.file_size();
        ++files;
    }
    EXPECT_GT(files, 0);
    EXPECT_LE(saved, kBound) << files << " capabilities documents kept";
    const std::optional<uint64_t> tally = CacheBudget::GetTally();
    ASSERT_TRUE(tally);
    // The cache's tally must cover at least the bytes of the documents left on disk.
    EXPECT_GE(*tally, saved) << "what the saves left is counted";
}

TEST_F(VXLayer3DWMTSServicesListTest, FailuresGiveFalse)
{
    struct Case
    {
        const char* what;
        const char* document;
    };
    // A truncated document, a WMS root and a WMTS root in the wrong namespace must each give false
    // and an empty list.
    const Case cases[] = {
        {"truncated", "<Capabilities xmlns=\"http://www.opengis.net/wmts/1.0\">"},
        {"wms", "<WMS_Capabilities version=\"1.3.0\"/>"},
        {"namespace", "<Capabilities xmlns=\"http://www.opengis.net/wms\"/>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFixture(std::string(c.what) + ".xml", c.document));
        EXPECT_FALSE(
            Call(m_list, "Load", {url("/" + std::string(c.what) + ".xml")}).convert_cast<bool>());
        EXPECT_EQ(0, Get(m_list, "Count").convert_cast<int>());
    }
    // Nesting beyond the limit.
    std::string deep = "<Capabilities xmlns=\"http://www.opengis.net/wmts/1.0\">";
    for (int i = 0; i < 100; ++i)
        deep += "<a>";
    for (int i = 0; i < 100; ++i)
        deep += "</a>";
    ASSERT_TRUE(writeFixture("deep.xml", deep + "</Capabilities>"));
    EXPECT_FALSE(Call(m_list, "Load", {url("/deep.xml")}).convert_cast<bool>());

    // No parameters: the address stays that of the last load that made them.
    ASSERT_TRUE(writeFixture("caps.xml", capabilities({"coast"})));
    ASSERT_TRUE(Call(m_list, "Load", {url("/caps.xml")}).convert_cast<bool>());
    // Counts live parameter objects so the release of the earlier ones can be checked after the
    // failing load.
    const auto before = QZR::QZMapServiceParams::GetLiveInstances();
    // Parameter creation is made to fail only for the next load and switched back straight after.
    QZR::QZMapServiceParamsManager::SetMakeFails(true);
    EXPECT_FALSE(
        Call(m_list, "Load", {std::string("http://elsewhere/caps.xml")}).convert_cast<bool>());
    QZR::QZMapServiceParamsManager::SetMakeFails(false);
    EXPECT_EQ(url("/caps.xml"), Get(m_list, "ServerRootAddress").convert_cast<std::string>());
    EXPECT_EQ(1, Get(m_list, "Count").convert_cast<int>());
    // The parameters of the earlier load went first.
    EXPECT_EQ(before - 1, QZR::QZMapServiceParams::GetLiveInstances());
}
} // namespace
