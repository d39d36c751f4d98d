/*
 * Performs one blocking libcurl request per call and collects the status, body, content type and
 * elapsed time into a Result. Each call creates and cleans up its own easy handle.
 */
#include "HttpFetch.h"

namespace gavrona::testsupport
{
namespace
{
// libcurl write callback; it returns size * count to report every byte as taken, because a smaller
// return makes libcurl abort the transfer.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}
} // namespace

HttpFetch::Result HttpFetch::request(const std::string& method,
                                     const std::string& url,
                                     const std::string& body,
                                     const std::vector<std::string>& headers,
                                     std::chrono::milliseconds timeout)
{
    // If handle setup fails, only code is set, and status stays 0.
    Result result;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
    {
        result.code = CURLE_FAILED_INIT;
        return result;
    }
    curl_slist* headerList = nullptr;
    for (const auto& header : headers)
        headerList = curl_slist_append(headerList, header.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // PATH_AS_IS keeps "." and ".." segments so tests can send them unchanged; NOSIGNAL stops
    // libcurl from using signals for timeouts, which matters when requests run on several threads.
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
    if (method == "HEAD")
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    else if (method != "GET" && method != "POST")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    // The explicit size lets bodies with NUL bytes go out whole; an empty POST still sets it so
    // libcurl sends a POST, and a body given to PUT travels with the custom method.
    if (!body.empty() || method == "POST")
    {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }

    const auto start = std::chrono::steady_clock::now();
    result.code = curl_easy_perform(curl);
    result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    // Read after perform and before cleanup, because the content-type string belongs to the handle
    // and is copied out here; headerList has to stay alive until perform returns.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    char* contentType = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK &&
        contentType != nullptr)
        result.contentType = contentType;

    curl_slist_free_all(headerList);
    curl_easy_cleanup(curl);
    return result;
}

} // namespace gavrona::testsupport
