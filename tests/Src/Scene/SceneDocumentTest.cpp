/*
 * Tests SceneDocument's static helpers and VXScene's extension lookup through tables of cases,
 * each case tagged with SCOPED_TRACE. They cover cutting a scene document down to the description
 * the engine gets, mapping layer type names to codes, load routes and remote paths, and mapping
 * configuration extensions to layer types. They also cover recognising web addresses, rewriting a
 * downloaded cache configuration for the local cache, and taking the service address out of a
 * configuration URL. The helper `rewritten` parses a configuration, rewrites it, and lists the
 * root's children so each rewrite can be compared in order.
 */
#include <KoToolkit/QZMarkup.h>
#include <Scene/SceneDocument.h>
#include <Scene/VXScene.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using PLTX::PltxUnicodeString;

// Builds the engine string from a std::string with FromStd.
PltxUnicodeString u(const std::string& text)
{
    PltxUnicodeString result;
    result.FromStd(text);
    return result;
}

TEST(SceneDocumentTest, TheEngineGetsTheDocumentCutBeforeItsFirstList)
{
    struct Case
    {
        const char* document;
        const char* description;
    };
    // The cut falls before the layer list when there is one, otherwise before the terrain list in
    // either its open or its self-closing form, and "</ovl:Scene>" is appended. With no list at
    // all, nothing but that closing tag is left, and the same holds for an empty document.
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
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.document);
        EXPECT_EQ(c.description, SceneDocument::CutSceneDescription(u(c.document)).ToStd());
    }
}

TEST(SceneDocumentTest, LayerTypeNamesGiveTheirCodeConfigurationAndRoute)
{
    using Route = SceneDocument::LoadRoute;
    struct Case
    {
        const char* typeName;
        int layerType;
        const char* remotePath;
        Route route;
    };
    // Type names match without regard to case. A remote path is "/" + folder + "/" + data + "/" +
    // layer + extension, so data "d" and layer "l" of ImageFileLayer give "/Images/d/l.gci".
    const Case cases[] = {
        {"ImageFileLayer", 1, "/Images/d/l.gci", Route::Background},
        {"imagefilelayer", 1, "/Images/d/l.gci", Route::Background},
        {"GeImageLayer", 4, "/GEImages/d/l.gci", Route::AtOnce},
        {"ModelLayer", 7, "/Models/d/l.gcm", Route::AtOnce},
        {"KMZLayer", 102, "/OGC/KML/d/l.kmz", Route::Background},
        {"KMLLAYER", 2, "/OGC/KML/d/l.kml", Route::Background},
        {"VectorLayer", 10, "/Vectors/d/l.gcv", Route::Background},
        {"OSGBLayer", 15, "/OSGB/d/l.gcp", Route::AtOnce},
        {"VolumeFileLayer", 21, "/VolumeFile/d/l.gcvo", Route::Background},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typeName);
        const SceneDocument::LayerKind* kind = SceneDocument::FindLayerKind(u(c.typeName));
        ASSERT_NE(nullptr, kind);
        EXPECT_EQ(c.layerType, kind->layerType);
        EXPECT_EQ(c.route, kind->route);
        EXPECT_EQ(
            c.remotePath,
            SceneDocument::LayerRemotePath(*kind, u"d", u"l", PltxUnicodeString(kind->extension))
                .ToStd());
    }
    // Only exact names match: a trailing space, a shortened name, a terrain type and an empty
    // string all give null.
    for (const char* unknown : {"TerrainFileLayer", "IMAGEFILE", "ImageFileLayer ", ""})
        EXPECT_EQ(nullptr, SceneDocument::FindLayerKind(u(unknown))) << unknown;
    // A terrain's remote path uses its data name as both the folder and the file name.
    EXPECT_EQ("/Elevations/dem/dem.gct", SceneDocument::TerrainRemotePath(u"dem").ToStd());
    // LocalAlias puts "../" before the remote path, which keeps the path's own leading slash and
    // so gives a double slash.
    EXPECT_EQ("..//Elevations/dem/dem.gct",
              SceneDocument::LocalAlias(SceneDocument::TerrainRemotePath(u"dem")).ToStd());
}

