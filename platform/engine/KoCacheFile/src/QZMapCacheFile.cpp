/*
 * Setters of the map cache description; a refused value leaves the stored one in place.
 */
#include <KoCacheFile/QZMapCacheFile.h>

namespace QZR
{
bool QZMapCacheFile::SetVersion(int version)
{
    if (version < 0)
        return false;
    m_version = version;
    return true;
}

bool QZMapCacheFile::SetCacheName(const PLTX::PltxUnicodeString& name)
{
    m_cacheName = name;
    return true;
}

bool QZMapCacheFile::SetImageType(int type)
{
    if (type < 0)
        return false;
    m_imageType = type;
    return true;
}

bool QZMapCacheFile::SetCoordRatio(double ratio)
{
    // Written as !(ratio > 0) so NaN is refused along with zero and negatives.
    if (!(ratio > 0))
        return false;
    m_coordRatio = ratio;
    return true;
}

bool QZMapCacheFile::SetIsCompactCache(bool compact)
{
    // Stored as the 1 or 0 that GetStorageType reports.
    m_storageType = compact ? 1 : 0;
    return true;
}

bool QZMapCacheFile::SetTileSize(int size)
{
    // Zero passes; only negative sizes are refused.
    if (size < 0)
        return false;
    m_tileSize = size;
    return true;
}

bool QZMapCacheFile::SetBounds(const PLTX::PltxRect2D& bounds)
{
    m_bounds = bounds;
    return true;
}

bool QZMapCacheFile::SetIndexBounds(const PLTX::PltxRect2D& bounds)
{
    m_indexBounds = bounds;
    return true;
}

} // namespace QZR
