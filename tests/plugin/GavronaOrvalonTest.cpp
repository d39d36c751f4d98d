/*
 * Drives the plug-in core through its event map and through the page-facing control it creates.
 * Element pairs a core with its host and an 800 by 600 window. Tests attach it with SetWindow or
 * getRootJSAPI in either order, send it window, timer, focus and fetch events, and take it down
 * with Unembed. Engine calls are read from the call journal and page events through Listen, and
 * page events arrive only when Pump delivers what was posted to the browser thread. Live-instance
 * counters of scenes, roots, geometries, layers and download workers show that an element's
 * resources are freed, and the file tests show that each page origin reaches only its own exports
 * folder.
 */
#include "PageReadFiles.h"
#include "PluginTestEnvironment.h"
#include "ScopedMapServer.h"
#include "ScriptNames.h"
#include "TestSupport.h"
#include "ZipArchives.h"
#include "events/FetchLayer3DFinishEvent.h"
#include "events/FetchModelFinishEvent.h"
#include "events/FetchPicture3DFinishEvent.h"

#include <Base/PageOrigin.h>
#include <Control/VXSceneControl.h>
#include <GavronaOrvalon.h>
#include <Geometry3D/VXGeoModel.h>
#include <Geometry3D/VXGeoPicture3D.h>
#include <KoGeometry3D/QZGeoGroundOverlay.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <KoNetToolkit/QZDownloadQueue.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZRoot3D.h>
#include <KoScene/QZScene3D.h>
#include <Layers/VXLayer3D.h>
#include <Scene/VXScene.h>
#include <boost/make_shared.hpp>
#include <chrono>
#include <firebreath/BrowserHost.h>
#include <firebreath/PluginEvents/KeyboardEvents.h>
#include <firebreath/PluginEvents/MouseEvents.h>
#include <firebreath/PluginEvents/WindowEvents.h>
#include <firebreath/PluginWindowWin.h>
#include <firebreath/SimpleJSObject.h>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using gavrona::testsupport::Call;
using gavrona::testsupport::LoggedPageReadRefusal;
using gavrona::testsupport::PluginTestEnvironment;
using gavrona::testsupport::ScopedMapServer;
using gavrona::testsupport::Set;
using namespace std::chrono_literals;

// An event of the plug-in's own that no entry of the map handles.
class UnknownEvent : public FB::PluginEvent
{
};

// One embedded element: a core with its host and window.
struct Element
{
    // The core creates the control and keeps it as its root scripting object.
    boost::shared_ptr<GavronaOrvalon> core;
    // Owned apart from the core, so a test can destroy the window after the core, as the
    // late-fetch test does.
    std::unique_ptr<FB::PluginWindowWin> window;

    // The root scripting object downcast to the control; dynamic_pointer_cast gives null if the
    // root is of another class.
    boost::shared_ptr<VXSceneControl> control()
    {
        return boost::dynamic_pointer_cast<VXSceneControl>(core->getRootJSAPI());
    }
    QZR::QZScene3D* scene() { return control()->GetScene()->GetQZScene3D(); }
};

class GavronaOrvalonTest : public PluginTestEnvironment
{
protected:
    // The default host is an NPAPI host with a fixed agent. The window is created here but not
    // handed to the core, so each test chooses when, and whether, SetWindow attaches it.
    Element MakeElement(FB::BrowserHostPtr host = boost::make_shared<FB::Npapi::NpapiBrowserHost>(
                            "Mozilla/5.0 (Windows NT 6.1) Chrome/49.0"))
    {
        Element element;
        element.core = boost::make_shared<GavronaOrvalon>();
        element.core->setHost(host);
        element.window = std::make_unique<FB::PluginWindowWin>(800, 600);
        return element;
    }

    // Shuts the core down, detaches its window and drops the test's reference. The window stays
    // owned by the Element, so it lives on until the Element goes or the test resets it.
    static void Unembed(Element& element)
    {
        element.core->shutdown();
        element.core->ClearWindow();
        element.core.reset();
    }

    /// The element's object factory, as the page reads it.
    static FB::JSAPIPtr Factory(Element& element)
    {
        // Read through the control's own property getter, as a page script would read it.
        return element.control()->GetProperty("ObjectManager").convert_cast<FB::JSAPIPtr>();
    }

