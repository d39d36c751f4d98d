#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstddef>
#include <string>
#include <thread>

namespace QZR
{
class QZMarkup;
}

/// Fetching one file from a server: every download of a whole file to a path goes through here.
/// Reaching a server that wants a login first is ServerAccess's. A file that lands in the cache
/// counts toward the maximum cache size (CacheBudget): one larger than that, or one that does not
/// fit beside the downloads in use, is not kept, and the download fails.
namespace FileFetch
{
/// True when the host of `url` answers at all.
bool IsOnline(const PLTX::PltxUnicodeString& url);

/// True when the host of `url` answers. Otherwise false, with one record (300, "EAf013") that
/// names the script call `call` that asked, the address and the reason ("Open: the server
/// http://host/rest/orvalon does not answer (…)").
bool Answers(const PLTX::PltxUnicodeString& url, const char* call);

/// The one record of a download of `url` that failed: "EAg034" with the address made loggable,
/// followed by the `reason` the downloader gave, in brackets, when there is one ("Download
/// failed: http://host/datas/roads/config (HTTP status 404)"). No other record is left of it.
void LogFailed(const PLTX::PltxUnicodeString& url,
               const PLTX::PltxUnicodeString& reason = PLTX::PltxUnicodeString());

/// Downloads `url` over `path`, which is replaced only once the new file has arrived whole, so
/// a failure keeps the file that was there. False for a failure, logged once by LogFailed with
/// the downloader's reason.
bool Fetch(const PLTX::PltxUnicodeString& url, const PLTX::PltxUnicodeString& path);

/// Replaces the cache file at `path`, whole or not at all, with `bytes` that came from a server
/// at the address `url` (empty when unknown), by which a refusal's record names it; false, with a
/// log record, when it is not written or is larger than the cache may keep.
bool WriteCacheFile(const PLTX::PltxUnicodeString& path,
                    const std::string& bytes,
                    const PLTX::PltxUnicodeString& url = PLTX::PltxUnicodeString());

/// Saves `markup`, a document that came from a server at the address `url` (rewritten for the
/// local cache), over the cache file at `path`, as WriteCacheFile writes bytes.
bool SaveCacheDocument(QZR::QZMarkup& markup,
                       const PLTX::PltxUnicodeString& path,
                       const PLTX::PltxUnicodeString& url = PLTX::PltxUnicodeString());

/// Downloads `url` into `body`, for a document read at once; false, with `body` empty, for a
/// failure or an answer longer than `maxBytes`, logged as `Fetch` logs it.
bool FetchBytes(const PLTX::PltxUnicodeString& url, std::size_t maxBytes, std::string& body);

/// Downloads `url` into `body` as `FetchBytes` does and replaces the cache file at `path` with
/// it, whole or not at all, for a document kept in the cache and read from memory at once.
/// False, with `body` empty and the file at `path` as it was, for a failure, logged as `Fetch`
/// logs it.
bool FetchToCache(const PLTX::PltxUnicodeString& url,
                  const PLTX::PltxUnicodeString& path,
                  std::size_t maxBytes,
                  std::string& body);

/// Downloads `url`, an XML document of at most `maxBytes`, over the cache file at `path`, which
/// is replaced only by a whole answer that reads: one that does not leaves the parser's one
/// record, naming the address, and the cached file as it was. False for a failure, logged once.
bool FetchReadableToCache(const PLTX::PltxUnicodeString& url,
                          const PLTX::PltxUnicodeString& path,
                          std::size_t maxBytes);

/// A cache file being replaced, whole or not at all, with bytes downloaded, on a thread of its
/// own, so that the caller can read its own copy of the bytes meanwhile. It takes the bytes over
/// and is waited for at its end at the latest.
class CacheWrite
{
public:
    /// Starts replacing the file at `path` with `bytes` from the address `url`.
    CacheWrite(const PLTX::PltxUnicodeString& path,
               const PLTX::PltxUnicodeString& url,
               std::string&& bytes);
    ~CacheWrite();
    CacheWrite(const CacheWrite&) = delete;
    CacheWrite& operator=(const CacheWrite&) = delete;

    /// Waits for the write; false, with the file at the path as it was, when it failed, logged
    /// as `Fetch` logs a failure for the address the bytes came from. Called once.
    bool Finish();

private:
    void Write();

    PLTX::PltxUnicodeString m_path;
    PLTX::PltxUnicodeString m_url;
    std::string m_bytes;
    bool m_written = false;
    std::thread m_writer;
};

/// Downloads `url` beside `document` and moves it over `document` only when `parses` accepts
/// the downloaded file; otherwise the cached document stays, with a log record. True when the
/// download succeeded, whatever it held; false for a failed download, logged as `Fetch` logs it.
bool FetchDocument(const PLTX::PltxUnicodeString& url,
                   const PLTX::PltxUnicodeString& document,
                   bool (*parses)(const PLTX::PltxUnicodeString& path));
} // namespace FileFetch
