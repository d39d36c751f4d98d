#pragma once

#include "Scene/SceneLink.h"

#include <firebreath/JSAPIAuto.h>

/// The page's one-shot camera flights on its scene, reached through the scene's
/// "FlyingOperator". It reaches the engine scene through the scene object, so once the scene
/// has detached it touches nothing.
class VXFlyingOperator : public FB::JSAPIAuto
{
public:
    /// An operator on the scene (on none when the link is empty).
    explicit VXFlyingOperator(const SceneLink& scene = SceneLink());
    ~VXFlyingOperator() override;

    /// The engine scene the flights move; null before the scene attached and after it detached.
    QZR::QZScene3D* GetQZScene3D() const { return m_scene.GetQZScene3D(); }

private:
    SceneLink m_scene;
};
