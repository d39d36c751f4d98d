/*
 * Tests the scene services list. A fixture serves a "scenes.xml" document of ChildResource
 * entries, and `Load` reads it from the server address. Loaded entries are read back by index and
 * by exact name, and each entry carries the address it came from. The tests also check that loads
 * add up until `RemoveAll`, and which documents load or fail. They cover a missing list or login
 * file, and reading the cached list offline after a failed refresh.
 */
#include "Lists/VXSceneServicesList.h"

#include "Lists/VXSceneServiceInfo.h"
#include "ListsTestSupport.h"

#include <boost/make_shared.hpp>

using namespace gavrona::testsupport;

namespace
{
class VXSceneServicesListTest : public ListsFixture
{
protected:
    /// Serves a scene list whose "ChildResource" entries hold the given children.
    bool serveScenes(const std::vector<std::string>& resources)
    {
        // Each resource string is inserted unescaped, so callers pass the child elements as raw
        // XML.
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list>";
        for (const std::string& resource : resources)
            xml += "<ChildResource>" + resource + "</ChildResource>";
        return serve("scenes.xml", xml + "</list>");
    }

    boost::shared_ptr<VXSceneServicesList> m_list = boost::make_shared<VXSceneServicesList>();
};

TEST(VXSceneServicesListNames, ScriptNamesInOrder)
{
    ExpectScriptNames(VXSceneServicesList(),
                      {{"ServerRootAddress", kGet},
                       {"Count", kGet},
                       {"get_Item", kMethod},
                       {"Load", kMethod},
                       {"RemoveAll", kMethod}});
    ExpectScriptNames(VXSceneServiceInfo(), {{"Name", kGetSet}, {"ServerRootAddress", kGetSet}});
}

TEST_F(VXSceneServicesListTest, LoadsEntriesReadBackByIndexAndName)
{
    // The entry without a name element is dropped and logged once as EAc006, while the empty name
    // is kept, so three of the four entries load.
    ASSERT_TRUE(serveScenes({"<name>harbour</name>",
                             "<title>no name</title>",
                             "<name></name>",
                             "<id>3</id><name>quay</name>"}));
    // The padded address is kept as given, both by the list and by every entry.
    const std::string address = "  " + server() + " ";
    ASSERT_TRUE(Call(m_list, "Load", {address}).convert_cast<bool>());
    EXPECT_EQ(address, Get(m_list, "ServerRootAddress").convert_cast<std::string>());
    ASSERT_EQ(3, Get(m_list, "Count").convert_cast<int>());
    EXPECT_EQ(1u, logCount("EAc006"));

    const char* names[] = {"harbour", "", "quay"};
    for (int i = 0; i < 3; ++i)
    {
        const FB::variant entry = Call(m_list, "get_Item", {i});
        ASSERT_FALSE(entry.is_null()) << i;
        EXPECT_EQ(names[i],
                  Get(entry.convert_cast<FB::JSAPIPtr>(), "Name").convert_cast<std::string>());
        EXPECT_EQ(address,
                  Get(entry.convert_cast<FB::JSAPIPtr>(), "ServerRootAddress")
                      .convert_cast<std::string>());
    }
    // A name lookup returns the same object as the index lookup; "Quay" misses because names are
    // matched case-sensitively, and -1 and 3 lie outside the three entries.
    EXPECT_EQ(Call(m_list, "get_Item", {2}).convert_cast<FB::JSAPIPtr>(),
              Call(m_list, "get_Item", {std::string("quay")}).convert_cast<FB::JSAPIPtr>());
    for (const FB::variant& key : {FB::variant(std::string("missing")),
                                   FB::variant(std::string("Quay")),
                                   FB::variant(-1),
                                   FB::variant(3)})
        EXPECT_TRUE(Call(m_list, "get_Item", {key}).is_null());

    // A second load adds to the first until RemoveAll.
    ASSERT_TRUE(Call(m_list, "Load", {server()}).convert_cast<bool>());
    // The second load appends the same three entries, making six.
    EXPECT_EQ(6, Get(m_list, "Count").convert_cast<int>());
    Call(m_list, "RemoveAll");
    EXPECT_EQ(0, Get(m_list, "Count").convert_cast<int>());
}

TEST_F(VXSceneServicesListTest, DocumentsWithoutListOrThatDoNotRead)
{
    struct Case
    {
        const char* what;
        const char* document;
        bool loads;
    };
    // A document with no list loads as true but adds nothing; malformed XML or an empty answer
    // gives false.
    const Case cases[] = {
        {"no list", "<MethodResult><isSucceed>true</isSucceed></MethodResult>", true},
        {"not XML", "<list><ChildResource><name>a</name></list>", false},
        {"empty answer", "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(serve("scenes.xml", c.document));
        EXPECT_EQ(c.loads, Call(m_list, "Load", {server()}).convert_cast<bool>());
        EXPECT_EQ(0, Get(m_list, "Count").convert_cast<int>());
    }
    // The malformed document is logged with this message.
    EXPECT_TRUE(logged("a scene list that is no XML document"));
}

TEST_F(VXSceneServicesListTest, FailedLoginOrDownloadGivesFalse)
{
    ASSERT_TRUE(serveScenes({"<name>harbour</name>"}));
    // No list on the server: logged with the address.
    std::filesystem::remove(fixtureRoot() / "rest/orvalon/scenes.xml");
    EXPECT_FALSE(Call(m_list, "Load", {server()}).convert_cast<bool>());
    // A missing list file gives false and one EAg034 log entry.
    EXPECT_EQ(1u, logCount("EAg034"));

    // A server that offers no login.
    ASSERT_TRUE(serveScenes({"<name>harbour</name>"}));
    std::filesystem::remove(fixtureRoot() / "rest/orvalon/login.xml");
    const std::string other = baseUrl() + "/rest/orvalon/other";
    EXPECT_FALSE(Call(m_list, "Load", {other}).convert_cast<bool>());
    // Without a login file the list is never requested, so the login step comes before the list
    // download.
    EXPECT_EQ(0u, mapServer().requestCount("/rest/orvalon/other/scenes.xml"));
    EXPECT_EQ(0, Get(m_list, "Count").convert_cast<int>());
}

TEST_F(VXSceneServicesListTest, OfflineReadsTheCachedListAndAFailedRefreshKeepsIt)
{
    ASSERT_TRUE(serveScenes({"<name>harbour</name>", "<name>quay</name>"}));
    ASSERT_TRUE(Call(m_list, "Load", {server()}).convert_cast<bool>());

    // A failed download keeps the copy of the earlier visit.
    ASSERT_TRUE(serve("scenes.xml", "<list><ChildResource><name>other</name>"));
    gavrona::MapServerRule rule;
    rule.path = "/rest/orvalon/scenes.xml";
    // The answer is cut after 10 bytes, so this refresh fails.
    rule.truncateAfter = 10;
    ASSERT_TRUE(mapServer().setRule(rule));
    EXPECT_FALSE(Call(m_list, "Load", {server()}).convert_cast<bool>());

    const std::string address = server();
    mapServer().stop();
    Call(m_list, "RemoveAll");
    // After the server stops and the list is emptied, the load reads the copy of the first visit:
    // two entries including "quay", not the failed "other".
    ASSERT_TRUE(Call(m_list, "Load", {address}).convert_cast<bool>());
    ASSERT_EQ(2, Get(m_list, "Count").convert_cast<int>());
    EXPECT_FALSE(Call(m_list, "get_Item", {std::string("quay")}).is_null());
}
} // namespace
