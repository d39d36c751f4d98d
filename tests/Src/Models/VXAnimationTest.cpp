#include "ScriptNames.h"

#include <Geometry/VXGeometry.h>
#include <Geometry/VXPoint3D.h>
#include <Geometry3D/VXGeoLine3D.h>
#include <Geometry3D/VXGeoRegion3D.h>
#include <KoBase3D/QZAnimation.h>
#include <KoBase3D/QZNodeAnimationInfo.h>
#include <KoGeometry/QZGeoLine.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoGeometry3D/QZGeoRegion3D.h>
#include <Models/VXAnimation.h>
#include <Models/VXNodeAnimation.h>
#include <firebreath/BrowserThread.h>
#include <firebreath/SimpleJSObject.h>
#include <memory>
#include <thread>

using namespace gavrona::testsupport;

namespace
{
using Node = boost::shared_ptr<VXNodeAnimation>;

boost::shared_ptr<VXGeometry> wrap(QZR::QZGeometry* geometry)
{
    auto wrapper = boost::make_shared<VXGeometry>();
    wrapper->SetQZGeometry(geometry);
    return wrapper;
}

boost::shared_ptr<VXGeometry> line3D(std::vector<PLTX::PltxPoint3D> points)
{
    auto* line = new QZR::QZGeoLine3D();
    line->AddSub(points.data(), static_cast<int>(points.size()));
    return wrap(line);
}

std::vector<double> translations(const QZR::QZNodeAnimationInfo& node)
{
    std::vector<double> result;
    for (uint32_t i = 0; i < node.GetKeys().GetSize(); ++i)
    {
        const QZR::QZVector3d& t = node.GetKeys()[i].GetTranslate();
        result.insert(result.end(), {t.x, t.y, t.z});
    }
    return result;
}
} // namespace

TEST(VXAnimation, RegistersItsNamesInOrder)
{
    ExpectScriptNames(VXAnimation(),
                      {{"Length", kGet},
                       {"CurrentTime", kGetSet},
                       {"StartTime", kGetSet},
                       {"EndTime", kGetSet},
                       {"IsEnabled", kGetSet},
                       {"IsAutoUpdated", kGetSet}});
    QZR::QZNodeAnimationInfo engine;
    ExpectScriptNames(*VXNodeAnimation::Create(&engine),
                      {{"Length", kGetSet},
                       {"IsEnabled", kGetSet},
                       {"PlayMode", kGetSet},
                       {"TimePosition", kGetSet},
                       {"Position", kGet},
                       {"Direction", kGet},
                       {"Pitch", kGet},
                       {"SetTrack", kMethod}});
}

TEST(VXAnimation, TimesPassThroughAndAReleasedClipReadsNothing)
{
    auto animation = boost::make_shared<VXAnimation>();
    Set(animation, "CurrentTime", 2.5);
    Set(animation, "StartTime", 1.0);
    Set(animation, "EndTime", 9.0);
    Set(animation, "IsEnabled", true);
    EXPECT_EQ(2.5, animation->GetQZAnimation()->GetTimePosition());
    EXPECT_EQ(2.5, Get(animation, "CurrentTime").convert_cast<double>());
    EXPECT_EQ(9.0, Get(animation, "EndTime").convert_cast<double>());
    EXPECT_TRUE(Get(animation, "IsEnabled").convert_cast<bool>());

    const int live = QZR::QZAnimation::GetLiveInstances();
    animation->ReleaseQZAnimation();
    EXPECT_EQ(live - 1, QZR::QZAnimation::GetLiveInstances());
    Set(animation, "CurrentTime", 4.0);
    EXPECT_EQ(0.0, Get(animation, "CurrentTime").convert_cast<double>());
    EXPECT_FALSE(Get(animation, "IsEnabled").convert_cast<bool>());
}

TEST(VXNodeAnimation, PlayModeOneIsOnceAndEveryOtherValueLoops)
{
    QZR::QZNodeAnimationInfo engine;
    Node node = VXNodeAnimation::Create(&engine);
    const struct
    {
        int written;
        bool loops;
        int read;
    } cases[] = {{1, false, 1}, {2, true, 2}, {0, true, 2}, {3, true, 2}, {-1, true, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.written);
        Set(node, "PlayMode", c.written);
        EXPECT_EQ(c.loops, engine.GetLoop());
        EXPECT_EQ(c.read, Get(node, "PlayMode").convert_cast<int>());
    }
}

