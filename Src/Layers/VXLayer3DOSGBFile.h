#pragma once

#include "Base/EngineRows.h"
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
class VXLayer3DOSGBFile : public VXLayer3D,
                          public EngineRows<VXLayer3DOSGBFile, QZR::QZLayer3DOSGBFile>
{
public:
    // Rows read and write this class's engine object, not the base class's.
    using EngineRows<VXLayer3DOSGBFile, QZR::QZLayer3DOSGBFile>::Read;
    using EngineRows<VXLayer3DOSGBFile, QZR::QZLayer3DOSGBFile>::Write;

    VXLayer3DOSGBFile();
    ~VXLayer3DOSGBFile() override;

    // Script properties.
    /// "Exaggeration": the factor heights are exaggerated by.
    /// "LODRangeScale": the factor the detail levels' switching distances are scaled by.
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
    /// "MinDataValue": the lowest data value of the layer.
    /// "MaxDataValue": the highest data value of the layer.
    /// "HypsometricSetting": the kept setting object; null until one was set.
    boost::shared_ptr<VXHypsometricSetting> GetHypsometricSetting() const;
    /// Keeps the setting (see VXHypsometricSetting::Keep) and gives it to the engine layer; null
    /// or no engine layer changes nothing.
    void SetHypsometricSetting(const boost::shared_ptr<VXHypsometricSetting>& setting);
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

    friend class EngineRows<VXLayer3DOSGBFile, QZR::QZLayer3DOSGBFile>;
    QZR::QZLayer3DOSGBFile* GetEngine() const { return OSGBLayer(); }
};
