#include "Geometry3D/VXGeoPicture3D.h"

#include "Services/DownloadCache.h"

#include <KoGeometry3D/QZGeoGroundOverlay.h>
#include <KoToolkit/QZLogFile.h>

VXGeoPicture3D::VXGeoPicture3D()
{
    using P = VXGeoPicture3D;
    registerClassMembers<P>(
        [](auto& r)
        {
            r.GetSet("Height", &P::GetHeight, &P::SetHeight);
            r.GetSet("Width", &P::GetWidth, &P::SetWidth);
            r.GetSet("DataName", &P::GetDataName, &P::SetDataName);
            r.Method("FromImageFile", &P::FromImageFile);
        });
    SetQZGeometry(new QZR::QZGeoGroundOverlay());
}

double VXGeoPicture3D::GetHeight() const
{
    const QZR::QZGeoGroundOverlay* overlay = Overlay();
    return overlay ? overlay->GetHeight() : 0;
}

void VXGeoPicture3D::SetHeight(double height)
{
    if (QZR::QZGeoGroundOverlay* overlay = Overlay())
        overlay->SetHeight(height);
}

double VXGeoPicture3D::GetWidth() const
{
    const QZR::QZGeoGroundOverlay* overlay = Overlay();
    return overlay ? overlay->GetWidth() : 0;
}

void VXGeoPicture3D::SetWidth(double width)
{
    if (QZR::QZGeoGroundOverlay* overlay = Overlay())
        overlay->SetWidth(width);
}

void VXGeoPicture3D::FromImageFile(const std::string& address)
{
    QZR::QZGeoGroundOverlay* overlay = Overlay();
    if (!overlay)
        return;
    const PLTX::PltxUnicodeString path = DownloadToCache(address);
    // A failed load leaves the picture as it was rather than without its image.
    if (path.IsEmpty())
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("FromImageFile: no file for the address"));
        return;
    }
    if (!overlay->SetImagePath(path))
        QZ_LOG(300,
               PLTX::PltxUnicodeString("FromImageFile: not a picture the engine reads: ") + path);
}

bool VXGeoPicture3D::IsEmpty() const
{
    const QZR::QZGeoGroundOverlay* overlay = Overlay();
    return overlay && overlay->GetImagePath().IsEmpty();
}

bool VXGeoPicture3D::Fits(const QZR::QZGeometry& geometry) const
{
    return dynamic_cast<const QZR::QZGeoGroundOverlay*>(&geometry) != nullptr;
}

QZR::QZGeoGroundOverlay* VXGeoPicture3D::Overlay() const
{
    return dynamic_cast<QZR::QZGeoGroundOverlay*>(GetQZGeometry());
}