TEST(VXNodeAnimation, SetTrackTakesLinesOfTwoPointsOrMore)
{
    QZR::QZNodeAnimationInfo engine;
    Node node = VXNodeAnimation::Create(&engine);
    ASSERT_TRUE(Call(node, "SetTrack", {line3D({{1, 2, 3}, {4, 5, 6}})}).convert_cast<bool>());
    EXPECT_EQ((std::vector<double>{1, 2, 3, 4, 5, 6}), translations(engine));

    const PLTX::PltxPoint2D plane[] = {{10, 20}, {30, 40}, {50, 60}};
    ASSERT_TRUE(Call(node, "SetTrack", {wrap(new QZR::QZGeoLine(plane, 3))}).convert_cast<bool>());
    EXPECT_EQ((std::vector<double>{10, 20, 0, 30, 40, 0, 50, 60, 0}), translations(engine));

    const PLTX::PltxPoint3D ring[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    auto* region = new QZR::QZGeoRegion3D();
    region->AddSub(ring, 3);
    const struct
    {
        const char* what;
        FB::variant line;
    } refused[] = {
        {"one point", line3D({{7, 7, 7}})},
        {"a region", wrap(region)},
        {"a geometry without engine object", boost::make_shared<VXGeometry>()},
    };
    for (const auto& r : refused)
    {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(Call(node, "SetTrack", {r.line}).convert_cast<bool>());
        EXPECT_EQ(3u, engine.GetKeys().GetSize()) << "the keys stay";
    }

    // Halfway along the plane track the node is at the middle key, heading along +x and +y.
    engine.SetLength(10);
    Set(node, "TimePosition", 5.0);
    auto position = Get(node, "Position").convert_cast<boost::shared_ptr<VXPoint3D>>();
    EXPECT_EQ(30.0, Get(position, "X").convert_cast<double>());
    EXPECT_EQ(40.0, Get(position, "Y").convert_cast<double>());
    EXPECT_DOUBLE_EQ(45.0, Get(node, "Direction").convert_cast<double>());
    EXPECT_DOUBLE_EQ(0.0, Get(node, "Pitch").convert_cast<double>());
}

// The engine's time-position changes reach the page on the browser thread carrying the position
// "TimePosition" reads; a wrapper that is gone is no longer told.
TEST(VXNodeAnimation, TimePositionChangesReachThePageOnTheBrowserThread)
{
    FB::BrowserThread::SetCurrentThread();
    auto engine = std::make_unique<QZR::QZNodeAnimationInfo>();
    Node node = VXNodeAnimation::Create(engine.get());
    std::vector<double> told;
    node->addEventListener("onTimePositionChanged",
                           FB::SimpleJSObject::makeFunction(
                               [&told](const FB::VariantList& args)
                               {
                                   told.push_back(args.at(0).convert_cast<double>());
                                   return FB::variant();
                               }));
    engine->SetLength(1.0);
    engine->SetLoop(false);
    Set(node, "IsEnabled", true);
    std::thread([] { QZR::QZNodeAnimationInfo::AdvanceAll(0.25); }).join();
    EXPECT_TRUE(told.empty()) << "nothing reaches the page off the browser thread";
    FB::BrowserThread::RunPending();
    ASSERT_EQ(1u, told.size());
    EXPECT_EQ(0.25, told[0]);
    EXPECT_EQ(0.25, Get(node, "TimePosition").convert_cast<double>());

    QZR::QZNodeAnimationInfo::AdvanceAll(5.0);
    Set(node, "TimePosition", 0.5);
    FB::BrowserThread::RunPending();
    EXPECT_EQ((std::vector<double>{0.25, 1.0, 0.5}), told);
    EXPECT_FALSE(Get(node, "IsEnabled").convert_cast<bool>()) << "played once, it stops";

    node.reset();
    EXPECT_EQ(0u, engine->GetTimePositionChangedUser()) << "the callback went with the wrapper";
    engine->SetTimePosition(0.1, true);
    FB::BrowserThread::RunPending();
    EXPECT_EQ(3u, told.size());

    // A node animation that is gone leaves its wrapper with the failure values.
    Node orphan = VXNodeAnimation::Create(engine.get());
    engine.reset();
    EXPECT_EQ(2, Get(orphan, "PlayMode").convert_cast<int>());
    EXPECT_EQ(0.0, Get(orphan, "Length").convert_cast<double>());
    EXPECT_FALSE(Call(orphan, "SetTrack", {line3D({{0, 0, 0}, {1, 1, 1}})}).convert_cast<bool>());
}
