/*
 * Tests the server-facing calls of VXSupportTools against a local map server fixture, with a
 * separate cache root for each test. The fixture serves files written below its fixture root and
 * records every request. The calls covered are the plug-in version check, the login handshake, the
 * cache access key (fetched, stored, read back and refreshed) and the tile update list download.
 * Each is checked through the requests the server saw, the files left in the cache and temporary
 * folders, the process-wide dictionaries and the log records. Helpers rebuild the login answer and
 * the index entry name from the same settings and hash the code under test uses. Secrets are made
 * unique per run so that finding none of them in the log is meaningful.
 */
#include "Services/ServiceAccessSettings.h"
#include "Services/VXSupportTools.h"
#include "ServicesTestSupport.h"

#include <KoBase3D/QZBigInt.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZ3DesEncrypt.h>
#include <KoToolkit/QZHashCode.h>
#include <KoToolkit/QZMarkup.h>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Handed to posix_spawn so the key reader child inherits this process's environment, including the
// variable set just before the spawn.
extern char** environ;

using gavrona::servicestest::CacheRootFixture;
using gavrona::servicestest::filesBelow;
using gavrona::servicestest::readText;
using gavrona::servicestest::ScopedEnv;
using gavrona::servicestest::u;
using gavrona::servicestest::writeText;
using gavrona::testsupport::closedPort;
using PLTX::PltxUnicodeString;

