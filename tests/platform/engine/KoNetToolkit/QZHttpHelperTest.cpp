#include "NetTestSupport.h"

#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <KoToolkit/QZLogFile.h>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>

using PLTX::PltxUnicodeString;
using QZR::QZGeoSpatialDownloadRequest;
using QZR::QZHttpHelper;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace gavrona::nettest;

namespace
{
struct ParseCase
{
    const char* url;
    uint32_t type;
    const char* host;
    unsigned short port;
    const char* object;
    const char* query;
    const char* address; // first output of QZParseURL3
};

TEST(QZHttpHelperParseTest, SplitsWebAddressesAndRefusesEverythingElse)
{
    constexpr uint32_t http = QZHttpHelper::kServiceHttp;
    constexpr uint32_t https = QZHttpHelper::kServiceHttps;
    const ParseCase cases[] = {
        {"http://example.com", http, "example.com", 80, "/", "", "http://example.com"},
        {"HTTPS://Example.com:8443/a/b.PNG?x=1&y=2#top",
         https,
         "Example.com",
         8443,
         "/a/b.PNG",
         "x=1&y=2",
         "HTTPS://Example.com:8443/a/b.PNG"},
        {"https://h/x", https, "h", 443, "/x", "", "https://h/x"},
        {"http://127.0.0.1:8090/rest/orvalon",
         http,
         "127.0.0.1",
         8090,
         "/rest/orvalon",
         "",
         "http://127.0.0.1:8090/rest/orvalon"},
        {"http://[::1]:8080/x", http, "[::1]", 8080, "/x", "", "http://[::1]:8080/x"},
        {"http://user:pw@host:81/p?q", http, "host", 81, "/p", "q", "http://host:81/p"},
        {"http://h/d%20e/f.png?a=%20", http, "h", 80, "/d e/f.png", "a=%20", "http://h/d e/f.png"},
        {"http://h:/x", http, "h", 80, "/x", "", "http://h:/x"},
        {"http://h?x=1", http, "h", 80, "/", "x=1", "http://h"},
    };
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE(c.url);
        PltxUnicodeString host;
        unsigned short port = 0;
        ASSERT_TRUE(QZHttpHelper::QZParseURL(c.url, host, port));
        EXPECT_EQ(c.host, host.ToStd());
        EXPECT_EQ(c.port, port);
        uint32_t type = 0;
        PltxUnicodeString server, object, query;
        unsigned short port2 = 0;
        ASSERT_TRUE(QZHttpHelper::QZParseURL2(c.url, type, server, object, query, port2));
        EXPECT_EQ(c.type, type);
        EXPECT_EQ(c.host, server.ToStd());
        EXPECT_EQ(c.object, object.ToStd());
        EXPECT_EQ(c.query, query.ToStd());
        EXPECT_EQ(c.port, port2);
        PltxUnicodeString address, rest;
        ASSERT_TRUE(QZHttpHelper::QZParseURL3(c.url, address, rest));
        EXPECT_EQ(c.address, address.ToStd());
        EXPECT_EQ(c.query, rest.ToStd());
    }

    const char* refused[] = {
        "",
        "www.example.com/a.png",
        "C:/data/a.png",
        "/home/user/a.png",
        "file:///etc/passwd",
        "ftp://h/x",
        " http://h/",
        "http://",
        "http:///path",
        "http://host:0/",
        "http://host:65536/",
        "http://host:12ab/",
        "http://ho st/",
        "http://[::1/x",
        "http://h/a\nb",
    };
    for (const char* url : refused)
    {
        SCOPED_TRACE(url);
        PltxUnicodeString host("stale");
        unsigned short port = 1;
        EXPECT_FALSE(QZHttpHelper::QZParseURL(url, host, port));
        EXPECT_TRUE(host.IsEmpty());
        EXPECT_EQ(0, port);
        uint32_t type = 9;
        PltxUnicodeString server("stale"), object("stale"), query("stale");
        EXPECT_FALSE(QZHttpHelper::QZParseURL2(url, type, server, object, query, port));
        EXPECT_EQ(0u, type);
        EXPECT_TRUE(server.IsEmpty() && object.IsEmpty() && query.IsEmpty());
        PltxUnicodeString address("stale"), rest("stale");
        EXPECT_FALSE(QZHttpHelper::QZParseURL3(url, address, rest));
        EXPECT_TRUE(address.IsEmpty() && rest.IsEmpty());
    }
}

