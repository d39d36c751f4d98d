/*
 * Feeds framework mouse and keyboard events and engine callbacks into an attached VXSceneControl,
 * then checks both sides. One side is the editor calls kept in the call journal; the other is the
 * arguments page listeners receive once Pump delivers events. The fixture attaches and sizes the
 * control before each test and shuts it down before the base teardown. Win32StandIn holds modifier
 * keys, while the engine's scene, bubbles, layers and editor are driven directly to raise
 * callbacks and show what the page receives.
 */
#include "ControlTestSupport.h"
#include "ScriptNames.h"

#include <Bubbles/VXBubble.h>
#include <Bubbles/VXBubbles.h>
#include <Geometry3D/VXGeoLine3D.h>
#include <Geometry3D/VXGeoRegion3D.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoGeometry3D/QZGeoPoint3D.h>
#include <KoGeometry3D/QZGeoRegion3D.h>
#include <KoRender/QZBubble.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZRoot3D.h>
#include <KoScene/QZTrackingLayer3D.h>
#include <Layers/VXLayer3D.h>
#include <Layers/VXLayer3Ds.h>
#include <firebreath/PluginEvents/KeyboardEvents.h>
#include <firebreath/PluginEvents/MouseEvents.h>
#include <firebreath/PluginEvents/WindowEvents.h>
#include <functional>
#include <thread>

namespace
{
using namespace gavrona::testsupport;
using FB::MouseButtonEvent;

class VXSceneControlInputTest : public ControlTest
{
protected:
    void SetUp() override
    {
        // The base environment is set up first so the element attaches inside the plug-in's test
        // world.
        ControlTest::SetUp();
        ASSERT_TRUE(m_element.Attach());
        // OnSize is sent once after attaching, as a window would, before any input reaches the
        // control.
        m_element.control->OnSize(m_element.window.get());
    }
    void TearDown() override
    {
        // The control is shut down while the environment it was built in still exists; the base
        // teardown comes after.
        m_element.control->shutdown();
        ControlTest::TearDown();
    }

    const boost::shared_ptr<VXSceneControl>& Control() const { return m_element.control; }
    FB::PluginWindow* Window() const { return m_element.window.get(); }
    QZR::QZSceneEditorWnd* Editor() const { return m_element.Editor(); }

    // Converts each event argument to int so positions, buttons and deltas compare as one vector.
    static std::vector<int> Ints(const FB::VariantList& args)
    {
        std::vector<int> values;
        for (const FB::variant& arg : args)
            values.push_back(arg.convert_cast<int>());
        return values;
    }

