#include <KoRender/QZTerrainAccessor.h>
#include <KoRender/QZTerrainManager.h>
#include <KoScene/QZLayer3DManager.h>
#include <KoScene/QZRoot3D.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZTerrainLayer3Ds.h>
#include <firebreath/PluginWindowWin.h>
#include <gtest/gtest.h>
#include <string>

namespace
{
QZR::QZTerrainAccessor* namedAccessor(const char16_t* name)
{
    QZR::QZTerrainAccessor* accessor = QZR::QZLayer3DManager::CreateTerrainAccessor(1);
    accessor->SetName(name);
    return accessor;
}

TEST(QZTerrainLayer3DsTest, TheManagerKeepsAccessorsAndTypesInStepAndOwnsTheAccessors)
{
    FB::PluginWindowWin window(10, 10);
    {
        QZR::QZRoot3D root;
        ASSERT_TRUE(root.Initialize(nullptr));
        QZR::QZScene3D* scene = root.CreateScene(window.getHWND(), nullptr);
        QZR::QZTerrainManager* manager = scene->GetTerrainManager();
        QZR::QZTerrainLayer3Ds* terrains = scene->GetTerrainLayer3Ds();
        ASSERT_EQ(manager, terrains->GetTerrainManager());

        QZR::QZTerrainAccessor* seabed = namedAccessor(u"seabed");
        EXPECT_TRUE(manager->AppendTerrainAccessor(seabed, 1));
        EXPECT_FALSE(manager->AppendTerrainAccessor(seabed, 1)) << "held already";
        EXPECT_FALSE(manager->AppendTerrainAccessor(nullptr, 1));
        EXPECT_TRUE(manager->AppendTerrainAccessor(namedAccessor(u"hills"), 1));
        EXPECT_TRUE(manager->AppendTerrainAccessor(namedAccessor(u"dunes"), 1));
        EXPECT_EQ(3, QZR::QZTerrainAccessor::GetLiveInstances());

        EXPECT_EQ(1, terrains->FindTerrainName(u"hills"));
        EXPECT_EQ(-1, terrains->FindTerrainName(u"HILLS")) << "names compare exactly";
        EXPECT_TRUE(manager->SetTerrainType(1, 0));
        EXPECT_FALSE(manager->SetTerrainType(3, 0));
        EXPECT_TRUE(manager->RemoveTerrainAccessor(0));
        EXPECT_FALSE(manager->RemoveTerrainAccessor(2));
        EXPECT_EQ(2, QZR::QZTerrainAccessor::GetLiveInstances());
        EXPECT_EQ(2, manager->GetAccessorCount());
        EXPECT_EQ(0, manager->GetTerrainType(0)) << "the type moved with its accessor";
        EXPECT_EQ(1, manager->GetTerrainType(1));
        EXPECT_EQ(-1, manager->GetTerrainType(2));

        terrains->Release();
        EXPECT_EQ(0, manager->GetAccessorCount());
        EXPECT_EQ(0, QZR::QZTerrainAccessor::GetLiveInstances());
        manager->AppendTerrainAccessor(namedAccessor(u"left"), 1);
    }
    EXPECT_EQ(0, QZR::QZTerrainAccessor::GetLiveInstances()) << "the scene deletes what is left";
}

TEST(QZTerrainLayer3DsTest, AnAccessorReadsItsEntryAndOpensOnWellFormedConfigurations)
{
    QZR::QZTerrainAccessor accessor(1);
    EXPECT_FALSE(accessor.FromXML(u"<ovl:Terrain><ovl:Caption>", 1, 0, u""));
    EXPECT_TRUE(accessor.FromXML(
        u"<ovl:Terrain><ovl:Caption>Seabed</ovl:Caption><ovl:Visible>0</ovl:Visible></ovl:Terrain>",
        1,
        0,
        u""));
    EXPECT_EQ("Seabed", accessor.GetCaption().ToStd());
    EXPECT_FALSE(accessor.GetVisible());
    EXPECT_FALSE(accessor.Open(u"/nonexistent/terrain.gct", u"k"));
    EXPECT_FALSE(accessor.IsOpened());
    EXPECT_EQ(0.0f, accessor.GetStreamingProgress());

    EXPECT_FALSE(accessor.SetAccessKey(u""));
    QZR::QZTerrainAccessor::SetAccessKeyRefused(true);
    EXPECT_FALSE(accessor.SetAccessKey(u"new"));
    QZR::QZTerrainAccessor::SetAccessKeyRefused(false);
    EXPECT_TRUE(accessor.SetAccessKey(u"new"));
    EXPECT_EQ("new", accessor.GetAccessKey().ToStd());
}

TEST(QZTerrainLayer3DsTest, TheSceneReadsOnlyAWellFormedSceneDescription)
{
    FB::PluginWindowWin window(10, 10);
    QZR::QZRoot3D root;
    ASSERT_TRUE(root.Initialize(nullptr));
    QZR::QZScene3D* scene = root.CreateScene(window.getHWND(), nullptr);
    struct Case
    {
        const char16_t* xml;
        bool read;
    };
    const Case cases[] = {
        {u"<ovl:Scene><ovl:Name>harbour</ovl:Name></ovl:Scene>", true},
        {u"<ovl:Scene/>", true},
        {u"</ovl:Scene>", false},
        {u"<ovl:Scene><ovl:Name>harbour</ovl:Name>", false},
        {u"<Other/>", false},
        {u"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(PLTX::PltxUnicodeString(c.xml).ToStd());
        EXPECT_EQ(c.read, scene->FromXML(c.xml, true, 0, u"", u""));
        EXPECT_EQ(PLTX::PltxUnicodeString(c.xml), scene->GetLastXML());
    }
    EXPECT_EQ("harbour", scene->GetName().ToStd());
    QZR::QZScene3D::SetFromXMLFails(true);
    EXPECT_FALSE(scene->FromXML(u"<ovl:Scene/>", true, 0, u"", u""));
    QZR::QZScene3D::SetFromXMLFails(false);
}
} // namespace
