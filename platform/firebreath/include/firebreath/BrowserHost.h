#pragma once

#include <firebreath/APITypes.h>
#include <functional>
#include <string>

namespace FB
{

/// The browser that hosts a plug-in instance, as the framework sees it. Subclasses name the
/// hosting: Npapi::NpapiBrowserHost or ActiveX::ActiveXBrowserHost.
class BrowserHost
{
public:
    explicit BrowserHost(std::string userAgent);
    virtual ~BrowserHost();

    /// The browser's user-agent text.
    const std::string& getUserAgent() const { return m_userAgent; }

    /// Runs task on the browser thread at its next pump (BrowserThread::Post).
    void ScheduleOnMainThread(std::function<void()> task);
    /// True on the browser thread.
    bool isMainThread() const;

    /// Releases the script objects the host keeps for the page; nothing to do in the stand-in.
    virtual void freeRetainedObjects();

private:
    std::string m_userAgent;
};

namespace Npapi
{

/// The host of the NPAPI hosting (Firefox, Chrome and the other NPAPI browsers).
class NpapiBrowserHost : public BrowserHost
{
public:
    using BrowserHost::BrowserHost;
    ~NpapiBrowserHost() override;
};

} // namespace Npapi

namespace ActiveX
{

/// The host of the ActiveX hosting (Internet Explorer).
class ActiveXBrowserHost : public BrowserHost
{
public:
    using BrowserHost::BrowserHost;
    ~ActiveXBrowserHost() override;
};

} // namespace ActiveX

} // namespace FB
