/*
 * Holds the user agent and a shared DOM window built from the location, and hands main-thread
 * questions to BrowserThread: scheduling posts to its queue, and the main-thread test asks whether
 * the caller is the registered browser thread.
 */
#include <boost/make_shared.hpp>
#include <firebreath/BrowserHost.h>
#include <firebreath/BrowserThread.h>

namespace FB
{

BrowserHost::BrowserHost(std::string userAgent, std::string location)
    : m_userAgent(std::move(userAgent)),
      m_window(boost::make_shared<DOM::Window>(std::move(location)))
{
}

BrowserHost::~BrowserHost() = default;

void BrowserHost::ScheduleOnMainThread(std::function<void()> task)
{
    // The task is never run inline, even on the browser thread; it waits in the queue until
    // RunPending drains it.
    BrowserThread::Post(std::move(task));
}

bool BrowserHost::isMainThread() const
{
    return BrowserThread::IsBrowserThread();
}

void BrowserHost::freeRetainedObjects() {}

namespace Npapi
{
NpapiBrowserHost::~NpapiBrowserHost() = default;
} // namespace Npapi

namespace ActiveX
{
ActiveXBrowserHost::~ActiveXBrowserHost() = default;
} // namespace ActiveX

} // namespace FB
