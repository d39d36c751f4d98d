/*
 * Exercises MapServer end to end over real HTTP: file serving and content types, folder index
 * files, refusal of paths that leave the root, the request log and waiting on it, rules that
 * change status, delay, body, truncation, method and prefix matching, POST answers from .post and
 * .expect files, and start, stop and restart. Most tests write fixture files into
 * MapServerFixture's running server and then fetch them through HttpFetch; a few build their own
 * MapServer or ScopedMapServer, and the control tests drive rules and log through /__control
 * requests.
 */
#include "HttpFetch.h"
#include "MapServerFixture.h"

#include <future>
#include <gtest/gtest.h>
#include <mapserver/MapServer.h>
#include <thread>

namespace gavrona
{
namespace
{
using testsupport::HttpFetch;
using namespace std::chrono_literals;

const std::string kVersionXml =
    "<GavronaTessaro4TforOrvalon><ovl:Version>8.0.1</ovl:Version></GavronaTessaro4TforOrvalon>";

class MapServerTest : public testsupport::MapServerFixture
{
};

// The base URL is on the loopback address with the port the server bound, and url() appends the
// path to it.
TEST_F(MapServerTest, ReportsPortAndBaseUrl)
{
    EXPECT_TRUE(mapServer().running());
    EXPECT_GT(mapServer().port(), 0);
    EXPECT_EQ("http://127.0.0.1:" + std::to_string(mapServer().port()), baseUrl());
    EXPECT_EQ(baseUrl() + "/a.xml", url("/a.xml"));
    EXPECT_EQ(fixtureRoot(), mapServer().root());
}

struct ServedCase
{
    const char* file;
    const char* requestPath;
    const char* contentType;
};

TEST_F(MapServerTest, ServesFilesWithContentTypes)
{
    // %20 in the request path is decoded to the space in the file name, and the query string plays
    // no part in choosing the file.
    const ServedCase cases[] = {
        {"Mondrel/Tessaro/for3D/pluginversion.xml",
         "/Mondrel/Tessaro/for3D/pluginversion.xml",
         "application/xml"},
        {"allDataConfigs.zip", "/allDataConfigs.zip", "application/zip"},
        {"tiles/0/0.png", "/tiles/0/0.png", "image/png"},
        {"tiles/0/1.jpg", "/tiles/0/1.jpg", "image/jpeg"},
        {"notes.txt", "/notes.txt", "text/plain"},
        {"Vectors/roads/roads.gcv", "/Vectors/roads/roads.gcv", "application/octet-stream"},
        {"a folder/with space.xml", "/a%20folder/with%20space.xml", "application/xml"},
        {"datas/world/config",
         "/datas/world/config?compressType=zip&x=1",
         "application/octet-stream"},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.requestPath);
        // Each body ends in a NUL and a 0xff byte, so any text handling on the way would change
        // the bytes received.
        const std::string contents = std::string("contents of ") + testCase.file + '\0' + "\xff";
        ASSERT_TRUE(writeFixture(testCase.file, contents));
        const auto result = HttpFetch::get(url(testCase.requestPath));
        EXPECT_EQ(CURLE_OK, result.code);
        EXPECT_EQ(200, result.status);
        EXPECT_EQ(contents, result.body);
        EXPECT_EQ(testCase.contentType, result.contentType);
    }
}

TEST_F(MapServerTest, ServesFilesOfAnySizeWholeAndHeadsThemWithoutBody)
{
    // Sizes around the pieces a file is sent in, and one of several megabytes.
    for (const std::size_t size : {std::size_t{0},
                                   std::size_t{1},
                                   std::size_t{65535},
                                   std::size_t{65536},
                                   std::size_t{65537},
                                   std::size_t{3 * 1024 * 1024 + 7}})
    {
        SCOPED_TRACE(size);
        std::string contents(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            contents[i] = static_cast<char>((i * 131 + i / 65536) % 251);
        ASSERT_TRUE(writeFixture("scenes/big.xml", contents));
        const auto result = HttpFetch::get(url("/scenes/big.xml"));
        EXPECT_EQ(CURLE_OK, result.code);
        EXPECT_EQ(200, result.status);
        EXPECT_EQ(contents.size(), result.body.size());
        // EXPECT_TRUE on == avoids printing megabytes of bytes when the bodies differ.
        EXPECT_TRUE(contents == result.body);
        const auto head = HttpFetch::request("HEAD", url("/scenes/big.xml"));
        EXPECT_EQ(CURLE_OK, head.code);
        EXPECT_EQ(200, head.status);
        EXPECT_TRUE(head.body.empty());
    }
}

TEST_F(MapServerTest, FolderServesItsIndexXmlOr404)
{
    ASSERT_TRUE(writeFixture("Scenes/index.xml", "<index/>"));
    ASSERT_TRUE(writeFixture("Empty/other.xml", "<other/>"));

    // A folder serves its index.xml as XML, with or without a trailing slash; a folder without
    // one, the root included, is 404 until an index.xml is written there.
    for (const char* path : {"/Scenes", "/Scenes/"})
    {
        SCOPED_TRACE(path);
        const auto result = HttpFetch::get(url(path));
        EXPECT_EQ(200, result.status);
        EXPECT_EQ("<index/>", result.body);
        EXPECT_EQ("application/xml", result.contentType);
    }
    EXPECT_EQ(404, HttpFetch::get(url("/Empty")).status);
    EXPECT_EQ(404, HttpFetch::get(url("/")).status);
    ASSERT_TRUE(writeFixture("index.xml", "<root/>"));
    EXPECT_EQ("<root/>", HttpFetch::get(url("/")).body);
}

TEST_F(MapServerTest, MissingFileIs404)
{
    // A miss is answered with an empty body and still logged with its 404.
    const auto result = HttpFetch::get(url("/Scenes/missing.xml"));
    EXPECT_EQ(CURLE_OK, result.code);
    EXPECT_EQ(404, result.status);
    EXPECT_TRUE(result.body.empty());
    EXPECT_EQ(1u, mapServer().requestCount("/Scenes/missing.xml"));
    EXPECT_EQ(404, mapServer().requests().front().status);
}

TEST_F(MapServerTest, RefusesPathsLeavingTheRoot)
{
    ASSERT_TRUE(writeFixture("secret.txt", "secret"));
    ASSERT_TRUE(writeFixture("public/inside.txt", "inside"));
    // The server below gets public as its root, with the link public/out leading back to the
    // parent, so secret.txt lies outside that root.
    std::filesystem::create_directory_symlink(fixtureRoot(), fixtureRoot() / "public" / "out");
    MapServer::Options options;
    options.root = fixtureRoot() / "public";
    MapServer server(options);
    ASSERT_TRUE(server.start()) << server.lastError();

    // Each way out is refused with 404: plain and percent-encoded "..", encoded slashes and
    // backslashes, encoded NUL and line feed, the outward link, and malformed escapes such as %zz
    // or a lone %.
    const char* const refused[] = {
        "/../secret.txt",
        "/%2e%2e/secret.txt",
        "/%2E%2E/secret.txt",
        "/x/..%2f..%2fsecret.txt",
        "/..%2fsecret.txt",
        "/%2e%2e%2fsecret.txt",
        "/x/%2e%2e/%2e%2e/secret.txt",
        "/..%5csecret.txt",
        "/%5c..%5csecret.txt",
        "/inside.txt%00",
        "/inside.txt%00.png",
        "/inside%0a.txt",
        "/out/secret.txt",
        "/%2fsecret.txt",
        "/inside.txt%zz",
        "/%",
    };
    for (const char* path : refused)
    {
        SCOPED_TRACE(path);
        const auto result = HttpFetch::get(server.url(path));
        EXPECT_EQ(CURLE_OK, result.code);
        EXPECT_EQ(404, result.status);
        EXPECT_EQ(std::string::npos, result.body.find("secret"));
    }
    // Every refused request is still logged.
    EXPECT_EQ(std::size(refused), server.requestCount());
    EXPECT_EQ("inside", HttpFetch::get(server.url("/inside.txt")).body);
    // A ".." that would stay inside the root is refused as well.
    EXPECT_EQ(404, HttpFetch::get(server.url("/x/../inside.txt")).status);
}

TEST_F(MapServerTest, LogsEveryRequest)
{
    ASSERT_TRUE(writeFixture("datas/world/config", "<GavronaCache/>"));
    const auto result = HttpFetch::request("GET",
                                           url("/datas/world/config?name=a+b&compressType=zip"),
                                           "",
                                           {"X-Gavrona-Test: 7", "Cookie: JSESSIONID=abc"});
    ASSERT_EQ(200, result.status);
    HttpFetch::get(url("/missing.xml?x=%26"));
    HttpFetch::get(url("/datas/world/config"));

    const auto requests = mapServer().requests();
    ASSERT_EQ(3u, requests.size());
    const auto& first = requests[0];
    EXPECT_EQ("GET", first.method);
    EXPECT_EQ("/datas/world/config?name=a+b&compressType=zip", first.target);
    EXPECT_EQ("/datas/world/config", first.path);
    EXPECT_EQ("name=a+b&compressType=zip", first.query);
    // Query values are decoded, with + becoming a space; header lookup ignores case, Host comes
    // from the client, and REMOTE_ADDR is not among the headers.
    EXPECT_EQ(std::optional<std::string>("a b"), first.param("name"));
    EXPECT_EQ(std::optional<std::string>("zip"), first.param("compressType"));
    EXPECT_FALSE(first.param("fileExtension").has_value());
    EXPECT_EQ(std::optional<std::string>("7"), first.header("x-gavrona-test"));
    EXPECT_EQ(std::optional<std::string>("JSESSIONID=abc"), first.header("Cookie"));
    EXPECT_TRUE(first.header("Host").has_value());
    EXPECT_FALSE(first.header("REMOTE_ADDR").has_value());
    EXPECT_EQ(200, first.status);
    // %26 decodes to a literal & inside the value instead of splitting it.
    EXPECT_EQ(std::optional<std::string>("&"), requests[1].param("x"));
    EXPECT_EQ(404, requests[1].status);

    EXPECT_EQ(2u, mapServer().requestCount("/datas/world/config"));
    EXPECT_EQ(1u, mapServer().requestCount("/missing.xml"));
    // requestCount matches whole paths, so a parent folder counts nothing; without an argument it
    // counts every request.
    EXPECT_EQ(0u, mapServer().requestCount("/datas/world"));
    EXPECT_EQ(3u, mapServer().requestCount());

    mapServer().clearRequests();
    EXPECT_EQ(0u, mapServer().requestCount());
    EXPECT_TRUE(mapServer().requests().empty());
}

TEST_F(MapServerTest, LogsConcurrentRequests)
{
    ASSERT_TRUE(writeFixture("a.xml", "<a/>"));
    std::vector<std::future<HttpFetch::Result>> fetches;
    // Twelve requests in parallel must all be served and all be logged.
    for (int i = 0; i < 12; ++i)
        fetches.push_back(
            std::async(std::launch::async, [this] { return HttpFetch::get(url("/a.xml")); }));
    for (auto& fetch : fetches)
        EXPECT_EQ(200, fetch.get().status);
    EXPECT_EQ(12u, mapServer().requestCount("/a.xml"));
}

TEST_F(MapServerTest, WaitForRequests)
{
    // With no request for the path, the wait gives false once its 20 ms pass.
    EXPECT_FALSE(mapServer().waitForRequests("/late.xml", 1, 20ms));
    auto fetch = std::async(std::launch::async,
                            [this]
                            {
                                // The sleep makes the request land while waitForRequests is
                                // already waiting.
                                std::this_thread::sleep_for(20ms);
                                return HttpFetch::get(url("/late.xml"));
                            });
    EXPECT_TRUE(mapServer().waitForRequests("/late.xml", 1, 5s));
    fetch.get();
}

struct StatusCase
{
    int status;
    bool fileExists;
};

TEST_F(MapServerTest, RuleAnswersStatus)
{
    ASSERT_TRUE(writeFixture("Scenes/a.xml", "<ovl:Scene/>"));
    // Each rule sets only a status, and the body stays empty in every case, even on an existing
    // file and even for 200 on a missing file.
    const StatusCase cases[] = {{503, true}, {500, true}, {404, true}, {403, false}, {200, false}};
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.status);
        const std::string path = testCase.fileExists ? "/Scenes/a.xml" : "/Scenes/none.xml";
        MapServerRule rule;
        rule.path = path;
        rule.status = testCase.status;
        ASSERT_TRUE(mapServer().setRule(rule));
        const auto result = HttpFetch::get(url(path));
        EXPECT_EQ(CURLE_OK, result.code);
        EXPECT_EQ(testCase.status, result.status);
        EXPECT_TRUE(result.body.empty());
        // The log records the status the rule produced, not the one the file would have given.
        EXPECT_EQ(testCase.status, mapServer().requests().back().status);
    }
    // A 2xx status on an existing file still serves its contents, and this rule takes over from
    // the 404 rule the loop left on the same path.
    MapServerRule ok;
    ok.path = "/Scenes/a.xml";
    ok.status = 201;
    ASSERT_TRUE(mapServer().setRule(ok));
    const auto result = HttpFetch::get(url("/Scenes/a.xml"));
    EXPECT_EQ(201, result.status);
    EXPECT_EQ("<ovl:Scene/>", result.body);
}

