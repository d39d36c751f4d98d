#pragma once

#include "PluginTestEnvironment.h"
#include "ScriptNames.h"

#include <KoScene/QZCameraWorld.h>
#include <KoScene/QZRoot3D.h>
#include <KoScene/QZScene3D.h>
#include <KoSceneEditor/QZSceneEditorWnd.h>
#include <Scene/VXScene.h>
#include <boost/make_shared.hpp>
#include <firebreath/PluginWindowWin.h>
#include <memory>
#include <string>

namespace gavrona::testsupport
{
/// One engine scene with its camera "Camera" on an 800 x 600 window, and the scene object of a
/// local page attached to it, in a world of its own.
class SceneFixture : public PluginTestEnvironment
{
protected:
    void SetUp() override
    {
        PluginTestEnvironment::SetUp();
        ASSERT_TRUE(m_root.Initialize(nullptr));
        m_engineScene = m_root.CreateScene(m_window.getHWND(), nullptr);
        ASSERT_NE(m_engineScene, nullptr);
        m_camera = m_engineScene->CreateCamera(u"Camera");
        m_editor = std::make_unique<QZR::QZSceneEditorWnd>(m_engineScene);
        m_scene = boost::make_shared<VXScene>();
        m_scene->SetPageOrigin(PageOrigin::Local());
        m_scene->SetQZScene3D(m_engineScene);
        m_scene->SetSceneEditorWnd(m_editor.get());
        m_scene->Attach();
    }

    void TearDown() override
    {
        m_scene->shutdown();
        PluginTestEnvironment::TearDown();
    }

    /// The scene's object property `name` as the class the page gets.
    template <class T> boost::shared_ptr<T> Part(const std::string& name)
    {
        return Get(m_scene, name).template convert_cast<boost::shared_ptr<T>>();
    }

    /// Detaches the scene object, as the control's shut-down does, and destroys the engine
    /// scene behind it.
    void ShutDownEngineScene()
    {
        m_scene->Detach();
        m_editor.reset();
        m_root.DestoryScene(m_window.getHWND());
        m_engineScene = nullptr;
        m_camera = nullptr;
    }

    FB::PluginWindowWin m_window{800, 600};
    QZR::QZRoot3D m_root;
    QZR::QZScene3D* m_engineScene = nullptr;
    QZR::QZCameraWorld* m_camera = nullptr;
    std::unique_ptr<QZR::QZSceneEditorWnd> m_editor;
    boost::shared_ptr<VXScene> m_scene;
};
} // namespace gavrona::testsupport
