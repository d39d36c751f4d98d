/*
 * Reaches the engine scene through a weak link to the scene object, giving null once that object
 * is gone or detached.
 */
#include "Base/SceneLink.h"

QZR::QZScene3D* SceneLink::GetQZScene3D() const
{
    const boost::shared_ptr<const SceneHost> scene = m_scene.lock();
    return scene ? scene->GetQZScene3D() : nullptr;
}

QZR::QZSceneEditorWnd* SceneLink::GetSceneEditorWnd() const
{
    const boost::shared_ptr<const SceneHost> scene = m_scene.lock();
    return scene && scene->GetQZScene3D() ? scene->GetSceneEditorWnd() : nullptr;
}