    /// Waits in real time, without delivering anything, until `done` gives true; false after
    /// five seconds.
    template <class Done> static bool WaitWithoutPumping(Done done)
    {
        // Sleeps 5 ms between checks and never calls Pump, so work posted to the browser thread
        // stays queued for the test to inspect.
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
};

TEST_F(GavronaOrvalonTest, EventMapSendsEachWindowEventToItsHandler)
{
    struct Row
    {
        const char* name;
        std::function<std::unique_ptr<FB::PluginEvent>()> make;
        // HandleEvent's expected result before SetWindow and after it. engineCalls is the journal
        // expected for the event alone, and pageEvent is the page event it fires, or null.
        bool handledWithoutControl;
        bool handledWithControl;
        std::vector<std::string> engineCalls;
        const char* pageEvent;
    };
    using FB::MouseButtonEvent;
    // A mouse down is journalled as a resize to the window's 800 by 600, then the button press,
    // then activation of this element's scene. Key events pass on their key code, so 0x11 gives 17
    // and 0x10 gives 16. Detach and unknown events are not handled, and losing focus calls nothing
    // and fires no page event.
    const std::vector<Row> rows = {
        {"cursor",
         [] { return std::make_unique<FB::SetCursorEvent>(); },
         false,
         true,
         {"LoadCursorW(119)", "SetCursor"},
         nullptr},
        {"mouse down",
         [] {
             return std::make_unique<FB::MouseDownEvent>(
                 MouseButtonEvent::MouseButton_Left, 10, 20);
         },
         false,
         true,
         {"QZSceneEditorWnd::OnSize(800,600)",
          "QZSceneEditorWnd::OnLButtonDown(0,10,20)",
          "QZRoot3D::SetActiveScene(scene)"},
         "onLButtonDown"},
        {"double click",
         [] {
             return std::make_unique<FB::MouseDoubleClickEvent>(
                 MouseButtonEvent::MouseButton_Left, 10, 20);
         },
         false,
         true,
         {"QZSceneEditorWnd::OnLButtonDblClk(0,10,20)"},
         "onLButtonDblClick"},
        {"mouse up",
         []
         { return std::make_unique<FB::MouseUpEvent>(MouseButtonEvent::MouseButton_Left, 10, 20); },
         false,
         true,
         {"QZSceneEditorWnd::OnLButtonUp(0,10,20)"},
         "onLButtonUp"},
        {"mouse move",
         [] { return std::make_unique<FB::MouseMoveEvent>(10, 20); },
         false,
         true,
         {"QZSceneEditorWnd::OnMouseMove(0,10,20)"},
         "onMouseMove"},
        {"mouse scroll",
         [] { return std::make_unique<FB::MouseScrollEvent>(10, 20, 0.0, 120.0); },
         false,
         true,
         {"QZSceneEditorWnd::OnMouseWheel(0,120,10,20)"},
         "onMouseWheel"},
        {"detached",
         [] { return std::make_unique<FB::DetachedEvent>(); },
         false,
         false,
         {},
         nullptr},
        {"timer", [] { return std::make_unique<FB::TimerEvent>(0); }, true, true, {}, nullptr},
        {"resized",
         [] { return std::make_unique<FB::ResizedEvent>(); },
         false,
         true,
         {"QZSceneEditorWnd::OnSize(800,600)"},
         nullptr},
        {"key down",
         [] { return std::make_unique<FB::KeyDownEvent>(FB::FBKEY_CONTROL, 0x11); },
         false,
         true,
         {"QZSceneEditorWnd::OnKeyDown(17,0,2)"},
         nullptr},
        {"key up",
         [] { return std::make_unique<FB::KeyUpEvent>(FB::FBKEY_SHIFT, 0x10); },
         false,
         true,
         {"QZSceneEditorWnd::OnKeyUp(16,0,1)"},
         nullptr},
        {"focus gained",
         [] { return std::make_unique<FB::FocusChangedEvent>(true); },
         false,
         true,
         {"QZRoot3D::SetActiveScene(scene)"},
         "onFocusChanged"},
        {"focus lost",
         [] { return std::make_unique<FB::FocusChangedEvent>(false); },
         false,
         true,
         {},
         nullptr},
        {"unknown event",
         [] { return std::make_unique<UnknownEvent>(); },
         false,
         false,
         {},
         nullptr},
    };

    // Before any control exists only the timer is handled, and it makes no engine root.
    Element bare = MakeElement();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string("without control: ") + row.name);
        auto evt = row.make();
        EXPECT_EQ(row.handledWithoutControl, bare.core->HandleEvent(evt.get(), bare.window.get()));
    }
    EXPECT_EQ(0, QZR::QZRoot3D::GetLiveInstances());
    EXPECT_TRUE(Journal().empty());

    Element element = MakeElement();
    element.core->SetWindow(element.window.get());
    auto control = element.control();
    std::map<std::string, std::shared_ptr<std::vector<FB::VariantList>>> pageEvents;
    // One listener for each distinct page event, registered once even when two rows share the
    // name. Pump then delivers what attaching posted before any row is counted.
    for (const Row& row : rows)
    {
        if (row.pageEvent && !pageEvents.count(row.pageEvent))
            pageEvents[row.pageEvent] = Listen(control, row.pageEvent);
    }
    Pump();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string("with control: ") + row.name);
        // Cleared for each row, so the journal holds only this event's engine calls.
        QZR::QZCallJournal::Clear();
        auto evt = row.make();
        EXPECT_EQ(row.handledWithControl,
                  element.core->HandleEvent(evt.get(), element.window.get()));
        EXPECT_EQ(row.engineCalls, Journal());
        Pump();
        for (auto& [name, calls] : pageEvents)
        {
            // After Pump, only the row's own page event has exactly one call and every other
            // listened event has none. The lists are emptied for the next row.
            EXPECT_EQ(row.pageEvent && name == row.pageEvent ? 1u : 0u, calls->size()) << name;
            calls->clear();
        }
    }

    // Only events of a plug-in window are mapped.
    FB::PluginEventSource notAWindow;
    FB::MouseDownEvent down(FB::MouseButtonEvent::MouseButton_Left, 1, 1);
    EXPECT_FALSE(element.core->HandleEvent(&down, &notAWindow));
    Unembed(element);
}

