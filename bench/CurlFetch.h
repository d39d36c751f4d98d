#pragma once

#include <curl/curl.h>
#include <string>

namespace gavrona::bench
{
/// The body of an answer with a 2xx status, fetched with one new libcurl handle as a plain client
/// would; false when the transfer fails.
inline bool fetchBody(const std::string& url, std::string& body)
{
    body.clear();
    CURL* curl = curl_easy_init();
    if (!curl)
        return false;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(
        curl,
        CURLOPT_WRITEFUNCTION,
        +[](char* data, size_t size, size_t count, void* target)
        {
            static_cast<std::string*>(target)->append(data, size * count);
            return size * count;
        });
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return result == CURLE_OK;
}
} // namespace gavrona::bench
