#pragma once

#include <KoBase/QZObject.h>

namespace QZR
{
/// The graphics device of an engine root; the root makes it when it is initialised and
/// deletes it with itself.
class QZGraphics3D : public QZObject, public QZInstanceCounter<QZGraphics3D>
{
public:
    QZGraphics3D();
    ~QZGraphics3D() override;

    /// Frees the device's resources; the object stays until its root goes. Recorded in the call
    /// journal.
    virtual void Release();
    /// True once Release has run.
    bool IsReleased() const { return m_released; }

private:
    bool m_released = false;
};

} // namespace QZR