// Whichever of getRootJSAPI and SetWindow comes first, there is one scene and one root object.
// onSceneInitialized fires once with the control's Identifier as its argument, and Unembed frees
// the scene.
TEST_F(GavronaOrvalonTest, RootObjectAndWindowInEitherOrderShareOneControl)
{
    for (const bool rootFirst : {true, false})
    {
        SCOPED_TRACE(rootFirst ? "root object first" : "window first");
        Element element = MakeElement();
        FB::JSAPIPtr root;
        if (rootFirst)
            root = element.core->getRootJSAPI();
        element.core->SetWindow(element.window.get());
        if (!rootFirst)
            root = element.core->getRootJSAPI();
        auto initialized = Listen(root, "onSceneInitialized");
        Pump();

        EXPECT_EQ(root, element.core->getRootJSAPI());
        EXPECT_EQ(1, QZR::QZScene3D::GetLiveInstances());
        ASSERT_EQ(1u, initialized->size());
        EXPECT_EQ(root->GetProperty("Identifier").convert_cast<std::string>(),
                  initialized->front().at(0).convert_cast<std::string>());
        EXPECT_FALSE(root->GetProperty("Scene").is_null());
        Unembed(element);
        EXPECT_EQ(0, QZR::QZScene3D::GetLiveInstances());
    }
}

TEST_F(GavronaOrvalonTest, TimerPeriodFollowsTheHostingAndTicksRender)
{
    // The period is 20 ms only for the NPAPI host with the first case's agent. Other NPAPI agents,
    // the ActiveX host whatever its agent, and no host at all give 15 ms.
    struct Case
    {
        const char* name;
        FB::BrowserHostPtr host;
        unsigned int period;
    } cases[] = {
        {"NPAPI Firefox",
         boost::make_shared<FB::Npapi::NpapiBrowserHost>(
             "Mozilla/5.0 (Windows NT 6.1; rv:52.0) Gecko/20100101 Firefox/52.0"),
         20},
        {"NPAPI other",
         boost::make_shared<FB::Npapi::NpapiBrowserHost>(
             "Mozilla/5.0 (Windows NT 6.1) Chrome/49.0"),
         15},
        {"ActiveX, whatever the agent",
         boost::make_shared<FB::ActiveX::ActiveXBrowserHost>("Mozilla/4.0 (compatible) Firefox"),
         15},
        {"no host", FB::BrowserHostPtr(), 15},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Element element = MakeElement(c.host);
        element.core->SetWindow(element.window.get());
        EXPECT_TRUE(element.window->getSuppressEraseBackground());
        EXPECT_EQ(c.period, element.window->getTimerPeriod(0));
        // The root is shared by every element through a static getter, so its count is compared
        // with the value taken before. The scene's own count starts at zero.
        const int framesBefore = VXSceneControl::GetRoot3D()->GetFrameCount();
        // Three periods give exactly three ticks, and each tick renders one frame of the root and
        // one of this scene.
        EXPECT_EQ(3u, element.window->advanceTime(3 * c.period));
        EXPECT_EQ(framesBefore + 3, VXSceneControl::GetRoot3D()->GetFrameCount());
        EXPECT_EQ(3, element.scene()->GetFrameCount());
        Unembed(element);
    }
}

TEST_F(GavronaOrvalonTest, FocusGainedActivatesThisElementAndFiresOnce)
{
    Element first = MakeElement();
    Element second = MakeElement();
    first.core->SetWindow(first.window.get());
    second.core->SetWindow(second.window.get());
    auto firstFocus = Listen(first.control(), "onFocusChanged");
    auto secondFocus = Listen(second.control(), "onFocusChanged");
    QZR::QZRoot3D* root = VXSceneControl::GetRoot3D();
    // Attaching makes an element's scene active, so after two attaches the second element's scene
    // is active.
    ASSERT_EQ(second.scene(), root->GetActiveScene());

    FB::FocusChangedEvent gained(true);
    FB::FocusChangedEvent lost(false);
    EXPECT_TRUE(first.window->SendEvent(&gained));
    Pump();
    EXPECT_EQ(first.scene(), root->GetActiveScene());
    EXPECT_EQ(1u, firstFocus->size());

    // Losing focus fires no page event and does not take the active scene away, so the first scene
    // stays active and the second element hears nothing.
    EXPECT_TRUE(first.window->SendEvent(&lost));
    EXPECT_TRUE(second.window->SendEvent(&lost));
    Pump();
    EXPECT_EQ(first.scene(), root->GetActiveScene());
    EXPECT_EQ(1u, firstFocus->size());
    EXPECT_TRUE(secondFocus->empty());
    Unembed(first);
    Unembed(second);
}

