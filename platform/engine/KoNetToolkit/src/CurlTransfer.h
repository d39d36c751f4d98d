#pragma once

#include <atomic>
#include <cstdio>
#include <curl/curl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace QZR
{
class QZFileWriteGuard;
}

namespace QZR::net
{
/// Makes libcurl ready for the process; safe to call from any thread, any number of times.
void InitCurl();

/// The parts of an http or https address (UTF-8), as written unless said otherwise.
struct UrlParts
{
    bool https = false;
    std::string scheme;    ///< "http" or "https", lower case
    std::string authority; ///< "host[:port]" as written, credentials left out
    std::string host;      ///< an IPv6 address keeps its brackets
    unsigned short port = 0;
    std::string path;  ///< "/" when absent
    std::string query; ///< without "?"
};

/// Splits an http or https address; false for anything else, for an empty or malformed host or
/// port, and for an address holding a control character.
bool ParseUrl(const std::string& url, UrlParts& parts);

/// Percent-decodes "%XX" escapes; a "%" not followed by two hex digits stays as it is.
std::string PercentDecode(const std::string& text);

/// The URL as sent: bytes that may not stand in a URL (controls, blanks, non-ASCII and a few
/// delimiters) percent-encoded, everything else (existing "%XX" escapes among it) unchanged.
std::string EncodeForWire(const std::string& url);

/// The URL for a log record, never holding a user name or password however they are written:
/// scheme, host, port and path, without the user information, the query and the fragment. An
/// address with an "@" beyond its authority gives its scheme and host alone; one whose authority
/// does not parse gives what follows the last "@" before its path when that parses, else its
/// scheme alone. A text without a scheme and with an "@" loses everything up to that last "@"
/// and its query. Control bytes are percent-encoded.
std::string LoggableUrl(const std::string& url);

/// One HTTP transfer on one easy handle: the body goes to memory or into a file.
///
/// A file download writes to a temporary file beside the target ("<target>.<pid>-<n>.part") and
/// renames it over the target only when the answer has arrived whole with a 2xx status; every
/// other ending removes the temporary file and leaves the target as it was. Before the file grows,
/// the process's QZFileWriteGuard is asked (with the announced length first, when there is one);
/// a refusal ends the transfer with QZFileWriteGuard::kRefused and no record of its own. The
/// session cookie of
/// the server (see QZGeoSpatialDownloadRequest::ms_strJsessionIDs), the credentials, the timeouts
/// of QZHttpHelper and the cancel flag are applied by prepare().
class CurlTransfer
{
public:
    /// A transfer whose answer is kept in memory (at most `maxTextBytes`).
    explicit CurlTransfer(std::string url, std::size_t maxTextBytes = kMaxTextBytes);
    /// A transfer whose answer goes to `target`; `privateFile` makes it readable by the user only.
    CurlTransfer(std::string url, std::filesystem::path target, bool privateFile);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    /// Longest answer kept in memory when no other bound is given, in bytes; a longer one fails
    /// the transfer.
    static constexpr std::size_t kMaxTextBytes = 64u << 20;

    /// Makes the easy handle and, for a file download, the temporary file; false (see failure())
    /// when the URL is not http or https, the handle cannot be made or the file cannot be created.
    bool
    prepare(const std::string& user, const std::string& password, const std::atomic<bool>* cancel);
    /// Sends `body` as a form-encoded POST instead of a GET; call after prepare().
    void setPost(const std::string& body);
    /// Asks for the headers only (HEAD) with `timeoutMs` as the whole transfer's limit; any HTTP
    /// answer then counts as success.
    void setProbe(long timeoutMs);

    /// The easy handle made by prepare(), for a multi handle; null before.
    CURL* handle() const { return m_curl; }
    /// Runs the transfer on this thread and judges it; see finish().
    bool perform();
    /// Judges an ended transfer: true for a whole 2xx answer (the file then renamed into place);
    /// false with its reason in failure() otherwise.
    bool finish(CURLcode code);

    /// Why the transfer failed ("HTTP status 404", a transfer error's text, a local file that
    /// cannot be written); empty while it has not failed and when it was cancelled. The transfer
    /// logs none of its failures: its owner reports them, once, where it knows what failed.
    const std::string& failure() const { return m_failure; }
    /// Logs the failure, when there is one, as LogRequestFailure does.
    void logFailure() const;

    /// The libcurl result given to finish().
    CURLcode code() const { return m_code; }
    /// The HTTP status received, 0 when none.
    long status() const { return m_status; }
    /// The answer kept in memory.
    const std::string& text() const { return m_text; }
    /// Takes the answer kept in memory out of the transfer.
    std::string takeText() { return std::move(m_text); }

private:
    static size_t onWrite(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    bool openPartial();
    /// Asks the guard whether the file may take `bytes` bytes; false once it refused.
    bool mayGrow(std::uint64_t bytes);
    /// Tells the guard, once, that the download ended.
    void endGuarded(bool landed);
    /// Keeps `reason` as the failure; false.
    bool fail(std::string reason);
    /// Makes room in the text for the answer's announced length.
    void reserveText();
    void dropPartial();

    std::string m_url;
    std::string m_wireUrl;
    std::filesystem::path m_target;
    std::filesystem::path m_partial;
    bool m_toFile = false;
    bool m_privateFile = false;
    bool m_probe = false;
    std::FILE* m_file = nullptr;
    bool m_writeFailed = false;
    std::string m_text;
    std::size_t m_maxTextBytes = kMaxTextBytes;
    std::shared_ptr<QZFileWriteGuard> m_guard;
    bool m_guardAsked = false;
    bool m_refused = false;
    std::uint64_t m_granted = 0;
    std::uint64_t m_written = 0;
    std::string m_postBody;
    CURL* m_curl = nullptr;
    const std::atomic<bool>* m_cancel = nullptr;
    CURLcode m_code = CURLE_OK;
    long m_status = 0;
    std::string m_failure;
};

/// The one record of a request to `url` that failed for `reason`: "Request failed, <reason>:
/// <address>", the address as LoggableUrl gives it.
void LogRequestFailure(const std::string& reason, const std::string& url);

} // namespace QZR::net
