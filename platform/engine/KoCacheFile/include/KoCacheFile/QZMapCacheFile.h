#pragma once

#include <KoBase/PltxRect2D.h>
#include <KoBase/PltxUnicodeString.h>
#include <cstdint>

namespace QZR
{
/// The description of a map tile cache: its name, version, tile images, scale of a pixel and
/// the extent it covers. A plain record: copies are independent.
///
/// The setters report whether the value was taken; they refuse only what no cache can hold
/// (a negative version, image type or tile size, a coordinate ratio that is not above 0).
class QZMapCacheFile
{
public:
    QZMapCacheFile() = default;

    int GetVersion() const { return m_version; }
    bool SetVersion(int version);

    /// The cache's name; it names the cache's folder and file.
    const PLTX::PltxUnicodeString& GetCacheName() const { return m_cacheName; }
    bool SetCacheName(const PLTX::PltxUnicodeString& name);

    /// Image format code of the tiles.
    int GetImageType() const { return m_imageType; }
    bool SetImageType(int type);

    /// Pixels per millimetre of the tiles' scale (DPI / 25.4).
    double GetCoordRatio() const { return m_coordRatio; }
    bool SetCoordRatio(double ratio);

    /// 1 for a compact cache (tiles in one file), 0 for a cache of loose tiles.
    int GetStorageType() const { return m_storageType; }
    bool SetIsCompactCache(bool compact);

    /// Edge of a square tile, in pixels.
    int GetTileSize() const { return m_tileSize; }
    bool SetTileSize(int size);

    /// The extent the cache covers.
    const PLTX::PltxRect2D& GetBounds() const { return m_bounds; }
    bool SetBounds(const PLTX::PltxRect2D& bounds);

    /// The extent of the tile grid; its left and top are the grid's origin.
    const PLTX::PltxRect2D& GetIndexBounds() const { return m_indexBounds; }
    bool SetIndexBounds(const PLTX::PltxRect2D& bounds);

private:
    int m_version = 0;
    PLTX::PltxUnicodeString m_cacheName;
    int m_imageType = 0;
    double m_coordRatio = 90.0 / 25.4;
    int m_storageType = 0;
    int m_tileSize = 256;
    PLTX::PltxRect2D m_bounds;
    PLTX::PltxRect2D m_indexBounds;
};

} // namespace QZR
