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
<<<<<<< HEAD
    return ::WrapGeometry(geometry);
=======
    if (!geometry)
        return {};
    boost::shared_ptr<VXGeometry> wrapper = CreateGeometryByType(geometry->GetType());
    if (!wrapper)
        return {};
    wrapper->ReleaseQZGeometry(); // the wrapper's own new geometry goes
    wrapper->SetAutoRelease(false);
    wrapper->SetQZGeometry(geometry);
    return wrapper;
>>>>>>> ownership
}

PltxUnicodeString VXObjectManager::DownloadToCache(const std::string& url)
{
    return ::DownloadToCache(url);
}
