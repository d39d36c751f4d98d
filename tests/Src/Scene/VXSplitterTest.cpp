/*
 * Checks the VXSplitter script object against the engine splitter it wraps, through the scene
 * fixture's script calls. It covers the order of its registered script names, which ratios it
 * accepts, and how drag reports from the engine reach page listeners. Those reports are queued and
 * handed out on the thread that pumps, and only after CallBack has been called. The last test
 * checks how an object that goes away removes the engine callback it installed, and only that one.
 */
#include "SceneFixture.h"

#include <KoRender/QZSplitter.h>
#include <Scene/VXSplitter.h>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <vector>

namespace
{
using namespace gavrona::testsupport;

// Names and their kinds must match in exactly this order.
TEST(VXSplitterNames, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXSplitter(),
                      {
                          {"IsVisible", kGetSet},
                          {"SplitRatio", kGetSet},
                          {"SplitterOrientation", kGetSet},
                          {"CallBack", kMethod},
                      });
}

class VXSplitterTest : public SceneFixture
{
protected:
    // Each call makes a new script object through the scene's "AddSplitter" method, even for a
    // name already added, so two objects can wrap one engine splitter.
    boost::shared_ptr<VXSplitter> Add(const std::string& name)
    {
        return Call(m_scene, "AddSplitter", {name}).convert_cast<boost::shared_ptr<VXSplitter>>();
    }

    /// The engine reports a drag of the splitter's bar, from a thread of its own.
    static void DragOnEngineThread(QZR::QZSplitter* splitter, float ratio)
    {
        // Joining before returning means the engine has made its report by the time the test goes
        // on, and the report came from a thread other than the one that pumps.
        std::thread engine([splitter, ratio] { splitter->MoveSplitBar(ratio); });
        engine.join();
    }
};

TEST_F(VXSplitterTest, RatiosOutsideZeroToOneAreRefused)
{
    auto splitter = Add("left");
    // Each row gives the value set and the ratio expected afterwards. Accepted values run from 0
    // to 1 inclusive; anything else, NaN included, leaves the ratio that was already there. So
    // -0.1 and 1.5 keep the 0.5 set before them, and every row after 0.25 keeps 0.25.
    const struct
    {
        double value;
        double stored;
    } cases[] = {
        {0.0, 0.0},
        {1.0, 1.0},
        {0.5, 0.5},
        {-0.1, 0.5},
        {1.5, 0.5},
        {std::numeric_limits<double>::quiet_NaN(), 0.5},
        {0.25, 0.25},
        {-1e-9, 0.25},
        {std::numeric_limits<double>::infinity(), 0.25},
        {1e300, 0.25},
        {1.0 + 1e-6, 0.25},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        Set(splitter, "SplitRatio", c.value);
        // The engine holds the ratio as a float, so both sides are compared as floats.
        EXPECT_FLOAT_EQ(static_cast<float>(c.stored),
                        m_engineScene->GetSplitter(u"left")->GetSplitRatio());
        EXPECT_FLOAT_EQ(static_cast<float>(c.stored),
                        Get(splitter, "SplitRatio").convert_cast<float>());
    }

    // Orientation has no range check: 5 passes both ways unchanged.
    Set(splitter, "SplitterOrientation", 5);
    EXPECT_EQ(5, static_cast<int>(m_engineScene->GetSplitter(u"left")->GetOrientation()));
    EXPECT_EQ(5, Get(splitter, "SplitterOrientation").convert_cast<int>());
    Set(splitter, "IsVisible", false);
    EXPECT_FALSE(m_engineScene->GetSplitter(u"left")->IsVisible());

    // An object without a splitter reads 0, 0 and false.
    auto none = boost::make_shared<VXSplitter>();
    // A default-built object has no engine splitter behind it, so every getter returns its default
    // and CallBack does nothing.
    EXPECT_EQ(0.0f, Get(none, "SplitRatio").convert_cast<float>());
    EXPECT_EQ(0, Get(none, "SplitterOrientation").convert_cast<int>());
    EXPECT_FALSE(Get(none, "IsVisible").convert_cast<bool>());
    EXPECT_NO_THROW(Call(none, "CallBack"));
}

