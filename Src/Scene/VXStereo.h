#pragma once

#include "Base/EngineRows.h"
#include "Base/SceneLink.h"

#include <firebreath/JSAPIAuto.h>

/// The page's view of the scene's stereo settings. Modes are the engine's stereo and parallax
/// codes, passed unchanged both ways. It reaches the engine scene through the scene object; once
/// the scene has detached reads give false or 0 and writes do nothing.
class VXStereo : public FB::JSAPIAuto, public EngineRows<VXStereo, QZR::QZScene3D>
{
public:
    explicit VXStereo(const SceneLink& scene = SceneLink());
    ~VXStereo() override;

    /// "Enable": whether the scene is drawn in stereo.
    /// "StereoMode": the engine's stereo-mode code.
    int GetStereoMode() const;
    void SetStereoMode(int mode);
    /// "ParallaxMode": the engine's parallax-mode code.
    int GetParallaxMode() const;
    void SetParallaxMode(int mode);

    /// "CameraSeparation": in the engine's unit, passed unchanged.
    /// "CameraAngle": in the engine's unit, passed unchanged.

private:
    SceneLink m_scene;

    friend class EngineRows<VXStereo, QZR::QZScene3D>;
    QZR::QZScene3D* GetEngine() const { return m_scene.GetQZScene3D(); }
};
