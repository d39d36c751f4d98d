/*
 * Checks that a QZRoot3D must be initialized once before it makes scenes, keeps at most one scene
 * per window handle, counts frames rendered on the active scene, and leaves no scene or graphics
 * instance alive once it goes out of scope. It then checks that a set-up scene keeps uniquely
 * named cameras, viewports and a visible lat-long grid, and hands each callback the user value it
 * was registered with. Live-instance counters on the scene and graphics classes are how ownership
 * is observed.
 */
#include <KoBase/QZCallJournal.h>
#include <KoScene/QZCameraWorld.h>
#include <KoScene/QZGraphics3D.h>
#include <KoScene/QZLatLongGrid.h>
#include <KoScene/QZRenderTarget.h>
#include <KoScene/QZRoot3D.h>
#include <KoScene/QZScene3D.h>
#include <KoSceneEditor/QZSceneEditorWnd.h>
#include <firebreath/PluginWindowWin.h>
#include <gtest/gtest.h>

namespace
{
TEST(QZRoot3DTest, OneScenePerWindowOwnedByTheRoot)
{
    FB::PluginWindowWin first(10, 10);
    FB::PluginWindowWin second(10, 10);
    {
        QZR::QZRoot3D root;
        // Before Initialize no scene can be made, even for a valid window.
        EXPECT_EQ(nullptr, root.CreateScene(first.getHWND(), nullptr)) << "not set up yet";
        ASSERT_TRUE(root.Initialize(nullptr));
        // A second Initialize fails, and the root stays set up from the first.
        EXPECT_FALSE(root.Initialize(nullptr));
        ASSERT_NE(nullptr, root.GetActiveGraphics3D());

        QZR::QZScene3D* scene = root.CreateScene(first.getHWND(), nullptr);
        ASSERT_NE(nullptr, scene);
        // A window that already holds a scene gets no second one, and a null handle is refused.
        EXPECT_EQ(nullptr, root.CreateScene(first.getHWND(), nullptr));
        EXPECT_EQ(nullptr, root.CreateScene(nullptr, nullptr));
        // The failure switch is static, so it is turned off again at once, or later scene creation
        // in the process would fail.
        QZR::QZRoot3D::SetCreateSceneFails(true);
        EXPECT_EQ(nullptr, root.CreateScene(second.getHWND(), nullptr));
        QZR::QZRoot3D::SetCreateSceneFails(false);
        ASSERT_NE(nullptr, root.CreateScene(second.getHWND(), nullptr));
        // Each of the two windows now holds a scene, and the failed attempts left no instance
        // behind.
        EXPECT_EQ(2, QZR::QZScene3D::GetLiveInstances());

        root.SetActiveScene(scene);
        root.Render();
        root.Render();
        // Two renders count two frames on the active scene and on the root alike.
        EXPECT_EQ(2, scene->GetFrameCount());
        EXPECT_EQ(2, root.GetFrameCount());

        EXPECT_TRUE(root.DestoryScene(first.getHWND()));
        // Destroying by a window that has no scene answers false.
        EXPECT_FALSE(root.DestoryScene(first.getHWND()));
        EXPECT_EQ(1, QZR::QZScene3D::GetLiveInstances());
        root.SetActiveScene(nullptr);
    }
    EXPECT_EQ(0, QZR::QZScene3D::GetLiveInstances()) << "the root deletes the scenes left";
    // Graphics instances also drop to zero once the root is gone.
    EXPECT_EQ(0, QZR::QZGraphics3D::GetLiveInstances());
}

TEST(QZRoot3DTest, SceneOwnsItsPartsAndCallsItsCallbacks)
{
    FB::PluginWindowWin window(10, 10);
    QZR::QZRoot3D root;
    root.Initialize(nullptr);
    QZR::QZScene3D* scene = root.CreateScene(window.getHWND(), nullptr);
    ASSERT_NE(nullptr, scene);
    // A zero in the second size argument is refused, while 96 and 96 are accepted.
    EXPECT_FALSE(scene->InitializeScene(u"", 0, 96));
    EXPECT_TRUE(scene->InitializeScene(u"", 96, 96));
    EXPECT_TRUE(scene->GetLatLongGrid()->IsVisible());

    QZR::QZCameraWorld* camera = scene->CreateCamera(u"Camera");
    ASSERT_NE(nullptr, camera);
    // Camera names must be unique and non-empty, and a lookup by an unknown name gives null.
    EXPECT_EQ(nullptr, scene->CreateCamera(u"Camera"));
    EXPECT_EQ(nullptr, scene->CreateCamera(u""));
    EXPECT_EQ(camera, scene->GetCamera(u"Camera"));
    EXPECT_EQ(nullptr, scene->GetCamera(u"Other"));
    // A viewport needs a camera.
    EXPECT_FALSE(scene->GetRenderTarget()->AddViewport(nullptr, 0, 0, 0, 1, 1));
    EXPECT_TRUE(scene->GetRenderTarget()->AddViewport(camera, 0, 0, 0, 1, 1));
    EXPECT_EQ(1u, scene->GetRenderTarget()->GetViewports().size());

    // The callbacks are captureless lambdas, which convert to plain function pointers, so they can
    // hand back their results only through statics.
    static int flights = 0;
    static int selected = 0;
    // The second argument is the user value passed back to the callback, here 2, so one finished
    // flight adds 2.
    camera->SetEndFlyFunc([](uint64_t user) { flights += static_cast<int>(user); }, 2);
    camera->EndFlight();
    scene->SetGeometrySelected3DFunc([](uint64_t, int id) { selected = id; }, 1);
    scene->SelectGeometry(42);
    EXPECT_EQ(2, flights);
    EXPECT_EQ(42, selected);

    QZR::QZSceneEditorWnd editor(scene);
    static int modified = 0;
    editor.SetAfterGeometry3DModifiedFunc([](uint64_t, int id, QZR::QZLayer3D*) { modified = id; },
                                          1);
    // Finishing a modification reports geometry id 9 to the registered callback.
    editor.FinishGeometryModification(9, nullptr);
    EXPECT_EQ(9, modified);
    EXPECT_EQ(0, editor.Get3DCursorShape());
}
} // namespace
