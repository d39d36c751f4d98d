/*
 * Keeps the loaded plug-in libraries and the embedded elements. embed finds a library that offers
 * the MIME type, loading one only when none already loaded does, and makes an ElementHost over it.
 * unembed and unembedAll take elements off the page through ElementHost::leave. runRound advances
 * the shared clock and each element's time, then runs queued work. Destruction takes every element
 * off and drops queued work before the libraries go, newest library first, since an element uses
 * its library's instance functions.
 */
#include <algorithm>
#include <browser/Browser.h>
#include <browser/NpapiFunctions.h>
#include <browser/PluginLibrary.h>
#include <firebreath/BrowserClock.h>
#include <firebreath/BrowserThread.h>
#include <stdexcept>

namespace gavrona::browser
{

Browser::Browser(std::vector<std::filesystem::path> pluginFolders, std::string pageAddress)
    : m_pluginFolders(std::move(pluginFolders)), m_pageAddress(std::move(pageAddress))
{
    // The constructing thread becomes the thread FB::BrowserThread treats as the browser's.
    FB::BrowserThread::SetCurrentThread();
}

Browser::~Browser()
{
    // The shutdown failures that unembedAll returns are dropped here. Elements leave before queued
    // work is discarded, so work their shutdown queues is discarded too.
    unembedAll();
    // Libraries go in the reverse order of loading; queued work may hold their objects.
    FB::BrowserThread::DiscardPending();
    NpapiFunctions::DiscardAsyncCalls();
    while (!m_libraries.empty())
    {
        m_libraries.pop_back();
    }
}

PluginLibrary& Browser::libraryFor(const std::string& mimeType)
{
    // A MIME type that a loaded library offers never loads a second library.
    for (const auto& library : m_libraries)
    {
        if (library->offers(mimeType))
        {
            return *library;
        }
    }
    // No loaded library offers mimeType, so find is told to skip their files rather than load them
    // twice.
    std::vector<std::filesystem::path> loaded;
    for (const auto& library : m_libraries)
    {
        loaded.push_back(library->path());
    }
    PluginLibrary::Found found = PluginLibrary::find(m_pluginFolders, mimeType, loaded);
    if (!found.library)
    {
        // The message is find's reason for finding nothing.
        throw std::runtime_error(found.error);
    }
    m_libraries.push_back(std::move(found.library));
    return *m_libraries.back();
}

ElementHost& Browser::embed(const std::string& mimeType, const EmbedOptions& options)
{
    PluginLibrary& library = libraryFor(mimeType);
    m_elements.push_back(
        std::make_shared<ElementHost>(library, mimeType, options, m_pageAddress, m_evaluator));
    return *m_elements.back();
}

ElementHost* Browser::find(const void* root) const
{
    // A null root matches no element, so find(nullptr) gives null.
    auto found = std::find_if(m_elements.begin(),
                              m_elements.end(),
                              [root](const auto& element)
                              { return root && element->rootIdentity() == root; });
    return found == m_elements.end() ? nullptr : found->get();
}

bool Browser::unembed(const void* root)
{
    auto found = std::find_if(m_elements.begin(),
                              m_elements.end(),
                              [root](const auto& element)
                              { return root && element->rootIdentity() == root; });
    if (found == m_elements.end())
    {
        return false;
    }
    // The element stays alive until its shutdown returns, even when a page function that the
    // shutdown calls unembeds it again.
    std::shared_ptr<ElementHost> element = *found;
    // Erasing before leave makes a nested unembed of the same root return false instead of
    // shutting it down twice.
    m_elements.erase(found);
    if (auto failure = element->leave())
    {
        throw std::runtime_error(*failure);
    }
    return true;
}

std::vector<std::string> Browser::unembedAll()
{
    std::vector<std::string> failures;
    // The emptiness check runs again after each leave, so elements embedded by a shutdown also
    // leave before this returns.
    while (!m_elements.empty())
    {
        std::shared_ptr<ElementHost> element = m_elements.front();
        m_elements.erase(m_elements.begin());
        if (auto failure = element->leave())
        {
            failures.push_back(*failure);
        }
    }
    FB::BrowserThread::DiscardPending();
    return failures;
}

std::size_t Browser::runRound(unsigned int ms)
{
    // Page events may embed or unembed elements; the round works on the elements it began with.
    const std::vector<std::shared_ptr<ElementHost>> elements = m_elements;
    // The clock advances before element timers run, so work they trigger reads the new time; the
    // count returned covers only async calls and pending tasks, not element timers.
    FB::BrowserClock::Advance(ms);
    for (const auto& element : elements)
    {
        element->advanceTime(ms);
    }
    m_time += ms;
    return NpapiFunctions::RunAsyncCalls() + FB::BrowserThread::RunPending();
}

} // namespace gavrona::browser