namespace
{
// The absolute request path; the tests pass kVersionPath + 1, which skips the leading slash, to
// get the fixture file path relative to fixtureRoot().
const char* const kVersionPath = "/Mondrel/Tessaro/for3D/pluginversion.xml";

/// Decimal digits after `prefix` that no other run uses, so that finding them in the log (whose
/// file outlives the run) means this run put them there.
std::string uniqueText(const std::string& prefix)
{
    std::random_device random;
    // Two draws are joined so that two runs are far less likely to produce the same text than with
    // one draw.
    return prefix + std::to_string(random()) + std::to_string(random());
}

// Only the ovl:Version text varies between documents built here; the package version and update
// URL stay fixed.
std::string versionDocument(const std::string& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GavronaTessaro4TforOrvalon>"
           "<ovl:Version>" +
           version +
           "</ovl:Version><ovl:PackageVersion>1</ovl:PackageVersion>"
           "<ovl:UpdateUrl>http://u/</ovl:UpdateUrl></GavronaTessaro4TforOrvalon>";
}

// Combines the map server with a per-test cache root; the helpers below read back what the calls
// under test left in the request log, the process-wide dictionaries and the cache.
class VXSupportToolsServerTest : public gavrona::testsupport::MapServerFixture,
                                 public CacheRootFixture
{
protected:
    /// The service address the plug-in is given.
    std::string server() const { return baseUrl() + "/rest/orvalon"; }
    // The same address, in the string type the VXSupportTools calls take.
    PltxUnicodeString serverText() const { return u(server()); }

    /// The version file in the config folder.
    std::filesystem::path versionFile() const
    {
        return top() / "config/PluginVersionFromServer.xml";
    }

    /// The answer to a login challenge under the settings in force.
    static std::string loginAnswer(const std::string& challenge)
    {
        // The settings are loaded on every call so the answer uses the same exponent and modulus
        // as the code under test.
        const ServiceAccessSettings settings = ServiceAccessSettings::Load();
        // Computes challenge^loginExponent mod loginModulus with big integers and renders it in
        // decimal; with a challenge of 9, an exponent of 3 and a modulus of 10 the result is 729
        // mod 10, giving "9".
        return QZR::QZBigInt::ModExp(
                   QZR::QZBigInt(u(challenge)), settings.loginExponent, settings.loginModulus)
            .ToStrDec()
            .ToStd();
    }

    /// The body the server expects for a login.
    static std::string loginBody(const std::string& session, const std::string& challenge)
    {
        // The refused-login test shows the server answers 403 when the posted body differs from
        // login.expect, so this text must match what LoginServer posts byte for byte.
        return "{\"jsessionID\":\"" + session + "\",\"random\":\"" + loginAnswer(challenge) + "\"}";
    }

    // Reads the session that the code under test recorded for the address in the static table of
    // QZGeoSpatialDownloadRequest; gives nullopt when the address has no entry.
    static std::optional<std::string> sessionOf(const std::string& address)
    {
        PltxUnicodeString session;
        if (!QZR::QZGeoSpatialDownloadRequest::ms_strJsessionIDs.Lookup(u(address), session))
            return std::nullopt;
        return session.ToStd();
    }

    // Reads the cache access key remembered in the process for the address; the lookup runs
    // through With, which hands the dictionary to the lambda.
    static std::optional<std::string> rememberedKey(const std::string& address)
    {
        PltxUnicodeString key;
        if (!g_dictCacheAccessKeys.With([&](auto& dict) { return dict.Lookup(u(address), key); }))
            return std::nullopt;
        return key.ToStd();
    }

    /// The title "temp.xml" keeps for the server's key file; nothing without an entry.
    std::optional<std::string> indexedTitle() const
    {
        QZR::QZMarkup markup;
        // The entry is named "ovl:" followed by the decimal hash of the full server text, so
        // another spelling of the address gets another entry.
        const PltxUnicodeString name =
            PltxUnicodeString(u"ovl:") + PltxUnicodeString::From(static_cast<long long>(
                                             QZR::QZHashCode::FastStringToHashCode(serverText())));
        // Failing to load temp.xml, to find its root or to find the entry all give nullopt.
        if (!markup.Load(u(tempXml().string())) ||
            !markup.FindElem(u"GavronaTessaro4TForOrvalon") || !markup.FindChildElem(name))
            return std::nullopt;
        return markup.GetChildData().ToStd();
    }

    /// Stored key files, by name.
    std::vector<std::string> keyFiles() const
    {
        std::vector<std::string> names;
        // Only names ending in ".tmp" count; the length check keeps compare in range and skips a
        // name that is nothing but ".tmp".
        for (const std::string& file : filesBelow(cache() / "Temp"))
        {
            if (file.size() > 4 && file.compare(file.size() - 4, 4, ".tmp") == 0)
                names.push_back(file);
        }
        return names;
    }

    // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
    // after a failed write.
    void serveKey(const std::string& key)
    {
        ASSERT_TRUE(writeFixture("rest/orvalon/cacheaccesskey.xml",
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<string>" + key +
                                     "</string>"));
    }

    /// Runs the key reader as a second process over this test's cache; its exit status.
    int readKeyInAnotherProcess(const std::string& expected) const
    {
        // Set before the spawn so that the child finds the expected key in its environment; the
        // child's exit status reports whether it read that key.
        const ScopedEnv expectedKey("GAVRONA_TEST_EXPECTED_KEY", expected);
        const std::string program = GAVRONA_SERVICES_KEYREADER;
        const std::string cacheRoot = root();
        const std::string temp = root() + "/Temp/temp.xml";
        const std::string address = server();
        // The arguments are the reader program, the cache root, the temp.xml path and the server
        // address; posix_spawn takes a null-terminated array of non-const pointers, hence the
        // casts.
        char* argv[] = {const_cast<char*>(program.c_str()),
                        const_cast<char*>(cacheRoot.c_str()),
                        const_cast<char*>(temp.c_str()),
                        const_cast<char*>(address.c_str()),
                        nullptr};
        pid_t child = 0;
        // A failed spawn, a failed wait or an exit by signal all give -1, which differs from the 0
        // and 1 the tests expect.
        if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
            return -1;
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }
};
} // namespace

