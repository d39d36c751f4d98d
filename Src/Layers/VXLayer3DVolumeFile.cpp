/*
 * Gives the page's script object for a volume layer its data range, hypsometric setting and
 * drawing heights. Each getter narrows the base class's engine layer to the volume type through
 * VolumeLayer and returns -1 when that fails. Top and Bottom are written through the generic Write
 * rows, which reach the same layer via GetEngine. The hypsometric setting is held here and passed
 * on to the engine.
 */
#include "Layers/VXLayer3DVolumeFile.h"

#include "Layers/VXHypsometricSetting.h"

#include <KoLayer3DFile/QZLayer3DVolumeFile.h>

namespace
{
/// What the getters give without a volume layer.
constexpr double kNoValue = -1.0;
} // namespace

VXLayer3DVolumeFile::VXLayer3DVolumeFile()
{
    using S = VXLayer3DVolumeFile;
    using E = QZR::QZLayer3DVolumeFile;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Data values and colouring.
            r.Get("MinDataValue", &S::GetMinDataValue);
            r.Get("MaxDataValue", &S::GetMaxDataValue);
            r.GetSet("HypsometricSetting", &S::GetHypsometricSetting, &S::SetHypsometricSetting);
            // Heights.
            r.GetSet("Top", &S::GetTop, &S::Write<&E::SetTop>);
            r.GetSet("Bottom", &S::GetBottom, &S::Write<&E::SetBottom>);
        });
}

VXLayer3DVolumeFile::~VXLayer3DVolumeFile() = default;

QZR::QZLayer3DVolumeFile* VXLayer3DVolumeFile::VolumeLayer() const
{
    // Null when there is no engine layer or the layer is of another kind.
    return dynamic_cast<QZR::QZLayer3DVolumeFile*>(GetQZLayer3D());
}

double VXLayer3DVolumeFile::GetMinDataValue() const
{
    const QZR::QZLayer3DVolumeFile* layer = VolumeLayer();
    // A volume whose lowest value really is -1 reads the same as no volume layer.
    return layer ? layer->GetMinValue() : kNoValue;
}

double VXLayer3DVolumeFile::GetMaxDataValue() const
{
    const QZR::QZLayer3DVolumeFile* layer = VolumeLayer();
    return layer ? layer->GetMaxValue() : kNoValue;
}

boost::shared_ptr<VXHypsometricSetting> VXLayer3DVolumeFile::GetHypsometricSetting() const
{
    return m_hypsometricSetting;
}

void VXLayer3DVolumeFile::SetHypsometricSetting(
    const boost::shared_ptr<VXHypsometricSetting>& setting)
{
    QZR::QZLayer3DVolumeFile* layer = VolumeLayer();
    // A null setting or no volume layer returns before Keep, so the held setting stays unchanged.
    if (!setting || !layer)
        return;
    layer->SetHypsometricSetting(VXHypsometricSetting::Keep(m_hypsometricSetting, setting));
}

double VXLayer3DVolumeFile::GetTop() const
{
    const QZR::QZLayer3DVolumeFile* layer = VolumeLayer();
    return layer ? layer->GetTop() : kNoValue;
}

double VXLayer3DVolumeFile::GetBottom() const
{
    const QZR::QZLayer3DVolumeFile* layer = VolumeLayer();
    return layer ? layer->GetBottom() : kNoValue;
}
