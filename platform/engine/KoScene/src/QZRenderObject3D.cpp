/*
 * Stores a 3D render object's visible distance, update state and layer id, read back unchanged.
 * The other members are defaults. SetGeometry takes nothing and reports false. The feature,
 * camera, related object and description getters give null or an empty string. The camera,
 * description and container setters ignore their arguments.
 */
#include <KoScene/QZRenderObject3D.h>

namespace QZR
{
QZRenderObject3D::QZRenderObject3D() = default;

QZRenderObject3D::~QZRenderObject3D() = default;

double QZRenderObject3D::GetVisibleDistance() const
{
    return m_visibleDistance;
}

void QZRenderObject3D::SetVisibleDistance(double distance)
{
    m_visibleDistance = distance;
}

bool QZRenderObject3D::GetUpdateState() const
{
    return m_updateState;
}

void QZRenderObject3D::SetUpdateState(bool update)
{
    m_updateState = update;
}

int QZRenderObject3D::GetLayerID() const
{
    return m_layerId;
}

void QZRenderObject3D::SetLayerID(int id)
{
    m_layerId = id;
}

bool QZRenderObject3D::SetGeometry(const QZGeometry*)
{
    return false;
}

QZRenderFeature* QZRenderObject3D::GetRenderFeature()
{
    return nullptr;
}

const QZCameraState* QZRenderObject3D::GetCamera() const
{
    return nullptr;
}

void QZRenderObject3D::SetCamera(const QZCameraState*) {}

PLTX::PltxUnicodeString QZRenderObject3D::GetDescription() const
{
    return PLTX::PltxUnicodeString();
}

void QZRenderObject3D::SetDescription(PLTX::PltxUnicodeString) {}

void QZRenderObject3D::SetContainer(QZKmlContainer3D*) {}

QZRenderObject3D* QZRenderObject3D::GetRelatedObject() const
{
    return nullptr;
}

} // namespace QZR