TEST_F(VXSupportToolsServerTest, VersionCheckComparesPartByPart)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> document;
        int32_t minimum;
        bool passes;
    };
    // The minimum packs one byte per part: "equal" compares "8.0.1" with 0x80001, and "blanks
    // around" compares "7.1.2" with 0x70102. A part above 255 must not carry into the next part:
    // if it did, "6.256.0" would read as 7.0.0 and pass 0x70000, but it is expected to fail.
    // Besides a missing file, only readable versions below the minimum fail. Two parts, a bad
    // part, no version element, another root and broken markup are all expected to pass.
    const Case cases[] = {
        {"equal", versionDocument("8.0.1"), 0x80001, true},
        {"older patch", versionDocument("8.0.0"), 0x80001, false},
        {"older major", versionDocument("7.9.9"), 0x80001, false},
        {"newer minor", versionDocument("8.1.0"), 0x80001, true},
        {"newer major", versionDocument("10.0.0"), 0x80001, true},
        {"blanks around", versionDocument("\n  7.1.2  \n"), 0x70102, true},
        {"minor of 256 stays in its part", versionDocument("6.256.0"), 0x70000, false},
        {"patch of 300 stays in its part", versionDocument("7.0.300"), 0x70100, false},
        {"four parts", versionDocument("8.0.0.9"), 0x80001, false},
        {"two parts", versionDocument("8.0"), 0x7FFFFFFF, true},
        {"malformed part", versionDocument("6.x.1"), 0x80001, true},
        {"no version element",
         std::string("<GavronaTessaro4TforOrvalon><ovl:PackageVersion>1"
                     "</ovl:PackageVersion></GavronaTessaro4TforOrvalon>"),
         0x80001,
         true},
        {"settings root",
         std::string("<GavronaTessaro4TForOrvalon><ovl:Version>1.0.0"
                     "</ovl:Version></GavronaTessaro4TForOrvalon>"),
         0x80001,
         true},
        {"malformed document",
         std::string("<GavronaTessaro4TforOrvalon><ovl:Version>1.0.0"),
         0x80001,
         true},
        {"missing file", std::nullopt, 0x80001, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removing the file first means a case without a document finds nothing left over from the
        // case before.
        std::filesystem::remove(fixtureRoot() / (kVersionPath + 1));
        if (c.document)
        {
            ASSERT_TRUE(writeFixture(kVersionPath + 1, *c.document));
        }
        // Clearing the log and the request list for each case lets the checks below see only this
        // case.
        QZR::QZLogFile::GetInstance()->ClearRecords();
        mapServer().clearRequests();

        EXPECT_EQ(c.passes, VXSupportTools::CheckServerPluginVersion(serverText(), c.minimum));
        // Exactly one fetch is expected per check, even when the file is missing.
        EXPECT_EQ(1u, mapServer().requestCount(kVersionPath));
        // The downloaded copy is expected to be gone once the check returns.
        EXPECT_FALSE(std::filesystem::exists(versionFile()));
        // The EAg034 record at level 400 is expected exactly when no file was served.
        EXPECT_EQ(!c.document, logged("EAg034", 400));
    }
}

