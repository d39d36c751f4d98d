#pragma once

// The plain libcurl transfers the benchmarks' references make: one download into memory, and many
// downloads into files with a fixed number in flight.
#include <cstddef>
#include <cstdio>
#include <curl/curl.h>
#include <map>
#include <string>
#include <vector>

namespace gavrona::bench
{
inline size_t appendBody(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

/// A libcurl transfer of `url` that fails on an error status; null when it cannot be made.
inline CURL* newTransfer(const std::string& url)
{
    CURL* curl = curl_easy_init();
    if (!curl)
        return nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    return curl;
}

/// Downloads `url` into `body` with libcurl; true when it arrived whole with a success status.
inline bool curlFetch(const std::string& url, std::string& body)
{
    CURL* curl = newTransfer(url);
    if (!curl)
        return false;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return result == CURLE_OK;
}

/// Downloads every address into the file of the same position (made or replaced), with at most
/// `inFlight` transfers in one multi handle at once; gives the number of downloads that failed.
inline size_t fetchAllInto(const std::vector<std::string>& urls,
                           const std::vector<std::string>& targets,
                           size_t inFlight)
{
    CURLM* multi = curl_multi_init();
    if (!multi)
        return urls.size();
    std::map<CURL*, FILE*> running;
    size_t next = 0;
    size_t failed = 0;
    while (next < urls.size() || !running.empty())
    {
        while (running.size() < inFlight && next < urls.size())
        {
            FILE* file = std::fopen(targets[next].c_str(), "wb");
            CURL* curl = file ? newTransfer(urls[next]) : nullptr;
            ++next;
            if (curl)
                curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
            if (!curl || curl_multi_add_handle(multi, curl) != CURLM_OK)
            {
                if (curl)
                    curl_easy_cleanup(curl);
                if (file)
                    std::fclose(file);
                ++failed;
                continue;
            }
            running.emplace(curl, file);
        }
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
        {
            const auto it = running.find(message->easy_handle);
            if (message->msg != CURLMSG_DONE || it == running.end())
                continue;
            if (message->data.result != CURLE_OK)
                ++failed;
            curl_multi_remove_handle(multi, it->first);
            curl_easy_cleanup(it->first);
            if (std::fclose(it->second) != 0)
                ++failed;
            running.erase(it);
        }
        if (!running.empty())
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    curl_multi_cleanup(multi);
    return failed;
}
} // namespace gavrona::bench
