#include "Scene/VXSceneOption.h"

#include <KoRender/QZAtmosphere.h>
#include <KoRender/QZControlPlane.h>
#include <KoRender/QZOcean.h>
#include <KoRender/QZProgressBar.h>
#include <KoRender/QZScale.h>
#include <KoRender/QZStar3D.h>
#include <KoScene/QZLatLongGrid.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZStatusBar.h>

using QZR::QZScene3D;

VXSceneOption::VXSceneOption(const SceneLink& scene) : m_scene(scene)
{
    using O = VXSceneOption;
    registerProperty("IsLatLonGridVisible",
                     FB::make_property(this, &O::IsLatLonGridVisible, &O::SetLatLonGridVisible));
    registerProperty(
        "IsLatLonGridTextVisible",
        FB::make_property(this, &O::IsLatLonGridTextVisible, &O::SetLatLonGridTextVisible));
    registerProperty("IsAtmosphereVisible",
                     FB::make_property(this, &O::IsAtmosphereVisible, &O::SetAtmosphereVisible));
    registerProperty("IsStarVisible",
                     FB::make_property(this, &O::IsStarVisible, &O::SetStarVisible));
    registerProperty(
        "IsControlPlaneVisible",
        FB::make_property(this, &O::IsControlPlaneVisible, &O::SetControlPlaneVisible));
    registerProperty("IsScaleVisible",
                     FB::make_property(this, &O::IsScaleVisible, &O::SetScaleVisible));
    registerProperty("IsStatusBarVisible",
                     FB::make_property(this, &O::IsStatusBarVisible, &O::SetStatusBarVisible));
    registerProperty("IsProcessBarVisible",
                     FB::make_property(this, &O::IsProcessBarVisible, &O::SetProcessBarVisible));
    registerProperty("IsOceanVisible",
                     FB::make_property(this, &O::IsOceanVisible, &O::SetOceanVisible));
}

VXSceneOption::~VXSceneOption() = default;

template <class Part> bool VXSceneOption::IsPartVisible(Part* (QZScene3D::*getPart)() const) const
{
    const QZScene3D* scene = m_scene.GetQZScene3D();
    const Part* part = scene ? (scene->*getPart)() : nullptr;
    return part && part->IsVisible();
}

template <class Part>
void VXSceneOption::SetPartVisible(Part* (QZScene3D::*getPart)() const, bool visible)
{
    const QZScene3D* scene = m_scene.GetQZScene3D();
    if (Part* part = scene ? (scene->*getPart)() : nullptr)
        part->SetVisible(visible);
}

bool VXSceneOption::IsLatLonGridVisible() const
{
    return IsPartVisible(&QZScene3D::GetLatLongGrid);
}

void VXSceneOption::SetLatLonGridVisible(bool visible)
{
    SetPartVisible(&QZScene3D::GetLatLongGrid, visible);
}

bool VXSceneOption::IsLatLonGridTextVisible() const
{
    const QZScene3D* scene = m_scene.GetQZScene3D();
    const QZR::QZLatLongGrid* grid = scene ? scene->GetLatLongGrid() : nullptr;
    return grid && grid->IsVisibleLatLongText();
}

void VXSceneOption::SetLatLonGridTextVisible(bool visible)
{
    const QZScene3D* scene = m_scene.GetQZScene3D();
    if (QZR::QZLatLongGrid* grid = scene ? scene->GetLatLongGrid() : nullptr)
        grid->SetVisibleLatLongText(visible);
}

bool VXSceneOption::IsAtmosphereVisible() const
{
    return IsPartVisible(&QZScene3D::GetAtmosphere);
}

void VXSceneOption::SetAtmosphereVisible(bool visible)
{
    SetPartVisible(&QZScene3D::GetAtmosphere, visible);
}

bool VXSceneOption::IsStarVisible() const
{
    return IsPartVisible(&QZScene3D::GetStar3D);
}

void VXSceneOption::SetStarVisible(bool visible)
{
    SetPartVisible(&QZScene3D::GetStar3D, visible);
}

bool VXSceneOption::IsControlPlaneVisible() const
{
    return IsPartVisible(&QZScene3D::GetControlPlane);
}

void VXSceneOption::SetControlPlaneVisible(bool visible)
{
    SetPartVisible(&QZScene3D::GetControlPlane, visible);
}

bool VXSceneOption::IsScaleVisible() const
{
    return IsPartVisible(&QZScene3D::GetScale);
}

void VXSceneOption::SetScaleVisible(bool visible)
{
    SetPartVisible(&QZScene3D::GetScale, visible);
}

bool VXSceneOption::IsStatusBarVisible() const
{
    return IsPartVisible(&QZScene3D::GetStatusBar);
}

void VXSceneOption::SetStatusBarVisible(bool visible)
{
    SetPartVisible(&QZScene3D::GetStatusBar, visible);
}

bool VXSceneOption::IsProcessBarVisible() const
{
    return IsPartVisible(&QZScene3D::GetProgressbar);
}

void VXSceneOption::SetProcessBarVisible(bool visible)
{
    SetPartVisible(&QZScene3D::GetProgressbar, visible);
}

bool VXSceneOption::IsOceanVisible() const
{
    return IsPartVisible(&QZScene3D::GetOcean);
}

void VXSceneOption::SetOceanVisible(bool visible)
{
    SetPartVisible(&QZScene3D::GetOcean, visible);
}