// The version file is fetched into the one config folder, never beside the libraries when
// $GAVRONA_CONFIG_DIR names another folder, and is gone afterwards.
TEST_F(VXSupportToolsServerTest, VersionCheckWritesOnlyIntoTheConfigFolder)
{
    const auto configFolder = top() / "config";
    // The config folder next to the KoBase module; a version file must never appear there.
    const std::filesystem::path besideLibraries(QZR::QZFile::GetModulePath(u"KoBase").ToStd() +
                                                "config");
    ASSERT_TRUE(writeFixture(kVersionPath + 1, versionDocument("9.0.0")));
    // The answer waits, so the file being fetched can be seen while the check runs.
    gavrona::MapServerRule slow;
    slow.path = kVersionPath;
    // The 400 ms delay keeps the download open long enough for the 5 ms polling loop below to
    // catch the file while it is being written.
    slow.delay = std::chrono::milliseconds(400);
    ASSERT_TRUE(mapServer().setRule(slow));

    // Counts names that start with "PluginVersionFromServer.xml", so suffixed variants count too;
    // a missing folder gives 0 through the error_code rather than an exception.
    const auto versionFilesIn = [](const std::filesystem::path& folder)
    {
        std::size_t found = 0;
        std::error_code error;
        for (auto it = std::filesystem::directory_iterator(folder, error);
             !error && it != std::filesystem::directory_iterator();
             it.increment(error))
        {
            found += it->path().filename().string().rfind("PluginVersionFromServer.xml", 0) == 0;
        }
        return found;
    };
    // done is atomic because the polling loop reads it while the check thread writes it; passed is
    // read only after join.
    std::atomic<bool> done{false};
    bool passed = false;
    std::thread check(
        [&]
        {
            passed = VXSupportTools::CheckServerPluginVersion(serverText(), 0x80001);
            done = true;
        });
    bool seenInConfig = false;
    bool seenBesideLibraries = false;
    // Polls until the check returns; each flag stays set once true, so a brief appearance is
    // enough to count.
    while (!done)
    {
        seenInConfig = seenInConfig || versionFilesIn(configFolder) > 0;
        seenBesideLibraries = seenBesideLibraries || versionFilesIn(besideLibraries) > 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    check.join();
    EXPECT_TRUE(passed);
    EXPECT_TRUE(seenInConfig);
    EXPECT_FALSE(seenBesideLibraries);
    // Once the check has finished, no version file may remain in the config folder.
    EXPECT_EQ(0u, versionFilesIn(configFolder));
}

TEST_F(VXSupportToolsServerTest, VersionCheckNeedsAHostThatAnswers)
{
    ASSERT_TRUE(writeFixture(kVersionPath + 1, versionDocument("9.0.0")));
    // The scheme given is kept: a plain server does not answer an https address.
    const std::string https = "https://127.0.0.1:" + std::to_string(mapServer().port()) + "/x";
    // closedPort() gives a port with no listener, so connecting to it fails.
    const std::string closed = "http://127.0.0.1:" + std::to_string(closedPort()) + "/x";
    // Both the https address to the plain server and the closed port must fail and log EAf013 at
    // level 300.
    for (const std::string& address : {https, closed})
    {
        SCOPED_TRACE(address);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(VXSupportTools::CheckServerPluginVersion(u(address), 0x80001));
        EXPECT_TRUE(logged("EAf013", 300));
    }
    // Text that is not an address fails as well.
    EXPECT_FALSE(VXSupportTools::CheckServerPluginVersion(u"no address", 0x80001));
    // None of the three failing addresses may reach the version path on the server.
    EXPECT_EQ(0u, mapServer().requestCount(kVersionPath));
    // The real address still passes, so the failures above come from the addresses themselves.
    EXPECT_TRUE(VXSupportTools::CheckServerPluginVersion(serverText(), 0x80001));
}

TEST_F(VXSupportToolsServerTest, LoginPostsTheAnswerOncePerServerAndStoresTheSession)
{
    const std::string session = uniqueText("session-");
    // The challenge is all digits, so it stays a decimal number for the big-integer answer.
    const std::string challenge = uniqueText("9");
    const std::string body = loginBody(session, challenge);
    // login.xml hands out the challenge and the session, and login.expect holds the body the post
    // must carry.
    ASSERT_TRUE(writeFixture("rest/orvalon/login.xml",
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<login>\n  <random>" +
                                 challenge + "</random>\n  <jsessionID>" + session +
                                 "</jsessionID>\n</login>"));
    ASSERT_TRUE(writeFixture("rest/orvalon/login.expect", body));
    ASSERT_TRUE(writeFixture("rest/orvalon/login.post", "ok"));

    // Threads asking at once still make one login.
    std::vector<std::thread> threads;
    // The results are char rather than bool because vector<bool> packs its elements into bits, and
    // threads writing to neighbouring elements would then race.
    std::vector<char> results(4, 0);
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] { results[i] = VXSupportTools::LoginServer(serverText()); });
    for (auto& thread : threads)
        thread.join();
    // All four threads report success, yet only one challenge fetch and one post reach the server.
    EXPECT_EQ(std::vector<char>(4, 1), results);
    EXPECT_EQ(session, sessionOf(server()));
    EXPECT_EQ(1u, mapServer().requestCount("/rest/orvalon/login.xml"));
    // One post of the answer is expected, and it must have been accepted with status 200.
    ASSERT_EQ(1u, mapServer().requestCount("/rest/orvalon/login"));
    const auto posts = mapServer().requests();
    EXPECT_EQ(body, posts.back().body);
    EXPECT_EQ(200, posts.back().status);

    // Another spelling of the address is another server.
    EXPECT_TRUE(VXSupportTools::LoginServer(u(server() + "/")));
    // The "/" spelling makes a second fetch and a second post, bringing the total to 2 + 2 = 4.
    EXPECT_EQ(4u, mapServer().requestCount());
    EXPECT_TRUE(filesBelow(tmp()).empty());
    // Neither the session nor the computed answer may appear in any log record.
    EXPECT_TRUE(logHoldsNone({session, loginAnswer(challenge)}));
}

