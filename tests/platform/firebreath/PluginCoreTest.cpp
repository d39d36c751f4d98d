/*
 * Exercises a plug-in core and its factory against the plug-in framework. SampleCore sends each
 * window event through one static event map to a typed handler that appends a line to `log`. The
 * tests attach a PluginWindowWin, send events or advance the window's virtual clock, and compare
 * `log`. The host must be set before SetWindow, because the attach handler reads it to choose the
 * timer period. Each test calls ClearWindow before the window leaves scope, so the core does not
 * keep a pointer to a destroyed window.
 */
#include <boost/make_shared.hpp>
#include <firebreath/BrowserHost.h>
#include <firebreath/FactoryBase.h>
#include <firebreath/JSAPIAuto.h>
#include <firebreath/PluginCore.h>
#include <firebreath/PluginEventMap.h>
#include <firebreath/PluginEvents/KeyboardEvents.h>
#include <firebreath/PluginEvents/MouseEvents.h>
#include <firebreath/PluginEvents/WindowEvents.h>
#include <firebreath/PluginWindowWin.h>
#include <gtest/gtest.h>

namespace
{

// A plug-in's own event type, sent through the window like the product's fetch events.
class FetchFinishedEvent : public FB::PluginEvent
{
public:
    // The id is only carried through so the handler's log line can show which event arrived, e.g.
    // "fetch 9".
    explicit FetchFinishedEvent(int id) : m_id(id) {}
    int m_id;
};

// A core as the product writes it: an event map of one line per handler.
class SampleCore : public FB::PluginCore
{
public:
    bool HandleEvent(FB::PluginEvent* evt, FB::PluginEventSource* source) override
    {
        // Built on the first call and then shared by every SampleCore. A handler runs only when
        // the event and source match its parameter types, which is why a plain PluginEventSource
        // reaches no entry.
        static const FB::PluginEventMap<SampleCore> map = FB::PluginEventMap<SampleCore>()
                                                              .on(&SampleCore::onSetCursor)
                                                              .on(&SampleCore::onMouseDown)
                                                              .on(&SampleCore::onAttached)
                                                              .on(&SampleCore::onDetached)
                                                              .on(&SampleCore::onTimer)
                                                              .on(&SampleCore::onKeyDown)
                                                              .on(&SampleCore::onFocusChanged)
                                                              .on(&SampleCore::onFetchFinished);
        return map.dispatch(*this, evt, source);
    }

    // Any event viewed as CursorEvents sets cursor 119, which the dispatch test reads back from
    // the window.
    bool onSetCursor(FB::CursorEvents*, FB::PluginWindow* window)
    {
        window->setCursor(119);
        return true;
    }
    bool onMouseDown(FB::MouseDownEvent* evt, FB::PluginWindow*)
    {
        log.push_back("down " + std::to_string(evt->m_Btn));
        return true;
    }
    // Sent by SetWindow. The timer period depends on the host: 20 ms only when the host is an
    // NPAPI host whose user agent contains "Firefox". An ActiveX host with the same text, or no
    // host at all, gets 15 ms because the cast yields null.
    bool onAttached(FB::AttachedEvent*, FB::PluginWindow* window)
    {
        auto* win = dynamic_cast<FB::PluginWindowWin*>(window);
        win->setSuppressEraseBackground(true);
        const bool firefox = dynamic_cast<FB::Npapi::NpapiBrowserHost*>(m_host.get()) &&
                             m_host->getUserAgent().find("Firefox") != std::string::npos;
        window->setTimer(0, firefox ? 20 : 15);
        log.push_back("attached");
        return true;
    }
    bool onDetached(FB::DetachedEvent*, FB::PluginWindow*)
    {
        log.push_back("detached");
        // Returning false reports the detach as unhandled; the ClearWindow test checks only the
        // log.
        return false;
    }
    bool onTimer(FB::TimerEvent* evt, FB::PluginWindow*)
    {
        log.push_back("timer " + std::to_string(evt->m_timerId));
        return true;
    }
    bool onKeyDown(FB::KeyDownEvent* evt, FB::PluginWindow*)
    {
        log.push_back("key " + std::to_string(evt->m_key_code));
        return true;
    }
    bool onFocusChanged(FB::FocusChangedEvent* evt, FB::PluginWindow*)
    {
        log.push_back(evt->hasFocus() ? "focus gained" : "focus lost");
        // The result follows the focus, so a lost-focus event counts as unhandled and SendEvent
        // returns false.
        return evt->hasFocus();
    }
    bool onFetchFinished(FetchFinishedEvent* evt, FB::PluginWindow*)
    {
        log.push_back("fetch " + std::to_string(evt->m_id));
        return true;
    }

