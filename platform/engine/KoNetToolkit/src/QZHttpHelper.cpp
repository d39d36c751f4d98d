/*
 * Gives the engine its one-call HTTP requests on top of net::CurlTransfer: a host check, a
 * download into a named or temporary file, a capped download into memory, a form post, plus URL
 * splitting into host, port, path and query. Timeout and low-speed settings live in process-wide
 * atomics, while each thread keeps its own last failure text. Every request passes its outcome
 * through `settle` or `refuse`, which record that failure and log it unless a CallerLogsFailures
 * guard is alive on the calling thread. Callers read the failure with GetLastFailure on the same
 * thread, after the request.
 */
#include "CurlTransfer.h"

#include <KoNetToolkit/QZHttpHelper.h>
#include <KoToolkit/QZLogFile.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>
#include <system_error>
#include <unistd.h>

using PLTX::PltxUnicodeString;

namespace QZR
{
namespace
{
// Shared by every thread; only SetTimeouts and SetLowSpeedLimit write them, and both refuse values
// below 1, so each holds a positive number.
std::atomic<long> g_connectTimeoutMs{QZHttpHelper::kDefaultConnectTimeoutMs};
std::atomic<long> g_totalTimeoutMs{QZHttpHelper::kDefaultTotalTimeoutMs};
std::atomic<long> g_lowSpeedLimit{QZHttpHelper::kDefaultLowSpeedLimit};
std::atomic<long> g_lowSpeedTime{QZHttpHelper::kDefaultLowSpeedTime};

std::string toUtf8(const PltxUnicodeString& text)
{
    return text.ToStd(PLTX::PLTXCharset::UTF8);
}

PltxUnicodeString fromUtf8(const std::string& text)
{
    PltxUnicodeString result;
    result.FromStd(text, PLTX::PLTXCharset::UTF8);
    return result;
}

/// Why the calling thread's last request failed; empty after a success.
thread_local std::string t_lastFailure;

/// How many CallerLogsFailures of the calling thread live: while any does, failures are kept
/// but not logged.
thread_local int t_callerLogsFailures = 0;

/// Keeps the outcome of a request as the thread's last failure; a failure is also logged, once,
/// unless the caller logs it. Gives `succeeded`.
bool settle(const net::CurlTransfer& transfer, bool succeeded)
{
    // A success stores an empty text, so GetLastFailure never reports a failure left over from an
    // earlier request on this thread.
    t_lastFailure = succeeded ? std::string() : transfer.failure();
    // The counter is nonzero while any CallerLogsFailures guard lives on this thread; the text is
    // still kept so the caller can log it itself.
    if (!succeeded && t_callerLogsFailures == 0)
        transfer.logFailure();
    return succeeded;
}

/// A request refused before any transfer: kept as the thread's last failure and logged as
/// `settle` logs one.
bool refuse(const std::string& reason, const PltxUnicodeString& url)
{
    // No transfer exists yet, so the reason and the URL are logged directly instead of through the
    // transfer.
    t_lastFailure = reason;
    if (t_callerLogsFailures == 0)
        net::LogRequestFailure(reason, toUtf8(url));
    return false;
}

std::filesystem::path temporaryFolder()
{
    // An unset or empty TMPDIR both fall back to /tmp.
    const char* folder = std::getenv("TMPDIR");
    return (folder && *folder) ? std::filesystem::path(folder) : std::filesystem::path("/tmp");
}

/// Runs one download into `target`; the whole of RequestFile2 once its arguments are checked.
bool downloadToFile(const PltxUnicodeString& url,
                    const std::filesystem::path& target,
                    const PltxUnicodeString& user,
                    const PltxUnicodeString& password,
                    int method,
                    bool privateFile)
{
    // Only GET and POST are accepted; anything else is refused before a transfer is built.
    if (method != QZHttpHelper::kMethodGet && method != QZHttpHelper::kMethodPost)
        return refuse("unknown request method " + std::to_string(method), url);
    net::CurlTransfer transfer(toUtf8(url), target, privateFile);
    if (!transfer.prepare(toUtf8(user), toUtf8(password), nullptr))
        return settle(transfer, false);
    if (method == QZHttpHelper::kMethodPost)
        transfer.setPost(std::string());
    return settle(transfer, transfer.perform());
}

} // namespace

bool QZHttpHelper::SetTimeouts(long connectTimeoutMs, long totalTimeoutMs)
{
    // Zero or negative values are refused with a log record, and the previous settings stay in
    // force.
    if (connectTimeoutMs < 1 || totalTimeoutMs < 1)
    {
        QZ_LOG(300,
               PltxUnicodeString().Format("Timeouts refused: connect %ld ms, total %ld ms",
                                          connectTimeoutMs,
                                          totalTimeoutMs));
        return false;
    }
    g_connectTimeoutMs = connectTimeoutMs;
    g_totalTimeoutMs = totalTimeoutMs;
    return true;
}

long QZHttpHelper::GetConnectTimeout()
{
    return g_connectTimeoutMs.load();
}

long QZHttpHelper::GetTotalTimeout()
{
    return g_totalTimeoutMs.load();
}

bool QZHttpHelper::SetLowSpeedLimit(long bytesPerSecond, long seconds)
{
    if (bytesPerSecond < 1 || seconds < 1)
    {
        QZ_LOG(300,
               PltxUnicodeString().Format(
                   "Low speed limit refused: %ld bytes/s for %ld s", bytesPerSecond, seconds));
        return false;
    }
    g_lowSpeedLimit = bytesPerSecond;
    g_lowSpeedTime = seconds;
    return true;
}

long QZHttpHelper::GetLowSpeedLimit()
{
    return g_lowSpeedLimit.load();
}

long QZHttpHelper::GetLowSpeedTime()
{
    return g_lowSpeedTime.load();
}

bool QZHttpHelper::IsHostValide(const PltxUnicodeString& url,
                                const PltxUnicodeString& /*user*/,
                                const PltxUnicodeString& /*password*/)
{
    net::UrlParts parts;
    // The user and password are not used; an empty or unparsable URL is logged in its loggable
    // form and fails without setting the last failure.
    if (url.IsEmpty() || !net::ParseUrl(toUtf8(url), parts))
    {
        QZ_LOG(300,
               PltxUnicodeString("Host check of an unusable address: ") + LoggableAddress(url));
        return false;
    }
    net::CurlTransfer probe(parts.scheme + "://" + parts.authority + "/");
    if (!probe.prepare(std::string(), std::string(), nullptr))
        return settle(probe, false);
    // The probe is bounded by the current connect timeout, read at call time.
    probe.setProbe(GetConnectTimeout());
    return settle(probe, probe.perform());
}

bool QZHttpHelper::RequestFile2(const PltxUnicodeString& url,
                                const PltxUnicodeString& localFile,
                                const PltxUnicodeString& user,
                                const PltxUnicodeString& password,
                                int method,
                                int /*fileType*/)
{
    // An empty target name is refused up front, with the reason recorded as the last failure.
    if (localFile.IsEmpty())
        return refuse("no local file named", url);
    return downloadToFile(
        url, std::filesystem::path(toUtf8(localFile)), user, password, method, false);
}

bool QZHttpHelper::RequestBytes(const PltxUnicodeString& url,
                                std::size_t maxBytes,
                                std::string& body)
{
    // Cleared first, so on any failure the caller gets an empty body.
    body.clear();
    net::CurlTransfer transfer(toUtf8(url), maxBytes);
    // When prepare fails, perform never runs, and settle records the failure prepare left in the
    // transfer.
    if (!settle(transfer,
                transfer.prepare(std::string(), std::string(), nullptr) && transfer.perform()))
        return false;
    body = transfer.takeText();
    return true;
}

PltxUnicodeString QZHttpHelper::RequestFile(const PltxUnicodeString& url,
                                            const PltxUnicodeString& user,
                                            const PltxUnicodeString& password,
                                            int method,
                                            int /*fileType*/)
{
    // mkstemps replaces the six X's and keeps the 4-character ".tmp" suffix, creating the file
    // itself so the name cannot be taken between choosing and opening it.
    std::string pattern = (temporaryFolder() / "qzXXXXXX.tmp").string();
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0)
    {
        refuse("cannot create a temporary file in " + temporaryFolder().string(), url);
        return PltxUnicodeString();
    }
    ::close(fd);
    // The descriptor is closed before the transfer writes the file by its path; the true flag asks
    // the transfer for a private file.
    if (!downloadToFile(url, pattern, user, password, method, true))
    {
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing, and the recorded failure
        // stays the download's.
        std::filesystem::remove(pattern, error);
        return PltxUnicodeString();
    }
    return fromUtf8(pattern);
}

