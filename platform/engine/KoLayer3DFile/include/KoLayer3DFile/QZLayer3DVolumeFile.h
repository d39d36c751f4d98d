#pragma once

#include <KoScene/QZLayer3D.h>
#include <memory>

namespace QZR
{
class QZHypsometricSetting;
class QZVolume;

/// A layer of volume data (kind 21), drawn from a stack of textures: its volume (the body the
/// textures fill), the heights it is drawn between, the range of its data values and the
/// hypsometric setting it is coloured by.
class QZLayer3DVolumeFile : public QZLayer3D
{
public:
    /// Kind of volume layers.
    static constexpr int kKind = 21;

    QZLayer3DVolumeFile();
    ~QZLayer3DVolumeFile() override;

    /// Heights in metres the layer is drawn between; 0 when made.
    double GetTop() const { return m_top; }
    void SetTop(double top) { m_top = top; }
    double GetBottom() const { return m_bottom; }
    void SetBottom(double bottom) { m_bottom = bottom; }
    /// The smallest and largest data value ("ovl:MinValue" and "ovl:MaxValue" of the
    /// configuration); 0 before.
    double GetMinValue() const;
    double GetMaxValue() const;
    /// Copies the setting into the layer's own (null removes it); the caller keeps the one it
    /// gave. Recorded in the call journal.
    void SetHypsometricSetting(const QZHypsometricSetting* setting);
    /// The layer's copy of the last setting given; null before (or after null was given).
    const QZHypsometricSetting* GetHypsometricSetting() const { return m_hypsometric.get(); }
    /// The layer's volume, which it owns; never null.
    QZVolume* GetVolume() const { return m_volume.get(); }
    /// Empties the volume (bounds, heights and textures). Recorded in the call journal.
    void ClearVolume();

protected:
    void ReadConfigue(QZMarkup& markup) override;

private:
    double m_top = 0.0;
    double m_bottom = 0.0;
    double m_minValue = 0.0;
    double m_maxValue = 0.0;
    std::unique_ptr<QZHypsometricSetting> m_hypsometric;
    std::unique_ptr<QZVolume> m_volume;
};

/// Reads "ovl:MinValue" and "ovl:MaxValue" of a configuration loaded in `markup` (searched from
/// its first child) into `minValue` and `maxValue`; a missing one leaves its value.
void ReadDataRange(QZMarkup& markup, double& minValue, double& maxValue);

} // namespace QZR
