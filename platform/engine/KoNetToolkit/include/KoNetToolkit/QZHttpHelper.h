#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstddef>
#include <cstdint>
#include <string>

namespace QZR
{
/// Blocking HTTP and HTTPS requests and the splitting of web addresses.
///
/// Every request runs on the caller's thread with the connect and total timeouts below, sends
/// the session cookie of its server when one is stored (QZGeoSpatialDownloadRequest's session
/// dictionary), and sends `user` and `password` as basic authentication when `user` is not
/// empty. Only "http://" and "https://" addresses are requested; blanks, controls and non-ASCII
/// characters in an address are percent-encoded when it is sent. A failure is logged once, as
/// "Request failed, <reason>: <address>" (the address as LoggableAddress gives it, never a
/// session id or password), returned as false or "" and kept as the calling thread's last
/// failure (GetLastFailure), for a caller that reports it in a record of its own: while such a
/// caller's `CallerLogsFailures` lives on the thread, the failure is kept but not logged.
///
/// Parsed addresses: "scheme://[user[:password]@]host[:port][/path][?query][#fragment]", the
/// scheme "http" or "https" in any case, the host a name, an IPv4 address or an IPv6 address in
/// brackets, the port 1 to 65535 (80 and 443 when absent). A text without such a scheme, a plain
/// local path among them, does not parse.
class QZHttpHelper
{
public:
    /// Service type given by QZParseURL2.
    enum ServiceType : uint32_t
    {
        kServiceUnknown = 0,
        kServiceHttp = 1,
        kServiceHttps = 2,
    };

    /// Request method of RequestFile2 and RequestFile.
    enum RequestMethod : int
    {
        kMethodGet = 0,
        kMethodPost = 1, ///< a POST without a body
    };

    /// Default time allowed to connect, in milliseconds.
    static constexpr long kDefaultConnectTimeoutMs = 10000;
    /// Default time allowed for a whole request, in milliseconds.
    static constexpr long kDefaultTotalTimeoutMs = 120000;

    /// Default speed, in bytes per second, below which a request counts as stalled.
    static constexpr long kDefaultLowSpeedLimit = 64;
    /// Default time, in seconds, a request may stay below the low speed before it is given up.
    static constexpr long kDefaultLowSpeedTime = 30;

    /// Sets the process-wide timeouts in milliseconds, each at least 1; false (nothing changed)
    /// for a smaller value. They apply to requests started afterwards, download queues included.
    static bool SetTimeouts(long connectTimeoutMs, long totalTimeoutMs);
    /// Time allowed to connect, in milliseconds.
    static long GetConnectTimeout();
    /// Time allowed for a whole request, in milliseconds.
    static long GetTotalTimeout();

    /// Sets the process-wide stall rule: a request that stays below `bytesPerSecond` (at least
    /// 1) for `seconds` (at least 1) is given up; false (nothing changed) for a smaller value. It
    /// applies to requests started afterwards, download queues included.
    static bool SetLowSpeedLimit(long bytesPerSecond, long seconds);
    /// Speed below which a request counts as stalled, in bytes per second.
    static long GetLowSpeedLimit();
    /// Time a request may stay stalled, in seconds.
    static long GetLowSpeedTime();

    /// True when the host of `url` answers HTTP at all (any status): a HEAD of "/" on that host,
    /// limited to the connect timeout. False for an empty or unparsable address. The credentials
    /// are accepted for the engine's argument list; the probe sends none.
    static bool IsHostValide(const PLTX::PltxUnicodeString& url,
                             const PLTX::PltxUnicodeString& user,
                             const PLTX::PltxUnicodeString& password);

    /// Downloads `url` into `localFile` (UTF-8 path; its folder must exist), blocking.
    ///
    /// The answer is written to a temporary file beside `localFile` and renamed over it once it
    /// has arrived whole with a 2xx status, so an existing file is replaced only on success. A
    /// status of 300 or more, a short answer, a timeout, an unknown method or an unusable address
    /// give false and leave neither the temporary file nor a new `localFile` behind.
    /// @param method kMethodGet or kMethodPost.
    /// @param fileType accepted for the engine's argument list (1: binary); bytes are stored as
    ///        received in every case.
    static bool RequestFile2(const PLTX::PltxUnicodeString& url,
                             const PLTX::PltxUnicodeString& localFile,
                             const PLTX::PltxUnicodeString& user,
                             const PLTX::PltxUnicodeString& password,
                             int method,
                             int fileType);

