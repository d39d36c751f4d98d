/*
 * Exposes the scene's underground visibility and depth to the page; each access fetches the
 * underground anew from the engine scene, so once the scene link yields no scene, reads give zero
 * or false and writes are ignored.
 */
#include "Scene/VXUnderground.h"

#include <KoRender/QZUnderground.h>
#include <KoScene/QZScene3D.h>

VXUnderground::VXUnderground(const SceneLink& scene) : m_scene(scene)
{
    using S = VXUnderground;
    using E = QZR::QZUnderground;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("IsVisible", &S::Read<&E::IsVisible>, &S::Write<&E::SetVisible>);
            // "Depth": in the engine's unit, passed unchanged.
            r.GetSet("Depth", &S::Read<&E::GetDepth>, &S::Write<&E::SetDepth>);
        });
}

VXUnderground::~VXUnderground() = default;

QZR::QZUnderground* VXUnderground::GetQZUnderground() const
{
    QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    return scene ? scene->GetUnderground() : nullptr;
}
