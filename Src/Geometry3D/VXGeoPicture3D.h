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

    /// "Height": the picture's height, in coordinate units (see Units).
    /// The engine refuses a negative height; nothing is reported.
    /// "Width": the picture's width, in coordinate units (see Units).
    /// The engine refuses a negative width; nothing is reported.
    /// "DataName": the text the page set; "" for a new picture and for one from
    /// "onFetchPicture3DFinished" ("FromImageFile" does not set it). Only this wrapper keeps it.
    std::string GetDataName() const { return m_dataName; }
    void SetDataName(const std::string& name) { m_dataName = name; }
    /// Loads the image that the web address names, through the download cache. When it cannot
    /// be fetched or is no image the engine can read, the picture is left without an image
    /// ("IsEmpty" reads true) and the reason is logged; its size stays.
    void FromImageFile(const std::string& address);

    /// True while the picture has no image.
    bool IsEmpty() const override;

private:
    std::string m_dataName;
};