    // Constructed with the fixture, before SetUp, and attached only in SetUp.
    ControlElement m_element;
};

// Modifier flags reach the editor with button presses (GetKeyState) and moves
// (GetAsyncKeyState); button releases and double clicks carry none.
TEST_F(VXSceneControlInputTest, ModifierKeysBecomeEditorFlags)
{
    struct Case
    {
        std::vector<int> keys;
        unsigned int flags;
    } cases[] = {
        {{}, 0},
        {{VK_SHIFT}, 1},
        {{VK_CONTROL}, 2},
        {{VK_MENU}, 4},
        {{VK_SHIFT, VK_CONTROL}, 3},
        {{VK_SHIFT, VK_CONTROL, VK_MENU}, 7},
        {{'A'}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        // All keys are released first so keys held in one case do not leak into the next. Flags
        // add up, Shift 1 + Control 2 + Alt (VK_MENU) 4 = 7, while 'A' adds nothing.
        Win32StandIn::ReleaseAllKeys();
        for (const int key : c.keys)
            Win32StandIn::SetKeyDown(key, true);
        // Cleared after the keys are set so only the four mouse calls are recorded.
        QZR::QZCallJournal::Clear();
        FB::MouseDownEvent down(MouseButtonEvent::MouseButton_Right, 1, 2);
        FB::MouseUpEvent up(MouseButtonEvent::MouseButton_Right, 1, 2);
        FB::MouseMoveEvent move(3, 4);
        FB::MouseDoubleClickEvent twice(MouseButtonEvent::MouseButton_Left, 5, 6);
        EXPECT_TRUE(Control()->OnMouseButtonDown(&down, Window()));
        EXPECT_TRUE(Control()->OnMouseButtonUp(&up, Window()));
        EXPECT_TRUE(Control()->OnMouseMove(&move, Window()));
        EXPECT_TRUE(Control()->OnMouseDoubleClick(&twice, Window()));
        const std::string f = std::to_string(c.flags);
        const std::vector<std::string> expected = {
            "QZSceneEditorWnd::OnRButtonDown(" + f + ",1,2)",
            "QZSceneEditorWnd::OnRButtonUp(0,1,2)",
            "QZSceneEditorWnd::OnMouseMove(" + f + ",3,4)",
            "QZSceneEditorWnd::OnLButtonDblClk(0,5,6)",
        };
        // JournalOf keeps only the editor entries, in order: the press and the move carry the
        // case's flags, and the release and double click carry 0.
        EXPECT_EQ(expected, JournalOf("QZSceneEditorWnd::"));
    }
}

TEST_F(VXSceneControlInputTest, FrameworkKeyCodesBecomeEditorFlags)
{
    struct Case
    {
        FB::FBKeyCode key;
        unsigned int osKey;
        unsigned int flags;
    } cases[] = {
        {FB::FBKEY_CONTROL, 0x11, 2},
        {FB::FBKEY_ALT, 0x12, 4},
        {FB::FBKEY_SHIFT, 0x10, 1},
        {FB::FBKEY_SPACE, 0x20, 0},
        {FB::FBKEY_UNKNOWN, 'A', 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.osKey);
        QZR::QZCallJournal::Clear();
        FB::KeyDownEvent down(c.key, c.osKey);
        FB::KeyUpEvent up(c.key, c.osKey);
        EXPECT_TRUE(Control()->OnKeyDown(&down, Window()));
        EXPECT_TRUE(Control()->OnKeyUp(&up, Window()));
        // The OS key code comes first and the flags third: FBKEY_CONTROL with 0x11 gives
        // "(17,0,2)", and FBKEY_UNKNOWN with 'A' gives "(65,0,0)".
        const std::string args = std::to_string(c.osKey) + ",0," + std::to_string(c.flags) + ")";
        const std::vector<std::string> expected = {"QZSceneEditorWnd::OnKeyDown(" + args,
                                                   "QZSceneEditorWnd::OnKeyUp(" + args};
        // The whole journal is compared, so key events must reach the editor and make no other
        // journaled call.
        EXPECT_EQ(expected, Journal());
    }
}

// The page gets positions as signed 16-bit values: a mouse captured left of or above the
// window gives a small negative number.
TEST_F(VXSceneControlInputTest, PositionsReachThePageAsSigned16BitValues)
{
    struct Case
    {
        int x;
        int y;
        int pageX;
        int pageY;
    } cases[] = {
        {0, 599, 0, 599},
        {-3, -1, -3, -1},
        {32767, 32768, 32767, -32768},
        {65535, 70000, -1, 4464},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Listeners are registered anew in each case so each list holds only that case's events.
        auto moves = Listen(Control(), "onMouseMove");
        auto wheels = Listen(Control(), "onMouseWheel");
        auto clicks = Listen(Control(), "onLButtonDblClick");
        // As signed 16 bits, x 65535 becomes 65535 − 65536 = −1 and y 70000 becomes 70000 − 65536
        // = 4464; 32768 wraps to −32768 while 32767 stays.
        FB::MouseMoveEvent move(c.x, c.y);
        FB::MouseScrollEvent wheel(c.x, c.y, 0.0, 120.0);
        FB::MouseDoubleClickEvent twice(MouseButtonEvent::MouseButton_Left, c.x, c.y);
        Control()->OnMouseMove(&move, Window());
        Control()->OnMouseWheel(&wheel, Window());
        Control()->OnMouseDoubleClick(&twice, Window());
        // Page events arrive only through Pump, so the lists are read after it.
        Pump();
        ASSERT_EQ(1u, moves->size());
        // The third argument is 0 for a move, 64 for this wheel delta of 120, and 1 for a left
        // double click.
        EXPECT_EQ((std::vector<int>{c.pageX, c.pageY, 0}), Ints(moves->front()));
        ASSERT_EQ(1u, wheels->size());
        EXPECT_EQ((std::vector<int>{c.pageX, c.pageY, 64}), Ints(wheels->front()));
        ASSERT_EQ(1u, clicks->size());
        EXPECT_EQ((std::vector<int>{c.pageX, c.pageY, 1}), Ints(clicks->front()));
    }
}

// While the engine shows cursor shape 2, presses and releases reach the engine but not the
// page, and a double click reaches neither.
TEST_F(VXSceneControlInputTest, DoubleClicksByButtonAndCursorShape)
{
    struct Case
    {
        MouseButtonEvent::MouseButton button;
        int shape;
        bool handled;
        const char* engineCall;
        const char* pageEvent;
        int pageButton;
    } cases[] = {
        {MouseButtonEvent::MouseButton_Left, 0, true, "OnLButtonDblClk", "onLButtonDblClick", 1},
        {MouseButtonEvent::MouseButton_Right, 0, true, "OnRButtonDblClk", "onRButtonDblClick", 2},
        {MouseButtonEvent::MouseButton_Middle, 0, true, nullptr, nullptr, 0},
        {MouseButtonEvent::MouseButton_Left, 2, false, nullptr, nullptr, 0},
        {MouseButtonEvent::MouseButton_Right, 2, false, nullptr, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.button) + " with shape " + std::to_string(c.shape));
        // Set on the editor before the click; only shape 2 makes OnMouseDoubleClick return false.
        Editor()->Set3DCursorShape(c.shape);
        auto left = Listen(Control(), "onLButtonDblClick");
        auto right = Listen(Control(), "onRButtonDblClick");
        QZR::QZCallJournal::Clear();
        FB::MouseDoubleClickEvent twice(c.button, 7, 8);
        EXPECT_EQ(c.handled, Control()->OnMouseDoubleClick(&twice, Window()));
        Pump();
        std::vector<std::string> calls;
        // Left and right reach OnLButtonDblClk and OnRButtonDblClk with no flags, while a middle
        // double click is handled yet reaches neither the editor nor the page.
        if (c.engineCall)
            calls.push_back(std::string("QZSceneEditorWnd::") + c.engineCall + "(0,7,8)");
        EXPECT_EQ(calls, Journal());
        // Both listeners are counted together, so a left click that fires the right event, or
        // both, fails.
        const std::size_t events = left->size() + right->size();
        ASSERT_EQ(c.pageEvent ? 1u : 0u, events);
        if (c.pageEvent)
        {
            const auto& args =
                std::string(c.pageEvent) == "onLButtonDblClick" ? left->front() : right->front();
            // After the position comes the page button: 1 for left, 2 for right.
            EXPECT_EQ((std::vector<int>{7, 8, c.pageButton}), Ints(args));
        }
    }
}

TEST_F(VXSceneControlInputTest, ActionValuesGiveTheEngineActionAndMeasuringCallbacks)
{
    using Tracking = QZR::QZTracking3DFunc;
    using Tracked = QZR::QZTracked3DFunc;
    // Taken as member function pointers so the editor's installed callbacks can be compared by
    // value.
    const Tracking distance = &VXSceneControl::OnMeasureDistance;
    const Tracking area = &VXSceneControl::OnMeasureArea;
    const Tracking height = &VXSceneControl::OnMeasureHeight;
    struct Case
    {
        int value;
        const char* engineAction;
        Tracking tracking; // null: the callbacks stay as they were
        Tracked tracked;
    } cases[] = {
        {31, "(31,0)", distance, &VXSceneControl::OnMeasureDistanceFinished},
        {1, "(1,0)", nullptr, nullptr},
        {37, "(37,0)", distance, &VXSceneControl::OnMeasureDistanceFinished},
        {39, "(39,0)", distance, &VXSceneControl::OnMeasureDistanceFinished},
        {32, "(32,0)", area, &VXSceneControl::OnMeasureAreaFinished},
        {38, "(38,0)", area, &VXSceneControl::OnMeasureAreaFinished},
        {33, "(33,0)", height, &VXSceneControl::OnMeasureHeightFinished},
        {10, "(10,1)", nullptr, nullptr},
        {105, "(105,0)", nullptr, nullptr},
        {34, "(1,0)", nullptr, nullptr},
        {-7, "(1,0)", nullptr, nullptr},
    };
    // These carry across cases: a value that installs no callbacks must leave the editor with the
    // ones the last measuring value installed, so case order matters.
    Tracking installedTracking = nullptr;
    Tracked installedTracked = nullptr;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        QZR::QZCallJournal::Clear();
        Set(Control(), "SceneUserAction", c.value);
        // The property reads back the value as written even when the engine is given another; 34
        // and -7 read back unchanged while the editor gets SetUserAction(1,0).
        EXPECT_EQ(c.value, Get(Control(), "SceneUserAction").convert_cast<int>());
        std::vector<std::string> calls;
        if (c.tracking)
        {
            // When callbacks change, both setter calls come before SetUserAction in the journal.
            calls = {"QZSceneWindow::SetTracking3DFunc", "QZSceneWindow::SetTracked3DFunc"};
            installedTracking = c.tracking;
            installedTracked = c.tracked;
        }
        // Only value 10 reaches the engine with 1 as the second argument.
        calls.push_back(std::string("QZSceneEditorWnd::SetUserAction") + c.engineAction);
        EXPECT_EQ(calls, Journal());
        EXPECT_EQ(installedTracking, Editor()->GetTracking3DFunc());
        EXPECT_EQ(installedTracked, Editor()->GetTracked3DFunc());
    }
}