// Detach is not handled, yet the timer keeps running: 30 ms at the default 15 ms period renders
// two frames, and the scene lives until Unembed.
TEST_F(GavronaOrvalonTest, DetachLeavesTheTimerAndTheScene)
{
    Element element = MakeElement();
    element.core->SetWindow(element.window.get());
    FB::DetachedEvent detached;
    EXPECT_FALSE(element.core->HandleEvent(&detached, element.window.get()));
    EXPECT_TRUE(element.window->hasTimer(0));
    element.window->advanceTime(30);
    EXPECT_EQ(2, element.scene()->GetFrameCount());
    EXPECT_EQ(1, QZR::QZScene3D::GetLiveInstances());
    Unembed(element);
}

TEST_F(GavronaOrvalonTest, FailedAttachKeepsTheTimerAndFiresNothing)
{
    // The root fails to create a scene, so the attach below fails.
    QZR::QZRoot3D::SetCreateSceneFails(true);
    Element element = MakeElement();
    auto root = element.core->getRootJSAPI();
    auto initialized = Listen(root, "onSceneInitialized");
    FB::AttachedEvent attached;
    EXPECT_FALSE(element.core->HandleEvent(&attached, element.window.get()));
    Pump();
    EXPECT_TRUE(initialized->empty());
    EXPECT_TRUE(element.window->hasTimer(0));
    // The timer is still set at 15 ms, so 10 ms gives no tick and the next 15 ms gives one, at 15
    // ms.
    EXPECT_EQ(0u, element.window->advanceTime(10));
    EXPECT_EQ(1u, element.window->advanceTime(15));
    FB::MouseDownEvent down(FB::MouseButtonEvent::MouseButton_Left, 1, 1);
    // With no scene, input is not handled and the Scene property stays null; Unembed then leaves
    // no root alive.
    EXPECT_FALSE(element.core->HandleEvent(&down, element.window.get()));
    EXPECT_TRUE(root->GetProperty("Scene").is_null());
    Unembed(element);
    EXPECT_EQ(0, QZR::QZRoot3D::GetLiveInstances());
}

