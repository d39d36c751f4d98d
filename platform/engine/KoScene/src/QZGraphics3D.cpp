/*
 * Keeps one process-wide flag, set by SetRenderSystemUnsupported and read through any instance by
 * IsRenderSystemSupported, and projects world points through the view-projection matrix.
 */
#include <KoBase/QZCallJournal.h>
#include <KoBase3D/QZVector4d.h>
#include <KoScene/QZGraphics3D.h>
#include <atomic>

namespace QZR
{
namespace
{
std::atomic<bool> g_renderSystemUnsupported{false};
}

QZGraphics3D::QZGraphics3D() = default;

QZGraphics3D::~QZGraphics3D() = default;

void QZGraphics3D::Release()
{
    QZCallJournal::Record("QZGraphics3D::Release");
    m_released = true;
}

bool QZGraphics3D::IsRenderSystemSupported() const
{
    return !g_renderSystemUnsupported.load();
}

void QZGraphics3D::Project(const QZVector3d& world, QZVector3d& screen) const
{
    const QZVector4d clip = m_viewProjection.Transform(QZVector4d(world.x, world.y, world.z, 1.0));
    // Perspective divide by w: a clip x of 1 with w of 2 lands at screen x 0.5.
    screen = QZVector3d(clip.x / clip.w, clip.y / clip.w, clip.z / clip.w);
}

void QZGraphics3D::SetRenderSystemUnsupported(bool unsupported)
{
    g_renderSystemUnsupported.store(unsupported);
}

} // namespace QZR
