/*
 * Keeps settings as key-value pairs in one process-wide table guarded by a recursive mutex, filled
 * from an XML file on first use. Root hands the table out inside a RootAccess that holds the lock.
 * Save writes every entry, sorted by key, as a Value child of the root element, and Reload reads
 * the file again. Save and GetFilePath lock the mutex and then load the file if nothing has been
 * loaded yet.
 */
#include <KoToolkit/QZAtomicFile.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <KoToolkit/QZRegistry.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace QZR
{
namespace
{
const char* const kRootName = "GavronaRegistry";
const char* const kValueName = "Value";
const char* const kKeyAttribute = "key";

struct Store
{
    QZMutex mutex{true}; // Save may run while the same thread holds a RootAccess
    QZRegistry::Table table{64};
    std::string path;
    bool loaded = false;
    bool saveFails = false;
};

Store& store()
{
    static Store* instance = new Store(); // lives until the process ends, for late threads
    return *instance;
}

// GAVRONA_REGISTRY_FILE is taken as given. XDG_CONFIG_HOME is used only when it is absolute, so
// XDG_CONFIG_HOME=/cfg gives /cfg/Gavrona/registry.xml. Otherwise HOME/.config is used, and the
// result is empty when none of these applies.
std::string resolvePath()
{
    const char* explicitPath = std::getenv("GAVRONA_REGISTRY_FILE");
    if (explicitPath && *explicitPath)
        return explicitPath;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return std::string(config) + "/Gavrona/registry.xml";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.config/Gavrona/registry.xml";
    return std::string();
}

// Makes the folders of the path that are missing, readable by the user only.
bool makeParentFolders(const std::string& path)
{
    // Searching from index 1 skips the leading '/'. The part after the last slash is the file and
    // is not created, so /a/b/c.xml makes /a and then /a/b.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
    {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Reads the file into the table; the caller holds the lock.
bool load(Store& state)
{
    state.table.RemoveAll();
    // This is set before reading, so a file that fails is not read again on each access; only
    // Reload tries it again.
    state.loaded = true;
    state.path = resolvePath();
    struct stat info
    {
    };
    // No path or no file means there are no settings yet: the table stays empty and the load
    // succeeds.
    if (state.path.empty() || ::stat(state.path.c_str(), &info) != 0)
        return true;
    QZMarkup markup;
    if (!markup.Load(PLTX::PltxUnicodeString(state.path.c_str())) || !markup.FindElem(kRootName))
    {
        QZ_LOG(400,
               PLTX::PltxUnicodeString("QZRegistry: the settings file cannot be read: ") +
                   state.path.c_str());
        return false;
    }
    while (markup.FindChildElem(kValueName))
        state.table.SetAt(markup.GetChildAttrib(kKeyAttribute), markup.GetChildData());
    return true;
}

Store& loadedStore()
{
    Store& state = store();
    if (!state.loaded)
        load(state);
    return state;
}
} // namespace

QZRegistry::RootAccess QZRegistry::Root()
{
    Store& state = store();
    // The access is built before loading, so the load runs under the lock the access holds.
    RootAccess access(state.mutex, state.table);
    if (!state.loaded)
        load(state);
    return access;
}

bool QZRegistry::Save()
{
    Store& state = store();
    QZMutexLocker lock(state.mutex);
    // This resolves the path checked below; the lock is already held here.
    loadedStore();
    if (state.saveFails || state.path.empty())
    {
        QZ_LOG(400,
               PLTX::PltxUnicodeString("QZRegistry: the settings are not saved") +
                   (state.path.empty() ? " (no folder for the settings file)" : ""));
        return false;
    }

    // Keys in order, so that the file changes only where the settings do.
    std::vector<std::pair<PLTX::PltxUnicodeString, PLTX::PltxUnicodeString>> entries;
    for (const Table::Entry& entry : state.table)
        entries.emplace_back(entry.key, entry.value);
    std::sort(entries.begin(), entries.end());

    QZMarkup markup;
    markup.AddElem(kRootName);
    for (const auto& entry : entries)
    {
        markup.AddChildElem(kValueName, entry.second);
        markup.SetChildAttrib(kKeyAttribute, entry.first);
    }
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + markup.GetDoc().ToStd();
    std::string why = "cannot make its folder";
    // When a folder cannot be made, the write is not tried, and the default reason above is
    // logged.
    if (makeParentFolders(state.path) && detail::WriteFileAtomically(state.path, text, 0600, why))
        return true;
    QZ_LOG(400,
           PLTX::PltxUnicodeString("QZRegistry: the settings are not saved to ") +
               state.path.c_str() + ": " + why.c_str());
    return false;
}

bool QZRegistry::Reload()
{
    Store& state = store();
    QZMutexLocker lock(state.mutex);
    // The table is emptied and the path resolved again first, so a read that fails leaves no
    // settings.
    return load(state);
}

std::string QZRegistry::GetFilePath()
{
    Store& state = store();
    QZMutexLocker lock(state.mutex);
    return loadedStore().path;
}

void QZRegistry::SetSaveFails(bool fail)
{
    Store& state = store();
    QZMutexLocker lock(state.mutex);
    // While this is set, each Save logs and returns false without writing.
    state.saveFails = fail;
}

} // namespace QZR
