/*
 * Runs one libcurl transfer of an http or https address, either into a text bounded by a byte
 * limit or into a ".part" file beside the target that is renamed over it only when the answer is
 * whole and successful. A caller first calls prepare, which parses the address, creates the
 * handle, opens the partial file and sets the options: timeouts read from QZHttpHelper, basic
 * authentication and the stored session cookie. It may then call setPost or setProbe, and then
 * runs the transfer with perform, which passes curl's result to finish. finish turns the outcome
 * into one failure reason or a landed file, and tells the QZFileWriteGuard, which is asked before
 * the file grows. The address helpers parse, decode and encode addresses and cut credentials out
 * of logged ones.
 */
#include "CurlTransfer.h"

#include <KoNetToolkit/QZFileWriteGuard.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace QZR::net
{
namespace
{
constexpr const char* kUserAgent = "KoNetToolkit/1.0";
// Passed as CURLOPT_MAXREDIRS, so at most five redirects are followed before curl ends the
// transfer with an error.
constexpr long kMaxRedirects = 5;

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    for (std::size_t i = 0; prefix[i] != '\0'; ++i)
    {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Blanks, controls, DEL and URL delimiters are refused, while bytes above 0x7f pass, so a UTF-8
// host name is kept.
bool isValidHostChar(unsigned char c)
{
    if (c <= 0x20 || c == 0x7f)
        return false;
    // A plain array: download threads may still check hosts while the process's statics go.
    static constexpr char forbidden[] = "/?#@[]\\<>\"{}|^`%:";
    // The size minus 1 leaves the terminating NUL out of the search.
    return std::char_traits<char>::find(forbidden, sizeof forbidden - 1, static_cast<char>(c)) ==
           nullptr;
}

// Accepts one to five digits with a value from 1 to 65535, so "0", "65536" and "+80" all give
// false. `port` is only written on success.
bool parsePort(const std::string& text, unsigned short& port)
{
    if (text.empty() || text.size() > 5)
        return false;
    unsigned long value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value == 0 || value > 65535)
        return false;
    port = static_cast<unsigned short>(value);
    return true;
}

/// Splits "host[:port]" (an IPv6 address in brackets) into the host as written and the text of
/// the port; false for an empty or malformed host. The port text is not checked.
bool splitHostPort(const std::string& authority,
                   std::string& host,
                   std::string& portText,
                   bool& hasPort)
{
    hasPort = false;
    portText.clear();
    // An IPv6 host may hold only hex digits, ':' and '.', and keeps its brackets; "[::1]:8080"
    // gives host "[::1]" and port text "8080", while "[]" and "[::1]x" give false.
    if (!authority.empty() && authority[0] == '[')
    {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos || close == 1)
            return false;
        for (std::size_t i = 1; i < close; ++i)
        {
            const char c = authority[i];
            if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'))
                return false;
        }
        host = authority.substr(0, close + 1);
        const std::string after = authority.substr(close + 1);
        if (!after.empty())
        {
            if (after[0] != ':')
                return false;
            hasPort = true;
            portText = after.substr(1);
        }
        return true;
    }
    // Splits at the first colon, so "a:b:c" gives host "a" and port text "b:c", which parsePort
    // later refuses; "host:" gives hasPort with an empty port text.
    const std::size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    if (colon != std::string::npos)
    {
        hasPort = true;
        portText = authority.substr(colon + 1);
    }
    if (host.empty())
        return false;
    for (unsigned char c : host)
    {
        if (!isValidHostChar(c))
            return false;
    }
    return true;
}

/// The host of "host[:port]" and whether the port is well formed (absent, empty or 1-65535).
struct LoggableHost
{
    bool parsed = false;
    bool portValid = false;
    std::string host;
};

LoggableHost readHost(const std::string& authority)
{
    LoggableHost result;
    std::string portText;
    bool hasPort = false;
    unsigned short port = 0;
    result.parsed = splitHostPort(authority, result.host, portText, hasPort);
    result.portValid = result.parsed && (portText.empty() || parsePort(portText, port));
    return result;
}

/// The text with every byte for which `escape` holds written as "%XX".
template <typename Escape> std::string percentEncode(const std::string& text, Escape escape)
{
    // Writes uppercase hex, so a space becomes "%20" and byte 0xC3 becomes "%C3".
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (unsigned char c : text)
    {
        if (escape(c))
        {
            result += '%';
            result += digits[c >> 4];
            result += digits[c & 0x0f];
        }
        else
        {
            result += static_cast<char>(c);
        }
    }
    return result;
}

/// Control bytes percent-encoded, so that an address cannot start a record of its own.
std::string visibleInLog(const std::string& text)
{
    // Encodes CR and LF among others, so a logged address stays on its own record line.
    return percentEncode(text, [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// Accepts a letter followed by letters, digits, '+', '-' or '.'.
bool isScheme(const std::string& text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    return std::all_of(text.begin(),
                       text.end(),
                       [](unsigned char c)
                       { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
}

/// A session id goes into a cookie only when it cannot end the cookie or the header early.
bool isSafeCookieValue(const std::string& value)
{
    // Refuses empty values, blanks, controls, non-ASCII bytes and ; , " \, any of which could
    // split the Cookie header.
    if (value.empty())
        return false;
    for (unsigned char c : value)
    {
        if (c <= 0x20 || c >= 0x7f || c == ';' || c == ',' || c == '"' || c == '\\')
            return false;
    }
    return true;
}

/// A UTF-8 text for the log.
PLTX::PltxUnicodeString logText(const std::string& text)
{
    PLTX::PltxUnicodeString result;
    result.FromStd(text, PLTX::PLTXCharset::UTF8);
    return result;
}

// Together with the process id, this gives every partial file of this process its own name, even
// when two transfers share one target.
std::atomic<unsigned long> g_partialCounter{0};

} // namespace

// call_once runs curl_global_init a single time, however many download threads call this.
void InitCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// parts is reset first, so a false return leaves it empty. Any control byte in the address refuses
// it, and the scheme matches in any case.
bool ParseUrl(const std::string& url, UrlParts& parts)
{
    parts = UrlParts();
    for (unsigned char c : url)
    {
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    std::size_t pos = 0;
    if (startsWithNoCase(url, "http://"))
    {
        parts.scheme = "http";
        pos = 7;
    }
    else if (startsWithNoCase(url, "https://"))
    {
        parts.scheme = "https";
        parts.https = true;
        pos = 8;
    }
    else
    {
        return false;
    }

    // The authority ends at the first '/', '?' or '#' after the scheme.
    const std::size_t authorityEnd = url.find_first_of("/?#", pos);
    std::string authority =
        url.substr(pos, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - pos);
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority.erase(0, at + 1);
    parts.authority = authority;

    std::string portText;
    bool hasPort = false;
    if (!splitHostPort(authority, parts.host, portText, hasPort))
        return false;
    parts.port = parts.https ? 443 : 80;
    if (hasPort && !portText.empty() && !parsePort(portText, parts.port))
        return false;

    if (authorityEnd == std::string::npos)
    {
        parts.path = "/";
        return true;
    }
    const std::size_t fragment = url.find('#', authorityEnd);
    const std::string tail = url.substr(
        authorityEnd, fragment == std::string::npos ? std::string::npos : fragment - authorityEnd);
    const std::size_t question = tail.find('?');
    parts.path = tail.substr(0, question);
    if (question != std::string::npos)
        parts.query = tail.substr(question + 1);
    if (parts.path.empty())
        parts.path = "/";
    return true;
}

// A '%' is decoded only when two hex digits follow it: "a%2Fb" gives "a/b", while "%zz" and a
// trailing "%4" stay as written. "%00" yields a NUL byte.
std::string PercentDecode(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0)
        {
            result += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        }
        else
        {
            result += text[i];
        }
    }
    return result;
}

// Blanks, controls, bytes of 0x7f and above and the listed delimiters are encoded, but '%' is not,
// so existing escapes pass unchanged. The separators / ? # @ : are kept, so the address keeps its
// structure: "a b" gives "a%20b" and UTF-8 "é" gives "%C3%A9".
std::string EncodeForWire(const std::string& url)
{
    static const std::string delimiters = "\"<>\\^`{|}";
    return percentEncode(url,
                         [](unsigned char c) {
                             return c <= 0x20 || c >= 0x7f ||
                                    delimiters.find(static_cast<char>(c)) != std::string::npos;
                         });
}

std::string LoggableUrl(const std::string& url)
{
    const std::size_t separator = url.find("://");
    if (separator == std::string::npos || !isScheme(url.substr(0, separator)))
    {
        // No address, unless an "@" makes it look like one without its scheme: then whatever
        // stands before that "@" may be a user and a password, and a query may hold a token.
        const std::size_t at = url.rfind('@');
        if (at == std::string::npos)
            return visibleInLog(url);
        const std::string rest = url.substr(at + 1);
        return visibleInLog(rest.substr(0, rest.find_first_of("?#")));
    }
    // The kept scheme includes its "://".
    const std::string scheme = url.substr(0, separator + 3);
    const std::string rest = url.substr(separator + 3);
    // The authority as a transfer reads it: up to the first "/", "?" or "#".
    const std::size_t end = std::min(rest.find_first_of("/?#"), rest.size());
    // lastAt looks at the whole remainder, while userEnd only looks inside the authority.
    const std::size_t lastAt = rest.rfind('@');
    const std::string authority = rest.substr(0, end);
    const std::size_t userEnd = authority.rfind('@');
    const LoggableHost standard =
        readHost(userEnd == std::string::npos ? authority : authority.substr(userEnd + 1));
    const auto pathFrom = [&rest](std::size_t start)
    { return rest.substr(start, std::min(rest.find_first_of("?#", start), rest.size()) - start); };

    if (lastAt == std::string::npos || lastAt < end)
    {
        if ((standard.parsed && standard.portValid) || authority.empty())
            return visibleInLog(scheme + authority.substr(userEnd + 1) + pathFrom(end));
        return standard.parsed ? visibleInLog(scheme + standard.host) : scheme;
    }
    // An "@" beyond the authority: either part of the path or the end of a user name or
    // password that holds "/", "?" or "#". The address then names its host and nothing more,
    // the host being the one a transfer contacts where it reads one.
    if (standard.parsed && standard.portValid)
        return visibleInLog(scheme + standard.host);
    // Unusable as written: the user information ends at the last "@" before the path.
    for (std::size_t at = rest.find('@', end); at != std::string::npos; at = rest.find('@', at + 1))
    {
        const std::size_t hostEnd = std::min(rest.find_first_of("/?#", at + 1), rest.size());
        const std::string hostPort = rest.substr(at + 1, hostEnd - at - 1);
        // A later '@' before the path means this one is still part of the user information, so the
        // search moves on.
        if (hostPort.find('@') != std::string::npos)
            continue;
        const LoggableHost candidate = readHost(hostPort);
        if (candidate.parsed && candidate.portValid)
            return visibleInLog(scheme + hostPort + pathFrom(hostEnd));
        // The first candidate without an '@' decides: if it does not parse, only the scheme is
        // logged.
        break;
    }
    return scheme;
}

// maxTextBytes bounds the answer kept in m_text, and onWrite enforces it.
CurlTransfer::CurlTransfer(std::string url, std::size_t maxTextBytes)
    : m_url(std::move(url)), m_maxTextBytes(maxTextBytes)
{
}

// With privateFile, the partial file is created with mode 0600, and the rename keeps that mode on
// the target; otherwise it uses 0666, reduced by the umask.
CurlTransfer::CurlTransfer(std::string url, std::filesystem::path target, bool privateFile)
    : m_url(std::move(url)), m_target(std::move(target)), m_toFile(true), m_privateFile(privateFile)
{
}

// A transfer dropped before it has finished removes its partial file and ends its guard as not
// landed.
CurlTransfer::~CurlTransfer()
{
    dropPartial();
    if (m_curl)
        curl_easy_cleanup(m_curl);
}

// The address is checked before a handle exists, and the partial file is opened before any option
// is set, so each early return leaves only a reason in m_failure. A handle created here is freed
// by the destructor.
bool CurlTransfer::prepare(const std::string& user,
                           const std::string& password,
                           const std::atomic<bool>* cancel)
{
    UrlParts parts;
    if (!ParseUrl(m_url, parts))
        return fail("not an http or https address");
    InitCurl();
    m_curl = curl_easy_init();
    if (!m_curl)
        return fail("no transfer can be made");
    if (m_toFile && !openPartial())
        return false;
    if (m_toFile)
        m_guard = QZFileWriteGuard::Get();

    m_cancel = cancel;
    // curl receives the encoded address, while m_url stays as written for the session lookup and
    // the log.
    m_wireUrl = EncodeForWire(m_url);
    curl_easy_setopt(m_curl, CURLOPT_URL, m_wireUrl.c_str());
    // Timeouts then work without signals, which threads sharing the process need.
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    // A redirect to any protocol other than http or https fails instead of being followed.
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    // The settings are read now, so a later SetTimeouts or SetLowSpeedLimit only changes transfers
    // prepared after it.
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, QZHttpHelper::GetConnectTimeout());
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, QZHttpHelper::GetTotalTimeout());
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, QZHttpHelper::GetLowSpeedLimit());
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, QZHttpHelper::GetLowSpeedTime());
    curl_easy_setopt(m_curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &CurlTransfer::onWrite);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    // The progress callback runs only with this option cleared, and that callback is where
    // cancellation is seen.
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    // Lets code that holds only the curl handle get back to this transfer through
    // CURLINFO_PRIVATE.
    curl_easy_setopt(m_curl, CURLOPT_PRIVATE, this);
    // Basic authentication is used only with a user name; the password may be empty.
    if (!user.empty())
    {
        curl_easy_setopt(m_curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, password.c_str());
    }

    PLTX::PltxUnicodeString session;
    if (QZGeoSpatialDownloadRequest::ms_strJsessionIDs.FindForUrl(
            PLTX::PltxUnicodeString().FromStd(m_url), session))
    {
        const std::string value = session.ToStd();
        if (isSafeCookieValue(value))
        {
            // Through the cookie engine, so that the id goes to this host only, also when a
            // redirect leads elsewhere.
            std::string domain = parts.host;
            // Brackets are stripped from an IPv6 host for the cookie's domain field.
            if (domain.size() > 2 && domain.front() == '[')
                domain = domain.substr(1, domain.size() - 2);
            // A Netscape cookie line: exact host with no subdomains, path "/", not secure-only,
            // expiry 0 (a session cookie), name JSESSIONID and the value.
            const std::string line = domain + "\tFALSE\t/\tFALSE\t0\tJSESSIONID\t" + value;
            // An empty file name turns on curl's cookie engine without reading any file.
            curl_easy_setopt(m_curl, CURLOPT_COOKIEFILE, "");
            curl_easy_setopt(m_curl, CURLOPT_COOKIELIST, line.c_str());
        }
        else
        {
            // Only the address is logged, never the rejected value.
            QZ_LOG(300, logText("Session id of unusable form not sent to " + LoggableUrl(m_url)));
        }
    }
    return true;
}

