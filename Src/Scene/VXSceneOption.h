#pragma once

#include "Base/SceneLink.h"

#include <firebreath/JSAPIAuto.h>

/// The page's display switches of the scene: the latitude/longitude grid and its labels, the
/// atmosphere, the stars, the control plane, the scale bar, the status bar, the progress bar
/// and the ocean. Each access asks the engine scene, reached through the scene object, for the
/// part; once the scene has detached every switch reads false and writing it does nothing.
class VXSceneOption : public FB::JSAPIAuto
{
public:
    explicit VXSceneOption(const SceneLink& scene = SceneLink());
    ~VXSceneOption() override;

    /// "IsLatLonGridVisible": whether the longitude and latitude grid is drawn; false while
    /// detached.
    bool IsLatLonGridVisible() const;
    void SetLatLonGridVisible(bool visible);
    /// Switches only the grid's labels.
    bool IsLatLonGridTextVisible() const;
    void SetLatLonGridTextVisible(bool visible);
    /// "IsAtmosphereVisible": whether the atmosphere is drawn.
    bool IsAtmosphereVisible() const;
    void SetAtmosphereVisible(bool visible);
    /// "IsStarVisible": whether the stars are drawn.
    bool IsStarVisible() const;
    void SetStarVisible(bool visible);
    /// "IsControlPlaneVisible": whether the navigation control is drawn.
    bool IsControlPlaneVisible() const;
    void SetControlPlaneVisible(bool visible);
    /// "IsScaleVisible": whether the scale bar is drawn.
    bool IsScaleVisible() const;
    void SetScaleVisible(bool visible);
    /// "IsStatusBarVisible": whether the status bar is drawn.
    bool IsStatusBarVisible() const;
    void SetStatusBarVisible(bool visible);
    /// "IsProcessBarVisible": whether the loading progress bar is drawn.
    bool IsProcessBarVisible() const;
    void SetProcessBarVisible(bool visible);
    /// "IsOceanVisible": whether the ocean is drawn.
    bool IsOceanVisible() const;
    void SetOceanVisible(bool visible);

private:
    /// Visibility of the part the scene's getter gives; false without scene or part.
    template <class Part> bool IsPartVisible(Part* (QZR::QZScene3D::*getPart)() const) const;
    /// Shows or hides the part the scene's getter gives; nothing without scene or part.
    template <class Part>
    void SetPartVisible(Part* (QZR::QZScene3D::*getPart)() const, bool visible);

    SceneLink m_scene;
};