TEST_F(MapServerTest, RuleDelaysWithinBounds)
{
    ASSERT_TRUE(writeFixture("slow.xml", "<slow/>"));
    MapServerRule rule;
    rule.path = "/slow.xml";
    rule.delay = 60ms;
    ASSERT_TRUE(mapServer().setRule(rule));

    const auto slow = HttpFetch::get(url("/slow.xml"));
    EXPECT_EQ(200, slow.status);
    EXPECT_EQ("<slow/>", slow.body);
    // The delay is a lower bound on the client's time; the 3 s limit only catches a hang.
    EXPECT_GE(slow.elapsed, 60ms);
    EXPECT_LT(slow.elapsed, 3s);

    mapServer().clearRules();
    EXPECT_EQ(0u, mapServer().ruleCount());
    EXPECT_EQ(200, HttpFetch::get(url("/slow.xml")).status);
}

TEST_F(MapServerTest, RuleRefusesDelayBeyondTheBound)
{
    MapServerRule rule;
    rule.path = "/slow.xml";
    // One millisecond past kMaxDelay is refused, and nothing is stored.
    rule.delay = MapServer::kMaxDelay + 1ms;
    EXPECT_FALSE(mapServer().setRule(rule));
    EXPECT_EQ(0u, mapServer().ruleCount());
}

