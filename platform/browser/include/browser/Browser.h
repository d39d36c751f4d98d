#pragma once

#include <browser/ElementHost.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gavrona::browser
{

class PluginLibrary;

/// The browser: finds and loads plug-in libraries by MIME type, embeds elements and lets time
/// pass for them in rounds (window timers first, then the page events queued for the browser
/// thread). Everything runs on the thread that made it, which becomes the browser thread.
class Browser
{
public:
    /// A browser that looks for plug-in libraries in folders, in order, showing a page of the
    /// address (the page's location, which every element's host gives its plug-in; "" for a
    /// page of no address).
    explicit Browser(std::vector<std::filesystem::path> pluginFolders,
                     std::string pageAddress = std::string());
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;
    /// Takes every element off the page, drops the queued page events and unloads the
    /// libraries.
    ~Browser();

    /// Embeds an element of mimeType and returns it. Throws std::runtime_error when no library
    /// offers the type or the plug-in fails to make the element.
    ElementHost& embed(const std::string& mimeType, const EmbedOptions& options);

    /// The embedded element whose root object is root (ElementHost::rootIdentity), or null.
    ElementHost* find(const void* root) const;

    /// Takes the element with root object root off the page. Returns false when there is no
    /// such element; throws std::runtime_error with the message of a failing shutdown (the
    /// element is gone either way).
    bool unembed(const void* root);

    /// What runs a plug-in's scripts in the page (NPN_Evaluate) for the elements embedded from
    /// now on; none evaluates nothing.
    void setEvaluator(NpapiInstanceData::Evaluator evaluator)
    {
        m_evaluator = std::move(evaluator);
    }

    /// Takes every element off the page and drops the page events still queued. Returns the
    /// messages of failing shutdowns.
    std::vector<std::string> unembedAll();

    /// One round: every window's clock advances by ms (sending its timer events), then the
    /// page events queued for the browser thread run. Returns how many of those ran.
    std::size_t runRound(unsigned int ms);

    /// Browser time in milliseconds: the sum of the rounds run so far.
    std::uint64_t time() const { return m_time; }

    /// The address of the page the browser shows.
    const std::string& pageAddress() const { return m_pageAddress; }

private:
    PluginLibrary& libraryFor(const std::string& mimeType);

    std::vector<std::filesystem::path> m_pluginFolders;
    std::string m_pageAddress;
    std::vector<std::unique_ptr<PluginLibrary>> m_libraries;
    std::vector<std::shared_ptr<ElementHost>> m_elements;
    std::uint64_t m_time = 0;
    NpapiInstanceData::Evaluator m_evaluator;
};

} // namespace gavrona::browser
