#include "QZFolderNameCache.h"

#include <KoBase/PltxUnicodeString.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <linux/magic.h>
#include <mutex>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QZR
{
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

// A folder's names by the hash of their folded form: names differing only in case share a key,
// and so may, rarely, names that differ otherwise; a lookup compares the folded forms. Only the
// name itself is kept per entry.
using Names = std::unordered_multimap<size_t, std::string>;

size_t foldedKey(const std::u16string& folded)
{
    return std::hash<std::u16string>()(folded);
}

void addName(Names& names, const std::string& name)
{
    const size_t key = foldedKey(fold(name));
    for (auto [it, end] = names.equal_range(key); it != end; ++it)
    {
        if (it->second == name)
            return;
    }
    names.emplace(key, name);
}

void removeName(Names& names, const std::string& name)
{
    for (auto [it, end] = names.equal_range(foldedKey(fold(name))); it != end; ++it)
    {
        if (it->second == name)
        {
            names.erase(it);
            return;
        }
    }
}

// Whether a watch on the folder open as `dir` sees every change of its entries; not so on file
// systems that other hosts or a user-space server change (network, cluster and FUSE ones).
bool watchSeesEveryChange(int dir)
{
    struct statfs info = {};
    if (::fstatfs(dir, &info) != 0)
        return false;
    switch (static_cast<uint32_t>(info.f_type))
    {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC:
    case V9FS_MAGIC:
    case CEPH_SUPER_MAGIC:
    case CODA_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
    case AFS_FS_MAGIC:
    case NCP_SUPER_MAGIC:
    case OCFS2_SUPER_MAGIC:
        return false;
    default:
        return true;
    }
}

bool isDotEntry(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Every entry name of the folder; false when it cannot be read to its end, or when `identity`
// is given and the folder opened is another one or one whose changes a watch does not all see.
bool listFolder(const std::string& folder, Names& names, const struct stat* identity = nullptr)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    struct stat opened = {};
    bool complete = !identity || (::fstat(dir, &opened) == 0 && opened.st_dev == identity->st_dev &&
                                  opened.st_ino == identity->st_ino && watchSeesEveryChange(dir));
    alignas(dirent64) char buffer[8192];
    while (complete)
    {
        const ssize_t size = ::getdents64(dir, buffer, sizeof buffer);
        if (size <= 0)
        {
            complete = size == 0;
            break;
        }
        for (ssize_t at = 0; at < size;)
        {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            if (!isDotEntry(entry->d_name))
                addName(names, entry->d_name);
        }
    }
    ::close(dir);
    return complete;
}

std::optional<std::string> pick(const Names& names, const std::string& name)
{
    const std::u16string folded = fold(name);
    const std::string* first = nullptr;
    for (auto [it, end] = names.equal_range(foldedKey(folded)); it != end; ++it)
    {
        if (it->second == name)
            return name;
        if ((!first || it->second < *first) && fold(it->second) == folded)
            first = &it->second;
    }
    if (!first)
        return std::nullopt;
    return *first;
}

using Identity = std::pair<dev_t, ino_t>;

struct IdentityHash
{
    size_t operator()(const Identity& identity) const
    {
        return std::hash<ino_t>()(identity.second) ^
               (std::hash<dev_t>()(identity.first) * 0x9e3779b97f4a7c15ULL);
    }
};
} // namespace

struct QZFolderNameCache::State
{
    struct Folder
    {
        Identity identity;
        // The tick of the last lookup; the smallest ticks go first when the cache is full.
        uint64_t used = 0;
        Names names;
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
    // are not kept yet; null when the folder cannot be watched or lies on a file system whose
    // changes a watch does not all see.
    Folder* Get(const std::string& folder, const struct stat& info)
    {
        const Identity identity(info.st_dev, info.st_ino);
        if (const auto known = byIdentity.find(identity); known != byIdentity.end())
        {
            Folder& kept = folders.at(known->second);
            kept.used = ++clock;
            return &kept;
        }
        if (fd < 0)
            return nullptr;
        if (folders.size() >= capacity)
            DropLeastUsed();
        const int wd = ::inotify_add_watch(fd, folder.c_str(), kWatchMask);
        if (wd < 0)
            return nullptr;
        Names names;
        // The watch comes before the listing, so nothing made meanwhile is missed; a folder that
        // was replaced under the path in between is not kept.
        if (folders.count(wd) || !listFolder(folder, names, &info))
        {
            if (!folders.count(wd))
                ::inotify_rm_watch(fd, wd);
            return nullptr;
        }
        Folder& kept = folders[wd];
        kept.identity = identity;
        kept.used = ++clock;
        kept.names = std::move(names);
        byIdentity[identity] = wd;
        return &kept;
    }

    // Drops the least recently used eighth of the kept folders, so that a scan of them all is
    // paid once per many new folders.
    void DropLeastUsed()
    {
        std::vector<std::pair<uint64_t, int>> uses;
        uses.reserve(folders.size());
        for (const auto& [wd, kept] : folders)
            uses.emplace_back(kept.used, wd);
        const size_t count = std::max<size_t>(1, uses.size() / 8);
        std::nth_element(
            uses.begin(), uses.begin() + static_cast<std::ptrdiff_t>(count - 1), uses.end());
        for (size_t i = 0; i < count; ++i)
            Drop(uses[i].second);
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
        folders.erase(it);
    }

    std::mutex mutex;
    int fd = -1;
    uint64_t clock = 0;
    size_t capacity = kMaxFolders;
    std::unordered_map<int, Folder> folders;
    std::unordered_map<Identity, int, IdentityHash> byIdentity;
};

QZFolderNameCache::QZFolderNameCache() : m_state(new State)
{
    m_state->fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    std::ifstream limit("/proc/sys/fs/inotify/max_user_watches");
    size_t watches = 0;
    if (limit >> watches)
        m_state->capacity = std::clamp<size_t>(watches / 4, 64, kMaxFolders);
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
    struct stat info = {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &info) != 0)
        return std::nullopt;
    return Find(folder, info, name);
}

std::optional<std::string>
QZFolderNameCache::Find(const std::string& folder, const struct stat& info, const std::string& name)
{
    if (!S_ISDIR(info.st_mode))
        return std::nullopt;
    const std::string path = folder.empty() ? "." : folder;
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