// The body is copied into a member because CURLOPT_POSTFIELDS does not copy it, so it must live
// until the transfer ends. The explicit size allows NUL bytes and an empty POST. Does nothing
// before a successful prepare.
void CurlTransfer::setPost(const std::string& body)
{
    if (!m_curl)
        return;
    m_postBody = body;
    curl_easy_setopt(
        m_curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_postBody.size()));
    curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, m_postBody.data());
}

// Asks for headers only and replaces the total timeout; m_probe makes finish accept any status.
void CurlTransfer::setProbe(long timeoutMs)
{
    if (!m_curl)
        return;
    m_probe = true;
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, timeoutMs);
}

bool CurlTransfer::perform()
{
    if (!m_curl)
        return false;
    return finish(curl_easy_perform(m_curl));
}

// The order of the checks decides which single reason is kept: cancellation, guard refusal, write
// failure, curl error, status, short answer, and last the rename.
bool CurlTransfer::finish(CURLcode code)
{
    m_code = code;
    m_status = 0;
    if (!m_curl)
        return false;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &m_status);

    bool closeFailed = false;
    // The file is closed before the checks, because a failed fclose may mean buffered bytes never
    // reached the disk, and it counts as a write failure.
    if (m_file)
    {
        closeFailed = std::fclose(m_file) != 0;
        m_file = nullptr;
    }

    // An abort counts as a quiet cancel only while the flag is still set.
    if (code == CURLE_ABORTED_BY_CALLBACK && m_cancel && m_cancel->load())
    {
        // Cancelled by the owner: a failure, but nothing worth a log record.
        dropPartial();
        return false;
    }
    // logFailure skips this reason, so a refused write is recorded once, by the guard.
    if (m_refused)
    {
        // The guard that refused it leaves the record.
        dropPartial();
        return fail(QZFileWriteGuard::kRefused);
    }
    std::string reason;
    // A write this transfer refused ends it with a write error: its own reason says more.
    if (m_writeFailed || closeFailed)
    {
        reason = m_toFile ? "the local file could not be written" : "the answer is too long";
    }
    else if (code != CURLE_OK)
    {
        reason = curl_easy_strerror(code);
    }
    else if (m_probe)
    {
        // Any answer at all tells that the host serves HTTP.
        if (m_status <= 0)
            reason = "no HTTP answer";
    }
    else if (m_status < 200 || m_status >= 300)
    {
        reason = "HTTP status " + std::to_string(m_status);
    }
    else
    {
        // An unknown length stays -1 and skips the check; an announced 20 bytes with 10 received
        // gives "short answer (10 of 20 bytes)".
        curl_off_t expected = -1;
        curl_off_t received = 0;
        curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        curl_easy_getinfo(m_curl, CURLINFO_SIZE_DOWNLOAD_T, &received);
        if (expected >= 0 && received != expected)
            reason = "short answer (" + std::to_string(received) + " of " +
                     std::to_string(expected) + " bytes)";
    }

    // The guard is told of the landing before the rename. On success the partial path is cleared,
    // so dropPartial cannot remove the new target.
    if (reason.empty() && m_toFile)
    {
        if (m_guardAsked && m_guard)
            m_guard->Landing(m_target.string(), m_partial.string());
        std::error_code error;
        std::filesystem::rename(m_partial, m_target, error);
        if (error)
        {
            reason = "cannot replace " + m_target.string() + ": " + error.message();
        }
        else
        {
            m_partial.clear();
            endGuarded(true);
        }
    }
    // Every failure removes the partial file and ends the guard as not landed, which leaves the
    // old target untouched.
    if (!reason.empty())
    {
        dropPartial();
        return fail(std::move(reason));
    }
    return true;
}

