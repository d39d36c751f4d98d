/*
 * Parses a page address into its origin text and the name of its folder below "exports/".
 * FromAddress trims the address, reads a lower-cased scheme, maps "file" to the shared local
 * origin, then takes the authority after the two slashes, drops user information, splits host from
 * port, lowers and checks the host and falls back to the scheme's default port. The origin text is
 * rebuilt from these parts, and the folder name joins folderPrefix's readable start, a "-" and the
 * SHA-256 hex of that text.
 */
#include "Base/PageOrigin.h"

#include "Conversions.h"

#include <KoToolkit/QZHashCode.h>
#include <algorithm>
#include <cstddef>
#include <optional>

namespace
{
constexpr std::size_t kMaxPrefixLength = 48;

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSlash(char c)
{
    return c == '/' || c == '\\';
}

// The scheme's port when the address writes none; nothing for a scheme without one.
std::optional<unsigned> defaultPort(const std::string& scheme)
{
    if (scheme == "http" || scheme == "ws")
        return 80u;
    if (scheme == "https" || scheme == "wss")
        return 443u;
    if (scheme == "ftp")
        return 21u;
    return std::nullopt;
}

// The port's text as a number up to 65535; nothing for anything else.
std::optional<unsigned> parsePort(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    unsigned long value = 0;
    for (char c : text)
    {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Checked at each digit, so a long run of digits stops before value can overflow; leading
        // zeros add nothing, so "0080" gives 80.
        if (value > 65535)
            return std::nullopt;
    }
    return static_cast<unsigned>(value);
}

// The readable start of an origin's folder name (see PageOrigin::GetFolderName).
std::string folderPrefix(const std::string& scheme,
                         const std::string& host,
                         const std::optional<unsigned>& port)
{
    std::string prefix;
    for (char c : scheme + "_" + host)
    {
        // Letters arrive lowered, but a bracketed host's brackets and colons become "_": "http"
        // and "[::1]" with port 80 give "http____1__80".
        const bool kept = (c >= 'a' && c <= 'z') || isDigit(c) || c == '.' || c == '-';
        prefix += kept ? c : '_';
    }
    if (port)
        prefix += "_" + std::to_string(*port);
    // Cut after the port is added, so a long host can push the port out of the prefix; the hash
    // still tells such origins apart.
    prefix.resize(std::min(prefix.size(), kMaxPrefixLength));
    return prefix;
}
} // namespace

PageOrigin PageOrigin::Local()
{
    PageOrigin origin;
    origin.m_text = kLocalFolder;
    origin.m_folder = PLTX::PltxUnicodeString(kLocalFolder);
    return origin;
}

PageOrigin PageOrigin::FromAddress(const std::string& address)
{
    // Text that is no UTF-8 would name one origin for several addresses.
    if (UnicodeToStdString(StdStringToUnicode(address)) != address)
        return PageOrigin();
    // Blanks and control characters around an address are no part of it, as for a browser.
    const std::size_t first = address.find_first_not_of(" \t\n\r\f\v");
    const std::size_t last = address.find_last_not_of(" \t\n\r\f\v");
    if (first == std::string::npos)
        return PageOrigin();
    // last is found whenever first is, so the text is at least one character long.
    const std::string text = address.substr(first, last - first + 1);

    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !isAsciiLetter(text[0]))
        return PageOrigin();
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i)
    {
        const char c = text[i];
        if (!isAsciiLetter(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return PageOrigin();
        scheme += lowerAscii(c);
    }
    if (scheme == "file")
        return Local();
    // Two slashes (either kind) must follow the colon: "http:/x" and "mailto:a@b" have no origin.
    if (text.size() < colon + 3 || !isSlash(text[colon + 1]) || !isSlash(text[colon + 2]))
        return PageOrigin();

    const std::size_t start = colon + 3;
    // The authority ends at the first slash, backslash, "?" or "#"; with none, npos as the count
    // takes the rest of the text.
    const std::size_t end = text.find_first_of("/\\?#", start);
    std::string authority = text.substr(start, end == std::string::npos ? end : end - start);
    // The last "@" is used, so "a@b@host" keeps only "host".
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority.erase(0, at + 1);

    std::string host;
    std::string portText;
    if (!authority.empty() && authority[0] == '[')
    {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos)
            return PageOrigin();
        host = authority.substr(0, close + 1);
        const std::string rest = authority.substr(close + 1);
        // Only a ":" may follow the closing bracket: "[::1]x" has no origin, "[::1]" and
        // "[::1]:8080" do.
        if (!rest.empty() && rest[0] != ':')
            return PageOrigin();
        portText = rest.empty() ? rest : rest.substr(1);
    }
    else
    {
        // Without brackets the first ":" splits host from port, so "h:8:0" has port text "8:0",
        // which parsePort refuses.
        const std::size_t portColon = authority.find(':');
        host = authority.substr(0, portColon);
        portText = portColon == std::string::npos ? std::string() : authority.substr(portColon + 1);
    }
    if (host.empty() || host == "[]")
        return PageOrigin();
    for (char& c : host)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Bytes beyond ASCII pass and are kept as they are; only ASCII letters are lowered.
        if (byte <= 0x20 || byte == 0x7F)
            return PageOrigin();
        c = lowerAscii(c);
    }
    std::optional<unsigned> port = defaultPort(scheme);
    if (!portText.empty())
    {
        port = parsePort(portText);
        if (!port)
            return PageOrigin();
    }

    PageOrigin origin;
    origin.m_text = scheme + "://" + host + (port ? ":" + std::to_string(*port) : std::string());
    const PLTX::PltxUnicodeString hash =
        QZR::QZHashCode::Sha256Hex(StdStringToUnicode(origin.m_text));
    // No hash means no origin, not a folder name ending in a bare "-".
    if (hash.IsEmpty())
        return PageOrigin();
    origin.m_folder = StdStringToUnicode(folderPrefix(scheme, host, port) + "-") + hash;
    return origin;
}