// The host gives each element its page's address; elements of pages of two origins in one process
// keep their files apart: each writes and reads in its own origin's folder of the exports folder,
// so neither reads by name what the other wrote, nor writes over it.
TEST_F(GavronaOrvalonTest, ElementsOfTwoOriginsKeepTheirFilesApart)
{
    // Each page is an NPAPI host given that page's address and attached straight away.
    const auto pageAt = [this](const std::string& address)
    {
        Element element = MakeElement(boost::make_shared<FB::Npapi::NpapiBrowserHost>(
            "Mozilla/5.0 (Windows NT 6.1) Chrome/49.0", address));
        element.core->SetWindow(element.window.get());
        return element;
    };
    // Builds a route collection holding one route with the given name, through the factory, as a
    // page would.
    const auto routesNamed = [](Element& element, const std::string& name)
    {
        const FB::JSAPIPtr factory = Factory(element);
        const auto routes = Call(factory, "CreateFlyRoutes").convert_cast<FB::JSAPIPtr>();
        const auto route = Call(factory, "CreateFlyRoute").convert_cast<FB::JSAPIPtr>();
        Set(route, "Name", name);
        Call(routes, "Add", {route});
        return routes;
    };
    Element first = pageAt("https://harbour.example/tours/index.html?day=1");
    Element second = pageAt("http://other.example:8080/");
    Element firstAgain = pageAt("HTTPS://Harbour.Example:443/");
    // The origin is normalised: scheme and host are lowercased, the default port 443 is written
    // out, and path and query are dropped. So the mixed-case address with :443 has the same
    // origin.
    EXPECT_EQ("https://harbour.example:443", first.control()->GetPageOrigin().GetText());
    EXPECT_EQ(first.control()->GetPageOrigin(), firstAgain.control()->GetPageOrigin());
    const std::filesystem::path exports = Path("data/AppData/LocalLow/Gavrona/Cache/exports");
    // Each origin's folder under exports is named by GetFolderName.
    const std::filesystem::path firstFolder =
        exports / first.control()->GetPageOrigin().GetFolderName().ToStd();
    const std::filesystem::path secondFolder =
        exports / second.control()->GetPageOrigin().GetFolderName().ToStd();

    Call(routesNamed(first, "Harbour"), "ToFile", {std::string("my-tour.fpf")});
    const std::string written = ReadFile(firstFolder / "my-tour.fpf");
    ASSERT_NE(std::string::npos, written.find("Harbour"));
    // Written straight into the first origin's folder, so that the second origin can be shown to
    // be refused it.
    WriteFile(firstFolder / "smoke.pef",
              "GavronaParticleEffect 1\ntype 1\nsystem\nend\nendeffect\n");

    // The other origin's page names the first one's files in vain, by name or by full path.
    const FB::JSAPIPtr foreign = routesNamed(second, "Kept");
    const auto smoke = Call(Factory(second), "CreateGeometry", {1213}).convert_cast<FB::JSAPIPtr>();
    // A bare name, an absolute path and a path climbing out with .. are each refused and logged.
    // The collection stays without the first page's route.
    for (const std::string& name : {std::string("my-tour.fpf"),
                                    (firstFolder / "my-tour.fpf").string(),
                                    "../" + firstFolder.filename().string() + "/my-tour.fpf"})
    {
        SCOPED_TRACE(name);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(Call(foreign, "FromFile", {name}).convert_cast<bool>());
        EXPECT_TRUE(LoggedPageReadRefusal("FromFile", name));
        EXPECT_FALSE(Call(foreign, "Contains", {std::string("Harbour")}).convert_cast<bool>());
    }
    QZR::QZLogFile::GetInstance()->ClearRecords();
    // A particle file name is refused in the same way and loads no particle system.
    Set(smoke, "ParticleFilePath", std::string("smoke.pef"));
    EXPECT_TRUE(LoggedPageReadRefusal("ParticleFilePath", "smoke.pef"));
    EXPECT_EQ(0, Call(smoke, "GetParticleSystemCount").convert_cast<int>());

    // It writes its own file of the same name, which leaves the first one's as it was.
    Call(foreign, "ToFile", {std::string("my-tour.fpf")});
    EXPECT_NE(std::string::npos, ReadFile(secondFolder / "my-tour.fpf").find("Kept"));
    EXPECT_EQ(written, ReadFile(firstFolder / "my-tour.fpf"));
    // A scene snapshot follows the same rule and lands only in the second origin's folder.
    EXPECT_TRUE(Call(second.control()->GetProperty("Scene").convert_cast<FB::JSAPIPtr>(),
                     "OutputSceneToFile",
                     {std::string("shot.png"), 3, true})
                    .convert_cast<bool>());
    EXPECT_TRUE(std::filesystem::is_regular_file(secondFolder / "shot.png"));
    EXPECT_FALSE(std::filesystem::exists(firstFolder / "shot.png"));

    // A page of the first origin reads its file back.
    const FB::JSAPIPtr again = routesNamed(firstAgain, "Kept");
    // A page with an equal origin reads both the route file and the particle effect from the first
    // folder.
    EXPECT_TRUE(Call(again, "FromFile", {std::string("my-tour.fpf")}).convert_cast<bool>());
    EXPECT_TRUE(Call(again, "Contains", {std::string("Harbour")}).convert_cast<bool>());
    const auto ownSmoke =
        Call(Factory(firstAgain), "CreateGeometry", {1213}).convert_cast<FB::JSAPIPtr>();
    Set(ownSmoke, "ParticleFilePath", std::string("smoke.pef"));
    EXPECT_EQ(1, Call(ownSmoke, "GetParticleSystemCount").convert_cast<int>());
    for (Element* element : {&first, &second, &firstAgain})
        Unembed(*element);
}

// A page whose address names no origin reads and writes no local file.
TEST_F(GavronaOrvalonTest, AnElementOfAPageWithoutOriginReachesNoLocalFile)
{
    // This address gives an origin that is not known, so every file call is refused.
    Element element = MakeElement(boost::make_shared<FB::ActiveX::ActiveXBrowserHost>(
        "Mozilla/4.0 (compatible; MSIE 8.0)", "about:blank"));
    element.core->SetWindow(element.window.get());
    EXPECT_FALSE(element.control()->GetPageOrigin().IsKnown());
    const auto routes = Call(Factory(element), "CreateFlyRoutes").convert_cast<FB::JSAPIPtr>();
    QZR::QZLogFile::GetInstance()->ClearRecords();
    // One record each, which says what happened.
    Call(routes, "ToFile", {std::string("tour.fpf")});
    EXPECT_FALSE(Call(routes, "FromFile", {std::string("tour.fpf")}).convert_cast<bool>());
    std::vector<std::string> texts;
    // Each refused call writes one log record with its argument and the reason, and the exports
    // folder is never created.
    for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
        texts.push_back(record.text);
    const std::vector<std::string> expected = {
        "ToFile(\"tour.fpf\"): the page's address names no origin: it reads and writes no local "
        "file",
        "FromFile(\"tour.fpf\"): the page's address names no origin: it reads and writes no local "
        "file"};
    EXPECT_EQ(expected, texts);
    EXPECT_FALSE(std::filesystem::exists(Path("data/AppData/LocalLow/Gavrona/Cache/exports")));
    Unembed(element);
}

