#include "Geometry3D/VXGeoPicture3D.h"

#include "Services/DownloadCache.h"

#include <KoGeometry3D/QZGeoGroundOverlay.h>
#include <KoToolkit/QZLogFile.h>

VXGeoPicture3D::VXGeoPicture3D()
{
    using S = VXGeoPicture3D;
    using E = QZR::QZGeoGroundOverlay;
    registerClassMembers<S>(
        [](auto& r)
        {
            // The engine refuses a negative height; nothing is reported.
            r.GetSet("Height", &S::Read<&E::GetHeight>, &S::Write<&E::SetHeight>);
            // The engine refuses a negative width; nothing is reported.
            r.GetSet("Width", &S::Read<&E::GetWidth>, &S::Write<&E::SetWidth>);
            r.GetSet("DataName", &S::GetDataName, &S::SetDataName);
            r.Method("FromImageFile", &S::FromImageFile);
        });
    SetQZGeometry(new QZR::QZGeoGroundOverlay());
}

void VXGeoPicture3D::FromImageFile(const std::string& address)
{
    QZR::QZGeoGroundOverlay* overlay = GetEngine();
    if (!overlay)
        return;
    // Kept in the cache while the picture reads it.
    const CachedFile cached = DownloadToCache(address);
    const PLTX::PltxUnicodeString& path = cached.file;
    if (!path.IsEmpty() && overlay->SetImagePath(path))
        return;
    QZ_LOG(300,
           path.IsEmpty()
               ? PLTX::PltxUnicodeString("FromImageFile: no file for the address")
               : PLTX::PltxUnicodeString("FromImageFile: not a picture the engine reads: ") + path);
    // A failed load leaves the picture without an image, so that "IsEmpty" tells the page.
    overlay->SetImagePath(PLTX::PltxUnicodeString());
}

bool VXGeoPicture3D::IsEmpty() const
{
    const QZR::QZGeoGroundOverlay* overlay = GetEngine();
    return overlay && overlay->GetImagePath().IsEmpty();
}
