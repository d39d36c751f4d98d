/*
 * These tests cover how the script wrapper maps its properties onto the engine's map-cache record.
 * A new record starts at version 50. The name, image type, size and storage type land in the
 * record, and DPI is stored as a ratio per millimetre. Projection and scales read back through the
 * wrapper. Point and rectangle arguments are copied by value, and a null argument leaves them
 * unchanged.
 */
#include "ScriptNames.h"

#include <Geometry/VXPoint2D.h>
#include <Geometry/VXRectangle2D.h>
#include <Requests/VXCacheConfigue.h>
#include <boost/make_shared.hpp>

using namespace gavrona::testsupport;

namespace
{
TEST(VXCacheConfigueTest, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXCacheConfigue(),
                      {{"LayerName", kGetSet},
                       {"PrjCoordSys", kGetSet},
                       {"ImageType", kGetSet},
                       {"DPI", kGetSet},
                       {"MapScales", kGetSet},
                       {"StorageType", kGetSet},
                       {"ImageSize", kGetSet},
                       {"MapBounds", kGetSet},
                       {"OriginalPoint", kGetSet}});
}

TEST(VXCacheConfigueTest, StartsAtVersion50AndKeepsProjectionAndScalesBesideTheRecord)
{
    auto cache = boost::make_shared<VXCacheConfigue>();
    EXPECT_EQ(50, cache->GetMapCacheFile().GetVersion());
    // LayerName is stored as the record's cache name.
    Set(cache, "LayerName", "tiles");
    Set(cache, "PrjCoordSys", "EPSG:3857");
    Set(cache, "MapScales", FB::VariantList{0.001, 0.0005});
    Set(cache, "ImageType", 147);
    Set(cache, "ImageSize", 512);
    // A true storage type is stored in the record as 1 and reads back as true.
    Set(cache, "StorageType", true);
    EXPECT_EQ("tiles", cache->GetMapCacheFile().GetCacheName().ToStd());
    EXPECT_EQ("EPSG:3857", Get(cache, "PrjCoordSys").convert_cast<std::string>());
    EXPECT_EQ((std::vector<double>{0.001, 0.0005}),
              Get(cache, "MapScales").convert_cast<std::vector<double>>());
    EXPECT_EQ(147, cache->GetMapCacheFile().GetImageType());
    EXPECT_EQ(512, Get(cache, "ImageSize").convert_cast<int>());
    EXPECT_EQ(1, cache->GetMapCacheFile().GetStorageType());
    EXPECT_TRUE(Get(cache, "StorageType").convert_cast<bool>());
}

TEST(VXCacheConfigueTest, DpiIsTheCoordinateRatioInInches)
{
    auto cache = boost::make_shared<VXCacheConfigue>();
    Set(cache, "DPI", 96.0);
    // Setting 96 DPI stores 96 / 25.4 ≈ 3.78, and the getter converts it back to 96.
    EXPECT_DOUBLE_EQ(96.0 / 25.4, cache->GetMapCacheFile().GetCoordRatio());
    EXPECT_DOUBLE_EQ(96.0, Get(cache, "DPI").convert_cast<double>());
}

TEST(VXCacheConfigueTest, BoundsAndOriginGoByValueAndNullChangesNothing)
{
    auto cache = boost::make_shared<VXCacheConfigue>();
    auto origin = boost::make_shared<VXPoint2D>(PLTX::PltxPoint2D(10, 20));
    // The origin becomes a zero-size index rectangle at (10,20).
    Set(cache, "OriginalPoint", origin);
    const PLTX::PltxRect2D grid = cache->GetMapCacheFile().GetIndexBounds();
    EXPECT_EQ((std::vector<double>{10, 20, 10, 20}),
              (std::vector<double>{grid.left, grid.top, grid.right, grid.bottom}));
    auto read = Get(cache, "OriginalPoint").convert_cast<boost::shared_ptr<VXPoint2D>>();
    // The getter builds a new point wrapper instead of returning the one that was set.
    EXPECT_NE(origin, read);
    EXPECT_EQ(10, read->GetX());
    EXPECT_EQ(20, read->GetY());

    auto bounds = boost::make_shared<VXRectangle2D>(PLTX::PltxRect2D(-180, 90, 180, -90));
    Set(cache, "MapBounds", bounds);
    // Changing the caller's rectangle after the set leaves the record's bounds at -180.
    bounds->SetLeft(0);
    EXPECT_EQ(-180, cache->GetMapCacheFile().GetBounds().left) << "the record keeps a copy";

    // Null values are ignored, so both the bounds and the origin keep their earlier values.
    Set(cache, "MapBounds", FB::FBNull());
    Set(cache, "OriginalPoint", FB::FBNull());
    EXPECT_EQ(-180, cache->GetMapCacheFile().GetBounds().left);
    EXPECT_EQ(10, cache->GetMapCacheFile().GetIndexBounds().left);
}
} // namespace
