#include <boost/make_shared.hpp>
#include <browser/ElementHost.h>
#include <browser/InputEvent.h>
#include <firebreath/BrowserHost.h>
#include <firebreath/FactoryBase.h>
#include <firebreath/PluginCore.h>
#include <firebreath/PluginEvents/KeyboardEvents.h>
#include <firebreath/PluginEvents/WindowEvents.h>
#include <stdexcept>

namespace gavrona::browser
{

ElementHost::ElementHost(const FB::FactoryBasePtr& factory,
                         const std::string& mimeType,
                         const EmbedOptions& options,
                         const std::string& pageAddress)
{
    m_core = factory->createPlugin(mimeType);
    if (!m_core)
    {
        throw std::runtime_error("the plug-in made no instance for " + mimeType);
    }
    if (options.hosting == EmbedOptions::Hosting::ActiveX)
    {
        m_core->setHost(
            boost::make_shared<FB::ActiveX::ActiveXBrowserHost>(options.userAgent, pageAddress));
    }
    else
    {
        m_core->setHost(
            boost::make_shared<FB::Npapi::NpapiBrowserHost>(options.userAgent, pageAddress));
    }
    m_window = std::make_unique<FB::PluginWindowWin>(options.width, options.height);
    m_window->setDpi(options.dpi, options.dpi);
    try
    {
        if (options.windowFirst)
        {
            m_core->SetWindow(m_window.get());
            m_root = m_core->getRootJSAPI();
        }
        else
        {
            m_root = m_core->getRootJSAPI();
            m_core->SetWindow(m_window.get());
        }
        if (!m_root)
        {
            throw std::runtime_error("the plug-in gave no root scripting object");
        }
        m_core->onPluginReady();
    }
    catch (...)
    {
        leave();
        throw;
    }
}

ElementHost::~ElementHost()
{
    leave();
}

std::size_t ElementHost::advanceTime(unsigned int ms)
{
    return m_window ? m_window->advanceTime(ms) : 0;
}

bool ElementHost::send(const InputEvent& event)
{
    if (!m_core)
    {
        return false;
    }
    using Kind = InputEvent::Kind;
    switch (event.kind)
    {
    case Kind::MouseDown:
    {
        FB::MouseDownEvent down(event.button, event.x, event.y, event.modifiers);
        return m_window->SendEvent(&down);
    }
    case Kind::MouseUp:
    {
        FB::MouseUpEvent up(event.button, event.x, event.y, event.modifiers);
        return m_window->SendEvent(&up);
    }
    case Kind::DoubleClick:
    {
        FB::MouseDoubleClickEvent click(event.button, event.x, event.y, event.modifiers);
        return m_window->SendEvent(&click);
    }
    case Kind::MouseMove:
    {
        FB::MouseMoveEvent move(event.x, event.y, event.modifiers);
        return m_window->SendEvent(&move);
    }
    case Kind::Wheel:
    {
        FB::MouseScrollEvent scroll(event.x, event.y, event.deltaX, event.delta, event.modifiers);
        return m_window->SendEvent(&scroll);
    }
    case Kind::KeyDown:
    {
        FB::KeyDownEvent down(event.key, event.osKey);
        return m_window->SendEvent(&down);
    }
    case Kind::KeyUp:
    {
        FB::KeyUpEvent up(event.key, event.osKey);
        return m_window->SendEvent(&up);
    }
    case Kind::Focus:
    case Kind::Blur:
    {
        FB::FocusChangedEvent focus(event.kind == Kind::Focus);
        return m_window->SendEvent(&focus);
    }
    case Kind::SetCursor:
    {
        FB::SetCursorEvent cursor;
        return m_window->SendEvent(&cursor);
    }
    case Kind::Resize:
    {
        // The window sends ResizedEvent itself when the size changes; report whether it did.
        const bool changed = event.width != m_window->getWindowWidth() ||
                             event.height != m_window->getWindowHeight();
        m_window->setWindowSize(event.width, event.height);
        return changed;
    }
    }
    return false;
}

std::optional<std::string> ElementHost::leave()
{
    if (!m_core)
    {
        return std::nullopt;
    }
    std::optional<std::string> failure;
    try
    {
        m_core->shutdown();
    }
    catch (const std::exception& e)
    {
        failure = std::string("the plug-in failed to shut down: ") + e.what();
    }
    try
    {
        m_core->ClearWindow();
    }
    catch (const std::exception& e)
    {
        failure = std::string("the plug-in failed to detach its window: ") + e.what();
    }
    m_core.reset();
    m_window.reset();
    return failure;
}

} // namespace gavrona::browser
