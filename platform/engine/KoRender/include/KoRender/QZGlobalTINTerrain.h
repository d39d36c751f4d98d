#pragma once

#include <KoBase/QZObject.h>
#include <KoRender/QZHypsometricSetting.h>

namespace QZR
{
/// The globe-wide triangulated terrain of a scene, coloured by its own hypsometric setting. The
/// scene makes it and deletes it with itself.
class QZGlobalTINTerrain : public QZObject, public QZInstanceCounter<QZGlobalTINTerrain>
{
public:
    QZGlobalTINTerrain();
    ~QZGlobalTINTerrain() override;

    /// The terrain's own setting, which lives as long as the terrain; never null.
    QZHypsometricSetting* GetHypsometricSetting() { return &m_setting; }
    /// Copies the given setting into the terrain's own (null changes nothing); the caller keeps
    /// the one it gave. Recorded in the call journal.
    virtual void SetHypsometricSetting(const QZHypsometricSetting* setting);

private:
    QZHypsometricSetting m_setting;
};

} // namespace QZR
