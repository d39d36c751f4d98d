/*
 * Tests the Windows plug-in window: geometry, handle lookup, event dispatch to observer sinks and
 * timers on a virtual clock. RecordingSink keeps, for each event it receives, the event, its
 * dynamic type, its source, the window dispatching it and any timer data. It then runs an optional
 * hook and returns a fixed result. A send offers the event to sinks in attach order and stops at
 * the first sink that returns true. Timers fire only when advanceTime moves the window's clock, in
 * time order and by id on ties.
 */
#include <boost/make_shared.hpp>
#include <firebreath/PluginEventSink.h>
#include <firebreath/PluginEvents/KeyboardEvents.h>
#include <firebreath/PluginEvents/MouseEvents.h>
#include <firebreath/PluginEvents/WindowEvents.h>
#include <firebreath/PluginWindowWin.h>
#include <gtest/gtest.h>
#include <thread>
#include <typeindex>

namespace
{

// Records what it receives; handles what it is told to.
class RecordingSink : public FB::PluginEventSink
{
public:
    // `handles` is returned for every event, so it decides whether later sinks are offered the
    // same event.
    explicit RecordingSink(bool handles = true) : m_handles(handles) {}

    bool HandleEvent(FB::PluginEvent* evt, FB::PluginEventSource* source) override
    {
        events.push_back(evt);
        types.emplace_back(typeid(*evt));
        sources.push_back(source);
        if (auto* timer = evt->get<FB::TimerEvent>())
        {
            // Reads the window's clock at the moment of firing, so `timerTimes` shows when each
            // tick was due.
            timerTimes.push_back(source->get_as<FB::PluginWindow>()->getTime());
            timerIds.push_back(timer->m_timerId);
        }
        // During a send this is the sending window; the test checks it returns to null afterwards.
        dispatching.push_back(FB::PluginWindow::getDispatchingWindow());
        if (onEvent)
        {
            // The hook runs inside the send, so it can change the window, for example by killing a
            // timer, in the middle of a dispatch.
            onEvent(evt);
        }
        return m_handles;
    }

    // Valid only while the event is being sent.
    std::vector<FB::PluginEvent*> events;
    // The type is captured on receipt because the stored event pointers dangle once the event is
    // gone.
    std::vector<std::type_index> types;
    std::vector<FB::PluginEventSource*> sources;
    std::vector<FB::PluginWindow*> dispatching;
    std::vector<unsigned int> timerIds;
    std::vector<std::uint64_t> timerTimes;
    std::function<void(FB::PluginEvent*)> onEvent;

private:
    bool m_handles;
};

TEST(PluginWindow, HasSizePositionDpiAndCursor)
{
    FB::PluginWindowWin window(640, 480);
    EXPECT_EQ(window.getWindowWidth(), 640);
    EXPECT_EQ(window.getWindowHeight(), 480);
    EXPECT_EQ(window.getDpiX(), 96);
    EXPECT_EQ(window.getDpiY(), 96);
    EXPECT_EQ(window.getCursor(), 0u);
    EXPECT_FALSE(window.getSuppressEraseBackground());

    window.setWindowPosition(30, 40);
    const FB::WindowRect rect = window.getWindowPosition();
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.top, 40);
    // Right and bottom are the position plus the size: 30 + 640 = 670 and 40 + 480 = 520.
    EXPECT_EQ(rect.right, 670);
    EXPECT_EQ(rect.bottom, 520);

    window.setDpi(120, 144);
    EXPECT_EQ(window.getDpiX(), 120);
    EXPECT_EQ(window.getDpiY(), 144);
    window.setCursor(117);
    EXPECT_EQ(window.getCursor(), 117u);
    window.setSuppressEraseBackground(true);
    EXPECT_TRUE(window.getSuppressEraseBackground());
}

