#include <KoScene/QZKmlFeature3D.h>

namespace QZR
{
QZKmlFeature3D::QZKmlFeature3D() = default;

QZKmlFeature3D::~QZKmlFeature3D() = default;

int QZKmlFeature3D::GetID() const
{
    return m_renderFeature ? m_renderFeature->GetID() : -1;
}

bool QZKmlFeature3D::SetGeometry(const QZGeometry* geometry)
{
    if (!geometry)
        return false;
    return MakeRenderFeature()->SetGeometry(geometry);
}

QZRenderFeature* QZKmlFeature3D::MakeRenderFeature()
{
    if (!m_renderFeature)
        m_renderFeature.emplace();
    return &*m_renderFeature;
}

void QZKmlFeature3D::SetCamera(const QZCameraState* camera)
{
    if (camera)
        m_camera = std::make_unique<QZCameraState>(*camera);
    else
        m_camera.reset();
}

} // namespace QZR
