#include "EngineSceneHost.h"
#include "ScriptNames.h"

#include <Bubbles/VXBubble.h>
#include <Bubbles/VXBubbles.h>
#include <KoRender/QZBubble.h>
#include <KoScene/QZScene3D.h>
#include <memory>

using namespace gavrona::testsupport;

namespace
{
using Bubble = boost::shared_ptr<VXBubble>;

class VXBubblesTest : public ::testing::Test
{
protected:
    VXBubblesTest() { m_bubbles->SetScene(SceneLink(m_host)); }
    ~VXBubblesTest() override { m_bubbles->SetScene(SceneLink()); }

    Bubble Named(const std::string& name)
    {
        auto bubble = boost::make_shared<VXBubble>();
        Set(bubble, "Name", name);
        return bubble;
    }

    std::unique_ptr<QZR::QZScene3D> m_scene = std::make_unique<QZR::QZScene3D>(nullptr);
    boost::shared_ptr<EngineSceneHost> m_host = EngineSceneHost::Over(m_scene.get());
    boost::shared_ptr<VXBubbles> m_bubbles = boost::make_shared<VXBubbles>();
};
} // namespace

TEST(VXBubbles, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXBubbles(),
                      {{"Count", kGet},
                       {"Add", kMethod},
                       {"Insert", kMethod},
                       {"IndexOf", kMethod},
                       {"RemoveAt", kMethod},
                       {"RemoveAll", kMethod},
                       {"GetItem", kMethod}});
}

TEST_F(VXBubblesTest, AnAddedBubbleBelongsToTheScene)
{
    Bubble bubble = Named("a");
    EXPECT_EQ(0, Call(m_bubbles, "Add", {bubble}).convert_cast<int>());
    EXPECT_EQ(1, Get(m_bubbles, "Count").convert_cast<int>());
    EXPECT_FALSE(bubble->GetAutoRelease());
    EXPECT_EQ(-1, Call(m_bubbles, "Add", {bubble}).convert_cast<int>()) << "a view is refused";
    EXPECT_EQ(-1, Call(m_bubbles, "Add", {FB::variant()}).convert_cast<int>());
    bubble.reset();
    EXPECT_EQ(1, QZR::QZBubble::GetLiveInstances()) << "the page's object let the scene keep it";
    EXPECT_EQ(1, Get(m_bubbles, "Count").convert_cast<int>());
    m_scene.reset();
    EXPECT_EQ(0, QZR::QZBubble::GetLiveInstances());
}

TEST_F(VXBubblesTest, InsertReachesTheSceneOnlyFromZeroToCount)
{
    Call(m_bubbles, "Add", {Named("first")});
    struct Case
    {
        int index;
        bool inserted;
    } cases[] = {{-1, false}, {2, false}, {1, true}, {0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        Bubble bubble = Named("x" + std::to_string(c.index));
        EXPECT_EQ(c.inserted, Call(m_bubbles, "Insert", {c.index, bubble}).convert_cast<bool>());
        EXPECT_EQ(!c.inserted, bubble->GetAutoRelease()) << "a refused bubble stays the page's";
    }
    EXPECT_EQ(0, Call(m_bubbles, "IndexOf", {"x0"}).convert_cast<int>());
    EXPECT_EQ(1, Call(m_bubbles, "IndexOf", {"first"}).convert_cast<int>());
    EXPECT_EQ(2, Call(m_bubbles, "IndexOf", {"x1"}).convert_cast<int>());
    EXPECT_EQ(-1, Call(m_bubbles, "IndexOf", {"FIRST"}).convert_cast<int>()) << "case counts";
}

TEST_F(VXBubblesTest, ItemsByNameAndIndexAreViewsOfOneBubble)
{
    Call(m_bubbles, "Add", {Named("quay")});
    auto byName = Call(m_bubbles, "GetItem", {"quay"}).convert_cast<Bubble>();
    auto byIndex = Call(m_bubbles, "GetItem", {0}).convert_cast<Bubble>();
    ASSERT_TRUE(byName && byIndex);
    EXPECT_NE(byName, byIndex);
    EXPECT_FALSE(byName->GetAutoRelease());
    Set(byName, "Title", "Berth 4");
    EXPECT_EQ("Berth 4", Get(byIndex, "Title").convert_cast<std::string>());
    EXPECT_TRUE(Call(m_bubbles, "GetItem", {"Quay"}).is_null());
    EXPECT_TRUE(Call(m_bubbles, "GetItem", {1}).is_null());
    EXPECT_TRUE(Call(m_bubbles, "GetItem", {-1}).is_null());

    // Removed from the scene, the views reach nothing and free nothing.
    EXPECT_FALSE(Call(m_bubbles, "RemoveAt", {3}).convert_cast<bool>());
    EXPECT_TRUE(Call(m_bubbles, "RemoveAt", {0}).convert_cast<bool>());
    EXPECT_EQ("", Get(byIndex, "Title").convert_cast<std::string>());
    EXPECT_EQ(0, Get(byName, "Width").convert_cast<int>());
    EXPECT_EQ(0, QZR::QZBubble::GetLiveInstances());
}

TEST_F(VXBubblesTest, RemoveAllEmptiesTheSceneAndWithoutASceneNothingChanges)
{
    Call(m_bubbles, "Add", {Named("a")});
    Call(m_bubbles, "Add", {Named("b")});
    Call(m_bubbles, "RemoveAll");
    EXPECT_EQ(0, Get(m_bubbles, "Count").convert_cast<int>());

    auto detached = boost::make_shared<VXBubbles>();
    Bubble bubble = Named("c");
    EXPECT_EQ(-1, Call(detached, "Add", {bubble}).convert_cast<int>());
    EXPECT_TRUE(bubble->GetAutoRelease());
    EXPECT_EQ(0, Get(detached, "Count").convert_cast<int>());
    EXPECT_TRUE(Call(detached, "GetItem", {0}).is_null());
}
