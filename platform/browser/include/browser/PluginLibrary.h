#pragma once

#include <browser/NpapiFunctions.h>
#include <filesystem>
#include <firebreath/APITypes.h>
#include <memory>
#include <string>
#include <vector>

namespace gavrona::browser
{

/// One loaded plug-in library ("np*.so"): its MIME types, the instance functions it filled in
/// NP_Initialize (called with the browser's table, NpapiFunctions) and its factory. Destruction
/// releases the factory, calls NP_Shutdown and unloads the library, so every instance and
/// object of the library must be gone by then.
class PluginLibrary
{
public:
    /// A found library, or why none was found.
    struct Found
    {
        std::unique_ptr<PluginLibrary> library;
        std::string error;
    };

    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;
    ~PluginLibrary();

    /// Scans folders in order (files named "np*.so", by name within a folder) and loads the
    /// first library whose MIME description offers mimeType, skipping the paths in loaded.
    /// Libraries that do not offer it are unloaded again.
    static Found find(const std::vector<std::filesystem::path>& folders,
                      const std::string& mimeType,
                      const std::vector<std::filesystem::path>& loaded = {});

    /// The MIME types of a description "type::text;type::text;" in order; entries without a
    /// type are skipped.
    static std::vector<std::string> parseMimeDescription(const std::string& description);

    /// The library file.
    const std::filesystem::path& path() const { return m_path; }
    /// True when the library offers mimeType.
    bool offers(const std::string& mimeType) const;
    /// The library's instance functions.
    const NPPluginFuncs& functions() const { return m_functions; }
    /// The library's factory, for the ActiveX hosting (FB_GetFactoryInstance); null when the
    /// library has none.
    const FB::FactoryBasePtr& factory() const { return m_factory; }

private:
    PluginLibrary(std::filesystem::path path, void* handle, std::vector<std::string> mimeTypes);

    std::filesystem::path m_path;
    void* m_handle;
    std::vector<std::string> m_mimeTypes;
    NPPluginFuncs m_functions{};
    FB::FactoryBasePtr m_factory;
};

} // namespace gavrona::browser