TEST(QZHttpHelperParseTest, TimeoutsRefuseValuesBelowOneMillisecond)
{
    EXPECT_FALSE(QZHttpHelper::SetTimeouts(0, 1000));
    EXPECT_FALSE(QZHttpHelper::SetTimeouts(1000, -1));
    EXPECT_EQ(QZHttpHelper::kDefaultConnectTimeoutMs, QZHttpHelper::GetConnectTimeout());
    EXPECT_EQ(QZHttpHelper::kDefaultTotalTimeoutMs, QZHttpHelper::GetTotalTimeout());
}

// What reaches the log of an address: never its user information or its parameters.
TEST(QZHttpHelperParseTest, LoggableAddressDropsUserInformationAndQuery)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://user:s3cret@host:81/p/a.png?token=t0k&x=1#f", "http://host:81/p/a.png"},
        {"https://user@host/p", "https://host/p"},
        {"http://host/p?token=t0k", "http://host/p"},
        {"http://u:p@host?token=t0k", "http://host"},
        {"http://u:p@[::1]:8080#frag", "http://[::1]:8080"},
        {"HTTP://host/a%20b/c.xml", "HTTP://host/a%20b/c.xml"},
        {"/home/user/file.xml", "/home/user/file.xml"},
        {"", ""},
        // An "@" beyond the host may end credentials: the host alone is told.
        {"http://u:p@host/a@b/c", "http://host"},
        {"http://host:81/tiles/1/2@2x.png", "http://host"},
        // No address: what stands before an "@" may be credentials.
        {"user:pw@host/x.xml?token=t0k", "host/x.xml"},
        {"http:/user:pw@host/x.xml", "host/x.xml"},
        // Nothing to parse: the scheme alone.
        {"http://user:pw@", "http://"},
        {"http://user:pw@ho st/x", "http://"},
        // Control bytes cannot start a log record of their own.
        {"http://host/a\nQZ forged record", "http://host/a%0AQZ forged record"},
    };
    for (const auto& [url, expected] : cases)
    {
        SCOPED_TRACE(url);
        EXPECT_EQ(expected, QZHttpHelper::LoggableAddress(url).ToStd());
    }
}

// However the user name and password are written, neither reaches the log, and the host the
// password was meant for does where the address can be read that way.
TEST(QZHttpHelperParseTest, LoggableAddressNeverHoldsThePassword)
{
    struct Case
    {
        const char* user;
        const char* password;
        const char* expected;
    };
    const Case cases[] = {
        {"user", "pa/ss", "http://host:81/x.xml"},
        {"user", "pa?ss", "http://host:81/x.xml"},
        {"user", "pa#ss", "http://host:81/x.xml"},
        {"user", "pa@ss", "http://host:81/x.xml"},
        {"user", "pa%40ss", "http://host:81/x.xml"},
        {"user", "pa:ss", "http://host:81/x.xml"},
        {"user", "pa/s@s", "http://host:81/x.xml"},
        {"user", "12/ss", "http://user"},
        {"us/er", "pass", "http://us"},
        {"us?er", "pass", "http://us"},
        {"us#er", "pass", "http://us"},
        {"us@er", "pass", "http://host:81/x.xml"},
        {"us%40er", "pass", "http://host:81/x.xml"},
        {"us:er", "pass", "http://host:81/x.xml"},
    };
    for (const Case& c : cases)
    {
        const std::string url =
            std::string("http://") + c.user + ":" + c.password + "@host:81/x.xml?k=v";
        SCOPED_TRACE(url);
        const std::string logged = QZHttpHelper::LoggableAddress(url.c_str()).ToStd();
        EXPECT_EQ(c.expected, logged);
        EXPECT_EQ(std::string::npos, logged.find(c.password));
        EXPECT_EQ(std::string::npos, logged.find("ss"));
    }
}

