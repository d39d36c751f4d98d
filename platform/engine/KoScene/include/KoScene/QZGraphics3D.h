#pragma once

#include <KoBase/QZObject.h>
#include <KoBase3D/QZMatrix4d.h>
#include <KoBase3D/QZVector3d.h>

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

    // Projection and capability.
    /// True when the device can draw with the system's render system (see
    /// `SetRenderSystemUnsupported`).
    virtual bool IsRenderSystemSupported() const;
    /// Puts a world (Cartesian) position on the screen: the view-projection matrix, then the
    /// divide by w; x and y in device pixels, z the depth. A position at w 0 gives infinities or
    /// NaN, as the divide does.
    void Project(const QZVector3d& world, QZVector3d& screen) const;
    /// The view-projection matrix that `Project` uses; the identity when made.
    void SetViewProjection(const QZMatrix4d& matrix) { m_viewProjection = matrix; }
    const QZMatrix4d& GetViewProjection() const { return m_viewProjection; }
    /// Makes every device report an unsupported render system (true) or a supported one
    /// (false); for tests.
    static void SetRenderSystemUnsupported(bool unsupported);

private:
    bool m_released = false;
    QZMatrix4d m_viewProjection;
};

} // namespace QZR
