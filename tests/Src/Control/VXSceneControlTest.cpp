#include "ControlTestSupport.h"

#include <Control/VXSceneControl.h>
#include <GlobalConstants.h>
#include <KoScene/PltxSystem.h>
#include <KoScene/QZCameraWorld.h>
#include <KoScene/QZGraphics3D.h>
#include <KoScene/QZRenderParam.h>
#include <KoScene/QZRenderTarget.h>
#include <KoScene/QZRoot3D.h>
#include <KoScene/QZScene3D.h>
#include <KoSceneEditor/QZSceneEditorWnd.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZStyle.h>
#include <Scene/VXScene.h>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <cstdio>
#include <firebreath/PluginEvents/KeyboardEvents.h>
#include <firebreath/PluginEvents/MouseEvents.h>
#include <firebreath/PluginEvents/WindowEvents.h>
#include <firebreath/PluginWindowWin.h>
#include <memory>

namespace
{
using Element = gavrona::testsupport::ControlElement;
using VXSceneControlTest = gavrona::testsupport::ControlTest;

TEST_F(VXSceneControlTest, AttachRunsTheStartUpStepsInOrder)
{
    Element element;
    element.window->setDpi(120, 144);
    auto initialized = Listen(element.control, "onSceneInitialized");
    PLTX::PltxSystem::ms_bNeedResetCurrentDirectory = 0;

    ASSERT_TRUE(element.Attach());

    const std::string parser = QZR::QZFile::GetModulePath(u"KoBase").ToStd() + "LIBEXPAT.DLL";
    const std::vector<std::string> expected = {
        "GetVersion",
        "QZRoot3D::Initialize(null)",
        "QZRoot3D::SetGraphics3DType(3)",
        "QZRoot3D::CreateScene(null)",
        "LoadLibraryW(" + parser + ")",
        "GetDC",
        "GetDeviceCaps(88)",
        "GetDeviceCaps(90)",
        "ReleaseDC",
        "QZScene3D::InitializeScene(,120,144)",
        "QZLatLongGrid::SetVisible(false)",
        "QZScene3D::CreateCamera(Camera)",
        "QZCameraWorld::SetEndFlyFunc",
        "QZRenderTarget::AddViewport(Camera,0,0,0,1,1)",
        "QZSceneEditorWnd::QZSceneEditorWnd",
        "QZScene3D::SetGeometrySelected3DFunc",
        "QZScene3D::SetBubbleEventFunc",
        "QZSceneEditorWnd::SetAfterGeometry3DModifiedFunc",
        "QZRoot3D::SetActiveScene(scene)",
    };
    EXPECT_EQ(expected, Journal());

    QZR::QZScene3D* scene = element.Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(element.window->getHWND(), scene->GetWindow());
    EXPECT_EQ(scene, VXSceneControl::GetRoot3D()->GetActiveScene());
    EXPECT_EQ(1, PLTX::PltxSystem::ms_bNeedResetCurrentDirectory);
    EXPECT_EQ(0, Win32StandIn::GetOpenDeviceContextCount());
    EXPECT_EQ("http://www.gavrona.example/",
              scene->GetRenderParam()->GetStyle()->GetIconName().ToStd());
    EXPECT_EQ(element.window.get(), element.control->GetPluginWindow());
    EXPECT_FALSE(element.control->GetProperty("ObjectManager").is_null());
    EXPECT_EQ(element.control->GetScene()->GetSceneEditorWnd()->GetScene(), scene);

    // Everything the page may use in its handler is in place before the event goes out.
    EXPECT_TRUE(std::filesystem::exists(Path("config/user.config")));
    EXPECT_TRUE(std::filesystem::exists(Path("config/sys.config")));
    const std::string cacheRoot = g_strCachePath.Get().ToStd();
    EXPECT_TRUE(std::filesystem::is_directory(cacheRoot));
    EXPECT_TRUE(std::filesystem::exists(g_strTempSettingsFile.Get().ToStd()));
    EXPECT_EQ(3, g_listModelExtensions.Get().GetCount());
    Pump();
    ASSERT_EQ(1u, initialized->size());
    EXPECT_EQ(element.control->GetIdentifier(),
              initialized->front().at(0).convert_cast<std::string>());

    EXPECT_FALSE(element.Attach()) << "a second attach makes no second scene";
    EXPECT_EQ(1, QZR::QZScene3D::GetLiveInstances());
    element.control->shutdown();
}

TEST_F(VXSceneControlTest, FailedAttachChangesNothingAndStartsNoSettings)
{
    QZR::QZRoot3D::SetCreateSceneFails(true);
    Element element;
    auto initialized = Listen(element.control, "onSceneInitialized");

    EXPECT_FALSE(element.Attach());
    Pump();
    EXPECT_TRUE(initialized->empty());
    EXPECT_FALSE(std::filesystem::exists(Path("config/user.config")));
    EXPECT_EQ("default", g_strCachePath.Get().ToStd());
    EXPECT_EQ(0, QZR::QZSceneEditorWnd::GetLiveInstances());

    // Without a scene the page gets its failure values and the engine is left alone.
    QZR::QZLogFile::GetInstance()->ClearRecords();
    EXPECT_TRUE(element.control->GetProperty("Scene").is_null());
    const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("-100", records[0].code);
    EXPECT_EQ("m_VXScene.get() == NULL", records[0].text);
    EXPECT_TRUE(element.control->GetProperty("ObjectManager").is_null());
    element.control->Render();
    EXPECT_EQ(0, VXSceneControl::GetRoot3D()->GetFrameCount());
    FB::MouseDownEvent down(FB::MouseButtonEvent::MouseButton_Left, 1, 1);
    EXPECT_FALSE(element.control->OnMouseButtonDown(&down, element.window.get()));

    QZR::QZCallJournal::Clear();
    element.control->shutdown();
    const std::vector<std::string> expected = {"QZGraphics3D::Release"};
    EXPECT_EQ(expected, Journal()) << "no scene to destroy, the root goes";
    EXPECT_EQ(0, QZR::QZRoot3D::GetLiveInstances());
}

TEST_F(VXSceneControlTest, TwoElementsShareOneRootWhicheverShutsDownFirst)
{
    for (const bool firstGoesFirst : {true, false})
    {
        SCOPED_TRACE(firstGoesFirst ? "first shuts down first" : "second shuts down first");
        QZR::QZCallJournal::Clear();
        Element first;
        Element second;
        ASSERT_TRUE(first.Attach());
        ASSERT_TRUE(second.Attach());
        EXPECT_EQ(1, Count(Journal(), "QZRoot3D::Initialize(null)"));
        EXPECT_EQ(1, QZR::QZRoot3D::GetLiveInstances());
        EXPECT_EQ(2, QZR::QZScene3D::GetLiveInstances());
        QZR::QZRoot3D* root = VXSceneControl::GetRoot3D();
        EXPECT_EQ(second.Scene(), root->GetActiveScene());

        Element& leaving = firstGoesFirst ? first : second;
        Element& staying = firstGoesFirst ? second : first;
        QZR::QZScene3D* stayingScene = staying.Scene();
        leaving.control->shutdown();
        EXPECT_EQ(1, QZR::QZRoot3D::GetLiveInstances());
        EXPECT_EQ(1, QZR::QZScene3D::GetLiveInstances());
        EXPECT_EQ(stayingScene, root->GetActiveScene()) << "a destroyed scene never stays active";
        EXPECT_FALSE(root->GetActiveGraphics3D()->IsReleased());

        // The element that left draws nothing; the other goes on drawing its scene.
        leaving.control->Render();
        staying.control->Render();
        EXPECT_EQ(1, stayingScene->GetFrameCount());
        EXPECT_EQ(1, root->GetFrameCount());
        staying.control->ActivateScene();
        EXPECT_EQ(stayingScene, root->GetActiveScene());

        staying.control->shutdown();
        EXPECT_EQ(0, QZR::QZRoot3D::GetLiveInstances());
        EXPECT_EQ(0, QZR::QZScene3D::GetLiveInstances());
        EXPECT_EQ(0, QZR::QZSceneEditorWnd::GetLiveInstances());
        EXPECT_EQ(0, QZR::QZGraphics3D::GetLiveInstances());
        const auto journal = Journal();
        EXPECT_EQ(1, Count(journal, "QZGraphics3D::Release"));
        EXPECT_EQ(2, Count(journal, "QZRoot3D::DestoryScene"));
    }

    // A later element makes and initialises a new root.
    QZR::QZCallJournal::Clear();
    Element later;
    ASSERT_TRUE(later.Attach());
    EXPECT_EQ(1, Count(Journal(), "QZRoot3D::Initialize(null)"));
    EXPECT_EQ(1, Count(Journal(), "QZRoot3D::SetGraphics3DType(3)"));
    later.control->shutdown();
}

TEST_F(VXSceneControlTest, ShutdownBeforeAttachTouchesNoEngineObject)
{
    Element element;
    element.control->shutdown();
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(0, QZR::QZRoot3D::GetLiveInstances());
    EXPECT_FALSE(element.Attach()) << "a shut-down control stays down";
    EXPECT_EQ(0, QZR::QZRoot3D::GetLiveInstances());

    // An element that never attached leaves another element's root alone.
    Element other;
    ASSERT_TRUE(other.Attach());
    Element never;
    QZR::QZCallJournal::Clear();
    never.control->shutdown();
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(1, QZR::QZRoot3D::GetLiveInstances());
    other.control->shutdown();
}

TEST_F(VXSceneControlTest, AfterShutdownTicksAndInputDoNothing)
{
    Element element;
    ASSERT_TRUE(element.Attach());
    auto focus = Listen(element.control, "onFocusChanged");
    auto moves = Listen(element.control, "onMouseMove");
    element.control->shutdown();
    element.control->shutdown();
    ASSERT_EQ(0, QZR::QZRoot3D::GetLiveInstances());
    QZR::QZCallJournal::Clear();

    element.control->Render();
    element.control->ActivateScene();
    FB::MouseDownEvent down(FB::MouseButtonEvent::MouseButton_Left, 1, 1);
    FB::MouseMoveEvent move(1, 1);
    FB::MouseScrollEvent wheel(1, 1, 0, 120);
    FB::KeyDownEvent key(FB::FBKEY_SPACE, 0x20);
    FB::SetCursorEvent cursor;
    EXPECT_FALSE(element.control->OnMouseButtonDown(&down, element.window.get()));
    EXPECT_TRUE(element.control->OnMouseMove(&move, element.window.get()));
    EXPECT_TRUE(element.control->OnMouseWheel(&wheel, element.window.get()));
    EXPECT_TRUE(element.control->OnKeyDown(&key, element.window.get()));
    EXPECT_TRUE(element.control->OnSize(element.window.get()));
    EXPECT_FALSE(element.control->OnSetCursor(&cursor, element.window.get()));
    EXPECT_TRUE(element.control->OnFocusChanged());
    Pump();

    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(0, QZR::QZRoot3D::GetLiveInstances()) << "no tick makes a new root";
    EXPECT_TRUE(focus->empty());
    EXPECT_TRUE(moves->empty());
    ASSERT_TRUE(element.control->GetScene());
    EXPECT_EQ(nullptr, element.control->GetScene()->GetQZScene3D());
}

TEST_F(VXSceneControlTest, AControlDroppedWithoutShutdownTakesItsSceneAlong)
{
    Element staying;
    ASSERT_TRUE(staying.Attach());
    boost::shared_ptr<VXScene> heldByPage;
    {
        Element dropped;
        ASSERT_TRUE(dropped.Attach());
        heldByPage = dropped.control->GetScene();
    }
    EXPECT_EQ(nullptr, heldByPage->GetQZScene3D());
    EXPECT_EQ(nullptr, heldByPage->GetSceneEditorWnd());
    EXPECT_EQ(1, QZR::QZScene3D::GetLiveInstances());
    EXPECT_EQ(staying.Scene(), VXSceneControl::GetRoot3D()->GetActiveScene());
    staying.control->Render();
    EXPECT_EQ(1, staying.Scene()->GetFrameCount());
    staying.control.reset();
    EXPECT_EQ(0, QZR::QZRoot3D::GetLiveInstances());
}

TEST_F(VXSceneControlTest, IdentifiersTellElementsApartWithoutAddresses)
{
    Element first;
    Element second;
    const std::string id = first.control->GetProperty("Identifier").convert_cast<std::string>();
    EXPECT_EQ(id, first.control->GetProperty("Identifier").convert_cast<std::string>());
    EXPECT_NE(id, second.control->GetProperty("Identifier").convert_cast<std::string>());
    EXPECT_FALSE(id.empty());
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(first.control.get()));
    EXPECT_EQ(std::string(address).find(id), std::string::npos);
    EXPECT_EQ(id.find(address + 2), std::string::npos);
}