// Each measuring callback fires its event with the engine's values at the Part's positions
// and a copy of a drawing of the expected kind, owned by the page's object; any other drawing
// gives null.
TEST_F(VXSceneControlInputTest, MeasuringEventsCarryTheirValuesAndACopyOfTheDrawing)
{
    enum Drawing
    {
        Line,
        Region,
        Point,
        None
    };
    struct Case
    {
        int action;
        bool finished;
        Drawing drawing;
        const char* event;
        std::vector<double> values;
        bool object;
    } cases[] = {
        {31, false, Line, "onMeasureDistance", {1, 3}, true},
        {31, false, Region, "onMeasureDistance", {1, 3}, false},
        {31, true, Line, "onMeasureDistanceFinished", {11}, true},
        {39, true, Region, "onMeasureDistanceFinished", {11}, false},
        {32, false, Region, "onMeasureArea", {4}, true},
        {32, false, Line, "onMeasureArea", {4}, false},
        {38, true, Region, "onMeasureAreaFinished", {12}, true},
        {32, true, None, "onMeasureAreaFinished", {12}, false},
        {33, false, Line, "onMeasureHeight", {5}, true},
        {33, true, Line, "onMeasureHeightFinished", {13}, true},
        {33, true, Point, "onMeasureHeightFinished", {13}, false},
    };
    // Three points, which the copy check at the end expects to find.
    const PLTX::PltxPoint3D points[] = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.event) + " with drawing " + std::to_string(c.drawing));
        Set(Control(), "SceneUserAction", c.action);
        // None leaves this null, so the callback gets no geometry at all.
        std::unique_ptr<QZR::QZGeometry> drawing;
        if (c.drawing == Line || c.drawing == Region)
        {
            // Lines and regions are both built as parts objects from the same three points.
            auto part = c.drawing == Line
                            ? std::unique_ptr<QZR::QZGeoParts3D>(new QZR::QZGeoLine3D())
                            : std::unique_ptr<QZR::QZGeoParts3D>(new QZR::QZGeoRegion3D());
            part->AddSub(points, 3);
            drawing = std::move(part);
        }
        else if (c.drawing == Point)
        {
            drawing = std::make_unique<QZR::QZGeoPoint3D>();
        }
        auto calls = Listen(Control(), c.event);
        // Track passes 1 to 7 and FinishTracking 11 to 15. While tracking, distance sends 1 and 3,
        // area 4 and height 5; when finished they send 11, 12 and 13.
        if (c.finished)
            Editor()->FinishTracking(drawing.get(), 11, 12, 13, 14, 15);
        else
            Editor()->Track(drawing.get(), 1, 2, 3, 4, 5, 6, 7);
        // The engine's drawing goes on changing or goes away; the page's copy stays.
        drawing.reset();
        Pump();

        ASSERT_EQ(1u, calls->size());
        const FB::VariantList& args = calls->front();
        // The measured values come first, followed by one argument for the drawing copy.
        ASSERT_EQ(c.values.size() + 1, args.size());
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(c.values[i], args[i].convert_cast<double>());
        const FB::variant& object = args.back();
        if (!c.object)
        {
            // A drawing of the wrong kind, such as a region while measuring distance or a point
            // for height, gives null or empty instead of an object.
            EXPECT_TRUE(object.is_null() || object.empty());
            continue;
        }
        auto geometry = object.convert_cast<boost::shared_ptr<VXGeometry>>();
        ASSERT_TRUE(geometry);
        // Because the engine's drawing was reset before Pump, a three-point geometry here can only
        // be the page's own copy.
        EXPECT_TRUE(geometry->GetAutoRelease());
        // Lines report type 103 and regions 105, and only lines come back as VXGeoLine3D.
        EXPECT_EQ(c.drawing == Line ? 103 : 105, geometry->GetType());
        EXPECT_EQ(c.drawing == Line, bool(boost::dynamic_pointer_cast<VXGeoLine3D>(geometry)));
        auto copy = dynamic_cast<QZR::QZGeoParts3D*>(geometry->GetQZGeometry());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(3, copy->GetPointCount());
    }
}

