#pragma once

#include "Base/SceneLink.h"

#include <firebreath/JSAPIAuto.h>

namespace QZR
{
class QZUnderground;
}

/// The page's view of the scene's underground: its visibility and depth. The scene hands out a
/// new one on every read, all over the same underground, which each reaches through the scene
/// object; once the scene has detached reads give false or 0 and writes do nothing.
class VXUnderground : public FB::JSAPIAuto
{
public:
    explicit VXUnderground(const SceneLink& scene = SceneLink());
    ~VXUnderground() override;

    /// "IsVisible": whether the view below the ground is on.
    bool IsVisible() const;
    void SetVisible(bool visible);
    /// "Depth": in the engine's unit, passed unchanged.
    double GetDepth() const;
    void SetDepth(double depth);

private:
    QZR::QZUnderground* GetQZUnderground() const;

    SceneLink m_scene;
};