TEST_F(MapServerTest, ClientTimesOutOnDelayAndStopCutsDelayShort)
{
    ASSERT_TRUE(writeFixture("slow.xml", "<slow/>"));
    MapServerRule rule;
    rule.path = "/slow.xml";
    rule.delay = MapServer::kMaxDelay;
    ASSERT_TRUE(mapServer().setRule(rule));

    // The 50 ms client timeout gives up on the delayed answer; that request is logged, so the next
    // wait looks for a second one.
    const auto timedOut = HttpFetch::request("GET", url("/slow.xml"), "", {}, 50ms);
    EXPECT_EQ(CURLE_OPERATION_TIMEDOUT, timedOut.code);

    auto fetch =
        std::async(std::launch::async, [this] { return HttpFetch::get(url("/slow.xml")); });
    ASSERT_TRUE(mapServer().waitForRequests("/slow.xml", 2, 5s));
    const auto stopStart = std::chrono::steady_clock::now();
    // stop must return well before kMaxDelay runs out, and the waiting client must be released
    // too.
    mapServer().stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopStart, 5s);
    EXPECT_LT(fetch.get().elapsed, 5s);
    EXPECT_FALSE(mapServer().running());
}

struct TruncateCase
{
    const char* name;
    std::string contents;
    std::size_t truncateAfter;
    std::size_t received;
};