TEST(QZHttpHelperParseTest, LowSpeedLimitRefusesValuesBelowOne)
{
    EXPECT_FALSE(QZHttpHelper::SetLowSpeedLimit(0, 5));
    EXPECT_FALSE(QZHttpHelper::SetLowSpeedLimit(10, 0));
    EXPECT_EQ(QZHttpHelper::kDefaultLowSpeedLimit, QZHttpHelper::GetLowSpeedLimit());
    EXPECT_EQ(QZHttpHelper::kDefaultLowSpeedTime, QZHttpHelper::GetLowSpeedTime());
}

class QZHttpHelperTest : public NetFixture
{
protected:
    /// Serves "/short.xml", 4,000 bytes announced, cut off after 1,000.
    bool serveShortAnswer()
    {
        gavrona::MapServerRule truncated;
        truncated.path = "/short.xml";
        truncated.truncateAfter = 1000;
        return writeFixture("short.xml", std::string(4000, 'x')) && mapServer().setRule(truncated);
    }
};

TEST_F(QZHttpHelperTest, RequestFile2StoresAWholeAnswer)
{
    ASSERT_TRUE(writeFixture("datas/dem/config", "<GavronaCache/>"));
    const fs::path target = folder() / "dem.gci";
    ASSERT_TRUE(writeText(target, "old"));
    EXPECT_TRUE(QZHttpHelper::RequestFile2(
        u(url("/datas/dem/config?version=1.0")), u(target.string()), "", "", 0, 1));
    EXPECT_EQ("<GavronaCache/>", readText(target));
    EXPECT_EQ(std::vector<std::string>{"dem.gci"}, fileNames(folder()));
    const auto sent = mapServer().requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("GET", sent[0].method);
    EXPECT_EQ("1.0", sent[0].param("version").value_or(""));
}