bool QZHttpHelper::PostFields(const PltxUnicodeString& url,
                              const PltxUnicodeString& fields,
                              const PltxUnicodeString& user,
                              const PltxUnicodeString& password)
{
    // The server's answer is dropped; the result only says whether the post succeeded.
    PltxUnicodeString answer;
    return PostFields(url, fields, user, password, answer);
}

bool QZHttpHelper::PostFields(const PltxUnicodeString& url,
                              const PltxUnicodeString& fields,
                              const PltxUnicodeString& user,
                              const PltxUnicodeString& password,
                              PltxUnicodeString& answer)
{
    // Emptied first, so the answer stays empty on every failure path.
    answer.Empty();
    net::CurlTransfer transfer(toUtf8(url));
    if (!transfer.prepare(toUtf8(user), toUtf8(password), nullptr))
        return settle(transfer, false);
    transfer.setPost(toUtf8(fields));
    if (!settle(transfer, transfer.perform()))
        return false;
    answer = fromUtf8(transfer.text());
    return true;
}

PltxUnicodeString QZHttpHelper::GetLastFailure()
{
    // Thread-local, so this reports only the last request made on the calling thread.
    return fromUtf8(t_lastFailure);
}

QZHttpHelper::CallerLogsFailures::CallerLogsFailures()
{
    // Guards nest: with two alive, logging resumes only once both are destroyed.
    ++t_callerLogsFailures;
}

