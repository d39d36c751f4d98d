/*
 * Keeps a copy of the hypsometric setting it is given; every call is journalled, and null leaves
 * the setting unchanged.
 */
#include <KoBase/QZCallJournal.h>
#include <KoRender/QZGlobalTINTerrain.h>

namespace QZR
{
QZGlobalTINTerrain::QZGlobalTINTerrain() = default;

QZGlobalTINTerrain::~QZGlobalTINTerrain() = default;

void QZGlobalTINTerrain::SetHypsometricSetting(const QZHypsometricSetting* setting)
{
    QZCallJournal::Record("QZGlobalTINTerrain::SetHypsometricSetting");
    if (setting)
        m_setting.CopyFrom(*setting);
}

} // namespace QZR