TEST_F(MapServerTest, RuleTruncatesIntoAShortTransfer)
{
    const std::string big(100000, 'z');
    // Every case must end in a short transfer with status 200: a limit past the end of the 10-byte
    // file yields 9 bytes, so the body still falls short, and an empty file yields nothing.
    const TruncateCase cases[] = {
        {"half", "0123456789", 5, 5},
        {"nothing sent", "0123456789", 0, 0},
        {"beyond the end", "0123456789", 1000, 9},
        {"empty file", "", 3, 0},
        {"large", big, 70000, 70000},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        ASSERT_TRUE(writeFixture("allDataConfigs.zip", testCase.contents));
        MapServerRule rule;
        rule.path = "/allDataConfigs.zip";
        rule.truncateAfter = testCase.truncateAfter;
        ASSERT_TRUE(mapServer().setRule(rule));

        const auto result = HttpFetch::get(url("/allDataConfigs.zip"));
        EXPECT_EQ(CURLE_PARTIAL_FILE, result.code);
        EXPECT_EQ(200, result.status);
        EXPECT_EQ(testCase.contents.substr(0, testCase.received), result.body);
    }
    // Without the rule, the same file downloads whole again.
    mapServer().clearRules();
    EXPECT_EQ(CURLE_OK, HttpFetch::get(url("/allDataConfigs.zip")).code);
}

