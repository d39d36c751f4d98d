#include "ScopedMapServer.h"
#include "TestSupport.h"

#include <KoBase/PltxUnicodeString.h>
#include <Services/ServerAccess.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{
using gavrona::testsupport::readText;
using gavrona::testsupport::ScopedMapServer;
using gavrona::testsupport::u;
using gavrona::testsupport::writeText;
namespace fs = std::filesystem;

// A document "reads" when it is a whole <doc> element.
bool ReadsAsDocument(const PLTX::PltxUnicodeString& path)
{
    const std::string text = readText(fs::u8path(path.ToStd()));
    return text.rfind("<doc>", 0) == 0 && text.size() >= 11 &&
           text.compare(text.size() - 6, 6, "</doc>") == 0;
}

// The cached document is replaced only by a download that arrived and reads; a failed download
// and one that does not read both keep it, and nothing is left beside it.
TEST(ServerAccess, FetchDocumentReplacesTheCachedDocumentOnlyWithOneThatReads)
{
    ScopedMapServer server;
    ASSERT_TRUE(server.started());
    const fs::path cache = server.root().parent_path() / (server.root().filename().string() + "-c");
    fs::create_directories(cache);
    const fs::path document = cache / "harbour.xml";
    struct Case
    {
        const char* name;
        const char* served; // nullptr: the server has no such file
        bool fetched;
        const char* cachedAfter;
    } cases[] = {
        {"a document that reads", "<doc>new</doc>", true, "<doc>new</doc>"},
        {"a cut document", "<doc>ne", true, "<doc>old</doc>"},
        {"nothing on the server", nullptr, false, "<doc>old</doc>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeText(document, "<doc>old</doc>"));
        fs::remove(server.root() / "harbour.xml");
        if (c.served)
        {
            ASSERT_TRUE(server.writeFile("harbour.xml", c.served));
        }
        EXPECT_EQ(c.fetched,
                  ServerAccess::FetchDocument(
                      u(server.url("/harbour.xml")), u(document.string()), &ReadsAsDocument));
        EXPECT_EQ(c.cachedAfter, readText(document));
        EXPECT_FALSE(fs::exists(document.string() + ".download"));
    }
    fs::remove_all(cache);
}
} // namespace