// The object manager's fetch events, sent through the window on its own thread: a payload
// reaches the page in an owning wrapper, a failed fetch reaches it not at all.
TEST_F(GavronaOrvalonTest, FetchEventsHandThePayloadToThePageOrNothing)
{
    Element element = MakeElement();
    element.core->SetWindow(element.window.get());
    auto control = element.control();
    auto models = Listen(control, "onFetchModelFinished");
    auto pictures = Listen(control, "onFetchPicture3DFinished");
    auto layers = Listen(control, "onFetchLayer3DFinished");
    Pump();
    const int geometriesBefore = QZR::QZGeometry::GetLiveInstances();
    const int layersBefore = QZR::QZLayer3D::GetLiveInstances();

    // Events are sent from a separate thread; SendEvent returns true for all six, including the
    // three made without a payload.
    std::thread download(
        [&]
        {
            FetchModelFinishEvent model(new QZR::QZGeoModel());
            FetchPicture3DFinishEvent picture(new QZR::QZGeoGroundOverlay());
            FetchLayer3DFinishEvent layer(new PLTX::PltxUnicodeString(u"Roads"),
                                          new QZR::QZLayer3D(10));
            FetchModelFinishEvent noModel;
            FetchPicture3DFinishEvent noPicture;
            FetchLayer3DFinishEvent noLayer;
            for (FB::PluginEvent* evt : std::initializer_list<FB::PluginEvent*>{
                     &model, &picture, &layer, &noModel, &noPicture, &noLayer})
                EXPECT_TRUE(element.window->SendEvent(evt));
            // Handling takes each payload out of its event and leaves the pointer null.
            EXPECT_EQ(nullptr, model.m_pModel);
            EXPECT_EQ(nullptr, picture.m_pPicture);
            EXPECT_EQ(nullptr, layer.m_pLayer);
            EXPECT_EQ(nullptr, layer.m_pName) << "the handler frees the name";
        });
    // Joined before the check, because page events wait on the browser thread until Pump.
    download.join();
    EXPECT_TRUE(models->empty()) << "page events wait for the browser thread";
    Pump();

    // Only the three events with a payload reach the page, one each; the three without one are
    // handled but fire nothing.
    ASSERT_EQ(1u, models->size());
    ASSERT_EQ(1u, pictures->size());
    ASSERT_EQ(1u, layers->size());
    auto model = models->front().at(0).convert_cast<boost::shared_ptr<VXGeoModel>>();
    auto picture = pictures->front().at(0).convert_cast<boost::shared_ptr<VXGeoPicture3D>>();
    auto layer = layers->front().at(0).convert_cast<boost::shared_ptr<VXLayer3D>>();
    ASSERT_TRUE(model && picture && layer);
    EXPECT_EQ(1201, model->GetType());
    EXPECT_EQ(1202, picture->GetType());
    // Each wrapper is marked to release what it holds: auto-release for the geometries, ownership
    // for the layer. The layer keeps its name and engine type 10.
    EXPECT_TRUE(model->GetAutoRelease());
    EXPECT_TRUE(picture->GetAutoRelease());
    EXPECT_TRUE(layer->GetOwnership());
    EXPECT_EQ("Roads", layer->GetDataName());
    EXPECT_EQ(10, layer->GetQZLayer3D()->GetType());

    // The wrappers own what they were handed: nothing outlives them.
    models->clear();
    pictures->clear();
    layers->clear();
    model.reset();
    picture.reset();
    layer.reset();
    // With every reference dropped, the listeners' copies included, the live counts return to
    // those taken before the fetch.
    EXPECT_EQ(geometriesBefore, QZR::QZGeometry::GetLiveInstances());
    EXPECT_EQ(layersBefore, QZR::QZLayer3D::GetLiveInstances());
    Unembed(element);
}

// With no control there is no page to receive the payloads, yet each fetch event is accepted. By
// the end of the block every payload is freed, so the live counts are unchanged.
TEST_F(GavronaOrvalonTest, FetchEventsWithoutControlAreHandledAndFreeTheirPayload)
{
    Element bare = MakeElement();
    const int geometriesBefore = QZR::QZGeometry::GetLiveInstances();
    const int layersBefore = QZR::QZLayer3D::GetLiveInstances();
    {
        FetchModelFinishEvent model(new QZR::QZGeoModel());
        FetchLayer3DFinishEvent layer(new PLTX::PltxUnicodeString(u"Roads"),
                                      new QZR::QZLayer3D(10));
        FetchPicture3DFinishEvent picture(new QZR::QZGeoGroundOverlay());
        EXPECT_TRUE(bare.core->HandleEvent(&model, bare.window.get()));
        EXPECT_TRUE(bare.core->HandleEvent(&layer, bare.window.get()));
        EXPECT_TRUE(bare.core->HandleEvent(&picture, bare.window.get()));
    }
    EXPECT_EQ(geometriesBefore, QZR::QZGeometry::GetLiveInstances());
    EXPECT_EQ(layersBefore, QZR::QZLayer3D::GetLiveInstances());
}

