#include "Factory/VXObjectManager.h"

#include "Geometry/GeometryClasses.h"
#include "Services/DownloadCache.h"

using PLTX::PltxUnicodeString;

VXObjectManager::VXObjectManager() = default;

VXObjectManager::~VXObjectManager() = default;

boost::shared_ptr<VXGeometry> VXObjectManager::CreateGeometryByType(int type)
{
    return ::CreateGeometryByType(type);
}

boost::shared_ptr<VXGeometry> VXObjectManager::WrapGeometry(QZR::QZGeometry* geometry)
{
    return ::WrapGeometry(geometry);
}

PltxUnicodeString VXObjectManager::DownloadToCache(const std::string& url)
{
    return ::DownloadToCache(url);
}