QZHttpHelper::CallerLogsFailures::~CallerLogsFailures()
{
    --t_callerLogsFailures;
}

PltxUnicodeString QZHttpHelper::LoggableAddress(const PltxUnicodeString& url)
{
    return fromUtf8(net::LoggableUrl(toUtf8(url)));
}

bool QZHttpHelper::QZParseURL(const PltxUnicodeString& url,
                              PltxUnicodeString& host,
                              unsigned short& port)
{
    // Outputs are reset before parsing, so a failed parse leaves an empty host and port 0.
    host.Empty();
    port = 0;
    net::UrlParts parts;
    if (!net::ParseUrl(toUtf8(url), parts))
        return false;
    host = fromUtf8(parts.host);
    port = parts.port;
    return true;
}

bool QZHttpHelper::QZParseURL2(const PltxUnicodeString& url,
                               uint32_t& serviceType,
                               PltxUnicodeString& server,
                               PltxUnicodeString& object,
                               PltxUnicodeString& query,
                               unsigned short& port)
{
    serviceType = kServiceUnknown;
    server.Empty();
    object.Empty();
    query.Empty();
    port = 0;
    net::UrlParts parts;
    if (!net::ParseUrl(toUtf8(url), parts))
        return false;
    // Only the parser's https flag is looked at, so any non-https scheme it accepts is reported as
    // kServiceHttp.
    serviceType = parts.https ? kServiceHttps : kServiceHttp;
    server = fromUtf8(parts.host);
    // Only the path is percent-decoded; the query is passed on as written.
    object = fromUtf8(net::PercentDecode(parts.path));
    query = fromUtf8(parts.query);
    port = parts.port;
    return true;
}

bool QZHttpHelper::QZParseURL3(const PltxUnicodeString& url,
                               PltxUnicodeString& address,
                               PltxUnicodeString& rest)
{
    address.Empty();
    rest.Empty();
    const std::string text = toUtf8(url);
    net::UrlParts parts;
    if (!net::ParseUrl(text, parts))
        return false;
    // The address as written up to "?" or "#", so that a port written out stays written out,
    // less any credentials, which must not reach folder names or logs.
    const std::size_t authorityStart = text.find("://") + 3;
    // Searched in the raw text from just past "://"; if none of "/?#" follows, the head is only
    // the scheme and authority, and if the first hit is "?" or "#" the path part is empty.
    const std::size_t pathStart = text.find_first_of("/?#", authorityStart);
    const std::string head =
        text.substr(0, authorityStart) + parts.authority +
        (pathStart == std::string::npos
             ? std::string()
             : text.substr(pathStart, text.find_first_of("?#", pathStart) - pathStart));
    address = fromUtf8(net::PercentDecode(head));
    rest = fromUtf8(parts.query);
    return true;
}

} // namespace QZR