TEST_F(VXSupportToolsServerTest, RefusedLoginStoresNoSessionAndLogsNoSecret)
{
    const std::string session = uniqueText("session-");
    const std::string challenge = uniqueText("3");
    const std::string body = loginBody(session, challenge);
    ASSERT_TRUE(writeFixture("rest/orvalon/login.xml",
                             "<login><jsessionID>" + session + "</jsessionID><random>" + challenge +
                                 "</random></login>"));
    // The expected body is built from a different challenge, so the real answer does not match and
    // the server refuses it with 403.
    ASSERT_TRUE(writeFixture("rest/orvalon/login.expect", loginBody(session, challenge + "1")));
    ASSERT_TRUE(writeFixture("rest/orvalon/login.post", "ok"));

    EXPECT_FALSE(VXSupportTools::LoginServer(serverText()));
    EXPECT_EQ(std::nullopt, sessionOf(server()));
    EXPECT_EQ(body, mapServer().requests().back().body);
    EXPECT_EQ(403, mapServer().requests().back().status);
    bool loggedServer = false;
    // Keeps the verdict of the last EJc001 record at level 400, which must name the server
    // address.
    for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
    {
        if (record.code == "EJc001" && record.level == 400)
            loggedServer = record.text.find(server()) != std::string::npos;
    }
    EXPECT_TRUE(loggedServer);
    EXPECT_TRUE(logHoldsNone({session, loginAnswer(challenge)}));
}

TEST_F(VXSupportToolsServerTest, LoginAnswerWithoutSessionOrChallengeFailsBeforePosting)
{
    // Each answer lacks a usable session (missing or blank) or a usable challenge (missing, not
    // decimal or negative), is not XML, or is absent; every one must fail before anything is
    // posted.
    const std::optional<std::string> answers[] = {
        std::string("<login><random>5</random></login>"),
        std::string("<login><jsessionID>  </jsessionID><random>5</random></login>"),
        std::string("<login><jsessionID>S1</jsessionID></login>"),
        std::string("<login><jsessionID>S1</jsessionID><random>12ab</random></login>"),
        std::string("<login><jsessionID>S1</jsessionID><random>-5</random></login>"),
        std::string("not xml"),
        std::nullopt,
    };
    ASSERT_TRUE(writeFixture("rest/orvalon/login.post", "ok"));
    for (const auto& answer : answers)
    {
        SCOPED_TRACE(answer.value_or("(no answer)"));
        std::filesystem::remove(fixtureRoot() / "rest/orvalon/login.xml");
        if (answer)
        {
            ASSERT_TRUE(writeFixture("rest/orvalon/login.xml", *answer));
        }
        EXPECT_FALSE(VXSupportTools::LoginServer(serverText()));
        EXPECT_EQ(std::nullopt, sessionOf(server()));
        // No post to the login path means no answer left the process.
        EXPECT_EQ(0u, mapServer().requestCount("/rest/orvalon/login"));
        EXPECT_TRUE(filesBelow(tmp()).empty());
    }
}

