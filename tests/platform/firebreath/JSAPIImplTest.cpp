/*
 * Tests how FB::JSAPIAuto delivers page events. FireEvent, from any thread, only queues an event,
 * and FB::BrowserThread::RunPending later calls the listeners on the thread that pumps the queue.
 * The listeners are looked up by event name, with or without an "on" prefix, when the event is
 * delivered. Each test first marks its own thread as the browser thread and drops anything still
 * queued.
 */
#include <boost/make_shared.hpp>
#include <firebreath/BrowserThread.h>
#include <firebreath/JSAPIAuto.h>
#include <firebreath/SimpleJSObject.h>
#include <gtest/gtest.h>
#include <thread>

namespace
{

// A scripting object that raises a page event from a worker, as a download completion does.
class VXDownloader : public FB::JSAPIAuto
{
public:
    VXDownloader() { registerMethod("Start", FB::make_method(this, &VXDownloader::Start)); }

    // Joins any earlier worker first, because assigning to a std::thread that is still joinable
    // calls std::terminate.
    void Start(const std::string& name)
    {
        join();
        m_worker = std::thread([this, name] { FireEvent("onFetchFinished", {name, 42}); });
    }

    void join()
    {
        if (m_worker.joinable())
        {
            m_worker.join();
        }
    }

    // Joins so that the worker, which uses this, cannot outlive the object.
    ~VXDownloader() override { join(); }

private:
    std::thread m_worker;
};

// A page listener recording its calls and the thread it ran on.
struct Listener
{
    std::vector<FB::VariantList> calls;
    std::vector<std::thread::id> threads;
    // The function captures this, so the calls and threads it records are this Listener's own.
    FB::JSObjectPtr function = FB::SimpleJSObject::makeFunction(
        [this](const FB::VariantList& args)
        {
            calls.push_back(args);
            threads.push_back(std::this_thread::get_id());
            return FB::variant();
        });
};

class JSAPIImplTest : public ::testing::Test
{
protected:
    // Makes the test thread the browser thread and drops events queued by earlier tests, so counts
    // start at 0.
    void SetUp() override
    {
        FB::BrowserThread::SetCurrentThread();
        FB::BrowserThread::DiscardPending();
    }
};

TEST_F(JSAPIImplTest, AnEventFiredOnAnotherThreadReachesItsListenerOnlyWhenTheBrowserPumps)
{
    auto downloader = boost::make_shared<VXDownloader>();
    Listener listener;
    downloader->addEventListener("onFetchFinished", listener.function);

    downloader->Invoke("Start", {"model.zip"});
    downloader->join();
    EXPECT_TRUE(listener.calls.empty()) << "nothing before the pump";
    EXPECT_EQ(FB::BrowserThread::PendingCount(), 1u);

    // RunPending returns how many events it delivered, and it calls the listener on the pumping
    // thread rather than the worker.
    EXPECT_EQ(FB::BrowserThread::RunPending(), 1u);
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.calls[0], (FB::VariantList{"model.zip", 42}));
    EXPECT_EQ(listener.threads[0], std::this_thread::get_id());
}

TEST_F(JSAPIImplTest, FireEventIsAsynchronousOnTheBrowserThreadToo)
{
    FB::JSAPIAuto object;
    Listener listener;
    object.addEventListener("onSceneInitialized", listener.function);
    object.FireEvent("onSceneInitialized", {"id"});
    EXPECT_TRUE(listener.calls.empty());
    FB::BrowserThread::RunPending();
    EXPECT_EQ(listener.calls.size(), 1u);
}

TEST_F(JSAPIImplTest, ListenersAreFoundByNameWithOrWithoutOn)
{
    FB::JSAPIAuto object;
    Listener plain;
    Listener prefixed;
    Listener other;
    object.addEventListener("MouseMove", plain.function);
    object.addEventListener("onMouseMove", prefixed.function);
    // Adding the same function twice under the same name registers it once. "MouseMove" counts 2,
    // because the plain and the prefixed names both match.
    object.addEventListener("onMouseMove", prefixed.function); // once only
    object.addEventListener("onFlownEnd", other.function);
    EXPECT_EQ(object.getListenerCount("MouseMove"), 2u);

    object.FireEvent("onMouseMove", {1, 2, 0});
    FB::BrowserThread::RunPending();
    EXPECT_EQ(plain.calls.size(), 1u);
    EXPECT_EQ(prefixed.calls.size(), 1u);
    EXPECT_TRUE(other.calls.empty());
}

// The listener list is read when the event is delivered, not when it is fired, so the removed
// listener misses it and the one added later, without "on", receives it.
TEST_F(JSAPIImplTest, ListenersAreTakenWhenTheEventIsDelivered)
{
    FB::JSAPIAuto object;
    Listener early;
    Listener late;
    object.addEventListener("onFocusChanged", early.function);
    object.FireEvent("onFocusChanged", {});
    object.removeEventListener("onFocusChanged", early.function);
    object.addEventListener("FocusChanged", late.function);
    FB::BrowserThread::RunPending();
    EXPECT_TRUE(early.calls.empty());
    EXPECT_EQ(late.calls.size(), 1u);
}

TEST_F(JSAPIImplTest, AFailingListenerDoesNotKeepTheEventFromTheOthers)
{
    FB::JSAPIAuto object;
    Listener listener;
    // The first listener throws, yet the test expects the second to be called anyway.
    object.addEventListener(
        "onX",
        FB::SimpleJSObject::makeFunction([](const FB::VariantList&) -> FB::variant
                                         { throw FB::script_error("page error"); }));
    object.addEventListener("onX", listener.function);
    object.FireEvent("onX", {});
    FB::BrowserThread::RunPending();
    EXPECT_EQ(listener.calls.size(), 1u);
}

TEST_F(JSAPIImplTest, AnEventFiredJustBeforeTheObjectDiesIsStillDelivered)
{
    Listener listener;
    {
        auto object = boost::make_shared<FB::JSAPIAuto>();
        object->addEventListener("onLast", listener.function);
        // The queued event keeps what it needs after the last pointer to object is released, and
        // its argument object reaches the listener as an FB::JSAPIPtr.
        std::thread([object]
                    { object->FireEvent("onLast", {boost::make_shared<FB::JSAPIAuto>()}); })
            .join();
    }
    FB::BrowserThread::RunPending();
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_TRUE(listener.calls[0][0].is_of_type<FB::JSAPIPtr>());
}

} // namespace
