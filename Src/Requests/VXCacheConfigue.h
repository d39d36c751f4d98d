#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoCacheFile/QZMapCacheFile.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>
#include <vector>

class VXPoint2D;
class VXRectangle2D;

/// The page's description of a map tile cache (name, tiles, scales, extent), which it gives to
/// a layer URL parameter object for a custom map-service layer. Its record starts at version
/// 50; the projection text and the scales are kept beside the record.
class VXCacheConfigue : public FB::JSAPIAuto
{
public:
    VXCacheConfigue();
    ~VXCacheConfigue() override;

    /// "LayerName": the cached layer's name.
    std::string GetLayerName() const;
    void SetLayerName(const std::string& name);
    /// "PrjCoordSys": the cache's projection, as the text the configuration holds.
    std::string GetPrjCoordSys() const;
    void SetPrjCoordSys(const std::string& text);
    /// "ImageType": the picture type code of the cached tiles.
    int GetImageType() const;
    void SetImageType(int type);
    /// Dots per inch: the record's coordinate ratio times 25.4.
    double GetDPI() const;
    void SetDPI(double dpi);
    /// "MapScales": the scales of the cache's levels, in order.
    std::vector<double> GetMapScales() const;
    void SetMapScales(const std::vector<double>& scales);
    /// True for a compact cache.
    bool GetStorageType() const;
    void SetStorageType(bool compact);
    /// Edge of a tile in pixels.
    int GetImageSize() const;
    void SetImageSize(int size);
    /// A new rectangle holding the extent; null leaves it unchanged.
    boost::shared_ptr<VXRectangle2D> GetMapBounds() const;
    void SetMapBounds(const boost::shared_ptr<VXRectangle2D>& bounds);
    /// A new point at the tile grid's origin (left, top); null leaves it unchanged.
    boost::shared_ptr<VXPoint2D> GetOriginalPoint() const;
    void SetOriginalPoint(const boost::shared_ptr<VXPoint2D>& point);

    /// The record (a copy for the custom map service).
    QZR::QZMapCacheFile GetMapCacheFile() const { return m_cacheFile; }
    /// The record itself, which a layer URL parameter points at.
    QZR::QZMapCacheFile& GetCacheFileRecord() { return m_cacheFile; }
    void SetCacheFileRecord(const QZR::QZMapCacheFile& record) { m_cacheFile = record; }
    const PLTX::PltxUnicodeString& GetPrjCoordSysText() const { return m_prjCoordSys; }
    void SetPrjCoordSysText(const PLTX::PltxUnicodeString& text) { m_prjCoordSys = text; }
    const std::vector<double>& GetScales() const { return m_mapScales; }

private:
    QZR::QZMapCacheFile m_cacheFile;
    PLTX::PltxUnicodeString m_prjCoordSys;
    std::vector<double> m_mapScales;
};