TEST_F(VXSupportToolsServerTest, KeyIsStoredEncryptedIndexedAndReadBackByAnotherProcess)
{
    const std::string key = uniqueText("key-");
    serveKey(key);
    // true allows the key to be fetched from the server.
    EXPECT_EQ(key, VXSupportTools::GetCacheAccessKey(serverText(), true).ToStd());
    EXPECT_EQ(key, rememberedKey(server()));

    const auto title = indexedTitle();
    ASSERT_TRUE(title);
    // Exactly one key file is expected, named after the indexed title.
    EXPECT_EQ(std::vector<std::string>{*title + ".tmp"}, keyFiles());
    const auto keyFile = cache() / "Temp" / (*title + ".tmp");
    const std::string stored = readText(keyFile);
    EXPECT_NE(std::string::npos, stored.find("<string>"));
    // The stored file keeps the <string> wrapper, but the key does not appear in it as plain text.
    EXPECT_EQ(std::string::npos, stored.find(key));
    struct stat info = {};
    ASSERT_EQ(0, ::stat(keyFile.c_str(), &info));
    // Only the owner may read and write the key file.
    EXPECT_EQ(0600u, info.st_mode & 0777);
    // Nothing of the fetch is left in the temporary folder.
    EXPECT_TRUE(filesBelow(tmp()).empty());
    // The entry follows "ovl:AppSettings".
    EXPECT_LT(readText(tempXml()).find("ovl:AppSettings"), readText(tempXml()).find(*title));

    // Emptying the in-process dictionary forces the reads below to go to the stored file.
    g_dictCacheAccessKeys.With([](auto& dict) { dict.RemoveAll(); });
    EXPECT_EQ(0, readKeyInAnotherProcess(key));
    // A different expected key must make the reader exit with 1, which shows that the 0 above came
    // from comparing the key.
    EXPECT_EQ(1, readKeyInAnotherProcess(key + "x"));
    EXPECT_EQ(key, VXSupportTools::GetCacheAccessKey(serverText(), true).ToStd());
    // The key came back from the stored file, so the server still saw only one request.
    EXPECT_EQ(1u, mapServer().requestCount("/rest/orvalon/cacheaccesskey.xml"));
    // Neither the key nor the key store's own key may appear in the log.
    EXPECT_TRUE(logHoldsNone({key, ServiceAccessSettings::Load().strKeyStoreKey.ToStd()}));
}

TEST_F(VXSupportToolsServerTest, WithoutLeaveToFetchNothingIsAskedOrWritten)
{
    serveKey("unused");
    const std::string before = readText(tempXml());
    // false forbids fetching, so the result is empty, no request is made, temp.xml stays the same
    // and nothing is remembered.
    EXPECT_TRUE(VXSupportTools::GetCacheAccessKey(serverText(), false).IsEmpty());
    EXPECT_EQ(0u, mapServer().requestCount());
    EXPECT_EQ(before, readText(tempXml()));
    EXPECT_EQ(std::nullopt, rememberedKey(server()));
}

TEST_F(VXSupportToolsServerTest, ServerWithoutKeyGivesNoneAndKeepsNothing)
{
    // The answers are an empty key, a wrong element, text that is not XML, and no file at all.
    const std::optional<std::string> answers[] = {
        std::string("<string></string>"),
        std::string("<other>K</other>"),
        std::string("not xml"),
        std::nullopt,
    };
    const std::string before = readText(tempXml());
    for (const auto& answer : answers)
    {
        SCOPED_TRACE(answer.value_or("(no answer)"));
        std::filesystem::remove(fixtureRoot() / "rest/orvalon/cacheaccesskey.xml");
        if (answer)
        {
            ASSERT_TRUE(writeFixture("rest/orvalon/cacheaccesskey.xml", *answer));
        }
        QZR::QZLogFile::GetInstance()->ClearRecords();
        // Each answer must give an empty key and an EAb001 record at level 400, and must leave no
        // key file and no change to the index.
        EXPECT_TRUE(VXSupportTools::GetCacheAccessKey(serverText(), true).IsEmpty());
        EXPECT_TRUE(logged("EAb001", 400));
        EXPECT_TRUE(filesBelow(tmp()).empty());
        EXPECT_TRUE(keyFiles().empty());
        EXPECT_EQ(before, readText(tempXml()));
    }
}

