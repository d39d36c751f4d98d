/*
 * Finds, loads and keeps NPAPI plug-in shared libraries. find scans each folder for np*.so files
 * in sorted order, skips paths already loaded, and opens each remaining file to read its
 * NP_GetMIMEDescription. It stops at the first file that lists the wanted type. The constructor
 * then runs NP_Initialize with the browser's function table and picks up an optional FireBreath
 * factory. The destructor drops that factory before NP_Shutdown and dlclose, and failures come
 * back as text in Found.error, listing each file that was tried.
 */
#include <algorithm>
#include <browser/PluginLibrary.h>
#include <dlfcn.h>
#include <firebreath/FactoryBase.h>
#include <stdexcept>
#include <string>
#include <system_error>

namespace gavrona::browser
{

namespace
{

using MimeDescriptionEntry = const char* (*)();
using FactoryEntry = void (*)(FB::FactoryBasePtr*);

std::vector<std::filesystem::path> candidatesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A folder that cannot be read, or an error partway through, ends that folder's scan with
    // whatever was found.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
    {
        const std::string name = it->path().filename().string();
        // "np" plus ".so" is 5 characters, so the name needs at least one more character between
        // them.
        if (name.size() > 5 && name.compare(0, 2, "np") == 0 &&
            name.compare(name.size() - 3, 3, ".so") == 0 && it->is_regular_file(error))
        {
            files.push_back(it->path());
        }
    }
    // Sorting makes the search order the same on every run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string trimmed(const std::string& text)
{
    // Only spaces and tabs are trimmed, and an all-blank text becomes empty.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
    {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

PluginLibrary::PluginLibrary(std::filesystem::path path,
                             void* handle,
                             std::vector<std::string> mimeTypes)
    : m_path(std::move(path)), m_handle(handle), m_mimeTypes(std::move(mimeTypes))
{
    auto initialize = reinterpret_cast<NP_InitializeFunc>(dlsym(m_handle, "NP_Initialize"));
    // The constructor closes the handle itself before throwing, since a throwing constructor means
    // the destructor never runs.
    if (!initialize || !dlsym(m_handle, "NP_Shutdown"))
    {
        dlclose(m_handle);
        throw std::runtime_error(m_path.string() + " has no NP_Initialize and NP_Shutdown");
    }
    // The size is set before the call so the plug-in knows how large its table is.
    m_functions.size = sizeof(NPPluginFuncs);
    const NPError error = initialize(NpapiFunctions::Table(), &m_functions);
    if (error != NPERR_NO_ERROR)
    {
        dlclose(m_handle);
        throw std::runtime_error(m_path.string() + ": NP_Initialize failed with error " +
                                 std::to_string(error));
    }
    // The factory entry point is optional; without it m_factory stays empty.
    if (auto entry = reinterpret_cast<FactoryEntry>(dlsym(m_handle, "FB_GetFactoryInstance")))
    {
        entry(&m_factory);
    }
}

PluginLibrary::~PluginLibrary()
{
    // The factory is released first, while the library whose code it uses is still loaded.
    m_factory.reset();
    // The library goes away whatever its shutdown says.
    reinterpret_cast<NP_ShutdownFunc>(dlsym(m_handle, "NP_Shutdown"))();
    dlclose(m_handle);
}

PluginLibrary::Found PluginLibrary::find(const std::vector<std::filesystem::path>& folders,
                                         const std::string& mimeType,
                                         const std::vector<std::filesystem::path>& loaded)
{
    Found found;
    std::string tried;
    for (const auto& folder : folders)
    {
        for (const auto& file : candidatesIn(folder))
        {
            if (std::find(loaded.begin(), loaded.end(), file) != loaded.end())
            {
                continue;
            }
            // RTLD_NOW resolves all symbols at open, so a missing dependency fails here and is
            // listed in the error.
            void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle)
            {
                tried += "\n  " + file.string() + ": " + dlerror();
                continue;
            }
            auto describe =
                reinterpret_cast<MimeDescriptionEntry>(dlsym(handle, "NP_GetMIMEDescription"));
            const char* description = describe ? describe() : nullptr;
            std::vector<std::string> types = parseMimeDescription(description ? description : "");
            if (std::find(types.begin(), types.end(), mimeType) == types.end())
            {
                tried += "\n  " + file.string() + ": offers \"" + (description ? description : "") +
                         "\"";
                dlclose(handle);
                continue;
            }
            // The first file offering the type ends the search even if it fails to initialize. In
            // that case library stays empty and error holds the reason, while the constructor has
            // already closed the handle.
            try
            {
                found.library.reset(new PluginLibrary(file, handle, std::move(types)));
            }
            catch (const std::exception& e)
            {
                found.error = e.what();
            }
            return found;
        }
    }
    found.error = "no plug-in offers " + mimeType;
    if (!tried.empty())
    {
        found.error += "; tried:" + tried;
    }
    return found;
}

// Entries are separated by ';', and each type is the text before the entry's first ':', trimmed.
// For example, "application/x-foo:foo:Foo; text/x-bar:bar:Bar" yields application/x-foo and
// text/x-bar. Empty entries and a trailing ';' add nothing.
std::vector<std::string> PluginLibrary::parseMimeDescription(const std::string& description)
{
    std::vector<std::string> types;
    std::size_t start = 0;
    while (start < description.size())
    {
        std::size_t end = description.find(';', start);
        if (end == std::string::npos)
        {
            end = description.size();
        }
        const std::string entry = description.substr(start, end - start);
        const std::string type = trimmed(entry.substr(0, entry.find(':')));
        if (!type.empty())
        {
            types.push_back(type);
        }
        start = end + 1;
    }
    return types;
}

bool PluginLibrary::offers(const std::string& mimeType) const
{
    return std::find(m_mimeTypes.begin(), m_mimeTypes.end(), mimeType) != m_mimeTypes.end();
}

} // namespace gavrona::browser