TEST(PluginWindow, HandlesFindTheirWindowUntilItIsDestroyed)
{
    HWND stale = nullptr;
    {
        FB::PluginWindowWin page(1024, 768);
        FB::PluginWindowWin plugin(100, 100);
        plugin.setParentHWND(page.getHWND());
        EXPECT_NE(page.getHWND(), plugin.getHWND());
        EXPECT_EQ(FB::PluginWindowWin::fromHWND(plugin.getHWND()), &plugin);
        EXPECT_EQ(FB::PluginWindowWin::fromHWND(plugin.getParentHWND()), &page);
        EXPECT_EQ(page.getParentHWND(), nullptr);
        stale = plugin.getHWND();
    }
    // A destroyed window's handle no longer maps to it, and a null handle maps to nothing.
    EXPECT_EQ(FB::PluginWindowWin::fromHWND(stale), nullptr);
    EXPECT_EQ(FB::PluginWindowWin::fromHWND(nullptr), nullptr);
    FB::PluginWindowWin later(1, 1);
    EXPECT_NE(later.getHWND(), stale);
}

TEST(PluginWindow, SendsEventsToItsSinksSynchronously)
{
    FB::PluginWindowWin window(100, 100);
    auto first = boost::make_shared<RecordingSink>(false);
    auto second = boost::make_shared<RecordingSink>(true);
    auto third = boost::make_shared<RecordingSink>(true);
    window.AttachObserver(first);
    window.AttachObserver(second);
    window.AttachObserver(third);
    // Attaching `second` again adds no entry, so three sinks remain.
    window.AttachObserver(second);
    EXPECT_EQ(window.getObserverCount(), 3u);

    FB::MouseDownEvent down(FB::MouseButtonEvent::MouseButton_Right,
                            5,
                            6,
                            FB::MouseEvent::ModifierState_Shift |
                                FB::MouseEvent::ModifierState_Control);
    EXPECT_TRUE(window.SendEvent(&down));
    ASSERT_EQ(first->events.size(), 1u);
    ASSERT_EQ(second->events.size(), 1u);
    // `first` returned false, so the event went on to `second`, which returned true, so `third`
    // never saw it.
    EXPECT_TRUE(third->events.empty()) << "the second sink handled it";
    EXPECT_EQ(second->sources[0], &window);
    EXPECT_EQ(second->dispatching[0], &window);
    EXPECT_EQ(FB::PluginWindow::getDispatchingWindow(), nullptr);

    auto* received = second->events[0]->get<FB::MouseButtonEvent>();
    ASSERT_NE(received, nullptr);
    EXPECT_TRUE(second->events[0]->validType<FB::MouseDownEvent>());
    EXPECT_FALSE(second->events[0]->validType<FB::MouseUpEvent>());
    // The right button reads back as 1, and `m_state` holds the two modifier flags combined.
    EXPECT_EQ(received->m_Btn, 1);
    EXPECT_EQ(received->m_x, 5);
    EXPECT_EQ(received->m_y, 6);
    EXPECT_EQ(received->m_state, 3u);

    window.DetachObserver(second.get());
    FB::KeyDownEvent key(FB::FBKEY_CONTROL, 0x11);
    EXPECT_TRUE(window.SendEvent(&key));
    ASSERT_EQ(third->events.size(), 1u);
    // The framework key code and the OS key code 0x11 are kept in separate fields.
    EXPECT_EQ(third->events[0]->get<FB::KeyDownEvent>()->m_key_code, 5);
    EXPECT_EQ(third->events[0]->get<FB::KeyDownEvent>()->m_os_key_code, 0x11u);

    // Only `first` is left, and it refuses the event, so SendEvent returns false. By the count,
    // the dead entry is gone.
    third.reset(); // a dead sink is skipped
    FB::MouseScrollEvent wheel(1, 2, 0.0, -120.0);
    EXPECT_FALSE(window.SendEvent(&wheel));
    EXPECT_EQ(window.getObserverCount(), 1u);
}

TEST(PluginWindow, SendsFromAnotherThreadOnThatThread)
{
    FB::PluginWindowWin window(100, 100);
    auto sink = boost::make_shared<RecordingSink>();
    std::thread::id handledOn;
    sink->onEvent = [&handledOn](FB::PluginEvent*) { handledOn = std::this_thread::get_id(); };
    window.AttachObserver(sink);
    std::thread::id sentOn;
    std::thread sender(
        [&]
        {
            FB::FocusChangedEvent focus(true);
            window.SendEvent(&focus);
            sentOn = std::this_thread::get_id();
        });
    sender.join();
    // The sink runs on the sending thread, with no hand-off to another thread.
    EXPECT_EQ(handledOn, sentOn);
}

