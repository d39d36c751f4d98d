/*
 * Checks the scene-option wrapper: nine visibility switches, each tied to one engine part through
 * a lambda in the case table. Each switch must change only its own part, read back what the engine
 * shows, and, once the engine scene is gone, read false and switch nothing.
 */
#include "SceneFixture.h"

#include <KoRender/QZAtmosphere.h>
#include <KoRender/QZControlPlane.h>
#include <KoRender/QZOcean.h>
#include <KoRender/QZProgressBar.h>
#include <KoRender/QZScale.h>
#include <KoRender/QZStar3D.h>
#include <KoScene/QZLatLongGrid.h>
#include <KoScene/QZStatusBar.h>
#include <Scene/VXSceneOption.h>
#include <functional>
#include <gtest/gtest.h>

namespace
{
using namespace gavrona::testsupport;
using VXSceneOptionTest = SceneFixture;

TEST(VXSceneOptionNames, RegistersItsScriptNamesInOrder)
{
    // Names and kinds must appear in this order of registration.
    ExpectScriptNames(VXSceneOption(),
                      {
                          {"IsLatLonGridVisible", kGetSet},
                          {"IsLatLonGridTextVisible", kGetSet},
                          {"IsAtmosphereVisible", kGetSet},
                          {"IsStarVisible", kGetSet},
                          {"IsControlPlaneVisible", kGetSet},
                          {"IsScaleVisible", kGetSet},
                          {"IsStatusBarVisible", kGetSet},
                          {"IsProcessBarVisible", kGetSet},
                          {"IsOceanVisible", kGetSet},
                      });
}

TEST_F(VXSceneOptionTest, EachSwitchShowsAndHidesItsOwnPart)
{
    // The lambdas capture the raw engine scene pointer, so they can only be called while the
    // fixture's scene exists; the detached loop below does not call them.
    QZR::QZScene3D* scene = m_engineScene;
    const struct
    {
        const char* name;
        std::function<bool()> engineVisible;
    } cases[] = {
        {"IsLatLonGridVisible", [scene] { return scene->GetLatLongGrid()->IsVisible(); }},
        {"IsLatLonGridTextVisible",
         [scene] { return scene->GetLatLongGrid()->IsVisibleLatLongText(); }},
        {"IsAtmosphereVisible", [scene] { return scene->GetAtmosphere()->IsVisible(); }},
        {"IsStarVisible", [scene] { return scene->GetStar3D()->IsVisible(); }},
        {"IsControlPlaneVisible", [scene] { return scene->GetControlPlane()->IsVisible(); }},
        {"IsScaleVisible", [scene] { return scene->GetScale()->IsVisible(); }},
        {"IsStatusBarVisible", [scene] { return scene->GetStatusBar()->IsVisible(); }},
        {"IsProcessBarVisible", [scene] { return scene->GetProgressbar()->IsVisible(); }},
        {"IsOceanVisible", [scene] { return scene->GetOcean()->IsVisible(); }},
    };
    auto option = Part<VXSceneOption>("SceneOption");
    // Every part starts visible, so turning one off can be told apart: eight visible parts out of
    // the nine cases prove no other switch moved.
    for (const auto& c : cases)
        Set(option, c.name, true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Set(option, c.name, false);
        EXPECT_FALSE(c.engineVisible());
        EXPECT_FALSE(Get(option, c.name).convert_cast<bool>());
        int othersVisible = 0;
        for (const auto& other : cases)
            othersVisible += other.engineVisible() ? 1 : 0;
        EXPECT_EQ(8, othersVisible) << "only this part was switched";
        // Restoring the switch keeps all parts visible for the next case.
        Set(option, c.name, true);
        EXPECT_TRUE(c.engineVisible());
    }

    // Detached, every switch reads false and switches nothing.
    ShutDownEngineScene();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Get(option, c.name).convert_cast<bool>());
        // The write only shows that a switch on a detached wrapper returns; the engine part can no
        // longer be checked.
        Set(option, c.name, false);
    }
}
} // namespace