TEST_F(VXSceneControlInputTest, BubbleEventsCarryAViewOfTheScenesBubble)
{
    QZR::QZScene3D* scene = m_element.Scene();
    // The scene takes the bubble at index 0; its raw address is the value the engine passes with
    // bubble events.
    auto* bubble = new QZR::QZBubble();
    ASSERT_EQ(0, scene->AddBubble(bubble));
    auto events = Listen(Control(), "onBubbleEvent");
    const int64_t address = static_cast<int64_t>(reinterpret_cast<intptr_t>(bubble));

    // The type holds 7 in its high 32 bits and 5 in its low ones. Only this first raise, with the
    // bubble's address, reaches the page; the address 0 raise and the static call with 0 first
    // give nothing.
    scene->RaiseBubbleEvent(address, (int64_t{7} << 32) | 5);
    scene->RaiseBubbleEvent(0, 5);
    VXSceneControl::OnBubbleEvent(0, address, 5);
    Pump();
    ASSERT_EQ(1u, events->size());
    EXPECT_EQ(5, events->front().at(0).convert_cast<int>()) << "the low 32 bits of the type";
    auto view = events->front().at(1).convert_cast<boost::shared_ptr<VXBubble>>();
    ASSERT_TRUE(view);
    EXPECT_EQ(bubble, view->GetQZBubble());
    // The view does not own the scene's bubble.
    EXPECT_FALSE(view->GetAutoRelease());
    EXPECT_EQ(1, QZR::QZBubble::GetLiveInstances()) << "the view's own new bubble is gone";

    // The page's view neither frees the scene's bubble nor reaches it once the scene did.
    events->clear();
    EXPECT_EQ(1, QZR::QZBubble::GetLiveInstances());
    // Once the scene removes the bubble, the view's pointer reads null. The live count is checked
    // only after the view is dropped.
    scene->RemoveBubble(0);
    EXPECT_EQ(nullptr, view->GetQZBubble());
    view.reset();
    EXPECT_EQ(0, QZR::QZBubble::GetLiveInstances());
}

