#pragma once

#include "Base/EngineRows.h"
#include "Base/SceneLink.h"

#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>

namespace QZR
{
class QZAtmosphere;
}
class VXRectangle2D;

/// The page's view of the swipe settings of the scene's atmosphere (its visibility is a scene
/// option). The scene hands out a new one on every read, all over the same atmosphere, which each
/// reaches through the scene object; once the scene has detached reads give false or null and
/// writes do nothing.
class VXAtmosphere : public FB::JSAPIAuto, public EngineRows<VXAtmosphere, QZR::QZAtmosphere>
{
public:
    explicit VXAtmosphere(const SceneLink& scene = SceneLink());
    ~VXAtmosphere() override;

    /// "SwipeRegion": a new rectangle holding a copy of the swipe region; later changes to it
    /// reach the atmosphere only when it is written back. Null once detached; writing null
    /// changes nothing.
    boost::shared_ptr<VXRectangle2D> GetSwipeRegion() const;
    void SetSwipeRegion(const boost::shared_ptr<VXRectangle2D>& region);

    /// "SwipeEnabled": true while the atmosphere is drawn only inside its swipe region.

private:
    QZR::QZAtmosphere* GetQZAtmosphere() const;

    SceneLink m_scene;

    friend class EngineRows<VXAtmosphere, QZR::QZAtmosphere>;
    QZR::QZAtmosphere* GetEngine() const { return GetQZAtmosphere(); }
};
