/*
 * Stores the field of view and the near and far distances exactly as given, without range checks
 * or ordering of near against far.
 */
#include <KoRender/QZFrustum.h>

namespace QZR
{
QZFrustum::QZFrustum() = default;

QZFrustum::~QZFrustum() = default;

double QZFrustum::GetFov() const
{
    return m_fov;
}

void QZFrustum::SetFov(double fov)
{
    m_fov = fov;
}

void QZFrustum::SetNearDist(double distance)
{
    m_near = distance;
}

void QZFrustum::SetFarDist(double distance)
{
    m_far = distance;
}

} // namespace QZR