// Fetch answers posted to the browser thread just before the element leaves the page arrive after
// its window is gone: the page, which keeps its objects, hears nothing, nothing reaches the freed
// window, and later calls of the kept objects answer without an event.
TEST_F(GavronaOrvalonTest, FetchAnswersLateForTheirElementReachNoWindow)
{
    ScopedMapServer server;
    ASSERT_TRUE(server.started());
    Element element = MakeElement();
    element.core->SetWindow(element.window.get());
    auto control = element.control();
    FB::JSAPIPtr factory = Factory(element);
    std::vector<std::shared_ptr<std::vector<FB::VariantList>>> heard;
    for (const char* event :
         {"onFetchModelFinished", "onFetchPicture3DFinished", "onFetchLayer3DFinished"})
        heard.push_back(Listen(control, event));
    Pump();

    // One fetch of each kind, each answered at once by the server (nothing is there).
    factory->Invoke("AsyncFetchPicture3D", FB::VariantList{server.url("/gone.jpg")});
    factory->Invoke("AsyncFetchModel", FB::VariantList{server.url("/gone.zip")});
    factory->Invoke(
        "AsyncFetchLayer3D",
        FB::VariantList{server.baseUrl(), std::string("roads"), std::string("gone"), 10});
    // Waits, without delivering, until all three answers are queued on the browser thread, so they
    // are still pending when the element leaves.
    ASSERT_TRUE(WaitWithoutPumping([] { return FB::BrowserThread::PendingCount() >= 3; }));

    // The core is taken down and its window destroyed before Pump delivers the queued answers.
    Unembed(element);
    element.window.reset();
    Pump();
    // Calls made on the factory the page still holds after shutdown. Each returns without firing
    // an event, and the last picture is never requested from the server.
    struct Call
    {
        const char* name;
        FB::VariantList arguments;
    } calls[] = {
        {"AsyncFetchPicture3D", {server.url("/a.txt")}},
        {"AsyncFetchModel", {server.url("/a.3ds")}},
        {"AsyncFetchLayer3D", {server.baseUrl(), std::string(".."), std::string("roads"), 10}},
        {"AsyncFetchLayer3D", {server.baseUrl(), std::string("roads"), std::string("roads"), 8}},
        {"AsyncFetchPicture3D", {server.url("/b.jpg")}},
    };
    for (const Call& call : calls)
    {
        SCOPED_TRACE(call.name);
        factory->Invoke(call.name, call.arguments);
    }
    Pump();
    for (const auto& events : heard)
        EXPECT_TRUE(events->empty());
    // The control keeps its Identifier but has no plug-in window any more.
    EXPECT_EQ(nullptr, control->GetPluginWindow());
    EXPECT_FALSE(control->GetProperty("Identifier").convert_cast<std::string>().empty());
    EXPECT_EQ(0u, server.server().requestCount("/b.jpg")) << "a closed factory fetches nothing";
}

// Files fetched together are read side by side, yet their events reach the page in the order it
// asked for them: model archives, which take longest to read, and pictures of distinct sizes
// taking turns.
TEST_F(GavronaOrvalonTest, FetchedFilesReachThePageInTheOrderAskedFor)
{
    ScopedMapServer server;
    ASSERT_TRUE(server.started());
    // One model archive, zipped from a test 3DS file, is served for every model fetch.
    const std::string model = gavrona::testsupport::readText(TEST_MODELS "/test1.3ds");
    ASSERT_FALSE(model.empty());
    ASSERT_TRUE(server.writeFile("order/model.zip",
                                 gavrona::testsupport::zipBytes({{"test1.3ds", model}})));
    // Pictures in several formats and of distinct widths, so the heard widths show which picture
    // arrived when.
    const struct
    {
        const char* file;
        int width;
    } pictures[] = {
        {"video-001.q50.420.progressive.jpeg", 150},
        {"basn2c16.png", 32},
        {"gtk-logo-cmap-rle-8bpp-top-left.tga", 48},
        {"yellow_rose-small.bmp", 16},
        {"bit16_565.bmp", 100},
        {"gray-gradient.interlaced.png", 1},
    };
    Element element = MakeElement();
    element.core->SetWindow(element.window.get());
    auto control = element.control();
    std::vector<std::string> heard;
    // The listeners record only the kind of event and, for pictures, the width, giving a sequence
    // to compare with the order asked for.
    control->addEventListener("onFetchModelFinished",
                              FB::SimpleJSObject::makeFunction(
                                  [&heard](const FB::VariantList&)
                                  {
                                      heard.push_back("model");
                                      return FB::variant();
                                  }));
    control->addEventListener(
        "onFetchPicture3DFinished",
        FB::SimpleJSObject::makeFunction(
            [&heard](const FB::VariantList& args)
            {
                const auto picture = args.at(0).convert_cast<FB::JSAPIPtr>();
                heard.push_back("picture " +
                                std::to_string(picture->GetProperty("Width").convert_cast<int>()));
                return FB::variant();
            }));
    Pump();

    FB::JSAPIPtr factory = Factory(element);
    std::vector<std::string> asked;
    // Each round asks for a model and then a picture, so the expected order is model, picture 150,
    // model, picture 32, and so on.
    for (size_t i = 0; i < std::size(pictures); ++i)
    {
        const std::string name = std::to_string(i);
        ASSERT_TRUE(server.writeFile(
            "order/" + name + std::filesystem::path(pictures[i].file).extension().string(),
            gavrona::testsupport::readText(std::string(TEST_PICTURES "/") + pictures[i].file)));
        // A copy of the archive at an address of its own, so that each is fetched and read.
        factory->Invoke("AsyncFetchModel",
                        FB::VariantList{server.url("/order/model.zip?copy=" + name)});
        factory->Invoke(
            "AsyncFetchPicture3D",
            FB::VariantList{server.url(
                "/order/" + name + std::filesystem::path(pictures[i].file).extension().string())});
        asked.push_back("model");
        asked.push_back("picture " + std::to_string(pictures[i].width));
    }
    // Pumps and waits 10 ms at a time for more posted work, for up to 30 seconds, until as many
    // events are heard as were asked for. A timeout leaves heard shorter and fails the comparison.
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (heard.size() < asked.size() && std::chrono::steady_clock::now() < end)
    {
        Pump();
        FB::BrowserThread::WaitForPending(10ms);
    }
    EXPECT_EQ(asked, heard);
    Unembed(element);
}