bool CurlTransfer::fail(std::string reason)
{
    m_failure = std::move(reason);
    return false;
}

// Nothing is logged after a success; a refused write is also skipped, because its guard has
// already logged it.
void CurlTransfer::logFailure() const
{
    if (!m_failure.empty() && !m_refused)
        LogRequestFailure(m_failure, m_url);
}

void LogRequestFailure(const std::string& reason, const std::string& url)
{
    QZ_LOG(400, logText("Request failed, " + reason + ": " + LoggableUrl(url)));
}

// Returning less than `bytes` makes curl abort with a write error. In file mode the guard is asked
// with the total size after this chunk; in text mode, with a limit of 100, 90 bytes held and 20
// arriving, 110 exceeds the limit and the answer fails as too long.
size_t CurlTransfer::onWrite(char* data, size_t size, size_t count, void* self)
{
    auto* transfer = static_cast<CurlTransfer*>(self);
    const size_t bytes = size * count;
    if (transfer->m_toFile)
    {
        if (!transfer->mayGrow(transfer->m_written + bytes))
            return 0;
        if (!transfer->m_file || std::fwrite(data, 1, bytes, transfer->m_file) != bytes)
        {
            transfer->m_writeFailed = true;
            return 0;
        }
        transfer->m_written += bytes;
        return bytes;
    }
    if (transfer->m_text.size() + bytes > transfer->m_maxTextBytes)
    {
        transfer->m_writeFailed = true;
        return 0;
    }
    // Space is reserved only on the first chunk, when the announced length is known.
    if (transfer->m_text.empty())
        transfer->reserveText();
    transfer->m_text.append(data, bytes);
    return bytes;
}