TEST_F(VXSceneControlTest, MouseButtonsReachEditorAndPage)
{
    Element element;
    ASSERT_TRUE(element.Attach());
    struct Case
    {
        FB::MouseButtonEvent::MouseButton button;
        const char* downCall;
        const char* downEvent;
        const char* upEvent;
        int pageButton;
    } cases[] = {
        {FB::MouseButtonEvent::MouseButton_Left,
         "OnLButtonDown",
         "onLButtonDown",
         "onLButtonUp",
         1},
        {FB::MouseButtonEvent::MouseButton_Right,
         "OnRButtonDown",
         "onRButtonDown",
         "onRButtonUp",
         2},
        {FB::MouseButtonEvent::MouseButton_Middle,
         "OnMButtonDown",
         "onMButtonDown",
         "onMButtonUp",
         32},
    };
    Win32StandIn::SetKeyDown(VK_CONTROL, true);
    Win32StandIn::SetKeyDown(VK_MENU, true);
    bool first = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.downCall);
        for (const int shape : {0, 2})
        {
            SCOPED_TRACE(shape);
            element.control->GetScene()->GetSceneEditorWnd()->Set3DCursorShape(shape);
            auto downs = Listen(element.control, c.downEvent);
            auto ups = Listen(element.control, c.upEvent);
            QZR::QZCallJournal::Clear();
            FB::MouseDownEvent down(c.button, -3, 70000);
            FB::MouseUpEvent up(c.button, 5, 6);
            EXPECT_TRUE(element.control->OnMouseButtonDown(&down, element.window.get()));
            EXPECT_TRUE(element.control->OnMouseButtonUp(&up, element.window.get()));
            Pump();
            std::vector<std::string> calls;
            if (first)
                calls.push_back("QZSceneEditorWnd::OnSize(800,600)");
            first = false;
            calls.push_back(std::string("QZSceneEditorWnd::") + c.downCall + "(6,-3,70000)");
            calls.push_back("QZRoot3D::SetActiveScene(scene)");
            std::string upCall = c.downCall;
            upCall.replace(upCall.find("Down"), 4, "Up");
            calls.push_back("QZSceneEditorWnd::" + upCall + "(0,5,6)");
            EXPECT_EQ(calls, Journal());
            if (shape == 2)
            {
                EXPECT_TRUE(downs->empty());
                EXPECT_TRUE(ups->empty());
                continue;
            }
            ASSERT_EQ(1u, downs->size());
            ASSERT_EQ(1u, ups->size());
            const FB::VariantList expectedDown = {-3, 70000 - 65536, c.pageButton};
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_EQ(expectedDown[i].convert_cast<int>(),
                          downs->front()[i].convert_cast<int>());
            EXPECT_EQ(c.pageButton, ups->front().at(2).convert_cast<int>());
        }
    }
    element.control->shutdown();
}

