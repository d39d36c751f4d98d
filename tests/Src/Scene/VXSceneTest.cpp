#include <KoScene/QZRoot3D.h>
#include <KoScene/QZScene3D.h>
#include <KoSceneEditor/QZSceneEditorWnd.h>
#include <Layers/VXLayer3Ds.h>
#include <Layers/VXTerrainLayers.h>
#include <Scene/VXScene.h>
#include <boost/make_shared.hpp>
#include <firebreath/PluginWindowWin.h>
#include <gtest/gtest.h>

namespace
{
using Kind = FB::JSAPIAuto::MemberKind;

TEST(VXSceneTest, RegistersItsScriptNamesInOrder)
{
    const std::vector<FB::JSAPIAuto::MemberInfo> expected = {
        {"TerrainLayers", Kind::ReadOnlyProperty},
        {"Layer3Ds", Kind::ReadOnlyProperty},
    };
    EXPECT_EQ(expected, VXScene().getMemberList());
}

// One fake engine scene on one window.
class VXSceneAttachTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.Initialize(nullptr));
        m_engineScene = m_root.CreateScene(m_window.getHWND(), nullptr);
        ASSERT_NE(m_engineScene, nullptr);
        m_editor = std::make_unique<QZR::QZSceneEditorWnd>(m_engineScene);
    }

    FB::PluginWindowWin m_window{100, 100};
    QZR::QZRoot3D m_root;
    QZR::QZScene3D* m_engineScene = nullptr;
    std::unique_ptr<QZR::QZSceneEditorWnd> m_editor;
};

TEST_F(VXSceneAttachTest, AttachMakesTheCollectionsOnceAndDetachTakesTheEngineBack)
{
    auto scene = boost::make_shared<VXScene>();
    EXPECT_TRUE(scene->GetProperty("Layer3Ds").is_null());
    EXPECT_TRUE(scene->GetProperty("TerrainLayers").is_null());

    scene->SetQZScene3D(m_engineScene);
    scene->SetSceneEditorWnd(m_editor.get());
    scene->Attach();
    auto layers = scene->GetProperty("Layer3Ds").convert_cast<boost::shared_ptr<VXLayer3Ds>>();
    auto terrain =
        scene->GetProperty("TerrainLayers").convert_cast<boost::shared_ptr<VXTerrainLayers>>();
    ASSERT_TRUE(layers);
    ASSERT_TRUE(terrain);
    EXPECT_EQ(m_engineScene, layers->GetQZScene3D());
    EXPECT_EQ(m_engineScene, terrain->GetQZScene3D());
    scene->Attach();
    EXPECT_EQ(layers, scene->GetLayer3Ds()) << "the page keeps getting the same collection";
    EXPECT_EQ(terrain, scene->GetTerrainLayers());

    scene->Detach();
    EXPECT_EQ(nullptr, scene->GetQZScene3D());
    EXPECT_EQ(nullptr, scene->GetSceneEditorWnd());
    EXPECT_EQ(nullptr, layers->GetQZScene3D());
    EXPECT_EQ(nullptr, terrain->GetQZScene3D());
    EXPECT_EQ(layers, scene->GetLayer3Ds()) << "a page holding the collections keeps them";

    scene->SetQZScene3D(m_engineScene);
    scene->shutdown();
    EXPECT_EQ(nullptr, scene->GetQZScene3D());
}
} // namespace
