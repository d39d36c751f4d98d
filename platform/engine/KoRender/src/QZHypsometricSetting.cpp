/*
 * Copies interval, opacity, display mode, visible range, line colour and colour dictionary from
 * another setting.
 */
#include <KoRender/QZHypsometricSetting.h>

namespace QZR
{
QZHypsometricSetting::QZHypsometricSetting() = default;

QZHypsometricSetting::~QZHypsometricSetting() = default;

void QZHypsometricSetting::CopyFrom(const QZHypsometricSetting& other)
{
    // Copying onto itself returns at once.
    if (&other == this)
        return;
    m_interval = other.m_interval;
    m_opacity = other.m_opacity;
    m_displayMode = other.m_displayMode;
    m_minVisible = other.m_minVisible;
    m_maxVisible = other.m_maxVisible;
    m_linesColor = other.m_linesColor;
    m_colorDict = other.m_colorDict;
}

} // namespace QZR
