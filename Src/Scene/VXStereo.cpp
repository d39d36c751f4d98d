#include "Scene/VXStereo.h"

#include <KoScene/QZScene3D.h>

VXStereo::VXStereo(const SceneLink& scene) : m_scene(scene)
{
    using S = VXStereo;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("Enable", &S::GetEnable, &S::SetEnable);
            r.GetSet("StereoMode", &S::GetStereoMode, &S::SetStereoMode);
            r.GetSet("ParallaxMode", &S::GetParallaxMode, &S::SetParallaxMode);
            r.GetSet("CameraSeparation", &S::GetCameraSeparation, &S::SetCameraSeparation);
            r.GetSet("CameraAngle", &S::GetCameraAngle, &S::SetCameraAngle);
        });
}

VXStereo::~VXStereo() = default;

bool VXStereo::GetEnable() const
{
    const QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    return scene && scene->IsStereoEnable();
}

void VXStereo::SetEnable(bool enable)
{
    if (QZR::QZScene3D* scene = m_scene.GetQZScene3D())
        scene->SetStereoEnable(enable);
}

int VXStereo::GetStereoMode() const
{
    const QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    return scene ? static_cast<int>(scene->GetStereoMode()) : 0;
}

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

double VXStereo::GetCameraSeparation() const
{
    const QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    return scene ? scene->GetCameraSeparation() : 0.0;
}

void VXStereo::SetCameraSeparation(double separation)
{
    if (QZR::QZScene3D* scene = m_scene.GetQZScene3D())
        scene->SetCameraSeparation(separation);
}

double VXStereo::GetCameraAngle() const
{
    const QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    return scene ? scene->GetCameraAngle() : 0.0;
}

void VXStereo::SetCameraAngle(double angle)
{
    if (QZR::QZScene3D* scene = m_scene.GetQZScene3D())
        scene->SetCameraAngle(angle);
}
