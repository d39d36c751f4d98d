#pragma once

#include <atomic>
#include <memory>
#include <vector>

namespace QZR
{
class QZGeoSpatialDownloadRequest;

/// The web downloader of a download queue: runs requests into their local files, several at
/// once, with QZHttpHelper's timeouts, session cookies and file handling (temporary file beside
/// the target, renamed when whole; a failure leaves the old file). It logs no failed request:
/// each request carries its own reason (GetFailure) for the queue's owner to report.
class QZWebDownloadCurl
{
public:
    /// Default number of transfers run at once by DownloadAll.
    static constexpr int kDefaultMaxTransfers = 6;

    QZWebDownloadCurl();
    virtual ~QZWebDownloadCurl();
    QZWebDownloadCurl(const QZWebDownloadCurl&) = delete;
    QZWebDownloadCurl& operator=(const QZWebDownloadCurl&) = delete;

    /// Sets how many transfers DownloadAll runs at once, at least 1; false for less.
    bool SetMaxTransfers(int count);
    /// How many transfers DownloadAll runs at once.
    int GetMaxTransfers() const;

    /// Downloads one request on this thread and sets its success flag, status and failure;
    /// returns the flag. A request without an address ends at once unsuccessful; a set `cancel`
    /// aborts the transfer within about a second.
    bool Download(QZGeoSpatialDownloadRequest& request, const std::atomic<bool>* cancel = nullptr);

    /// Downloads every request, at most GetMaxTransfers at once, setting each one's success flag,
    /// status and failure; returns when all have ended or soon after `cancel` is set (transfers in
    /// progress are aborted and their requests stay unsuccessful). One call at a time per
    /// downloader; Download may run beside it on other threads.
    void DownloadAll(const std::vector<QZGeoSpatialDownloadRequest*>& requests,
                     const std::atomic<bool>* cancel = nullptr);

    /// Wakes a DownloadAll waiting for network activity so that it looks at its cancel flag at
    /// once; any thread may call it.
    void Wake();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace QZR