TEST_F(MapServerTest, RuleAnswersBodyInsteadOfFile)
{
    ASSERT_TRUE(writeFixture("Scenes/list.xml", "<real/>"));
    MapServerRule rule;
    rule.path = "/Scenes/list.xml";
    // The rule body replaces the file as is, with the content type taken from the path's extension
    // when the rule gives none.
    rule.body = "<ovl:Scenes><ovl:Scene>../../evil</ovl:Scene></ovl:Scenes>";
    ASSERT_TRUE(mapServer().setRule(rule));
    auto result = HttpFetch::get(url("/Scenes/list.xml"));
    EXPECT_EQ(200, result.status);
    EXPECT_EQ(*rule.body, result.body);
    EXPECT_EQ("application/xml", result.contentType);

    // A body rule also answers a missing path, and a 500 that has a body sends that body with the
    // rule's own type.
    rule.path = "/missing";
    rule.body = "plain";
    rule.contentType = "text/plain";
    rule.status = 500;
    ASSERT_TRUE(mapServer().setRule(rule));
    result = HttpFetch::get(url("/missing"));
    EXPECT_EQ(500, result.status);
    EXPECT_EQ("plain", result.body);
    EXPECT_EQ("text/plain", result.contentType);
}

TEST_F(MapServerTest, RuleCountLimitsTheMisbehaviour)
{
    ASSERT_TRUE(writeFixture("login.xml", "<login/>"));
    MapServerRule rule;
    rule.path = "/login.xml";
    rule.status = 500;
    rule.count = 2;
    // count 2 allows two misbehaving answers; the rule then removes itself, and normal serving
    // resumes.
    ASSERT_TRUE(mapServer().setRule(rule));

    EXPECT_EQ(500, HttpFetch::get(url("/login.xml")).status);
    EXPECT_EQ(500, HttpFetch::get(url("/login.xml")).status);
    EXPECT_EQ(0u, mapServer().ruleCount());
    EXPECT_EQ(200, HttpFetch::get(url("/login.xml")).status);
}

TEST_F(MapServerTest, PrefixRuleAndMethodRule)
{
    ASSERT_TRUE(writeFixture("Images/d/a.gci", "a"));
    ASSERT_TRUE(writeFixture("Images/d/b.gci", "b"));
    MapServerRule prefix;
    prefix.path = "/Images/";
    prefix.prefix = true;
    prefix.status = 502;
    ASSERT_TRUE(mapServer().setRule(prefix));
    MapServerRule exact;
    exact.path = "/Images/d/b.gci";
    exact.delay = 1ms;
    ASSERT_TRUE(mapServer().setRule(exact));
    MapServerRule postOnly;
    postOnly.path = "/Images/d/a.gci";
    postOnly.method = "POST";
    postOnly.status = 418;
    ASSERT_TRUE(mapServer().setRule(postOnly));

    // The exact rule on b.gci, which adds only a 1 ms delay, wins over the prefix; the POST-only
    // rule leaves GET to the prefix; the prefix also reaches missing files below /Images/, and its
    // trailing slash keeps /Imagesque out.
    EXPECT_EQ(502, HttpFetch::get(url("/Images/d/a.gci")).status);
    EXPECT_EQ(418, HttpFetch::post(url("/Images/d/a.gci"), "x").status);
    EXPECT_EQ("b", HttpFetch::get(url("/Images/d/b.gci")).body);
    EXPECT_EQ(502, HttpFetch::get(url("/Images/other")).status);
    EXPECT_EQ(404, HttpFetch::get(url("/Imagesque")).status);
}

