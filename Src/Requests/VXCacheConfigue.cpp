/*
 * Holds the script's description of a map tile cache. Most properties pass straight through to a
 * QZMapCacheFile record. The projection text and the scale list are kept in separate members
 * beside that record. The constructor registers the script properties and stamps the record with
 * version 50. The header's accessors hand out the record and the side values to other code.
 */
#include "Requests/VXCacheConfigue.h"

#include "Conversions.h"
#include "Geometry/VXPoint2D.h"
#include "Geometry/VXRectangle2D.h"

#include <boost/make_shared.hpp>

namespace
{
/// Version of the tile caches the page describes.
constexpr int kCacheVersion = 50;
constexpr double kMillimetresPerInch = 25.4;
} // namespace

VXCacheConfigue::VXCacheConfigue()
{
    using S = VXCacheConfigue;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("LayerName", &S::GetLayerName, &S::SetLayerName);
            r.GetSet("PrjCoordSys", &S::GetPrjCoordSys, &S::SetPrjCoordSys);
            r.GetSet("ImageType", &S::GetImageType, &S::SetImageType);
            r.GetSet("DPI", &S::GetDPI, &S::SetDPI);
            r.GetSet("MapScales", &S::GetMapScales, &S::SetMapScales);
            r.GetSet("StorageType", &S::GetStorageType, &S::SetStorageType);
            r.GetSet("ImageSize", &S::GetImageSize, &S::SetImageSize);
            r.GetSet("MapBounds", &S::GetMapBounds, &S::SetMapBounds);
            r.GetSet("OriginalPoint", &S::GetOriginalPoint, &S::SetOriginalPoint);
        });
    // Every new object starts at this version; SetCacheFileRecord can later replace the whole
    // record, version included.
    m_cacheFile.SetVersion(kCacheVersion);
}

VXCacheConfigue::~VXCacheConfigue() = default;

std::string VXCacheConfigue::GetLayerName() const
{
    return UnicodeToStdString(m_cacheFile.GetCacheName());
}

void VXCacheConfigue::SetLayerName(const std::string& name)
{
    m_cacheFile.SetCacheName(StdStringToUnicode(name));
}

std::string VXCacheConfigue::GetPrjCoordSys() const
{
    return UnicodeToStdString(m_prjCoordSys);
}

void VXCacheConfigue::SetPrjCoordSys(const std::string& text)
{
    m_prjCoordSys = StdStringToUnicode(text);
}

int VXCacheConfigue::GetImageType() const
{
    return m_cacheFile.GetImageType();
}

void VXCacheConfigue::SetImageType(int type)
{
    m_cacheFile.SetImageType(type);
}

double VXCacheConfigue::GetDPI() const
{
    // The record stores dots per millimetre. For example, a stored 3.78 reads back as about 96
    // dpi.
    return m_cacheFile.GetCoordRatio() * kMillimetresPerInch;
}

void VXCacheConfigue::SetDPI(double dpi)
{
    // For example, 96 dpi is stored as 96 / 25.4, which is about 3.78.
    m_cacheFile.SetCoordRatio(dpi / kMillimetresPerInch);
}

std::vector<double> VXCacheConfigue::GetMapScales() const
{
    // Returns a copy, so script edits to the array do not reach the stored scales without a set.
    return m_mapScales;
}

void VXCacheConfigue::SetMapScales(const std::vector<double>& scales)
{
    m_mapScales = scales;
}

bool VXCacheConfigue::GetStorageType() const
{
    // Any nonzero storage type reads as compact.
    return m_cacheFile.GetStorageType() != 0;
}

void VXCacheConfigue::SetStorageType(bool compact)
{
    m_cacheFile.SetIsCompactCache(compact);
}

int VXCacheConfigue::GetImageSize() const
{
    return m_cacheFile.GetTileSize();
}

void VXCacheConfigue::SetImageSize(int size)
{
    m_cacheFile.SetTileSize(size);
}

boost::shared_ptr<VXRectangle2D> VXCacheConfigue::GetMapBounds() const
{
    return boost::make_shared<VXRectangle2D>(m_cacheFile.GetBounds());
}

void VXCacheConfigue::SetMapBounds(const boost::shared_ptr<VXRectangle2D>& bounds)
{
    // A null rectangle leaves the extent unchanged.
    if (bounds)
        m_cacheFile.SetBounds(bounds->GetValue());
}

boost::shared_ptr<VXPoint2D> VXCacheConfigue::GetOriginalPoint() const
{
    // The origin is read back from the left and top of the index bounds.
    const PLTX::PltxRect2D& grid = m_cacheFile.GetIndexBounds();
    return boost::make_shared<VXPoint2D>(PLTX::PltxPoint2D(grid.left, grid.top));
}

void VXCacheConfigue::SetOriginalPoint(const boost::shared_ptr<VXPoint2D>& point)
{
    if (!point)
        return;
    // Passes x, y, x, y, so the index bounds shrink to the single point that GetOriginalPoint
    // reads back.
    m_cacheFile.SetIndexBounds(
        PLTX::PltxRect2D(point->GetX(), point->GetY(), point->GetX(), point->GetY()));
}
