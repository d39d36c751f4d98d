#pragma once

#include <firebreath/APITypes.h>
#include <firebreath/DOMWindow.h>
#include <functional>
#include <string>

namespace FB
{

/// The browser that hosts a plug-in instance, as the framework sees it. Subclasses name the
/// hosting: Npapi::NpapiBrowserHost or ActiveX::ActiveXBrowserHost.
class BrowserHost
{
public:
    /// A host with the browser's user-agent text and the address of the page the element is on
    /// ("" when the browser names none).
    explicit BrowserHost(std::string userAgent, std::string location = std::string());
    virtual ~BrowserHost();

    /// The browser's user-agent text.
    const std::string& getUserAgent() const { return m_userAgent; }
    /// The window of the page the element is on; never null.
    const DOM::WindowPtr& getDOMWindow() const { return m_window; }

    /// Runs task on the browser thread at its next pump (BrowserThread::Post).
    void ScheduleOnMainThread(std::function<void()> task);
    /// True on the browser thread.
    bool isMainThread() const;

    /// Releases the script objects the host keeps for the page; nothing to do in the stand-in.
    virtual void freeRetainedObjects();

private:
    std::string m_userAgent;
    DOM::WindowPtr m_window;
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
