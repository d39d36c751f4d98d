#pragma once

#include "Base/SceneLink.h"

#include <firebreath/JSAPIAuto.h>

/// The page's view of the scene's stereo settings. Modes are the engine's stereo and parallax
/// codes, passed unchanged both ways. It reaches the engine scene through the scene object; once
/// the scene has detached reads give false or 0 and writes do nothing.
class VXStereo : public FB::JSAPIAuto
{
public:
    explicit VXStereo(const SceneLink& scene = SceneLink());
    ~VXStereo() override;

    /// "Enable": whether the scene is drawn in stereo.
    bool GetEnable() const;
    void SetEnable(bool enable);
    /// "StereoMode": the engine's stereo-mode code.
    int GetStereoMode() const;
    void SetStereoMode(int mode);
    /// "ParallaxMode": the engine's parallax-mode code.
    int GetParallaxMode() const;
    void SetParallaxMode(int mode);
    /// "CameraSeparation": in the engine's unit, passed unchanged.
    double GetCameraSeparation() const;
    void SetCameraSeparation(double separation);
    /// "CameraAngle": in the engine's unit, passed unchanged.
    double GetCameraAngle() const;
    void SetCameraAngle(double angle);

private:
    SceneLink m_scene;
};