TEST(SceneDocumentTest, ConfigurationExtensionsGiveTheirLayerType)
{
    struct Case
    {
        const char* extension;
        int layerType;
    };
    // Extensions match without regard to case and need their leading dot. Zero means no match:
    // ".gcm" and ".gcp" give 0 here, though their layer kinds above give 7 and 15.
    const Case cases[] = {{".gci3d", 1},
                          {".GCI", 1},
                          {".gcv", 10},
                          {".gct", 8},
                          {".kml", 2},
                          {".Kmz", 102},
                          {".gcvo", 21},
                          {".gcm", 0},
                          {".gcp", 0},
                          {"gci", 0},
                          {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.layerType, VXScene::GetDataKindByExtension(u(c.extension))) << c.extension;
}

TEST(SceneDocumentTest, WebDataSourcesAreThoseWithAWebScheme)
{
    EXPECT_TRUE(SceneDocument::IsWebAddress(u"http://h/wms"));
    EXPECT_TRUE(SceneDocument::IsWebAddress(u"https://h/wms"));
    // The scheme need not start the address: a proxy query that carries an http address counts,
    // and ftp does not.
    EXPECT_TRUE(SceneDocument::IsWebAddress(u"proxy?to=http://h/"));
    EXPECT_FALSE(SceneDocument::IsWebAddress(u"Images/d/l.tif"));
    EXPECT_FALSE(SceneDocument::IsWebAddress(u"ftp://h/"));
}

/// The children of a rewritten configuration's root as "name=text", in order.
std::vector<std::string> rewritten(const std::string& document, int layerType, bool* changed)
{
    QZR::QZMarkup markup;
    // The rewrite points the configuration at this service address; `changed` must point to a
    // bool.
    EXPECT_TRUE(markup.SetDoc(u(document)));
    *changed = SceneDocument::RewriteCacheConfigue(markup, layerType, u"http://s/rest/orvalon");
    std::vector<std::string> children;
    // The position is reset so that FindElem lands on the root, whose children are then listed in
    // document order.
    markup.ResetPos();
    markup.FindElem();
    markup.ResetChildPos();
    while (markup.FindChildElem())
        children.push_back(markup.GetChildTagName().ToStd() + "=" + markup.GetChildData().ToStd());
    return children;
}

TEST(SceneDocumentTest, DownloadedConfigurationsAreRewrittenForTheLocalCache)
{
    const std::string s = "http://s/rest/orvalon";
    struct Case
    {
        const char* name;
        std::string document;
        int layerType;
        bool changed;
        std::vector<std::string> children;
    };
    // The rewrite depends on the version, the layer type and the root: image caches of version 5
    // or later get the service as Provider, lose MongoDSConnection and get StorageType Single,
    // which replaces any existing value. Vector caches (type 10) get TileStorageType SingleFile
    // after DatasetType and keep MongoDSConnection. Older global caches get StoreType SingleFile
    // after CacheName and NetCachePath after Version, and LocalCachePath is emptied. A root the
    // rewrite does not know is left alone.
    const std::vector<Case> cases = {
        {"version 5 image cache",
         "<GavronaCache><ovl:Version>5</ovl:Version><ovl:Provider>x</ovl:Provider>"
         "<ovl:FillMargin>1</ovl:FillMargin><ovl:MongoDSConnection>m</ovl:MongoDSConnection>"
         "</GavronaCache>",
         1,
         true,
         {"ovl:Version=5", "ovl:Provider=" + s, "ovl:FillMargin=1", "ovl:StorageType=Single"}},
        {"version 6 with a storage type of its own",
         "<GavronaCache_Unicode><ovl:Version>6.2</ovl:Version>"
         "<ovl:StorageType>Compact</ovl:StorageType></GavronaCache_Unicode>",
         8,
         true,
         {"ovl:Version=6.2", "ovl:StorageType=Single"}},
        {"version 5 vector",
         "<GavronaCache><ovl:Version>5.0</ovl:Version><ovl:DatasetType>3</ovl:DatasetType>"
         "<ovl:Bounds>b</ovl:Bounds><ovl:MongoDSConnection>m</ovl:MongoDSConnection>"
         "</GavronaCache>",
         10,
         true,
         {"ovl:Version=5.0",
          "ovl:DatasetType=3",
          "ovl:TileStorageType=SingleFile",
          "ovl:Bounds=b",
          "ovl:MongoDSConnection=m"}},
        {"version 4.9",
         "<GavronaGlobalCache><ovl:CacheName>c</ovl:CacheName><ovl:Version>4.9</ovl:Version>"
         "<ovl:LocalCachePath>D:/cache</ovl:LocalCachePath><ovl:Provider>x</ovl:Provider>"
         "</GavronaGlobalCache>",
         1,
         true,
         {"ovl:CacheName=c",
          "ovl:StoreType=SingleFile",
          "ovl:Version=4.9",
          "ovl:NetCachePath=" + s,
          "ovl:LocalCachePath=",
          "ovl:Provider=x"}},
        {"no version, elements there",
         "<GavronaGlobalCache_Unicode><ovl:NetCachePath>old</ovl:NetCachePath>"
         "<ovl:StoreType>Loose</ovl:StoreType></GavronaGlobalCache_Unicode>",
         8,
         true,
         {"ovl:NetCachePath=" + s, "ovl:StoreType=SingleFile"}},
        {"another root",
         "<Other><ovl:Version>6</ovl:Version></Other>",
         1,
         false,
         {"ovl:Version=6"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool changed = false;
        // The lists are compared in order, so where an inserted element lands matters as much as
        // its text.
        EXPECT_EQ(c.children, rewritten(c.document, c.layerType, &changed));
        EXPECT_EQ(c.changed, changed);
    }
}

TEST(SceneDocumentTest, TheServiceIsCutOnlyFromAddressesTheBuilderMakes)
{
    struct Case
    {
        const char* url;
        const char* dataName;
        const char* service; // "" for none
    };
    // A service is found only when the URL's path ends in "/datas/<data name>/config", with an
    // optional query after it; the part before "/datas" is the service. The data name is compared
    // after percent-decoding, so "my%20data" matches "my data". A different name, "configure", an
    // empty name or a string that is not an address gives none.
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
        // When no service is found, the expected value is the empty string.
        EXPECT_EQ(c.service, service ? service->ToStd() : std::string());
    }
}
} // namespace