TEST_F(MapServerTest, PostIsRecordedAndAnsweredFromPostFile)
{
    ASSERT_TRUE(writeFixture("login.post", "logged in"));
    const std::string body = "{\"jsessionID\":\"abc\",\"random\":\"12345\"}";
    // A POST is answered from the file named after the path plus .post, and the query plays no
    // part.
    auto result = HttpFetch::post(url("/login?via=test"), body);
    EXPECT_EQ(200, result.status);
    EXPECT_EQ("logged in", result.body);

    // With no .post file a POST is 404, while a GET of the same path reads the file without the
    // suffix.
    result = HttpFetch::post(url("/logout"), "x");
    EXPECT_EQ(404, result.status);
    ASSERT_TRUE(writeFixture("login", "the GET answer"));
    EXPECT_EQ("the GET answer", HttpFetch::get(url("/login")).body);

    // The log keeps each POST body as sent, and a GET records an empty body.
    const auto requests = mapServer().requests();
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ("POST", requests[0].method);
    EXPECT_EQ("/login", requests[0].path);
    EXPECT_EQ(body, requests[0].body);
    EXPECT_EQ(std::optional<std::string>("test"), requests[0].param("via"));
    EXPECT_EQ(200, requests[0].status);
    EXPECT_EQ("x", requests[1].body);
    EXPECT_EQ(404, requests[1].status);
    EXPECT_TRUE(requests[2].body.empty());
}

TEST_F(MapServerTest, PostWithExpectFileAnswersOnlyTheExpectedBody)
{
    const std::string expected = "{\"jsessionID\":\"abc\",\"random\":\"42\"}";
    ASSERT_TRUE(writeFixture("login.post", "welcome"));
    ASSERT_TRUE(writeFixture("login.expect", expected));

    // With a .expect file present, a body that differs by one trailing space gets 403 and no body;
    // only an exact match gets the .post contents.
    auto result = HttpFetch::post(url("/login"), expected + " ");
    EXPECT_EQ(403, result.status);
    EXPECT_TRUE(result.body.empty());
    result = HttpFetch::post(url("/login"), expected);
    EXPECT_EQ(200, result.status);
    EXPECT_EQ("welcome", result.body);

    // The check holds before the rules: a rule may still change the answer.
    MapServerRule rule;
    rule.path = "/login";
    rule.status = 500;
    ASSERT_TRUE(mapServer().setRule(rule));
    EXPECT_EQ(500, HttpFetch::post(url("/login"), expected).status);

    const auto requests = mapServer().requests();
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ(403, requests[0].status);
    EXPECT_EQ(expected, requests[1].body);
}

TEST_F(MapServerTest, PostRuleAnswersBody)
{
    MapServerRule rule;
    rule.path = "/login";
    rule.method = "POST";
    rule.body = "ok";
    ASSERT_TRUE(mapServer().setRule(rule));
    const auto result = HttpFetch::post(url("/login"), "{}");
    EXPECT_EQ(200, result.status);
    EXPECT_EQ("ok", result.body);
    // The request body is logged even when a rule answers instead of a file.
    EXPECT_EQ("{}", mapServer().requests().back().body);
}

TEST_F(MapServerTest, HeadAndOtherMethods)
{
    ASSERT_TRUE(writeFixture("a.xml", "<a/>"));
    const auto head = HttpFetch::request("HEAD", url("/a.xml"));
    EXPECT_EQ(CURLE_OK, head.code);
    EXPECT_EQ(200, head.status);
    EXPECT_TRUE(head.body.empty());
    // PUT and DELETE are 405 but still logged, and the PUT keeps its body.
    EXPECT_EQ(405, HttpFetch::request("PUT", url("/a.xml"), "x").status);
    EXPECT_EQ(405, HttpFetch::request("DELETE", url("/a.xml")).status);
    EXPECT_EQ(3u, mapServer().requestCount("/a.xml"));
    EXPECT_EQ("x", mapServer().requests()[1].body);
}

TEST_F(MapServerTest, StartsOnceAndRestartsAfterStop)
{
    ASSERT_TRUE(writeFixture("a.xml", "<a/>"));
    // start on a running server fails with an error text and leaves it serving.
    EXPECT_FALSE(mapServer().start());
    EXPECT_FALSE(mapServer().lastError().empty());
    HttpFetch::get(url("/a.xml"));

    mapServer().stop();
    EXPECT_FALSE(mapServer().running());
    // After stop the port reads 0 and baseUrl is empty; a second stop is harmless.
    EXPECT_EQ(0, mapServer().port());
    EXPECT_EQ("", baseUrl());
    mapServer().stop();

    // A restart clears lastError and serves the same root; the log survives the restart, so both
    // fetches count.
    ASSERT_TRUE(mapServer().start());
    EXPECT_TRUE(mapServer().lastError().empty());
    EXPECT_EQ("<a/>", HttpFetch::get(url("/a.xml")).body);
    EXPECT_EQ(2u, mapServer().requestCount("/a.xml"));
}

