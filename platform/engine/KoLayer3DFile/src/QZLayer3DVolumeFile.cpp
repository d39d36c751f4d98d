/*
 * Implements the volume layer, which makes its volume in the constructor and keeps it for its
 * whole life. The data range is read from the configuration and read back under the configuration
 * lock. The hypsometric setting is copied into an owned object, as in the oblique layer.
 */
#include <KoBase/QZCallJournal.h>
#include <KoLayer3DFile/QZLayer3DVolumeFile.h>
#include <KoLayer3DFile/QZVolume.h>
#include <KoRender/QZHypsometricSetting.h>
#include <KoToolkit/QZMarkup.h>

namespace QZR
{
QZLayer3DVolumeFile::QZLayer3DVolumeFile()
    : QZLayer3D(kKind), m_volume(std::make_unique<QZVolume>())
{
}

QZLayer3DVolumeFile::~QZLayer3DVolumeFile() = default;

double QZLayer3DVolumeFile::GetMinValue() const
{
    auto lock = LockConfigue();
    return m_minValue;
}

double QZLayer3DVolumeFile::GetMaxValue() const
{
    auto lock = LockConfigue();
    return m_maxValue;
}

void QZLayer3DVolumeFile::SetHypsometricSetting(const QZHypsometricSetting* setting)
{
    QZCallJournal::Record("QZLayer3DVolumeFile::SetHypsometricSetting");
    if (!setting)
    {
        m_hypsometric.reset();
        return;
    }
    if (!m_hypsometric)
        m_hypsometric = std::make_unique<QZHypsometricSetting>();
    m_hypsometric->CopyFrom(*setting);
}

void QZLayer3DVolumeFile::ClearVolume()
{
    QZCallJournal::Record("QZLayer3DVolumeFile::ClearVolume");
    // Only the volume is emptied; the layer's own top and bottom keep their values.
    m_volume->Clear();
}

void QZLayer3DVolumeFile::ReadConfigue(QZMarkup& markup)
{
    ReadDataRange(markup, m_minValue, m_maxValue);
}

void ReadDataRange(QZMarkup& markup, double& minValue, double& maxValue)
{
    // Rewinding before each search lets the two elements appear in either order.
    markup.ResetChildPos();
    if (markup.FindChildElem(u"ovl:MinValue"))
        minValue = markup.GetChildData().ToDouble();
    markup.ResetChildPos();
    if (markup.FindChildElem(u"ovl:MaxValue"))
        maxValue = markup.GetChildData().ToDouble();
}

} // namespace QZR
