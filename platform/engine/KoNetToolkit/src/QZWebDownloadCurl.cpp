/*
 * Runs geo-spatial download requests through libcurl, either one at a time with a blocking
 * transfer or as a batch on a shared multi handle with at most GetMaxTransfers transfers running
 * at once. Each request is reset and given a transfer by `makeTransfer`, which writes either into
 * memory or into the request's local file. When the transfer ends, `settle` copies its status,
 * success, failure text and kept body back into the request. A batch checks an optional cancel
 * flag between rounds and waits at most kPollIntervalMs for network activity; Wake cuts that wait
 * short.
 */
#include "CurlTransfer.h"

#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoNetToolkit/QZWebDownloadCurl.h>
#include <KoToolkit/QZLogFile.h>
#include <map>
#include <mutex>

using PLTX::PltxUnicodeString;

namespace QZR
{
namespace
{
/// Longest wait for network activity before the cancel flag is looked at again, in ms.
constexpr int kPollIntervalMs = 100;

bool isCancelled(const std::atomic<bool>* cancel)
{
    // A null flag means the caller offers no cancellation.
    return cancel && cancel->load();
}

/// Why `transfer` failed, as the request carries it.
PltxUnicodeString failureText(const net::CurlTransfer& transfer)
{
    PltxUnicodeString text;
    text.FromStd(transfer.failure(), PLTX::PLTXCharset::UTF8);
    return text;
}

/// Makes the transfer of one request, or marks the request failed and gives null.
std::unique_ptr<net::CurlTransfer> makeTransfer(QZGeoSpatialDownloadRequest& request,
                                                const std::atomic<bool>* cancel)
{
    // Results are reset first, so a request refused here reads as failed with status 0 instead of
    // keeping an earlier outcome; an empty URL leaves the failure text empty.
    request.SetSuccess(false);
    request.SetStatusCode(0);
    request.SetFailure(PltxUnicodeString());
    request.SetBody(std::string());
    if (request.GetURL().IsEmpty())
        return nullptr;
    const std::string url = request.GetURL().ToStd(PLTX::PLTXCharset::UTF8);
    std::unique_ptr<net::CurlTransfer> transfer;
    // A request that keeps its body downloads into memory and ignores any local file name.
    if (request.GetKeepBody())
    {
        transfer = std::make_unique<net::CurlTransfer>(url);
    }
    else if (request.GetLocalFile().IsEmpty())
    {
        request.SetFailure(PltxUnicodeString("no local file named"));
        return nullptr;
    }
    else
    {
        transfer = std::make_unique<net::CurlTransfer>(
            url,
            std::filesystem::path(request.GetLocalFile().ToStd(PLTX::PLTXCharset::UTF8)),
            false);
    }
    // The cancel flag goes to prepare, so the transfer itself can observe it.
    if (!transfer->prepare(std::string(), std::string(), cancel))
    {
        request.SetFailure(failureText(*transfer));
        return nullptr;
    }
    return transfer;
}

void settle(QZGeoSpatialDownloadRequest& request, net::CurlTransfer& transfer, CURLcode code)
{
    // finish turns the curl result into the request's success, and `transfer` then supplies the
    // HTTP status and failure text.
    const bool success = transfer.finish(code);
    request.SetStatusCode(transfer.status());
    request.SetSuccess(success);
    request.SetFailure(failureText(transfer));
    // The body is taken only on success and only for requests that keep it.
    if (success && request.GetKeepBody())
        request.SetBody(transfer.takeText());
}

} // namespace

struct QZWebDownloadCurl::Impl
{
    // Atomic, so SetMaxTransfers may change the limit while a batch runs; the new value takes
    // effect at the next round.
    std::atomic<int> maxTransfers{kDefaultMaxTransfers};
    // Held for a whole DownloadAll, so batches on one object run one after another.
    std::mutex batchMutex;
    CURLM* multi = nullptr;
};

QZWebDownloadCurl::QZWebDownloadCurl() : m_impl(std::make_unique<Impl>())
{
    net::InitCurl();
    // A null multi handle is not fatal: DownloadAll then falls back to calling Download for each
    // request in turn.
    m_impl->multi = curl_multi_init();
    if (!m_impl->multi)
        QZ_LOG(400, PltxUnicodeString("Cannot make a multi transfer; downloads run one by one"));
}

QZWebDownloadCurl::~QZWebDownloadCurl()
{
    if (m_impl->multi)
        curl_multi_cleanup(m_impl->multi);
}

bool QZWebDownloadCurl::SetMaxTransfers(int count)
{
    if (count < 1)
        return false;
    m_impl->maxTransfers = count;
    return true;
}

int QZWebDownloadCurl::GetMaxTransfers() const
{
    return m_impl->maxTransfers.load();
}

bool QZWebDownloadCurl::Download(QZGeoSpatialDownloadRequest& request,
                                 const std::atomic<bool>* cancel)
{
    auto transfer = makeTransfer(request, cancel);
    if (!transfer)
        return false;
    // Blocking: the cancel flag is not checked here, only through whatever prepare set up.
    const CURLcode code = curl_easy_perform(transfer->handle());
    settle(request, *transfer, code);
    return request.GetSuccess();
}

void QZWebDownloadCurl::DownloadAll(const std::vector<QZGeoSpatialDownloadRequest*>& requests,
                                    const std::atomic<bool>* cancel)
{
    // Download takes no lock, so single downloads can run alongside a batch.
    std::lock_guard<std::mutex> batch(m_impl->batchMutex);
    CURLM* multi = m_impl->multi;
    if (!multi)
    {
        // Null requests are skipped, and cancellation stops the loop before the next request
        // starts.
        for (QZGeoSpatialDownloadRequest* request : requests)
        {
            if (request && !isCancelled(cancel))
                Download(*request, cancel);
        }
        return;
    }

    struct Running
    {
        QZGeoSpatialDownloadRequest* request;
        std::unique_ptr<net::CurlTransfer> transfer;
    };
    // Keyed by easy handle, so each completion message can be matched back to its request.
    std::map<CURL*, Running> running;
    std::size_t next = 0;
    for (;;)
    {
        // Re-read each round: if the limit drops from 8 to 2, running transfers continue, but
        // nothing is added until fewer than 2 run.
        const auto limit = static_cast<std::size_t>(GetMaxTransfers());
        while (running.size() < limit && next < requests.size() && !isCancelled(cancel))
        {
            QZGeoSpatialDownloadRequest* request = requests[next++];
            // Skipped requests and those makeTransfer refused stay marked failed and never enter
            // `running`.
            if (!request)
                continue;
            auto transfer = makeTransfer(*request, cancel);
            if (!transfer)
                continue;
            CURL* handle = transfer->handle();
            if (curl_multi_add_handle(multi, handle) != CURLM_OK)
            {
                settle(*request, *transfer, CURLE_FAILED_INIT);
                continue;
            }
            running.emplace(handle, Running{request, std::move(transfer)});
        }
        // Stops once every transfer has finished and nothing is left to start, or as soon as
        // cancellation is seen.
        if (running.empty() || isCancelled(cancel))
            break;

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        // Drains all queued messages; handles not found in `running` are ignored.
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
        {
            if (message->msg != CURLMSG_DONE)
                continue;
            const auto it = running.find(message->easy_handle);
            if (it == running.end())
                continue;
            // Removed from the multi handle before settling; erasing the entry then destroys the
            // transfer.
            curl_multi_remove_handle(multi, it->first);
            settle(*it->second.request, *it->second.transfer, message->data.result);
            running.erase(it);
        }
        if (!running.empty() && !isCancelled(cancel))
            curl_multi_poll(multi, nullptr, 0, kPollIntervalMs, nullptr);
    }

    // Cancelled: abort what still runs; the transfers drop their temporary files.
    for (auto& [handle, entry] : running)
    {
        curl_multi_remove_handle(multi, handle);
        // Only the success flag is set; status and failure keep the values makeTransfer reset them
        // to, and the transfers are destroyed with the map when the function returns.
        entry.request->SetSuccess(false);
    }
}

void QZWebDownloadCurl::Wake()
{
    // Makes a pending curl_multi_poll in DownloadAll return early; it does nothing without a multi
    // handle.
    if (m_impl->multi)
        curl_multi_wakeup(m_impl->multi);
}

} // namespace QZR
