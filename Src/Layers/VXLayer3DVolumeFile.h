#pragma once

#include "Base/EngineRows.h"
#include "Layers/VXLayer3D.h"

#include <boost/shared_ptr.hpp>

namespace QZR
{
class QZLayer3DVolumeFile;
}

class VXHypsometricSetting;

/// The page's object of a volume layer (type 21): every script name of VXLayer3D, then the
/// volume settings of its own. Without a volume engine layer the getters give -1 (the
/// hypsometric setting its kept object) and the setters do nothing.
class VXLayer3DVolumeFile : public VXLayer3D,
                            public EngineRows<VXLayer3DVolumeFile, QZR::QZLayer3DVolumeFile>
{
public:
    // Rows read and write this class's engine object, not the base class's.
    using EngineRows<VXLayer3DVolumeFile, QZR::QZLayer3DVolumeFile>::Read;
    using EngineRows<VXLayer3DVolumeFile, QZR::QZLayer3DVolumeFile>::Write;

    VXLayer3DVolumeFile();
    ~VXLayer3DVolumeFile() override;

    // Script properties.
    /// "MinDataValue": the lowest data value of the volume.
    double GetMinDataValue() const;
    /// "MaxDataValue": the highest data value of the volume.
    double GetMaxDataValue() const;
    /// "HypsometricSetting": the kept setting object; null until one was set.
    boost::shared_ptr<VXHypsometricSetting> GetHypsometricSetting() const;
    /// Keeps the setting (see VXHypsometricSetting::Keep) and gives it to the engine layer; null
    /// or no engine layer changes nothing.
    void SetHypsometricSetting(const boost::shared_ptr<VXHypsometricSetting>& setting);
    /// Heights in metres the layer is drawn between.
    double GetTop() const;
    /// "Bottom": the height the volume is drawn from, in metres.
    double GetBottom() const;

private:
    QZR::QZLayer3DVolumeFile* VolumeLayer() const;

    boost::shared_ptr<VXHypsometricSetting> m_hypsometricSetting;

    friend class EngineRows<VXLayer3DVolumeFile, QZR::QZLayer3DVolumeFile>;
    QZR::QZLayer3DVolumeFile* GetEngine() const { return VolumeLayer(); }
};