TEST(PluginWindow, ResizeSendsResizedEventOnlyOnChange)
{
    FB::PluginWindowWin window(100, 100);
    auto sink = boost::make_shared<RecordingSink>();
    window.AttachObserver(sink);
    // Setting the size the window already has sends no event.
    window.setWindowSize(100, 100);
    EXPECT_TRUE(sink->events.empty());
    window.setWindowSize(200, 150);
    ASSERT_EQ(sink->types.size(), 1u);
    EXPECT_EQ(sink->types[0], std::type_index(typeid(FB::ResizedEvent)));
    EXPECT_EQ(window.getWindowWidth(), 200);
    EXPECT_EQ(window.getWindowHeight(), 150);
}

TEST(PluginWindow, TimersExpireOnTheVirtualClock)
{
    FB::PluginWindowWin window(100, 100);
    auto sink = boost::make_shared<RecordingSink>();
    window.AttachObserver(sink);

    window.setTimer(0, 15);
    window.setTimer(7, 20);
    EXPECT_TRUE(window.hasTimer(0));
    EXPECT_EQ(window.getTimerPeriod(7), 20u);
    EXPECT_EQ(window.advanceTime(14), 0u);
    EXPECT_EQ(window.advanceTime(1), 1u);
    EXPECT_EQ(window.getTime(), 15u);
    // From 15 to 60 the ticks are 7 at 20, 0 at 30, 7 at 40, 0 at 45, then 0 and 7 both at 60, six
    // in all.
    EXPECT_EQ(window.advanceTime(45), 6u);
    EXPECT_EQ(window.getTime(), 60u);
    // Both timers are due at 60: id order.
    EXPECT_EQ(sink->timerIds, (std::vector<unsigned int>{0, 7, 0, 7, 0, 0, 7}));
    EXPECT_EQ(sink->timerTimes, (std::vector<std::uint64_t>{15, 20, 30, 40, 45, 60, 60}));
    // Advancing by zero fires nothing, even though the clock is at a due time.
    EXPECT_EQ(window.advanceTime(0), 0u);
}

TEST(PluginWindow, TimersDueTogetherGoInIdOrderAndMayBeChangedByTheHandler)
{
    FB::PluginWindowWin window(100, 100);
    auto sink = boost::make_shared<RecordingSink>();
    window.AttachObserver(sink);
    window.setTimer(2, 10);
    window.setTimer(1, 10);
    sink->onEvent = [&window](FB::PluginEvent* evt)
    {
        if (evt->get<FB::TimerEvent>()->m_timerId == 1)
        {
            window.killTimer(2);
        }
    };
    // Both timers are first due at 10. Id 1 fires first and kills 2, so only id 1 fires, at 10, 20
    // and 30.
    EXPECT_EQ(window.advanceTime(30), 3u);
    EXPECT_EQ(sink->timerIds, (std::vector<unsigned int>{1, 1, 1}));
    // Timer 2 was already removed by the handler, so killing it again reports false.
    EXPECT_FALSE(window.killTimer(2));
}

TEST(PluginWindow, ShortPeriodsCountAsTenMilliseconds)
{
    FB::PluginWindowWin window(100, 100);
    window.setTimer(3, 1);
    EXPECT_EQ(window.getTimerPeriod(3), 10u);
    // A 1 ms request is stored as 10 ms, so 100 ms gives ten ticks.
    EXPECT_EQ(window.advanceTime(100), 10u);
    // Re-setting replaces the old timer. The clock is at 100, so the first tick is due at 150.
    window.setTimer(3, 50);
    EXPECT_EQ(window.advanceTime(49), 0u);
    EXPECT_EQ(window.advanceTime(1), 1u);
    EXPECT_TRUE(window.killTimer(3));
    EXPECT_FALSE(window.hasTimer(3));
    // A killed timer reads period 0.
    EXPECT_EQ(window.getTimerPeriod(3), 0u);
    EXPECT_EQ(window.advanceTime(1000), 0u);
}

} // namespace
