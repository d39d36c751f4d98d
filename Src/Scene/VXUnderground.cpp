#include "Scene/VXUnderground.h"

#include <KoRender/QZUnderground.h>
#include <KoScene/QZScene3D.h>

VXUnderground::VXUnderground(const SceneLink& scene) : m_scene(scene)
{
    using U = VXUnderground;
    registerClassMembers<U>(
        [](auto& r)
        {
            r.GetSet("IsVisible", &U::IsVisible, &U::SetVisible);
            r.GetSet("Depth", &U::GetDepth, &U::SetDepth);
        });
}

VXUnderground::~VXUnderground() = default;

QZR::QZUnderground* VXUnderground::GetQZUnderground() const
{
    QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    return scene ? scene->GetUnderground() : nullptr;
}

bool VXUnderground::IsVisible() const
{
    const QZR::QZUnderground* underground = GetQZUnderground();
    return underground && underground->IsVisible();
}

void VXUnderground::SetVisible(bool visible)
{
    if (QZR::QZUnderground* underground = GetQZUnderground())
        underground->SetVisible(visible);
}

double VXUnderground::GetDepth() const
{
    const QZR::QZUnderground* underground = GetQZUnderground();
    return underground ? underground->GetDepth() : 0.0;
}

void VXUnderground::SetDepth(double depth)
{
    if (QZR::QZUnderground* underground = GetQZUnderground())
        underground->SetDepth(depth);
}
