#pragma once

#include "Layers/VXLayer3D.h"

#include <boost/shared_ptr.hpp>
#include <vector>

namespace QZR
{
class QZLayer3DOSGBFile;
}

class VXGeoStyle3D;
class VXHypsometricSetting;

/// The page's object of an oblique-photography model layer (type 15): every script name of
/// VXLayer3D, then the model settings of its own. Without an oblique-photography engine layer
/// the getters give 0, false or the kept objects and the setters do nothing.
class VXLayer3DOSGBFile : public VXLayer3D
{
public:
    VXLayer3DOSGBFile();
    ~VXLayer3DOSGBFile() override;

    // Script properties.
    /// "Exaggeration": the factor heights are exaggerated by.
    float GetExaggeration() const;
    void SetExaggeration(float exaggeration);
    /// "LODRangeScale": the factor the detail levels' switching distances are scaled by.
    double GetLODRangeScale() const;
    void SetLODRangeScale(double scale);
    /// "IsSelectClampToObject": true unless the engine's clamp mode is 2; true sends mode 1,
    /// false mode 2.
    bool GetIsSelectClampToObject() const;
    void SetIsSelectClampToObject(bool clamp);
    /// "ConstantPolygonOffset": the constant depth offset of the layer's faces.
    float GetConstantPolygonOffset() const;
    void SetConstantPolygonOffset(float offset);
    /// "SlopeScalePolygonOffset": the slope-scaled depth offset of the layer's faces.
    float GetSlopeScalePolygonOffset() const;
    void SetSlopeScalePolygonOffset(float offset);
    /// "TransparentSorting": whether transparent faces are sorted before drawing.
    bool GetTransparentSorting() const;
    void SetTransparentSorting(bool sorting);
    /// "MinDataValue": the lowest data value of the layer.
    double GetMinDataValue() const;
    /// "MaxDataValue": the highest data value of the layer.
    double GetMaxDataValue() const;
    /// "HypsometricSetting": the kept setting object; null until one was set.
    boost::shared_ptr<VXHypsometricSetting> GetHypsometricSetting() const;
    /// Keeps the setting (see VXHypsometricSetting::Keep) and gives it to the engine layer; null
    /// or no engine layer changes nothing.
    void SetHypsometricSetting(const boost::shared_ptr<VXHypsometricSetting>& setting);
    /// The oblique-photography registration of the name, which replaces the layer's.
    double GetSelectionFiltrateByTransparency() const;
    void SetSelectionFiltrateByTransparency(double filter);
    /// "Style": the kept style object (made with the wrapper); only kept, never sent to the
    /// engine.
    boost::shared_ptr<VXGeoStyle3D> GetStyle() const;
    /// A style that holds an engine style replaces the kept one; anything else is ignored.
    void SetStyle(const boost::shared_ptr<VXGeoStyle3D>& style);

    // Script methods.
    /// Shows or hides the objects with the identifiers.
    void SetObjectsVisible(const std::vector<int>& ids, bool visible);

private:
    QZR::QZLayer3DOSGBFile* OSGBLayer() const;

    boost::shared_ptr<VXHypsometricSetting> m_hypsometricSetting;
    boost::shared_ptr<VXGeoStyle3D> m_style;
};
