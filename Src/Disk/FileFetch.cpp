#include "Disk/FileFetch.h"

#include "Base/MessageLog.h"
#include "Base/RunBeside.h"
#include "Disk/CacheBudget.h"

#include <KoNetToolkit/QZFileWriteGuard.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <unistd.h>

using PLTX::PltxUnicodeString;
using QZR::QZHttpHelper;

namespace FileFetch
{
bool IsOnline(const PltxUnicodeString& url)
{
    return QZHttpHelper::IsHostValide(url, PltxUnicodeString(), PltxUnicodeString());
}

bool Answers(const PltxUnicodeString& url, const char* call)
{
    {
        const QZHttpHelper::CallerLogsFailures callerLogs;
        if (IsOnline(url))
            return true;
    }
    QZ_LOG(300,
           PltxUnicodeString(u"EAf013"),
           PltxUnicodeString(call) + ": the server " + QZHttpHelper::LoggableAddress(url) +
               " does not answer (" + QZHttpHelper::GetLastFailure() + ")");
    return false;
}

void LogFailed(const PltxUnicodeString& url, const PltxUnicodeString& reason)
{
    // A download the cache refused has the cache's own record.
    if (reason == PltxUnicodeString(QZR::QZFileWriteGuard::kRefused))
        return;
    PltxUnicodeString argument = QZHttpHelper::LoggableAddress(url);
    if (!reason.IsEmpty())
        argument += PltxUnicodeString(u" (") + reason + u")";
    LOG_MESSAGE_CODE(400, u"EAg034", argument);
}

namespace
{
/// Runs `request`, a download of `url` on this thread, and gives whether it succeeded. The
/// engine keeps a failure to itself: it leaves the one record of LogFailed, with the engine's
/// reason in it.
template <class Request> bool Requested(const PltxUnicodeString& url, Request request)
{
    bool succeeded = false;
    {
        const QZHttpHelper::CallerLogsFailures callerLogs;
        succeeded = request();
    }
    if (!succeeded)
        LogFailed(url, QZHttpHelper::GetLastFailure());
    return succeeded;
}

// Downloads `url` over `path`, a failure logged; the cache's tally is the caller's.
bool requestFile(const PltxUnicodeString& url, const PltxUnicodeString& path)
{
    return Requested(
        url,
        [&]
        {
            return QZHttpHelper::RequestFile2(
                url, path, PltxUnicodeString(), PltxUnicodeString(), QZHttpHelper::kMethodGet, 1);
        });
}

/// Replaces the cache file at `path` with `bytes` from the address `url` (empty when unknown).
bool writeCacheFile(const PltxUnicodeString& path,
                    const std::string& bytes,
                    const PltxUnicodeString& url)
{
    CacheBudget::Arrival arrival(path);
    if (!url.IsEmpty())
        arrival.SetAddress(url);
    return arrival.Reserve(bytes.size()) && QZR::QZFile::WriteCacheFile(path, bytes) &&
           arrival.Keep();
}
} // namespace

bool WriteCacheFile(const PltxUnicodeString& path,
                    const std::string& bytes,
                    const PltxUnicodeString& url)
{
    return writeCacheFile(path, bytes, url);
}

bool SaveCacheDocument(QZR::QZMarkup& markup,
                       const PltxUnicodeString& path,
                       const PltxUnicodeString& url)
{
    CacheBudget::Arrival arrival(path);
    if (!url.IsEmpty())
        arrival.SetAddress(url);
    return markup.SaveCache(path) && arrival.Keep();
}

bool Fetch(const PltxUnicodeString& url, const PltxUnicodeString& path)
{
    CacheBudget::Arrival arrival(path);
    arrival.SetAddress(url);
    return requestFile(url, path) && arrival.Keep();
}

bool FetchBytes(const PltxUnicodeString& url, std::size_t maxBytes, std::string& body)
{
    return Requested(url, [&] { return QZHttpHelper::RequestBytes(url, maxBytes, body); });
}

bool FetchToCache(const PltxUnicodeString& url,
                  const PltxUnicodeString& path,
                  std::size_t maxBytes,
                  std::string& body)
{
    if (!FetchBytes(url, maxBytes, body))
        return false;
    if (!writeCacheFile(path, body, url))
    {
        body.clear();
        LogFailed(url);
        return false;
    }
    return true;
}

bool FetchReadableToCache(const PltxUnicodeString& url,
                          const PltxUnicodeString& path,
                          std::size_t maxBytes)
{
    std::string body;
    if (!FetchBytes(url, maxBytes, body))
        return false;
    QZR::QZMarkup markup;
    return markup.LoadBytes(body, QZHttpHelper::LoggableAddress(url)) &&
           writeCacheFile(path, body, url);
}

CacheWrite::CacheWrite(const PltxUnicodeString& path,
                       const PltxUnicodeString& url,
                       std::string&& bytes)
    : m_path(path), m_url(url), m_bytes(std::move(bytes))
{
    RunBeside(m_writer, [this] { Write(); });
}

CacheWrite::~CacheWrite()
{
    if (m_writer.joinable())
        m_writer.join();
}

void CacheWrite::Write()
{
    m_written = writeCacheFile(m_path, m_bytes, m_url);
    // Freed here, off the caller's way.
    std::string().swap(m_bytes);
}

bool CacheWrite::Finish()
{
    if (m_writer.joinable())
        m_writer.join();
    if (!m_written)
        LogFailed(m_url);
    return m_written;
}

bool FetchDocument(const PltxUnicodeString& url,
                   const PltxUnicodeString& document,
                   bool (*parses)(const PltxUnicodeString& path))
{
    // Named with the process, so that what a killed process left can be told apart.
    const PltxUnicodeString fetched = document + u"." +
                                      PltxUnicodeString::From(static_cast<long long>(::getpid())) +
                                      u".download";
    CacheBudget::Arrival arrival(document);
    arrival.SetAddress(url);
    bool result = requestFile(url, fetched);
    if (result && parses(fetched))
        // A document larger than the cache may hold is not kept: the download failed.
        result = !QZR::QZFile::Rename(fetched, document) || arrival.Keep();
    else if (result)
        QZ_LOG(400,
               PltxUnicodeString("a fetched document does not read; the cached one stays: ") +
                   document);
    QZR::QZFile::Delete(fetched);
    return result;
}
} // namespace FileFetch
