/*
 * Checks the LayerKinds table that maps layer type names from a scene document to a kind. Each
 * kind carries a type code, a load route and the extension of its configuration file. The tests
 * also check the remote configuration paths built from a kind, a folder and a name, including the
 * separate path for terrain. Configuration file extensions map back to type codes, with 0 for
 * those not recognised.
 */
#include "TestSupport.h"

#include <Services/LayerKinds.h>
#include <Services/SceneDocument.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using gavrona::testsupport::u;

TEST(LayerKindsTest, LayerTypeNamesGiveTheirCodeConfigurationAndRoute)
{
    using Route = LayerKinds::LoadRoute;
    struct Case
    {
        const char* typeName;
        int layerType;
        const char* remotePath;
        Route route;
    };
    // Names match without regard to case, as the lower-case and upper-case rows show. The path
    // built is "/<area>/<folder>/<name><extension>", with "d" as the folder and "l" as the name.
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
        const LayerKinds::LayerKind* kind = LayerKinds::ByDocumentName(u(c.typeName));
        ASSERT_NE(nullptr, kind);
        EXPECT_EQ(c.layerType, kind->type);
        EXPECT_EQ(c.route, kind->route);
        EXPECT_EQ(c.remotePath,
                  LayerKinds::RemotePath(*kind, u"d", u"l", *kind->documentExtension).ToStd());
    }
    // Matching is exact apart from case: a name not in the table, a shortened name, a trailing
    // space or an empty string all give null.
    for (const char* unknown : {"TerrainFileLayer", "IMAGEFILE", "ImageFileLayer ", ""})
        EXPECT_EQ(nullptr, LayerKinds::ByDocumentName(u(unknown))) << unknown;
    // The one terrain name supplies both the folder and the file name under "/Elevations".
    EXPECT_EQ("/Elevations/dem/dem.gct", LayerKinds::TerrainRemotePath(u"dem").ToStd());
    // LocalAlias puts "../" before the path as given, so its leading slash makes a double slash.
    EXPECT_EQ("..//Elevations/dem/dem.gct",
              SceneDocument::LocalAlias(LayerKinds::TerrainRemotePath(u"dem")).ToStd());
}

TEST(LayerKindsTest, ConfigurationExtensionsGiveTheirLayerType)
{
    struct Case
    {
        const char* extension;
        int layerType;
    };
    // Case is ignored, and ".gci3d" gives the same type as ".gci". ".gcm" and ".gcp", which the
    // layer kinds above use, give 0, as do an extension without its dot and an empty string.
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
        EXPECT_EQ(c.layerType, LayerKinds::ByConfigueExtension(u(c.extension))) << c.extension;
}
} // namespace