TEST_F(VXSceneControlTest, CursorFollowsTheEngineShape)
{
    Element element;
    ASSERT_TRUE(element.Attach());
    struct Case
    {
        int shape;
        int resource;
    } cases[] = {{0, 119},
                 {1, 122},
                 {2, 110},
                 {29, 111},
                 {13, 121},
                 {14, 119},
                 {48, 117},
                 {49, 123},
                 {38, 124},
                 {40, 126},
                 {-5, 119}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shape);
        element.control->GetScene()->GetSceneEditorWnd()->Set3DCursorShape(c.shape);
        FB::SetCursorEvent evt;
        // Through the window, as the framework sends it, so the cursor lands on the window.
        struct Sink : FB::PluginEventSink
        {
            VXSceneControl* control;
            bool HandleEvent(FB::PluginEvent* e, FB::PluginEventSource* s) override
            {
                return control->OnSetCursor(e->get<FB::CursorEvents>(),
                                            s->get_as<FB::PluginWindow>());
            }
        };
        auto sink = boost::make_shared<Sink>();
        sink->control = element.control.get();
        element.window->AttachObserver(sink);
        EXPECT_TRUE(element.window->SendEvent(&evt));
        element.window->DetachObserver(sink.get());
        Win32StandIn::CursorInfo info;
        ASSERT_TRUE(Win32StandIn::DescribeCursor(
            reinterpret_cast<HCURSOR>(element.window->getCursor()), info));
        EXPECT_EQ(c.resource, info.resourceId);
    }
    element.control->shutdown();
}