// Every download worker of an element is stopped and joined when the element shuts down, while
// the page still holds the scene and the factory; the library's last hook joins any left.
TEST_F(GavronaOrvalonTest, ShutdownAndUnloadStopAndJoinEveryWorker)
{
    ScopedMapServer server;
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(server.writeFile("slow/a.jpg", "late"));
    ASSERT_TRUE(server.writeFile("slow/b.jpg", "late"));
    // Every path under /slow/ is answered only after 5 seconds, so both workers are still busy
    // when the element shuts down.
    gavrona::MapServerRule slow;
    slow.path = "/slow/";
    slow.prefix = true;
    slow.delay = 5000ms;
    ASSERT_TRUE(server.server().setRule(slow));

    // The scene's worker, fetching a configuration, and the factory's, fetching a picture.
    Element element = MakeElement();
    element.core->SetWindow(element.window.get());
    auto control = element.control();
    auto scene = control->GetScene();
    QZR::QZDownloadQueue* queue = scene->GetDownloadQueue();
    ASSERT_NE(nullptr, queue);
    const std::string configFile = Path("config.xml").string();
    const std::string address = server.url("/slow/c");
    // Queued on the scene's own download queue and started in the background, which gives the
    // scene's worker; the factory's picture fetch gives the second.
    queue->Add(QZR::QZGeoSpatialDownloadRequest(address.c_str(), configFile.c_str()),
               nullptr,
               PLTX::PltxUnicodeString(),
               true);
    ASSERT_TRUE(queue->BackgroundDownloadFile());
    FB::JSAPIPtr factory = Factory(element);
    factory->Invoke("AsyncFetchPicture3D", FB::VariantList{server.url("/slow/a.jpg")});
    // Both requests have reached the server, so the workers are in flight and not merely queued.
    ASSERT_TRUE(server.server().waitForRequests("/slow/c", 1, 3000ms));
    ASSERT_TRUE(server.server().waitForRequests("/slow/a.jpg", 1, 3000ms));
    EXPECT_EQ(2, QZR::QZDownloadQueue::GetWorkerCount());

    const auto start = std::chrono::steady_clock::now();
    Unembed(element);
    // Shutdown returns within one second, well inside the 5 second delay, so the workers are
    // stopped rather than waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
    EXPECT_EQ(0, QZR::QZDownloadQueue::GetWorkerCount());
    EXPECT_TRUE(scene && factory) << "the page still holds both";

    // An element never shut down: its worker goes when the library is taken down.
    Element kept = MakeElement();
    kept.core->SetWindow(kept.window.get());
    Factory(kept)->Invoke("AsyncFetchPicture3D", FB::VariantList{server.url("/slow/b.jpg")});
    ASSERT_TRUE(server.server().waitForRequests("/slow/b.jpg", 1, 3000ms));
    EXPECT_EQ(1, QZR::QZDownloadQueue::GetWorkerCount());
    // The library's last hook joins the worker of the element that was never shut down, and
    // Unembed still completes afterwards.
    GavronaOrvalon::StaticDeinitialize();
    EXPECT_EQ(0, QZR::QZDownloadQueue::GetWorkerCount());
    Unembed(kept);
}
} // namespace
