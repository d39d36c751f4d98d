/*
 * Checks three static helpers of SceneDocument against tables of cases: cutting a scene document
 * down to what comes before its first list, telling web data sources from local ones, and
 * recovering a service address from a config address. Each row runs under SCOPED_TRACE, so a
 * failed expectation names its input. The helpers are called directly, with no files or shared
 * state between rows.
 */
#include "TestSupport.h"

#include <Services/SceneDocument.h>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace
{
using gavrona::testsupport::u;

// The cut keeps everything before the first opening "<ovl:Layers>" or "<ovl:Terrains>" tag,
// whichever comes first, and closes with "</ovl:Scene>". A document with neither tag, even an
// empty one, comes back as the bare closing tag.
TEST(SceneDocumentTest, TheEngineGetsTheDocumentCutBeforeItsFirstList)
{
    struct Case
    {
        const char* document;
        const char* description;
    };
    // In the first row, the "<ovl:Layers>" tag after the name is the cut point, so the layer and
    // terrain lists both go and only the name element is kept before the closing tag.
    const Case cases[] = {
        {"<ovl:Scene><ovl:Name>h</ovl:Name><ovl:Layers><ovl:Layer/></ovl:Layers>"
         "<ovl:Terrains></ovl:Terrains></ovl:Scene>",
         "<ovl:Scene><ovl:Name>h</ovl:Name></ovl:Scene>"},
        // The layer list wins even when the terrains come first.
        {"<ovl:Scene><ovl:Terrains></ovl:Terrains><a/><ovl:Layers></ovl:Layers></ovl:Scene>",
         "<ovl:Scene><ovl:Terrains></ovl:Terrains><a/></ovl:Scene>"},
        {"<ovl:Scene><a/><ovl:Terrains><ovl:Terrain/></ovl:Terrains></ovl:Scene>",
         "<ovl:Scene><a/></ovl:Scene>"},
        {"<ovl:Scene><a/><ovl:Terrains/></ovl:Scene>", "<ovl:Scene><a/></ovl:Scene>"},
        // An empty layer list written as one tag is no "<ovl:Layers>".
        {"<ovl:Scene><b/><ovl:Layers/><ovl:Terrains/></ovl:Scene>",
         "<ovl:Scene><b/><ovl:Layers/></ovl:Scene>"},
        {"<ovl:Scene><a/></ovl:Scene>", "</ovl:Scene>"},
        {"", "</ovl:Scene>"},
        // Text beyond ASCII before the cut comes through whole.
        {u8"<ovl:Scene><ovl:Name>Ärger 地形</ovl:Name><ovl:Layers/><ovl:Terrains>",
         u8"<ovl:Scene><ovl:Name>Ärger 地形</ovl:Name><ovl:Layers/></ovl:Scene>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.document);
        // ToStd gives the UTF-8 bytes, so the result compares directly with the u8 literals in the
        // last row.
        EXPECT_EQ(c.description, SceneDocument::CutSceneDescription(c.document).ToStd());
    }
}

TEST(SceneDocumentTest, WebDataSourcesAreThoseWithAWebScheme)
{
    struct Case
    {
        const char* source; // UTF-8
        bool web;
    };
    const Case cases[] = {
        {"http://h/wms", true},
        {"https://h/wms", true},
        {"proxy?to=http://h/", true},
        {u8"Ädresse: https://地形/wms", true},
        {"Images/d/l.tif", false},
        {"ftp://h/", false},
        {"HTTP://h/", false},
        {u8"http:／／h/", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source);
        // Both overloads, the unicode string and the UTF-8 view, must give the same answer for
        // every row.
        EXPECT_EQ(c.web, SceneDocument::IsWebAddress(u(c.source)));
        EXPECT_EQ(c.web, SceneDocument::IsWebAddress(std::string_view(c.source)));
    }
}

// The service is the part of the address before "/datas/<name>/config", where the percent-decoded
// name must equal dataName; "my%20data" matches "my data". Another name, "configure", an empty
// name or no address at all give no service.
TEST(SceneDocumentTest, TheServiceIsCutOnlyFromAddressesTheBuilderMakes)
{
    struct Case
    {
        const char* url;
        const char* dataName;
        const char* service; // "" for none
    };
    const Case cases[] = {
        {"http://h:8090/rest/orvalon/datas/dem/config?version=1.0&compressType=zip",
         "dem",
         "http://h:8090/rest/orvalon"},
        {"https://h/a/datas/my%20data/config?version=1.0", "my data", "https://h/a"},
        {"http://h/a/datas/dem/config?version=1.0", "other", ""},
        {"http://h/a/datas/dem/configure?version=1.0", "dem", ""},
        {"http://h/datas/dem/config", "", ""},
        {"not an address", "dem", ""},
        {"", "dem", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        const auto service = SceneDocument::ServiceOfConfigueURL(u(c.url), u(c.dataName));
        // An empty optional is mapped to "", so the table's "" stands for no service.
        EXPECT_EQ(c.service, service ? service->ToStd() : std::string());
    }
}
} // namespace