void CurlTransfer::reserveText()
{
    // Room for the announced length at once, within the bound, spares growing the text step by
    // step; an answer of another length still reads as it arrives.
    curl_off_t announced = -1;
    // Reserves only an announced length from 1 up to the limit, so a larger announcement cannot
    // make the text allocate past its bound.
    if (curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
        announced > 0 && static_cast<std::uint64_t>(announced) <= m_maxTextBytes)
        m_text.reserve(static_cast<std::size_t>(announced));
}

// A nonzero return makes curl abort with CURLE_ABORTED_BY_CALLBACK. curl calls this about once per
// second even when no data flows, which bounds how long a cancel takes.
int CurlTransfer::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* transfer = static_cast<CurlTransfer*>(self);
    return transfer->m_cancel && transfer->m_cancel->load() ? 1 : 0;
}

// The partial file is the target plus ".<pid>-<n>.part", for example "map.png.4242-7.part". O_EXCL
// never opens an existing file, and O_CLOEXEC keeps the descriptor out of child processes.
bool CurlTransfer::openPartial()
{
    const std::string name = m_target.filename().string();
    if (name.empty() || m_target.filename() == "." || m_target.filename() == "..")
        return fail("no local file named");
    m_partial = m_target;
    m_partial +=
        "." + std::to_string(::getpid()) + "-" + std::to_string(++g_partialCounter) + ".part";
    const int fd = ::open(
        m_partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_privateFile ? 0600 : 0666);
    if (fd < 0)
    {
        // errno is read right after open, before any other call can change it.
        const std::string message = std::system_category().message(errno);
        m_partial.clear();
        return fail("cannot create a file beside " + m_target.string() + ": " + message);
    }
    // If fdopen fails, the descriptor is closed and the file just created is removed.
    m_file = ::fdopen(fd, "wb");
    if (!m_file)
    {
        ::close(fd);
        dropPartial();
        return fail("cannot write a file beside " + m_target.string());
    }
    return true;
}

