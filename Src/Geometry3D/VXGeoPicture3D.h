#pragma once

#include "Base/EngineRows.h"
#include "Geometry3D/VXGeometry3D.h"

#include <string>

namespace QZR
{
class QZGeoGroundOverlay;
}

/// A picture laid on the ground (type 1202) over an engine QZGeoGroundOverlay, which a new
/// wrapper makes and owns, with the engine's default size and no image. "DataName" is a text
/// that only this wrapper keeps.
class VXGeoPicture3D : public VXGeometry3D,
                       public EngineRows<VXGeoPicture3D, QZR::QZGeoGroundOverlay>
{
public:
    // Rows read and write this class's engine object, not the base class's.
    using EngineRows<VXGeoPicture3D, QZR::QZGeoGroundOverlay>::Read;
    using EngineRows<VXGeoPicture3D, QZR::QZGeoGroundOverlay>::Write;

    VXGeoPicture3D();

    /// "Height": the picture's height, in the engine's units.
    /// The engine refuses a negative height; nothing is reported.
    /// "Width": the picture's width, in the engine's units.
    /// The engine refuses a negative width; nothing is reported.
    /// "DataName": the name of the data the picture came from ("" for a picture made by the page).
    std::string GetDataName() const { return m_dataName; }
    void SetDataName(const std::string& name) { m_dataName = name; }
    /// Loads the image that the web address names, through the download cache. When it cannot
    /// be fetched or is no image the engine can read, the picture keeps the image it had.
    void FromImageFile(const std::string& address);

    /// True while the picture has no image.
    bool IsEmpty() const override;

protected:
    bool Fits(const QZR::QZGeometry& geometry) const override;

private:
    QZR::QZGeoGroundOverlay* Overlay() const;

    std::string m_dataName;

    friend class EngineRows<VXGeoPicture3D, QZR::QZGeoGroundOverlay>;
    QZR::QZGeoGroundOverlay* GetEngine() const { return Overlay(); }
};
