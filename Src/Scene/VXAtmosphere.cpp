/*
 * Gives the page the swipe switch and the swipe region of the scene's atmosphere. Each call looks
 * the atmosphere up again through the scene link, so a wrapper kept after the scene detaches
 * simply finds nothing. The switch is read and written on the engine directly, and the region
 * travels as a copied rectangle.
 */
#include "Scene/VXAtmosphere.h"

#include "Geometry/VXRectangle2D.h"

#include <KoRender/QZAtmosphere.h>
#include <KoScene/QZScene3D.h>
#include <boost/make_shared.hpp>

VXAtmosphere::VXAtmosphere(const SceneLink& scene) : m_scene(scene)
{
    using S = VXAtmosphere;
    using E = QZR::QZAtmosphere;
    registerClassMembers<S>(
        [](auto& r)
        {
            // "SwipeEnabled": true while the atmosphere is drawn only inside its swipe region.
            r.GetSet(
                "SwipeEnabled", &S::Read<&E::GetScissorEnable>, &S::Write<&E::SetScissorEnable>);
            r.GetSet("SwipeRegion", &S::GetSwipeRegion, &S::SetSwipeRegion);
        });
}

VXAtmosphere::~VXAtmosphere() = default;

// No atmosphere pointer is kept; each call finds it through the link and so follows the scene's
// detach.
QZR::QZAtmosphere* VXAtmosphere::GetQZAtmosphere() const
{
    QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    return scene ? scene->GetAtmosphere() : nullptr;
}

boost::shared_ptr<VXRectangle2D> VXAtmosphere::GetSwipeRegion() const
{
    const QZR::QZAtmosphere* atmosphere = GetQZAtmosphere();
    if (!atmosphere)
        return {};
    return boost::make_shared<VXRectangle2D>(atmosphere->GetScissorBox());
}

void VXAtmosphere::SetSwipeRegion(const boost::shared_ptr<VXRectangle2D>& region)
{
    QZR::QZAtmosphere* atmosphere = GetQZAtmosphere();
    if (atmosphere && region)
        atmosphere->SetScissorBox(region->GetValue());
}