TEST_F(VXSupportToolsServerTest, KeyThatCannotBeStoredEncryptedIsNotLeftInTheClear)
{
    const std::string key = uniqueText("key-");
    serveKey(key);
    const std::string before = readText(tempXml());
    // No key folder while the cache root is unsettled.
    g_strCachePath.Set(PltxUnicodeString(u"default"));
    PltxUnicodeString keyFile;
    // The fetch still returns the key, but keyFile stays empty because no file was written.
    EXPECT_EQ(key, VXSupportTools::FetchCacheAccessKey(serverText(), keyFile).ToStd());
    EXPECT_TRUE(keyFile.IsEmpty());
    // The key remembered in the process is still returned, even though no copy is stored.
    EXPECT_EQ(key, VXSupportTools::GetCacheAccessKey(serverText(), true).ToStd());
    EXPECT_EQ(key, rememberedKey(server()));
    EXPECT_TRUE(filesBelow(tmp()).empty());
    EXPECT_TRUE(keyFiles().empty());
    EXPECT_EQ(before, readText(tempXml()));
    EXPECT_TRUE(logHoldsNone({key}));
}

TEST_F(VXSupportToolsServerTest, StoredKeyReading)
{
    const PltxUnicodeString storeKey = ServiceAccessSettings::Load().strKeyStoreKey;
    // The same entry name that indexedTitle builds, as a std::string.
    const std::string indexName =
        "ovl:" + std::to_string(QZR::QZHashCode::FastStringToHashCode(serverText()));
    struct Case
    {
        const char* name;
        std::u16string plain;
        PltxUnicodeString encryptKey;
        std::string title;
        std::string expected;
    };
    // Trailing U+FFFD characters are dropped from the decrypted text, while a leading one stays as
    // its UTF-8 bytes. A file encrypted with another key, a title containing "..", and a missing
    // file all read as empty.
    const Case cases[] = {
        {"trailing replacement characters go", u"ab\uFFFD\uFFFDcd", storeKey, "qzA", "ab"},
        {"a leading one stays",
         u"\uFFFDab",
         storeKey,
         "qzB",
         "\xEF\xBF\xBD"
         "ab"},
        {"another storage key", u"abc", PltxUnicodeString(u"another storage key 24..."), "qzC", ""},
        {"a title leaving the folder", u"abc", storeKey, "../qzD", ""},
        {"no key file", u"abc", storeKey, "qzMissing", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case encrypts with its own key; only the key store's key should decrypt correctly.
        const PltxUnicodeString cipher = QZR::QZ3DesEncrypt::EncryptString(c.plain, c.encryptKey);
        // The missing-file case writes no key file but still indexes its title.
        if (c.title != "qzMissing")
            writeText(cache() / "Temp" / (c.title + ".tmp"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<string>" + cipher.ToStd() +
                          "</string>");
        // temp.xml is rewritten for each case with the entry placed after ovl:AppSettings,
        // pointing at that case's title.
        writeText(tempXml(),
                  "<GavronaTessaro4TForOrvalon><ovl:AppSettings/><" + indexName + ">" + c.title +
                      "</" + indexName + "></GavronaTessaro4TForOrvalon>");
        EXPECT_EQ(c.expected, VXSupportTools::ReadStoredCacheAccessKey(serverText()).ToStd());
    }
}

TEST_F(VXSupportToolsServerTest, RefreshKeepsAKeyEqualWithoutCaseAndMovesTheIndexOnForANewOne)
{
    serveKey("Key-ABC");
    ASSERT_EQ("Key-ABC", VXSupportTools::GetCacheAccessKey(serverText(), true).ToStd());
    const auto first = indexedTitle();
    ASSERT_TRUE(first);

    serveKey("key-abc");
    // A key that differs only in case counts as unchanged: the result is empty, and the file, the
    // index and the remembered key keep their old form.
    EXPECT_TRUE(VXSupportTools::RefreshCacheAccessKey(serverText(), u"Key-ABC").IsEmpty());
    EXPECT_EQ(std::vector<std::string>{*first + ".tmp"}, keyFiles());
    EXPECT_EQ(first, indexedTitle());
    EXPECT_EQ("Key-ABC", rememberedKey(server()));

    serveKey("Key-NEW");
    // A new key is returned, remembered, and indexed under a new title.
    EXPECT_EQ("Key-NEW", VXSupportTools::RefreshCacheAccessKey(serverText(), u"Key-ABC").ToStd());
    EXPECT_EQ("Key-NEW", rememberedKey(server()));
    const auto second = indexedTitle();
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(2u, keyFiles().size()); // the older file stays
    EXPECT_EQ("Key-NEW", VXSupportTools::ReadStoredCacheAccessKey(serverText()).ToStd());

    std::filesystem::remove(fixtureRoot() / "rest/orvalon/cacheaccesskey.xml");
    QZR::QZLogFile::GetInstance()->ClearRecords();
    // With no key served, a refresh returns empty and logs EAb001.
    EXPECT_TRUE(VXSupportTools::RefreshCacheAccessKey(serverText(), u"Key-NEW").IsEmpty());
    EXPECT_TRUE(logged("EAb001", 400));

    // Without an entry in "temp.xml" nothing would find a new file again, so none is kept.
    writeText(tempXml(),
              "<GavronaTessaro4TForOrvalon><ovl:AppSettings/></GavronaTessaro4TForOrvalon>");
    serveKey("Key-3");
    // With no entry, the new key is still returned and remembered, but it gets no index entry and
    // no third file.
    EXPECT_EQ("Key-3", VXSupportTools::RefreshCacheAccessKey(serverText(), u"Key-NEW").ToStd());
    EXPECT_EQ("Key-3", rememberedKey(server()));
    EXPECT_EQ(std::nullopt, indexedTitle());
    EXPECT_EQ(2u, keyFiles().size());
    EXPECT_TRUE(filesBelow(tmp()).empty());
    EXPECT_TRUE(logHoldsNone({"Key-ABC", "key-abc", "Key-NEW", "Key-3"}));
}

TEST_F(VXSupportToolsServerTest, UpdateListForTheRevisionOfATileCache)
{
    const auto config = cache() / "x/Vectors/roads/roads.gcv";
    const auto updates = config.parent_path() / "UpdateTileInfo.xml";
    ASSERT_TRUE(writeFixture("rest/orvalon/datas/roads/tileupdates.xml", "<updates/>"));

    struct Case
    {
        const char* name;
        std::string configuration;
        const char* dataName;
        bool downloaded;
    };
    // A revision of 12345678901, above 4294967295, must reach the server trimmed and unchanged. A
    // Unicode cache, a missing revision and a data name the server does not have must download
    // nothing.
    const Case cases[] = {
        {"revision beyond 32 bits",
         "<GavronaCache><ovl:Version>1</ovl:Version><ovl:RevisionNumber> 12345678901 "
         "</ovl:RevisionNumber></GavronaCache>",
         "roads",
         true},
        {"unicode cache",
         "<GavronaCache_Unicode><ovl:RevisionNumber>1</ovl:RevisionNumber>"
         "</GavronaCache_Unicode>",
         "roads",
         false},
        {"no revision",
         "<GavronaCache><ovl:Version>1</ovl:Version></GavronaCache>",
         "roads",
         false},
        {"not on the server",
         "<GavronaCache><ovl:RevisionNumber>1</ovl:RevisionNumber></GavronaCache>",
         "rivers",
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(updates);
        writeText(config, c.configuration);
        mapServer().clearRequests();
        EXPECT_EQ(c.downloaded,
                  VXSupportTools::DownloadUpdateTileInfo(
                      serverText(), u(c.dataName), u(config.string())));
        EXPECT_EQ(c.downloaded, std::filesystem::exists(updates));
        if (c.downloaded)
        {
            ASSERT_EQ(1u, mapServer().requestCount());
            // The revision parameter is expected to be the trimmed digits, with nothing lost to a
            // 32-bit limit.
            EXPECT_EQ(std::optional<std::string>("12345678901"),
                      mapServer().requests()[0].param("revision"));
        }
    }
    // A configuration file that does not exist makes the download fail.
    EXPECT_FALSE(VXSupportTools::DownloadUpdateTileInfo(
        serverText(), u"roads", u((cache() / "missing.gcv").string())));
}