TEST_F(VXSceneControlInputTest, AClickOnABubbleOfTheSceneFiresItsBubbleEvent)
{
    auto bubbles = Get(Control(), "Bubbles").convert_cast<boost::shared_ptr<VXBubbles>>();
    ASSERT_TRUE(bubbles);
    // Lower is added at index 0 and upper at index 1 with a 50 by 40 size, so a click at 10,10
    // falls on upper.
    auto lower = boost::make_shared<VXBubble>();
    auto upper = boost::make_shared<VXBubble>();
    Set(upper, "Name", "upper");
    Set(upper, "Width", 50);
    Set(upper, "Height", 40);
    ASSERT_EQ(0, Call(bubbles, "Add", {lower}).convert_cast<int>());
    ASSERT_EQ(1, Call(bubbles, "Add", {upper}).convert_cast<int>());
    auto events = Listen(Control(), "onBubbleEvent");
    struct Click
    {
        int x;
        int y;
        const char* bubble; // "" for none
    } clicks[] = {{10, 10, "upper"}, {100, 100, ""}, {300, 10, nullptr}};
    // Lower is renamed after Add, so the expected empty name shows the event's view reads the
    // bubble as it is at click time.
    Set(lower, "Name", "");
    for (const Click& c : clicks)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        events->clear();
        FB::MouseDownEvent down(MouseButtonEvent::MouseButton_Left, c.x, c.y);
        FB::MouseUpEvent up(MouseButtonEvent::MouseButton_Left, c.x, c.y);
        Control()->OnMouseButtonDown(&down, Window());
        // A press and release at one point make the click; 300,10 lies outside both bubbles and
        // gives no event.
        Control()->OnMouseButtonUp(&up, Window());
        Pump();
        if (!c.bubble)
        {
            EXPECT_TRUE(events->empty()) << "outside every bubble";
            continue;
        }
        ASSERT_EQ(1u, events->size());
        EXPECT_EQ(1, events->front().at(0).convert_cast<int>());
        auto view = events->front().at(1).convert_cast<boost::shared_ptr<VXBubble>>();
        ASSERT_TRUE(view);
        EXPECT_FALSE(view->GetAutoRelease());
        EXPECT_EQ(c.bubble, Get(view, "Name").convert_cast<std::string>());
    }
}

