#pragma once

#include "Base/EngineRows.h"
#include "Base/SceneLink.h"

#include <firebreath/JSAPIAuto.h>

namespace QZR
{
class QZUnderground;
}

/// The page's view of the scene's underground: its visibility and depth. The scene hands out a
/// new one on every read, all over the same underground, which each reaches through the scene
/// object; once the scene has detached reads give false or 0 and writes do nothing.
class VXUnderground : public FB::JSAPIAuto, public EngineRows<VXUnderground, QZR::QZUnderground>
{
public:
    explicit VXUnderground(const SceneLink& scene = SceneLink());
    ~VXUnderground() override;

    /// "IsVisible": whether the view below the ground is on.

    /// "Depth": in the engine's unit, passed unchanged.

private:
    QZR::QZUnderground* GetQZUnderground() const;

    SceneLink m_scene;

    friend class EngineRows<VXUnderground, QZR::QZUnderground>;
    QZR::QZUnderground* GetEngine() const { return GetQZUnderground(); }
};
