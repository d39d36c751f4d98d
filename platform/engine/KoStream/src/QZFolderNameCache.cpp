#include "QZFolderNameCache.h"

#include <KoBase/PltxUnicodeString.h>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace QZR
{
namespace fs = std::filesystem;

namespace
{
// The changes of a folder's entries that a watch reports, and the folder's own end.
constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                IN_DELETE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

std::u16string fold(const std::string& name)
{
    PLTX::PltxUnicodeString text;
    text.FromStd(name);
    return text.MakeLower().str();
}

using Names = std::unordered_map<std::u16string, std::set<std::string>>;

void addName(Names& names, const std::string& name)
{
    names[fold(name)].insert(name);
}

void removeName(Names& names, const std::string& name)
{
    const auto it = names.find(fold(name));
    if (it == names.end())
        return;
    it->second.erase(name);
    if (it->second.empty())
        names.erase(it);
}

// Every entry name of the folder; false when it cannot be read to its end.
bool listFolder(const std::string& folder, Names& names)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
        addName(names, it->path().filename().string());
    return !ec;
}

std::optional<std::string> pick(const Names& names, const std::string& name)
{
    const auto it = names.find(fold(name));
    if (it == names.end() || it->second.empty())
        return std::nullopt;
    return *it->second.begin();
}
} // namespace

struct QZFolderNameCache::State
{
    struct Folder
    {
        std::pair<dev_t, ino_t> identity;
        Names names;
        std::list<int>::iterator use;
    };

    // Applies every change reported so far.
    void Drain()
    {
        alignas(inotify_event) char buffer[16384];
        for (;;)
        {
            const ssize_t size = ::read(fd, buffer, sizeof buffer);
            if (size <= 0)
                return;
            for (ssize_t at = 0; at < size;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                Apply(*event);
            }
        }
    }

    void Apply(const inotify_event& event)
    {
        if (event.mask & IN_Q_OVERFLOW)
        {
            while (!folders.empty())
                Drop(folders.begin()->first);
            return;
        }
        const auto it = folders.find(event.wd);
        if (it == folders.end())
            return;
        if (event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT))
        {
            Forget(event.wd);
            return;
        }
        if (event.len == 0)
            return;
        const std::string name(event.name);
        if (event.mask & (IN_CREATE | IN_MOVED_TO))
            addName(it->second.names, name);
        else if (event.mask & (IN_DELETE | IN_MOVED_FROM))
            removeName(it->second.names, name);
    }

    // The kept names of the folder with that identity, listing and watching it first when they
    // are not kept yet; null when the folder cannot be watched.
    Folder* Get(const std::string& folder, const struct stat& info)
    {
        const std::pair<dev_t, ino_t> identity(info.st_dev, info.st_ino);
        if (const auto known = byIdentity.find(identity); known != byIdentity.end())
        {
            Folder& kept = folders.at(known->second);
            recency.splice(recency.begin(), recency, kept.use);
            return &kept;
        }
        if (fd < 0)
            return nullptr;
        if (folders.size() >= kMaxFolders)
            Drop(recency.back());
        const int wd = ::inotify_add_watch(fd, folder.c_str(), kWatchMask);
        if (wd < 0)
            return nullptr;
        struct stat watched = {};
        Names names;
        // The watch comes before the listing, so nothing made meanwhile is missed; a folder that
        // was replaced under the path in between is not kept.
        if (folders.count(wd) || ::stat(folder.c_str(), &watched) != 0 ||
            watched.st_dev != info.st_dev || watched.st_ino != info.st_ino ||
            !listFolder(folder, names))
        {
            if (!folders.count(wd))
                ::inotify_rm_watch(fd, wd);
            return nullptr;
        }
        recency.push_front(wd);
        Folder& kept = folders[wd];
        kept.identity = identity;
        kept.names = std::move(names);
        kept.use = recency.begin();
        byIdentity[identity] = wd;
        return &kept;
    }

    // Stops watching a folder and forgets its names.
    void Drop(int wd)
    {
        ::inotify_rm_watch(fd, wd);
        Forget(wd);
    }

    void Forget(int wd)
    {
        const auto it = folders.find(wd);
        if (it == folders.end())
            return;
        byIdentity.erase(it->second.identity);
        recency.erase(it->second.use);
        folders.erase(it);
    }

    std::mutex mutex;
    int fd = -1;
    std::unordered_map<int, Folder> folders;
    std::map<std::pair<dev_t, ino_t>, int> byIdentity;
    std::list<int> recency;
};

QZFolderNameCache::QZFolderNameCache() : m_state(new State)
{
    m_state->fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

QZFolderNameCache& QZFolderNameCache::Instance()
{
    // Never destroyed: download threads may still look paths up while the process exits.
    static QZFolderNameCache* cache = new QZFolderNameCache;
    return *cache;
}

std::optional<std::string> QZFolderNameCache::Find(const std::string& folder,
                                                   const std::string& name)
{
    const std::string path = folder.empty() ? "." : folder;
    struct stat info = {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (m_state->fd >= 0)
            m_state->Drain();
        if (const State::Folder* kept = m_state->Get(path, info))
            return pick(kept->names, name);
    }
    Names names;
    listFolder(path, names);
    return pick(names, name);
}

} // namespace QZR