// An edit finished by the engine (on one of its threads) names the layer as the page knows it.
TEST_F(VXSceneControlInputTest, GeometryEditsNameTheLayerThePageKnows)
{
    QZR::QZScene3D* scene = m_element.Scene();
    // The page knows this layer through a wrapper that does not own it and is registered in the
    // scene's Layer3Ds.
    auto* listed = new QZR::QZLayer3D(10);
    listed->SetName(u"EngineName");
    ASSERT_TRUE(scene->GetLayer3Ds()->InsertLayer(listed, 0));
    auto wrapper = boost::make_shared<VXLayer3D>();
    wrapper->SetOwnership(false);
    wrapper->SetQZLayer3D(listed);
    Control()->GetScene()->GetLayer3Ds()->AddWrapper(wrapper);
    // Has no wrapper, so the page knows it only by the engine's name.
    auto* unlisted = new QZR::QZLayer3D(7);
    unlisted->SetName(u"Buildings");
    ASSERT_TRUE(scene->GetLayer3Ds()->InsertLayer(unlisted, 0));

    struct Case
    {
        int id;
        QZR::QZLayer3D* layer;
        const char* name; // null: no event
    } cases[] = {
        {4, listed, "EngineName"},
        {-2, listed, "EngineName"},
        {5, scene->GetTrackingLayer3D(), "TrackingLayer"},
        {6, unlisted, "Buildings"},
        {0, listed, nullptr},
        {7, nullptr, nullptr},
    };
    // Ids 4 and -2 on the listed layer both fire, id 0 fires nothing, and a null layer fires
    // nothing. The tracking layer is named "TrackingLayer".
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        auto edits = Listen(Control(), "onGeometryModified");
        // The edit finishes on its own thread and is joined; Pump then delivers the event on the
        // test thread.
        std::thread engine([&] { Editor()->FinishGeometryModification(c.id, c.layer); });
        engine.join();
        Pump();
        if (!c.name)
        {
            EXPECT_TRUE(edits->empty());
            continue;
        }
        ASSERT_EQ(1u, edits->size());
        EXPECT_EQ(c.id, edits->front().at(0).convert_cast<int>());
        EXPECT_EQ(c.name, edits->front().at(1).convert_cast<std::string>());
    }
}
} // namespace