TEST_F(VXSceneControlTest, EngineCallbacksReachOnlyALiveControl)
{
    auto element = std::make_unique<Element>();
    ASSERT_TRUE(element->Attach());
    QZR::QZScene3D* scene = element->Scene();
    auto selected = Listen(element->control, "onObjectSelected");
    auto flown = Listen(element->control, "onFlownEnd");

    for (const int id : {7, 0, -2})
        scene->SelectGeometry(id);
    scene->GetCamera(u"Camera")->EndFlight();
    Pump();
    ASSERT_EQ(1u, selected->size());
    EXPECT_EQ(7, selected->front().at(0).convert_cast<int>());
    EXPECT_EQ(1u, flown->size());

    // A callback whose control is gone finds nothing to call.
    const auto endFly = scene->GetCamera(u"Camera")->GetEndFlyFunc();
    const uint64_t userValue = scene->GetCamera(u"Camera")->GetEndFlyUserValue();
    EXPECT_EQ(element->control->GetInstanceNumber(), userValue);
    EXPECT_EQ(element->control, VXSceneControl::FromInstanceNumber(userValue));
    element->control->shutdown();
    element.reset();
    EXPECT_FALSE(VXSceneControl::FromInstanceNumber(userValue));
    endFly(userValue);
    VXSceneControl::OnObjectSelected(userValue, 3);
    Pump();
    EXPECT_EQ(1u, flown->size());
    EXPECT_EQ(1u, selected->size());
}