TEST(MapServerStartTest, RefusesMissingRootAndBusyPort)
{
    MapServer::Options missing;
    missing.root = "/nonexistent/gavrona/fixtures";
    MapServer server(missing);
    EXPECT_FALSE(server.start());
    EXPECT_FALSE(server.running());
    // A missing root fails start with an error that mentions root; a port another server already
    // holds fails with one that mentions bind.
    EXPECT_NE(std::string::npos, server.lastError().find("root"));

    testsupport::ScopedMapServer first;
    ASSERT_TRUE(first.started());
    MapServer::Options busy;
    busy.root = first.root();
    busy.port = static_cast<unsigned short>(first.server().port());
    MapServer second(busy);
    EXPECT_FALSE(second.start());
    EXPECT_NE(std::string::npos, second.lastError().find("bind"));
}

TEST(MapServerStartTest, DestructorStopsARunningServer)
{
    testsupport::ScopedMapServer folder;
    ASSERT_TRUE(folder.started());
    MapServerRule rule;
    rule.path = "/slow";
    // The rule holds the request for kMaxDelay, and leaving the block destroys the server while
    // the fetch waits; the fetch must finish well before that delay would end.
    rule.delay = MapServer::kMaxDelay;
    std::future<HttpFetch::Result> fetch;
    {
        MapServer::Options options;
        options.root = folder.root();
        MapServer server(options);
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(server.setRule(rule));
        const auto slowUrl = server.url("/slow");
        fetch = std::async(std::launch::async, [slowUrl] { return HttpFetch::get(slowUrl); });
        ASSERT_TRUE(server.waitForRequests("/slow", 1, 5s));
    }
    EXPECT_LT(fetch.get().elapsed, 5s);
}

TEST(MapServerControlTest, ControlApiDrivesTheServerInProcess)
{
    // true turns on the control API under /__control.
    testsupport::ScopedMapServer scoped(true);
    ASSERT_TRUE(scoped.started());
    ASSERT_TRUE(scoped.writeFile("a.xml", "<a/>"));

    EXPECT_EQ("ok\n", HttpFetch::get(scoped.url("/__control/ping")).body);
    // count=1 spends the rule on one request, so the second fetch is served normally.
    auto answer = HttpFetch::post(scoped.url("/__control/rule"), "path=/a.xml&status=503&count=1");
    EXPECT_EQ(200, answer.status) << answer.body;
    EXPECT_EQ(503, HttpFetch::get(scoped.url("/a.xml")).status);
    EXPECT_EQ(200, HttpFetch::get(scoped.url("/a.xml")).status);
    EXPECT_EQ("2\n", HttpFetch::get(scoped.url("/__control/count?path=/a.xml")).body);
    EXPECT_EQ("GET /a.xml 503\nGET /a.xml 200\n",
              HttpFetch::get(scoped.url("/__control/log")).body);
    // A rule with status 9 is refused with 400; the control requests stay out of the log, which
    // still holds only the two file fetches.
    EXPECT_EQ(400, HttpFetch::post(scoped.url("/__control/rule?path=/a.xml&status=9"), "").status);
    EXPECT_EQ(2u, scoped.server().requestCount());

    EXPECT_EQ(200, HttpFetch::post(scoped.url("/__control/reset"), "").status);
    EXPECT_EQ(0u, scoped.server().requestCount());
}

TEST(MapServerControlTest, ControlPathIsPlainFileWithoutControlApi)
{
    testsupport::ScopedMapServer scoped;
    ASSERT_TRUE(scoped.started());
    // Without the control API, /__control is an ordinary path: a missing file, answered with 404
    // and logged.
    EXPECT_EQ(404, HttpFetch::post(scoped.url("/__control/reset"), "").status);
    EXPECT_EQ(1u, scoped.server().requestCount("/__control/reset"));
}
} // namespace
} // namespace gavrona