// Without a guard, only an earlier refusal matters. The first request uses the announced length if
// it covers `bytes`; otherwise the request is `bytes` plus 64 KiB, so an answer of unknown length
// whose first write is 16 KiB asks for 81920 bytes and asks again only after passing that.
bool CurlTransfer::mayGrow(std::uint64_t bytes)
{
    if (!m_guard || bytes <= m_granted)
        return !m_refused;
    // The announced length at once, else what is written and a step more, so that a file of
    // unknown length asks every so often rather than at every write.
    constexpr std::uint64_t kStep = 64u << 10;
    curl_off_t announced = -1;
    std::uint64_t wanted = bytes + kStep;
    if (!m_guardAsked &&
        curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
        announced >= 0 && static_cast<std::uint64_t>(announced) >= bytes)
        wanted = static_cast<std::uint64_t>(announced);
    // Once the guard has been asked, it must later get an End or a Landing.
    m_guardAsked = true;
    if (!m_guard->Grow(m_target.string(), m_url, wanted))
    {
        // The refusal sticks: later writes fail at once, and finish reports kRefused.
        m_refused = true;
        return false;
    }
    m_granted = wanted;
    return true;
}

// Clearing the flag makes sure End reaches the guard only once, even when dropPartial runs again
// from the destructor.
void CurlTransfer::endGuarded(bool landed)
{
    if (m_guardAsked && m_guard)
        m_guard->End(m_target.string(), landed);
    m_guardAsked = false;
}

// It can run more than once: after a success, or after an earlier drop, it finds no file, no path
// and no open guard, and does nothing.
void CurlTransfer::dropPartial()
{
    if (m_file)
    {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_partial.empty())
    {
        std::error_code error;
        std::filesystem::remove(m_partial, error);
        m_partial.clear();
    }
    endGuarded(false);
}

} // namespace QZR::net
