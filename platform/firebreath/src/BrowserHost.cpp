#include <firebreath/BrowserHost.h>
#include <firebreath/BrowserThread.h>

namespace FB
{

BrowserHost::BrowserHost(std::string userAgent) : m_userAgent(std::move(userAgent)) {}

BrowserHost::~BrowserHost() = default;

void BrowserHost::ScheduleOnMainThread(std::function<void()> task)
{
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