TEST_F(VXSplitterTest, RatioChangesReachThePageOnTheBrowserThreadOnlyAfterCallBack)
{
    auto left = Add("left");
    auto right = Add("right");
    QZR::QZSplitter* engineLeft = m_engineScene->GetSplitter(u"left");
    QZR::QZSplitter* engineRight = m_engineScene->GetSplitter(u"right");
    struct Delivery
    {
        double ratio;
        std::thread::id thread;
    };
    std::vector<Delivery> leftEvents;
    std::vector<Delivery> rightEvents;
    auto listen = [](const boost::shared_ptr<VXSplitter>& splitter, std::vector<Delivery>& into)
    {
        splitter->addEventListener(
            "onSplitterChange",
            FB::SimpleJSObject::makeFunction(
                [&into](const FB::VariantList& args)
                {
                    // Argument 0 is the ratio. The thread id records where the listener ran; the
                    // vectors are captured by reference and outlive the listeners' use here.
                    into.push_back({args.at(0).convert_cast<double>(), std::this_thread::get_id()});
                    return FB::variant();
                }));
    };
    listen(left, leftEvents);
    listen(right, rightEvents);

    // Before CallBack the drag is not reported, however many pumps follow.
    DragOnEngineThread(engineLeft, 0.3f);
    Pump();
    Pump();
    EXPECT_TRUE(leftEvents.empty()) << "no event before CallBack";

    // CallBack installs the engine callback for "left" only.
    Call(left, "CallBack");
    DragOnEngineThread(engineLeft, 0.4f);
    DragOnEngineThread(engineRight, 0.6f);
    // Straight after the drags nothing has arrived; delivery waits for Pump on this thread.
    EXPECT_TRUE(leftEvents.empty()) << "nothing reaches the page on the engine's thread";
    Pump();
    Pump();
    ASSERT_EQ(1u, leftEvents.size());
    EXPECT_FLOAT_EQ(0.4f, static_cast<float>(leftEvents[0].ratio));
    // The listener ran on the test's own thread, the one that pumped.
    EXPECT_EQ(std::this_thread::get_id(), leftEvents[0].thread);
    EXPECT_TRUE(rightEvents.empty()) << "the splitter without CallBack raises nothing";

    // The event carries the ratio the splitter holds when it is raised.
    DragOnEngineThread(engineLeft, 0.1f);
    // The drag to 0.1 is overtaken by the setter before pumping, so the one new event carries 0.9,
    // the ratio held when it is raised.
    Set(left, "SplitRatio", 0.9);
    Pump();
    Pump();
    ASSERT_EQ(2u, leftEvents.size());
    EXPECT_FLOAT_EQ(0.9f, static_cast<float>(leftEvents[1].ratio));
}

TEST_F(VXSplitterTest, AnObjectTakesItsCallbackBackWhenItGoes)
{
    auto kept = Add("left");
    // Both objects wrap the one engine splitter named "left".
    auto second = Add("left"); // a second object over the same engine splitter
    QZR::QZSplitter* engine = m_engineScene->GetSplitter(u"left");
    Call(second, "CallBack");
    EXPECT_NE(nullptr, engine->GetSplitRatioChangedFunc());
    // Destroying the object that installed the callback removes it from the engine.
    second.reset();
    EXPECT_EQ(nullptr, engine->GetSplitRatioChangedFunc());

    // A callback another object installed is left alone.
    Call(kept, "CallBack");
    auto third = Add("left");
    // This object never installed a callback, so destroying it leaves the one from "kept" in
    // place.
    third.reset();
    EXPECT_NE(nullptr, engine->GetSplitRatioChangedFunc());

    // A report the engine had under way when the object went reaches nobody.
    const uint64_t userValue = engine->GetSplitRatioChangedUserValue();
    EXPECT_TRUE(Call(m_scene, "RemoveSplitter", {"left"}).convert_cast<bool>());
    kept.reset();
    // Both a user value whose object is gone and a zero value must be dropped without reaching any
    // listener or throwing.
    VXSplitter::OnSplitterChange(userValue, 0.5f);
    VXSplitter::OnSplitterChange(0, 0.5f);
    EXPECT_NO_THROW(Pump());
}
} // namespace
