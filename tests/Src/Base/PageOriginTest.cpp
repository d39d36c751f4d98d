#include <Base/PageOrigin.h>
#include <Disk/CachePaths.h>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{
// The origin a page's address names, and the folder of its files below the exports folder.
TEST(PageOrigin, AnAddressNamesItsOriginAndTheOriginItsFolder)
{
    struct Case
    {
        std::string address;
        std::string origin; // "" when the address names none
    };
    const std::string longHost = std::string(300, 'a') + ".example";
    const Case cases[] = {
        // Scheme and host in lower case, path, query and fragment dropped, default ports written.
        {"https://Example.COM/path?q=1#top", "https://example.com:443"},
        {"https://example.com:443", "https://example.com:443"},
        {"https://example.com:0443/", "https://example.com:443"},
        {"HTTP://user:secret@Example.com:80/", "http://example.com:80"},
        {"http://example.com:/", "http://example.com:80"},
        {"  http://example.com/\n", "http://example.com:80"},
        {"http:\\\\example.com\\tour", "http://example.com:80"},
        {"http://example.com:8080/", "http://example.com:8080"},
        {"http://example.com:65535/", "http://example.com:65535"},
        {"ws://example.com/", "ws://example.com:80"},
        {"wss://example.com/", "wss://example.com:443"},
        {"ftp://example.com/", "ftp://example.com:21"},
        {"x-custom+1.2://Host.Example/", "x-custom+1.2://host.example"},
        {"x-custom://host.example:7/", "x-custom://host.example:7"},
        // IPv6, percent signs, other letters and odd names are hosts as written.
        {"http://[::1]:8080/", "http://[::1]:8080"},
        {"http://[FE80::1%25eth0]/", "http://[fe80::1%25eth0]:80"},
        {"http://127.0.0.1/", "http://127.0.0.1:80"},
        {"http://a%2Fb/", "http://a%2fb:80"},
        {"http://M\xC3\xBCnchen.example/", "http://m\xC3\xBCnchen.example:80"},
        {"http://..:81/", "http://..:81"},
        {"http://" + longHost + "/", "http://" + longHost + ":80"},
        // Local pages.
        {"file:///home/user/page.js", "local"},
        {"FILE://server/share/page.js", "local"},
        // No origin.
        {"", ""},
        {"   ", ""},
        {"about:blank", ""},
        {"data:text/html,<p>", ""},
        {"javascript:alert(1)", ""},
        {"page.js", ""},
        {"//example.com/", ""},
        {"1http://example.com/", ""},
        {"ht tp://example.com/", ""},
        {"http:/example.com/", ""},
        {"http://", ""},
        {"http:///tour", ""},
        {"http://user@/", ""},
        {"http://example.com:65536/", ""},
        {"http://example.com:-1/", ""},
        {"http://example.com:8x/", ""},
        {"http://[::1/", ""},
        {"http://[::1]x/", ""},
        {"http://[]/", ""},
        {"http://exa mple.com/", ""},
        {std::string("http://exa\0mple.com/", 20), ""},
        {"http://exa\x01mple.com/", ""},
        {"http://exa\x7Fmple.com/", ""},
        {"http://exa\xFFmple.com/", ""},
    };
    std::map<std::string, std::string> folders; // folder name to origin
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.address);
        const PageOrigin origin = PageOrigin::FromAddress(c.address);
        EXPECT_EQ(c.origin, origin.GetText());
        EXPECT_EQ(!c.origin.empty(), origin.IsKnown());
        const std::string folder = origin.GetFolderName().ToStd();
        if (c.origin.empty())
        {
            EXPECT_EQ("", folder);
            continue;
        }
        // Every folder is one plain name below the exports folder, of one origin only.
        EXPECT_TRUE(IsSafeFileName(origin.GetFolderName()));
        EXPECT_LE(folder.size(), 48u + 1u + 64u);
        const auto known = folders.emplace(folder, c.origin);
        EXPECT_EQ(c.origin, known.first->second);
        if (c.origin != "local")
        {
            // A readable prefix of ASCII letters, digits, ".", "-" and "_" before the hash.
            const std::size_t dash = folder.rfind('-');
            ASSERT_EQ(folder.size() - 65, dash);
            EXPECT_EQ(std::string::npos,
                      folder.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-_"));
        }
    }
    EXPECT_EQ(17u, folders.size());

    EXPECT_EQ("local", PageOrigin::Local().GetFolderName().ToStd());
    EXPECT_EQ(PageOrigin::Local(), PageOrigin::FromAddress("file:///page.js"));
    EXPECT_EQ("https_example.com_443-"
              "3276d403185d4a1ac89938f0f94a4b6d040c673655c8e6978435737025d434f1",
              PageOrigin::FromAddress("https://example.com/").GetFolderName().ToStd());
    EXPECT_EQ("http____1__8080-"
              "23f440d84221348c40abd63c6aec82fe14f46e0df0bcd06bb2ba2ed5e625f328",
              PageOrigin::FromAddress("http://[::1]:8080").GetFolderName().ToStd());
    EXPECT_EQ("http_m__nchen.example_80-",
              PageOrigin::FromAddress("http://M\xC3\xBCnchen.example/")
                  .GetFolderName()
                  .ToStd()
                  .substr(0, 25));
    EXPECT_EQ("http_" + std::string(43, 'a') + "-",
              PageOrigin::FromAddress("http://" + longHost).GetFolderName().ToStd().substr(0, 49));
}
} // namespace