// A failed download leaves neither a file nor a temporary file, and keeps a file that was there.
TEST_F(QZHttpHelperTest, RequestFile2FailureLeavesTheOldFileAndNoTemporary)
{
    ASSERT_TRUE(serveShortAnswer());
    ASSERT_TRUE(writeFixture("broken.xml", "<a/>"));
    gavrona::MapServerRule serverError;
    serverError.path = "/broken.xml";
    serverError.status = 500;
    ASSERT_TRUE(mapServer().setRule(serverError));

    struct Case
    {
        const char* name;
        std::string path;
        bool oldFile;
    };
    const Case cases[] = {
        {"404, no file before", "/missing.xml", false},
        {"404, old file kept", "/missing.xml", true},
        {"500", "/broken.xml", true},
        {"short answer, no file before", "/short.xml", false},
        {"short answer, old file kept", "/short.xml", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path target = folder() / "target.xml";
        std::error_code error;
        fs::remove(target, error);
        if (c.oldFile)
        {
            ASSERT_TRUE(writeText(target, "old"));
        }
        EXPECT_FALSE(QZHttpHelper::RequestFile2(u(url(c.path)), u(target.string()), "", "", 0, 1));
        if (c.oldFile)
        {
            EXPECT_EQ("old", readText(target));
            EXPECT_EQ(std::vector<std::string>{"target.xml"}, fileNames(folder()));
        }
        else
        {
            EXPECT_TRUE(fileNames(folder()).empty());
        }
    }
}

// A request that fails is logged once with its reason, which the calling thread can read back
// until its next request; a success clears it.
TEST_F(QZHttpHelperTest, AFailureIsLoggedOnceAndKeptAsTheThreadsLastFailure)
{
    ASSERT_TRUE(writeFixture("whole.xml", "<a/>"));
    const fs::path target = folder() / "target.xml";
    QZR::QZLogFile::GetInstance()->ClearRecords();
    EXPECT_FALSE(
        QZHttpHelper::RequestFile2(u(url("/missing.xml")), u(target.string()), "", "", 0, 1));
    EXPECT_EQ("HTTP status 404", QZHttpHelper::GetLastFailure().ToStd());
    const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("Request failed, HTTP status 404: " + url("/missing.xml"), records[0].text);

    std::string otherThread = "not read";
    std::thread([&] { otherThread = QZHttpHelper::GetLastFailure().ToStd(); }).join();
    EXPECT_EQ("", otherThread) << "each thread keeps its own";

    std::string body;
    EXPECT_FALSE(QZHttpHelper::RequestBytes(u(url("/whole.xml")), 3, body));
    EXPECT_EQ("the answer is too long", QZHttpHelper::GetLastFailure().ToStd());
    EXPECT_FALSE(QZHttpHelper::RequestFile2(u(url("/whole.xml")), u(""), "", "", 0, 1));
    EXPECT_EQ("no local file named", QZHttpHelper::GetLastFailure().ToStd());
    EXPECT_TRUE(QZHttpHelper::RequestBytes(u(url("/whole.xml")), 100, body));
    EXPECT_EQ("", QZHttpHelper::GetLastFailure().ToStd());

    // A caller that logs the failure itself: kept, not logged; refused settings still are.
    QZR::QZLogFile::GetInstance()->ClearRecords();
    {
        const QZHttpHelper::CallerLogsFailures callerLogs;
        EXPECT_FALSE(QZHttpHelper::RequestBytes(u(url("/missing.xml")), 100, body));
        EXPECT_FALSE(QZHttpHelper::RequestFile2(u(url("/whole.xml")), u(""), "", "", 0, 1));
        EXPECT_EQ("no local file named", QZHttpHelper::GetLastFailure().ToStd());
        EXPECT_FALSE(QZHttpHelper::SetTimeouts(0, 0));
    }
    const auto quiet = QZR::QZLogFile::GetInstance()->GetRecords();
    ASSERT_EQ(1u, quiet.size());
    EXPECT_EQ(0u, quiet[0].text.rfind("Timeouts refused", 0));
    EXPECT_FALSE(QZHttpHelper::RequestBytes(u(url("/missing.xml")), 100, body));
    EXPECT_EQ(2u, QZR::QZLogFile::GetInstance()->GetRecords().size()) << "logged again after it";
}

// A download into memory gives the whole answer and nothing else: every failure, a longer answer
// than the caller allows among them, gives an empty body and writes no file.
TEST_F(QZHttpHelperTest, RequestBytesGivesOnlyAWholeAnswerWithinTheBound)
{
    const std::string text(4000, 'x');
    ASSERT_TRUE(writeFixture("whole.xml", text));
    ASSERT_TRUE(serveShortAnswer());
    struct Case
    {
        const char* name;
        std::string path;
        std::size_t maxBytes;
        bool whole;
    };
    const Case cases[] = {
        {"whole", "/whole.xml", 4000, true},
        {"one byte beyond the bound", "/whole.xml", 3999, false},
        {"404", "/missing.xml", 4000, false},
        {"short answer", "/short.xml", 4000, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string body = "left over";
        EXPECT_EQ(c.whole, QZHttpHelper::RequestBytes(u(url(c.path)), c.maxBytes, body));
        EXPECT_EQ(c.whole ? text : std::string(), body);
    }
    EXPECT_TRUE(fileNames(folder()).empty());
}

TEST_F(QZHttpHelperTest, RequestFile2RefusesUnusableArguments)
{
    ASSERT_TRUE(writeFixture("a.xml", "<a/>"));
    const fs::path target = folder() / "a.xml";
    struct Case
    {
        const char* name;
        PltxUnicodeString url;
        PltxUnicodeString file;
        int method;
    };
    const Case cases[] = {
        {"empty address", "", u(target.string()), 0},
        {"local path as address", u(target.string()), u((folder() / "b.xml").string()), 0},
        {"file scheme", u("file://" + target.string()), u((folder() / "b.xml").string()), 0},
        {"no local file", u(url("/a.xml")), "", 0},
        {"folder missing", u(url("/a.xml")), u((folder() / "no" / "a.xml").string()), 0},
        {"unknown method", u(url("/a.xml")), u(target.string()), 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(QZHttpHelper::RequestFile2(c.url, c.file, "", "", c.method, 1));
    }
    EXPECT_TRUE(fileNames(folder()).empty());
    EXPECT_EQ(0u, mapServer().requestCount());
}

TEST_F(QZHttpHelperTest, RequestFile2GivesUpAtTheTotalTimeout)
{
    ASSERT_TRUE(writeFixture("slow.xml", "<a/>"));
    gavrona::MapServerRule slow;
    slow.path = "/slow.xml";
    slow.delay = 3000ms;
    ASSERT_TRUE(mapServer().setRule(slow));
    ASSERT_TRUE(QZHttpHelper::SetTimeouts(1000, 200));
    const fs::path target = folder() / "slow.xml";
    ASSERT_TRUE(writeText(target, "old"));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(QZHttpHelper::RequestFile2(u(url("/slow.xml")), u(target.string()), "", "", 0, 1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);
    EXPECT_EQ("old", readText(target));
    EXPECT_EQ(std::vector<std::string>{"slow.xml"}, fileNames(folder()));
}

// A server that answers one byte per second is given up by the total time-out, and by the stall
// rule when the total time-out is long; a POST's answer likewise.
TEST_F(QZHttpHelperTest, ATricklingServerIsGivenUpWithinTheTimeouts)
{
    ASSERT_TRUE(writeFixture("trickle.xml", std::string(200, 'x')));
    gavrona::MapServerRule trickle;
    trickle.path = "/trickle";
    trickle.prefix = true;
    trickle.trickleInterval = 1000ms;
    ASSERT_TRUE(mapServer().setRule(trickle));
    ASSERT_TRUE(writeFixture("trickle.post", std::string(200, 'x')));
    const fs::path target = folder() / "trickle.xml";

    struct Case
    {
        const char* name;
        long totalMs;
        long lowSpeedSeconds;
        // Well below what the server would take (200 s) and the other limit, with room for a
        // busy machine.
        std::chrono::milliseconds boundMs;
    } cases[] = {{"total time-out", 500, 30, 3000ms}, {"stall rule", 60000, 1, 8000ms}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QZHttpHelper::SetTimeouts(1000, c.totalMs));
        ASSERT_TRUE(QZHttpHelper::SetLowSpeedLimit(16, c.lowSpeedSeconds));
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(
            QZHttpHelper::RequestFile2(u(url("/trickle.xml")), u(target.string()), "", "", 0, 1));
        EXPECT_LT(std::chrono::steady_clock::now() - start, c.boundMs);
        start = std::chrono::steady_clock::now();
        PltxUnicodeString answer;
        EXPECT_FALSE(QZHttpHelper::PostFields(u(url("/trickle")), "a=1", "", "", answer));
        EXPECT_LT(std::chrono::steady_clock::now() - start, c.boundMs);
        EXPECT_TRUE(fileNames(folder()).empty());
    }
}

TEST_F(QZHttpHelperTest, RequestFileLeavesAPrivateTemporaryFileOrNothing)
{
    ASSERT_TRUE(writeFixture("login.xml", "<login><jsessionID>x</jsessionID></login>"));
    ScopedEnv tmp("TMPDIR", folder().string());

    const PltxUnicodeString path = QZHttpHelper::RequestFile(u(url("/login.xml")), "", "", 0, 1);
    ASSERT_FALSE(path.IsEmpty());
    const fs::path file(path.ToStd());
    EXPECT_EQ(folder(), file.parent_path());
    EXPECT_EQ(".tmp", file.extension());
    EXPECT_EQ("<login><jsessionID>x</jsessionID></login>", readText(file));
    struct stat info
    {
    };
    ASSERT_EQ(0, ::stat(file.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777u);
    fs::remove(file);

    EXPECT_TRUE(QZHttpHelper::RequestFile(u(url("/none.xml")), "", "", 0, 1).IsEmpty());
    EXPECT_TRUE(fileNames(folder()).empty());
}

TEST_F(QZHttpHelperTest, PostFieldsSendsTheBodyAndReadsTheAnswer)
{
    ASSERT_TRUE(writeFixture("login.post", "<ok/>"));
    const std::string body = R"({"jsessionID":"abc","random":"12345"})";
    PltxUnicodeString answer("stale");
    EXPECT_TRUE(QZHttpHelper::PostFields(u(url("/login")), u(body), "", "", answer));
    EXPECT_EQ("<ok/>", answer.ToStd());
    const auto sent = mapServer().requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("POST", sent[0].method);
    EXPECT_EQ(body, sent[0].body);
    EXPECT_EQ("application/x-www-form-urlencoded", sent[0].header("Content-Type").value_or(""));

    EXPECT_FALSE(QZHttpHelper::PostFields(u(url("/nologin")), u(body), "", "", answer));
    EXPECT_TRUE(answer.IsEmpty());
}

TEST_F(QZHttpHelperTest, IsHostValideAsksTheHostOnlyWhetherItAnswers)
{
    EXPECT_TRUE(QZHttpHelper::IsHostValide(u(url("/rest/orvalon/scenes.xml?version=1.0")), "", ""));
    EXPECT_EQ(0u, mapServer().requestCount("/rest/orvalon/scenes.xml"));
    EXPECT_EQ(1u, mapServer().requestCount("/"));

    const PltxUnicodeString refused[] = {"",
                                         "not an address",
                                         "/home/user/x",
                                         "C:/x",
                                         u("http://127.0.0.1:" + std::to_string(closedPort()))};
    for (const PltxUnicodeString& address : refused)
    {
        SCOPED_TRACE(address.ToStd());
        EXPECT_FALSE(QZHttpHelper::IsHostValide(address, "", ""));
    }
}

// The session of a server travels as a cookie of that host, never in the address or the log;
// credentials travel as basic authentication.
TEST_F(QZHttpHelperTest, RequestsCarryTheServersSessionAndCredentials)
{
    ASSERT_TRUE(writeFixture("rest/orvalon/datas/dem/config", "<c/>"));
    ASSERT_TRUE(writeFixture("other/datas/dem/config", "<c/>"));
    const std::string server = url("/rest/orvalon");
    QZGeoSpatialDownloadRequest::ms_strJsessionIDs.SetAt(u(server), "Sess1onSecret");
    QZR::QZLogFile::GetInstance()->ClearRecords();

    const fs::path target = folder() / "config";
    ASSERT_TRUE(QZHttpHelper::RequestFile2(
        QZGeoSpatialDownloadRequest::UrlGetDataConfig(u(server), "dem", "", "", 1.0),
        u(target.string()),
        "alice",
        "pa55",
        0,
        1));
    ASSERT_TRUE(QZHttpHelper::RequestFile2(
        u(url("/other/datas/dem/config")), u(target.string()), "", "", 0, 1));
    EXPECT_FALSE(
        QZHttpHelper::RequestFile2(u(server + "/missing"), u(target.string()), "", "", 0, 1));

    const auto sent = mapServer().requests();
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ("JSESSIONID=Sess1onSecret", sent[0].header("Cookie").value_or(""));
    EXPECT_EQ("Basic YWxpY2U6cGE1NQ==", sent[0].header("Authorization").value_or(""));
    EXPECT_EQ(std::string::npos, sent[0].target.find("Sess1onSecret"));
    EXPECT_FALSE(sent[1].header("Cookie").has_value());
    EXPECT_FALSE(sent[1].header("Authorization").has_value());
    EXPECT_EQ("JSESSIONID=Sess1onSecret", sent[2].header("Cookie").value_or(""));

    const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
    bool failureLogged = false;
    for (const auto& record : records)
    {
        EXPECT_EQ(std::string::npos, record.text.find("Sess1onSecret"));
        EXPECT_EQ(std::string::npos, record.text.find("pa55"));
        failureLogged |= record.text.find(server + "/missing") != std::string::npos;
    }
    EXPECT_TRUE(failureLogged);
}

TEST_F(QZHttpHelperTest, SessionIdsThatWouldBreakTheHeaderAreNotSent)
{
    ASSERT_TRUE(writeFixture("a.xml", "<a/>"));
    QZGeoSpatialDownloadRequest::ms_strJsessionIDs.SetAt(u(baseUrl()), "x\r\nX-Evil: 1");
    ASSERT_TRUE(
        QZHttpHelper::RequestFile2(u(url("/a.xml")), u((folder() / "a").string()), "", "", 0, 1));
    const auto sent = mapServer().requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_FALSE(sent[0].header("Cookie").has_value());
    EXPECT_FALSE(sent[0].header("X-Evil").has_value());
}

} // namespace
