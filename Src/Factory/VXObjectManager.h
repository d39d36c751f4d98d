#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

namespace QZR
{
class QZGeometry;
}
class VXGeometry;

/// The object factory: makes the value, geometry and style objects of the page, and brings the
/// files that pages name by address into the download cache.
class VXObjectManager : public FB::JSAPIAuto
{
public:
    VXObjectManager();
    ~VXObjectManager() override;

    /// The geometry classes' CreateGeometryByType.
    static boost::shared_ptr<VXGeometry> CreateGeometryByType(int type);

    /// The geometry classes' WrapGeometry.
    static boost::shared_ptr<VXGeometry> WrapGeometry(QZR::QZGeometry* geometry);

    /// The download cache's DownloadToCache.
    static PLTX::PltxUnicodeString DownloadToCache(const std::string& url);
};
