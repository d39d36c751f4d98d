/*
 * Starts an engine scene in an 800 by 600 plug-in window and puts a VXScene over it that shares
 * that scene and an editor window. The constructor writes a bare settings file and sets the cache
 * path and settings globals before the engine root initializes. The destructor takes the pieces
 * down in reverse.
 */
#pragma once

#include "GlobalConstants.h"
#include "TestSupport.h"

#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZRoot3D.h>
#include <KoScene/QZScene3D.h>
#include <KoSceneEditor/QZSceneEditorWnd.h>
#include <Scene/VXScene.h>
#include <boost/make_shared.hpp>
#include <cstdlib>
#include <filesystem>
#include <firebreath/PluginWindowWin.h>
#include <memory>
#include <string>

namespace gavrona::bench
{
/// An engine scene with the page's scene object over it, caching under `cacheRoot`.
struct Viewer
{
    Viewer(const std::filesystem::path& cacheRoot, const std::filesystem::path& settingsFile)
    {
        gavrona::testsupport::writeText(
            settingsFile,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GavronaTessaro4TForOrvalon>"
            "<ovl:AppSettings/></GavronaTessaro4TForOrvalon>\n");
        // The cache path gets a trailing slash, so "/t/cache" becomes "/t/cache/".
        g_strCachePath.Set(gavrona::testsupport::u(cacheRoot.string() + "/"));
        g_strTempSettingsFile.Set(gavrona::testsupport::u(settingsFile.string()));
        if (!engineRoot.Initialize(nullptr))
            std::abort();
        // The scene draws into the member window, which is declared first and so already exists.
        engine = engineRoot.CreateScene(window.getHWND(), nullptr);
        engine->CreateCamera(u"Camera");
        editor = std::make_unique<QZR::QZSceneEditorWnd>(engine);
        scene = boost::make_shared<VXScene>();
        scene->SetQZScene3D(engine);
        scene->SetSceneEditorWnd(editor.get());
        scene->Attach();
    }

    ~Viewer()
    {
        // The scene holds a raw pointer to the editor, so it is shut down and released first.
        scene->shutdown();
        scene.reset();
        editor.reset();
        engineRoot.DestoryScene(window.getHWND());
    }

    /// Opens the scene with that configuration download type; true when it opened with all its
    /// layers.
    bool open(const std::string& service, const std::string& name, int downType, int layers)
    {
        scene->SetConfigueDownType(downType);
        // The layer count is checked only when Open succeeded.
        return scene->Open(service, name) && engine->GetLayer3Ds()->GetCount() == layers;
    }

    FB::PluginWindowWin window{800, 600};
    QZR::QZRoot3D engineRoot;
    QZR::QZScene3D* engine = nullptr;
    std::unique_ptr<QZR::QZSceneEditorWnd> editor;
    boost::shared_ptr<VXScene> scene;
};
} // namespace gavrona::bench
