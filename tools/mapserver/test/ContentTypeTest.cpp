/*
 * Checks that contentTypeFor picks a MIME type from the extension of a request path's final
 * segment, and falls back to application/octet-stream for an unknown extension, no extension, a
 * dot only in a folder name, or the root.
 */
#include "ContentType.h"

#include <gtest/gtest.h>

namespace gavrona
{
namespace
{
struct ContentTypeCase
{
    const char* path;
    const char* type;
};

// The .ZIP and .JPEG rows show that matching ignores case, and .jpg and .jpeg both map to
// image/jpeg.
const ContentTypeCase kCases[] = {
    {"/Scenes/a.xml", "application/xml"},
    {"/allDataConfigs.ZIP", "application/zip"},
    {"/t/0/0.png", "image/png"},
    {"/t/0/0.jpg", "image/jpeg"},
    {"/t/0/0.JPEG", "image/jpeg"},
    {"/readme.txt", "text/plain"},
    {"/list.json", "application/json"},
    {"/OGC/KML/d/a.kml", "application/vnd.google-earth.kml+xml"},
    {"/OGC/KML/d/a.kmz", "application/vnd.google-earth.kmz"},
    {"/Vectors/d/a.gcv", "application/octet-stream"},
    {"/login", "application/octet-stream"},
    {"/dotted.folder/file", "application/octet-stream"},
    {"/", "application/octet-stream"},
};

TEST(ContentTypeTest, ByExtension)
{
    for (const auto& testCase : kCases)
    {
        SCOPED_TRACE(testCase.path);
        EXPECT_EQ(testCase.type, contentTypeFor(testCase.path));
    }
}
} // namespace
} // namespace gavrona