    /// Downloads `url` with a GET, as RequestFile2 does, into `body` instead of a file: for a
    /// document read at once, which need not pass through the disk first. False, with `body`
    /// empty, for a failure as RequestFile2 has them and for an answer longer than `maxBytes`.
    static bool
    RequestBytes(const PLTX::PltxUnicodeString& url, std::size_t maxBytes, std::string& body);

    /// Downloads `url` as RequestFile2 does into a new file of the temporary folder ($TMPDIR,
    /// else "/tmp") named "qz" + six characters + ".tmp", readable by the user only, and returns
    /// that file's path; "" on failure (no file is left then). The caller deletes the file.
    static PLTX::PltxUnicodeString RequestFile(const PLTX::PltxUnicodeString& url,
                                               const PLTX::PltxUnicodeString& user,
                                               const PLTX::PltxUnicodeString& password,
                                               int method,
                                               int fileType);

    /// POSTs `fields` (sent as given, as "application/x-www-form-urlencoded") to `url`; true for
    /// a whole 2xx answer.
    static bool PostFields(const PLTX::PltxUnicodeString& url,
                           const PLTX::PltxUnicodeString& fields,
                           const PLTX::PltxUnicodeString& user,
                           const PLTX::PltxUnicodeString& password);
    /// As above, with the answer's body (read as UTF-8) in `answer`; `answer` is emptied on
    /// failure.
    static bool PostFields(const PLTX::PltxUnicodeString& url,
                           const PLTX::PltxUnicodeString& fields,
                           const PLTX::PltxUnicodeString& user,
                           const PLTX::PltxUnicodeString& password,
                           PLTX::PltxUnicodeString& answer);

    /// Why the calling thread's last request failed: "HTTP status 404", the transfer error's
    /// text ("Couldn't connect to server" and the like), "short answer (10 of 20 bytes)", a local
    /// file that cannot be written; "" after a request that succeeded and before any request.
    static PLTX::PltxUnicodeString GetLastFailure();

    /// While it lives, the requests of the thread that made it keep their failures
    /// (GetLastFailure) without logging them: its maker writes the one record of each. Other
    /// records (a refused setting, a session id not sent) are logged as always. Nests.
    class CallerLogsFailures
    {
    public:
        CallerLogsFailures();
        ~CallerLogsFailures();
        CallerLogsFailures(const CallerLogsFailures&) = delete;
        CallerLogsFailures& operator=(const CallerLogsFailures&) = delete;
    };

    /// `url` as it may be logged, with no user name or password however they are written: the
    /// user information ("user:password@"), the query and the fragment left out, the rest as
    /// written. An address with an "@" beyond its host gives its scheme and host alone; one
    /// whose host does not parse gives what follows the last "@" before its path when that
    /// parses, else its scheme alone; a text without "://" loses all up to its last "@".
    static PLTX::PltxUnicodeString LoggableAddress(const PLTX::PltxUnicodeString& url);

    /// Splits `url` into its host (IPv6 in brackets, credentials left out) and port (80 or 443
    /// when absent); false, with both emptied, when it does not parse.
    static bool QZParseURL(const PLTX::PltxUnicodeString& url,
                           PLTX::PltxUnicodeString& host,
                           unsigned short& port);

    /// Splits `url` into its service type, server part (the host as QZParseURL gives it), path
    /// part (percent-decoded, "/" when absent), query (as written, without "?") and port; false,
    /// with every output emptied or 0, when it does not parse.
    static bool QZParseURL2(const PLTX::PltxUnicodeString& url,
                            uint32_t& serviceType,
                            PLTX::PltxUnicodeString& server,
                            PLTX::PltxUnicodeString& object,
                            PLTX::PltxUnicodeString& query,
                            unsigned short& port);

    /// Splits `url` at its "?" into the address without parameters (scheme, authority without
    /// credentials, and path, as written but percent-decoded, without a fragment) and the query
    /// (as written, without "?"); false, with
    /// both emptied, when it does not parse. The address of a URL built by a
    /// QZGeoSpatialDownloadRequest builder therefore ends in the builder's path, so a caller can
    /// cut the service address back out by length.
    static bool QZParseURL3(const PLTX::PltxUnicodeString& url,
                            PLTX::PltxUnicodeString& address,
                            PLTX::PltxUnicodeString& rest);
};

} // namespace QZR
