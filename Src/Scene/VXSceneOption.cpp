/*
 * Implements the scene's display switches: each script property is a getter/setter pair, and most
 * pairs go through two templates that take a scene member-function pointer, fetch that engine part
 * and read or set its visibility. The grid-label pair instead uses the latitude/longitude grid's
 * own label flag. Nothing is cached: every access asks the scene link for the engine scene again.
 * As a result, a switch follows the current engine scene and falls back to false or no effect as
 * soon as the scene detaches.
 */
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
    using S = VXSceneOption;
    // Registers nine properties. Every name here is what page scripts use, so renaming one breaks
    // existing pages even though the C++ method keeps working.
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("IsLatLonGridVisible", &S::IsLatLonGridVisible, &S::SetLatLonGridVisible);
            r.GetSet("IsLatLonGridTextVisible",
                     &S::IsLatLonGridTextVisible,
                     &S::SetLatLonGridTextVisible);
            r.GetSet("IsAtmosphereVisible", &S::IsAtmosphereVisible, &S::SetAtmosphereVisible);
            r.GetSet("IsStarVisible", &S::IsStarVisible, &S::SetStarVisible);
            r.GetSet(
                "IsControlPlaneVisible", &S::IsControlPlaneVisible, &S::SetControlPlaneVisible);
            r.GetSet("IsScaleVisible", &S::IsScaleVisible, &S::SetScaleVisible);
            r.GetSet("IsStatusBarVisible", &S::IsStatusBarVisible, &S::SetStatusBarVisible);
            r.GetSet("IsProcessBarVisible", &S::IsProcessBarVisible, &S::SetProcessBarVisible);
            r.GetSet("IsOceanVisible", &S::IsOceanVisible, &S::SetOceanVisible);
        });
}

VXSceneOption::~VXSceneOption() = default;

// Part is deduced from the getter's return type, so one template serves every engine part that has
// IsVisible. A getter with another signature will not bind.
template <class Part> bool VXSceneOption::IsPartVisible(Part* (QZScene3D::*getPart)() const) const
{
    // Read on each call rather than stored, so a Detach between two accesses is seen at once.
    const QZScene3D* scene = m_scene.GetQZScene3D();
    const Part* part = scene ? (scene->*getPart)() : nullptr;
    return part && part->IsVisible();
}

template <class Part>
void VXSceneOption::SetPartVisible(Part* (QZScene3D::*getPart)() const, bool visible)
{
    // The getter is const yet returns a non-const part, which is why visibility can be set through
    // a const scene pointer.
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
    // Reads the grid's label flag, a separate flag from the one IsLatLonGridVisible reads; it is
    // false only when the grid is missing or its labels are off.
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

// The script name says "Process" while the engine part is the progress bar; both names must stay
// as they are.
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

// Like every setter here, it requests no redraw itself.
void VXSceneOption::SetOceanVisible(bool visible)
{
    SetPartVisible(&QZScene3D::GetOcean, visible);
}
