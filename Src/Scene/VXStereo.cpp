/*
 * Exposes the scene's stereo settings to the page as five properties, each resolved against the
 * engine scene at call time through the scene link. Enable and the two camera values go through
 * the generic Read and Write helpers. The two modes have their own accessors, which convert
 * between the engine's enum types and the page's integers.
 */
#include "Scene/VXStereo.h"

#include <KoScene/QZScene3D.h>

VXStereo::VXStereo(const SceneLink& scene) : m_scene(scene)
{
    using S = VXStereo;
    using E = QZR::QZScene3D;
    registerClassMembers<S>(
        [](auto& r)
        {
            // "Enable".
            r.GetSet("Enable", &S::Read<&E::IsStereoEnable>, &S::Write<&E::SetStereoEnable>);
            r.GetSet("StereoMode", &S::GetStereoMode, &S::SetStereoMode);
            r.GetSet("ParallaxMode", &S::GetParallaxMode, &S::SetParallaxMode);
            // "CameraSeparation": in the engine's unit, passed unchanged.
            r.GetSet("CameraSeparation",
                     &S::Read<&E::GetCameraSeparation>,
                     &S::Write<&E::SetCameraSeparation>);
            // "CameraAngle": in the engine's unit, passed unchanged.
            r.GetSet("CameraAngle", &S::Read<&E::GetCameraAngle>, &S::Write<&E::SetCameraAngle>);
        });
}

VXStereo::~VXStereo() = default;

// A detached scene reads as mode 0, which cannot be told apart from an engine mode whose code is
// 0.
int VXStereo::GetStereoMode() const
{
    const QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    return scene ? static_cast<int>(scene->GetStereoMode()) : 0;
}

// The page's integer becomes the engine's mode code as it stands; while the scene is detached the
// write is dropped.
void VXStereo::SetStereoMode(int mode)
{
    if (QZR::QZScene3D* scene = m_scene.GetQZScene3D())
        scene->SetStereoMode(static_cast<QZR::StereoMode>(mode));
}

int VXStereo::GetParallaxMode() const
{
    const QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    return scene ? static_cast<int>(scene->GetParallaxMode()) : 0;
}

void VXStereo::SetParallaxMode(int mode)
{
    if (QZR::QZScene3D* scene = m_scene.GetQZScene3D())
        scene->SetParallaxMode(static_cast<QZR::ParallaxMode>(mode));
}