    // Counts createJSAPI calls, so a test can show the root object is built only once.
    int created = 0;
    std::vector<std::string> log;

protected:
    FB::JSAPIPtr createJSAPI() override
    {
        ++created;
        return boost::make_shared<FB::JSAPIAuto>();
    }
};

class SampleFactory : public FB::FactoryBase
{
public:
    // The MIME type is ignored; each call returns a new core.
    FB::PluginCorePtr createPlugin(const std::string&) override
    {
        return boost::make_shared<SampleCore>();
    }
    std::string getPluginName(const std::string&) override { return "Sample"; }
};

TEST(PluginCore, MakesTheRootObjectOnceAndKeepsIt)
{
    auto core = boost::make_shared<SampleCore>();
    const FB::JSAPIPtr root = core->getRootJSAPI();
    ASSERT_TRUE(root);
    // A second call returns the same cached object instead of calling createJSAPI again.
    EXPECT_EQ(core->getRootJSAPI(), root);
    EXPECT_EQ(core->created, 1);
}

TEST(PluginCore, AttachesToItsWindowAndChoosesTheTimerByHost)
{
    struct Case
    {
        const char* label;
        FB::BrowserHostPtr host;
        unsigned int period;
    };
    // The ActiveX case carries "Firefox" in its agent text to show that the host kind, not the
    // text alone, picks the 20 ms period.
    const std::vector<Case> cases = {
        {"NPAPI Firefox",
         boost::make_shared<FB::Npapi::NpapiBrowserHost>("Mozilla/5.0 Gecko Firefox/52.0"),
         20},
        {"NPAPI other", boost::make_shared<FB::Npapi::NpapiBrowserHost>("Mozilla/5.0 Chrome"), 15},
        {"ActiveX", boost::make_shared<FB::ActiveX::ActiveXBrowserHost>("Firefox lookalike"), 15},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        auto core = boost::make_shared<SampleCore>();
        core->setHost(c.host);
        EXPECT_EQ(core->getHost(), c.host);
        FB::PluginWindowWin window(300, 200);
        // Attaching runs onAttached at once, so the log and timer can be checked on the next
        // lines.
        core->SetWindow(&window);
        EXPECT_EQ(core->GetWindow(), &window);
        EXPECT_EQ(core->log, (std::vector<std::string>{"attached"}));
        EXPECT_TRUE(window.getSuppressEraseBackground());
        EXPECT_EQ(window.getTimerPeriod(0), c.period);
        // Detaches before the stack window is destroyed at the end of the iteration.
        core->ClearWindow();
    }
}

TEST(PluginCore, TheEventMapDispatchesByEventAndSourceType)
{
    auto core = boost::make_shared<SampleCore>();
    // This user agent has no "Firefox", so timer 0 runs every 15 ms.
    core->setHost(boost::make_shared<FB::Npapi::NpapiBrowserHost>("Mozilla/5.0"));
    FB::PluginWindowWin window(300, 200);
    core->SetWindow(&window);

    FB::MouseDownEvent down(FB::MouseButtonEvent::MouseButton_Middle, 1, 2);
    FB::MouseUpEvent up(FB::MouseButtonEvent::MouseButton_Left, 1, 2);
    FB::KeyDownEvent key(FB::FBKEY_SHIFT, 0x10);
    FB::FocusChangedEvent lost(false);
    FB::FocusChangedEvent gained(true);
    FB::SetCursorEvent cursor;
    FetchFinishedEvent fetch(9);
    EXPECT_TRUE(window.SendEvent(&down));
    // The map has no mouse-up entry, so no handler claims it.
    EXPECT_FALSE(window.SendEvent(&up)) << "no entry for mouse up";
    EXPECT_TRUE(window.SendEvent(&key));
    EXPECT_FALSE(window.SendEvent(&lost));
    EXPECT_TRUE(window.SendEvent(&gained));
    EXPECT_TRUE(window.SendEvent(&cursor));
    EXPECT_EQ(window.getCursor(), 119u);
    EXPECT_TRUE(window.SendEvent(&fetch));
    // At 15 ms, ticks fall at 15 and 30, giving two "timer 0" lines.
    EXPECT_EQ(window.advanceTime(30), 2u);

    // The same event from a source that is no window matches no entry.
    FB::PluginEventSource notAWindow;
    EXPECT_FALSE(core->HandleEvent(&down, &notAWindow));

    // The middle button logs as 2, and the key line shows the framework key code, not the OS code
    // 0x10. The lost-focus event is logged even though its handler returned false.
    EXPECT_EQ(core->log,
              (std::vector<std::string>{"attached",
                                        "down 2",
                                        "key 56",
                                        "focus lost",
                                        "focus gained",
                                        "fetch 9",
                                        "timer 0",
                                        "timer 0"}));
    core->ClearWindow();
}

TEST(PluginCore, ClearWindowSendsDetachedAndStopsObserving)
{
    auto core = boost::make_shared<SampleCore>();
    FB::PluginWindowWin window(300, 200);
    core->SetWindow(&window);
    core->ClearWindow();
    EXPECT_EQ(core->GetWindow(), nullptr);
    EXPECT_EQ(window.getObserverCount(), 0u);
    // No timer line follows advanceTime, which shows the detached core no longer receives ticks.
    EXPECT_TRUE(window.hasTimer(0)) << "the framework does not kill the plug-in's timer";
    window.advanceTime(100);
    EXPECT_EQ(core->log, (std::vector<std::string>{"attached", "detached"}));
}

TEST(PluginCore, ADestroyedCoreIsNoLongerAnObserver)
{
    FB::PluginWindowWin window(300, 200);
    {
        auto core = boost::make_shared<SampleCore>();
        core->SetWindow(&window);
        EXPECT_EQ(window.getObserverCount(), 1u);
    }
    // Destroying the core alone removes it from the window's observers, without ClearWindow.
    EXPECT_EQ(window.getObserverCount(), 0u);
    // With no host the period is 15 ms, so 100 ms gives ticks at 15, 30, 45, 60, 75 and 90.
    EXPECT_EQ(window.advanceTime(100), 6u) << "ticks reach nobody and do no harm";
}

TEST(FactoryBase, MakesCoresAndGivesItsIdentity)
{
    FB::FactoryBasePtr factory = boost::make_shared<SampleFactory>();
    factory->globalPluginInitialize();
    FB::PluginCorePtr first = factory->createPlugin("application/x-sample");
    FB::PluginCorePtr second = factory->createPlugin("anything");
    EXPECT_TRUE(first);
    // Two calls never share a core, whatever MIME type is passed.
    EXPECT_NE(first, second);
    EXPECT_EQ(factory->getPluginName(""), "Sample");
    // The factory does not override the description, and the base returns an empty string.
    EXPECT_EQ(factory->getPluginDescription(""), "");
    factory->globalPluginDeinitialize();
}

} // namespace