TEST_F(VXSceneControlTest, WheelKeysAndFocusGoToTheEditor)
{
    Element element;
    ASSERT_TRUE(element.Attach());
    auto wheels = Listen(element.control, "onMouseWheel");
    auto focus = Listen(element.control, "onFocusChanged");
    QZR::QZCallJournal::Clear();
    Win32StandIn::SetKeyDown(VK_SHIFT, true);

    FB::MouseScrollEvent wheel(3, 4, 0.0, -240.0);
    FB::MouseScrollEvent huge(3, 4, 0.0, 1e300);
    FB::KeyDownEvent alt(FB::FBKEY_ALT, 0x12);
    FB::KeyUpEvent letter(FB::FBKEY_UNKNOWN, 0x41);
    FB::MouseMoveEvent move(8, 9);
    EXPECT_TRUE(element.control->OnMouseWheel(&wheel, element.window.get()));
    EXPECT_TRUE(element.control->OnMouseWheel(&huge, element.window.get()));
    EXPECT_TRUE(element.control->OnKeyDown(&alt, element.window.get()));
    EXPECT_TRUE(element.control->OnKeyUp(&letter, element.window.get()));
    EXPECT_TRUE(element.control->OnMouseMove(&move, element.window.get()));
    EXPECT_TRUE(element.control->OnFocusChanged());
    Pump();
    const std::vector<std::string> expected = {
        "QZSceneEditorWnd::OnMouseWheel(0,-240,3,4)",
        "QZSceneEditorWnd::OnMouseWheel(0,0,3,4)",
        "QZSceneEditorWnd::OnKeyDown(18,0,4)",
        "QZSceneEditorWnd::OnKeyUp(65,0,0)",
        "QZSceneEditorWnd::OnMouseMove(1,8,9)",
    };
    EXPECT_EQ(expected, Journal());
    ASSERT_EQ(2u, wheels->size());
    EXPECT_EQ(64, wheels->front().at(2).convert_cast<int>()) << "the page never sees the delta";
    EXPECT_EQ(1u, focus->size());
    element.control->shutdown();
}
} // namespace
