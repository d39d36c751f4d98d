#pragma once

#include "Geometry3D/ShapeOf.h"

#include <KoGeometry3D/QZGeoGroundOverlay.h>
#include <string>

/// A picture laid on the ground (type 1202) over an engine QZGeoGroundOverlay, which a new
/// wrapper makes and owns, with the engine's default size and no image. "DataName" is a text
/// that only this wrapper keeps.
class VXGeoPicture3D : public ShapeOf<QZR::QZGeoGroundOverlay>
{
public:
    VXGeoPicture3D();

    /// "Height": the picture's height, in coordinate units (see Units): 0 for a new picture. A
    /// height still 0 when an image loads ("FromImageFile", or the fetch of
    /// "AsyncFetchPicture3D") takes the image's height in pixels; one set before stays, and a
    /// later image leaves it. The engine refuses a negative height or NaN; nothing is reported.
    /// "Width": the picture's width, in coordinate units (see Units): 0 for a new picture, and
    /// the image's width in pixels as "Height" takes its height. The engine refuses a negative
    /// width or NaN; nothing is reported.
    /// "DataName": the text the page set; "" for a new picture and for one from
    /// "onFetchPicture3DFinished" ("FromImageFile" does not set it). Only this wrapper keeps it.
    std::string GetDataName() const { return m_dataName; }
    void SetDataName(const std::string& name) { m_dataName = name; }
    /// Loads the image that the web address names, through the download cache. When it cannot
    /// be fetched or is no image the engine can read, the picture is left without an image
    /// ("IsEmpty" reads true) and the reason is logged; its size stays.
    void FromImageFile(const std::string& address);

    /// "IsEmpty": true while the picture has no image: a new picture reads true until
    /// "FromImageFile" loads one.
    bool IsEmpty() const override;

private:
    std::string m_dataName;
};
