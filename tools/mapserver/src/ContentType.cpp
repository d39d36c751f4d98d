/*
 * Maps a request path to the content type the server answers with. It looks only at the extension
 * after the last dot of the final path segment and lowers its case before matching it against a
 * fixed table.
 */
#include "ContentType.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace gavrona
{
std::string contentTypeFor(const std::string& path)
{
    static const std::pair<const char*, const char*> types[] = {
        {"xml", "application/xml"},
        {"zip", "application/zip"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"txt", "text/plain"},
        {"json", "application/json"},
        {"kml", "application/vnd.google-earth.kml+xml"},
        {"kmz", "application/vnd.google-earth.kmz"},
        {"html", "text/html"},
    };

    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "/v1.2/readme" has no extension and answers
    // application/octet-stream, while "/tiles/a.PNG" yields "PNG", then "png", then image/png.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    {
        std::string extension = path.substr(dot + 1);
        std::transform(extension.begin(),
                       extension.end(),
                       extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const auto& [name, type] : types)
        {
            if (extension == name)
                return type;
        }
    }
    return "application/octet-stream";
}

} // namespace gavrona
