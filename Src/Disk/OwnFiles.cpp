/*
 * Reaches files below a root one step at a time through openat with O_NOFOLLOW, so no link on the
 * way is followed, and removes them through the descriptors so opened. Reach splits the path with
 * stepsBelow, opens each folder (shared through Folders when one is given) and keeps them all in
 * the Reached it returns. Removal acts on the parent's descriptor and first checks that the inode
 * at the name is still the one reached. Leases are shared flock locks, and TakeForRemoval takes an
 * exclusive one, so a lease and a removal exclude each other across processes.
 */
#include "Disk/OwnFiles.h"

#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
// Bound of LockWithin's retries: with its 1 ms sleep, about 200 tries.
constexpr auto kLockWait = std::chrono::milliseconds(200);

/// Opens `name` in the folder `folder` without following a link; -1 when it cannot.
int openAt(int folder, const std::string& name, int flags)
{
    // O_NONBLOCK keeps an open of a FIFO from waiting for a writer; such an entry is then refused
    // by its type.
    return ::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
}

/// The names in the folder `fd` but "." and ".."; nothing when it cannot be listed.
std::optional<std::vector<std::string>> namesIn(int fd)
{
    // A duplicate, because closedir closes the descriptor fdopendir was given and the caller's
    // `fd` must stay open.
    const int listed = ::dup(fd);
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir)
    {
        // fdopendir failed, so the duplicate is still this function's to close.
        if (listed >= 0)
            ::close(listed);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

/// Removes everything in the folder `fd` without following a link; false when something stays.
bool emptyFolder(int fd)
{
    const std::optional<std::vector<std::string>> names = namesIn(fd);
    if (!names)
        return false;
    bool emptied = true;
    for (const std::string& name : *names)
    {
        struct stat status = {};
        // An entry gone between the listing and this stat is skipped, not counted as staying.
        if (::fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(status.st_mode))
        {
            // The folder is emptied first; when it cannot be opened, unlinkat below still runs and
            // fails for a folder that holds anything.
            const int below = openAt(fd, name, O_RDONLY | O_DIRECTORY);
            if (below < 0 || !emptyFolder(below))
                emptied = false;
            if (below >= 0)
                ::close(below);
            if (::unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0)
                emptied = false;
        }
        else if (::unlinkat(fd, name.c_str(), 0) != 0)
        {
            emptied = false;
        }
    }
    return emptied;
}

/// Removes the regular files below the folder `fd` that `isLeftOver` names, links not followed.
void removeNamed(int fd, const std::function<bool(const std::string&)>& isLeftOver, int depth)
{
    const std::optional<std::vector<std::string>> names = namesIn(fd);
    if (!names)
        return;
    for (const std::string& name : *names)
    {
        struct stat status = {};
        if (::fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(status.st_mode) && isLeftOver(name))
        {
            ::unlinkat(fd, name.c_str(), 0);
        }
        else if (S_ISDIR(status.st_mode) && depth < 64)
        {
            const int below = openAt(fd, name, O_RDONLY | O_DIRECTORY);
            if (below >= 0)
            {
                removeNamed(below, isLeftOver, depth + 1);
                ::close(below);
            }
        }
    }
}

/// The steps of `path` below `root`, both normalised and absolute; nothing when `path` does not
/// lie below `root` or holds a "." or ".." step.
std::optional<std::vector<std::string>> stepsBelow(const std::string& root, const std::string& path)
{
    // Example: root "/cache", path "/cache/a/b": at becomes 6, path[6] is '/', so at is 7 and the
    // steps are "a" and "b". A root ending in '/' needs no such check.
    if (root.empty() || root.front() != '/' || path.size() <= root.size() ||
        path.compare(0, root.size(), root) != 0)
        return std::nullopt;
    size_t at = root.size();
    if (root.back() != '/')
    {
        if (path[at] != '/')
            return std::nullopt;
        ++at;
    }
    std::vector<std::string> steps;
    // The loop runs through at == size, so the step after the last slash is read. A trailing or
    // doubled slash gives an empty step, which refuses the path.
    while (at <= path.size())
    {
        size_t slash = path.find('/', at);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string step = path.substr(at, slash - at);
        if (step.empty() || step == "." || step == "..")
            return std::nullopt;
        steps.push_back(step);
        at = slash + 1;
    }
    if (steps.empty())
        return std::nullopt;
    return steps;
}
/// True when another open file holds a lock on `fd`.
bool isLocked(int fd)
{
    // flock locks belong to the open file, so a lock this process holds through another open file
    // counts too. A lock that is taken is given back at once.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return true;
    ::flock(fd, LOCK_UN);
    return false;
}

} // namespace

namespace OwnFiles
{
bool LockWithin(int fd, int operation)
{
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (::flock(fd, operation | LOCK_NB) != 0)
    {
        // Retries only while the lock is busy or the wait was interrupted; any other error fails
        // at once.
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

OpenFolder::~OpenFolder()
{
    if (fd >= 0)
        ::close(fd);
}

std::shared_ptr<const OpenFolder> Folders::Get(const std::string& path,
                                               const std::function<int()>& open)
{
    // A path is opened once and served from the map until Clear. A failed open is not stored, so a
    // later Get tries again.
    const auto known = m_open.find(path);
    if (known != m_open.end())
        return known->second;
    const int fd = open();
    if (fd < 0)
        return nullptr;
    auto folder = std::make_shared<const OpenFolder>(fd);
    m_open.emplace(path, folder);
    return folder;
}

Reached::~Reached()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int64_t Reached::Born() const
{
    struct statx status = {};
    // An empty path with AT_EMPTY_PATH asks about m_fd itself; the mask check covers file systems
    // that keep no birth time.
    if (::statx(m_fd, "", AT_EMPTY_PATH, STATX_BTIME, &status) != 0 ||
        (status.stx_mask & STATX_BTIME) == 0)
        return 0;
    return static_cast<int64_t>(status.stx_btime.tv_sec) * 1000000000 + status.stx_btime.tv_nsec;
}

bool Reached::IsEmpty() const
{
    const std::optional<std::vector<std::string>> names = namesIn(m_fd);
    // namesIn fails for a file, which gives false as well.
    return IsFolder() && names && names->empty();
}

bool Reached::IsLeased() const
{
    // The root itself is no download: a lease on it keeps nothing.
    for (size_t i = 1; i < m_folders.size(); ++i)
    {
        // Index 0 is the root, which the loop skips.
        if (isLocked(m_folders[i]->fd))
            return true;
    }
    return isLocked(m_fd);
}

bool Reached::TakeForRemoval()
{
    for (size_t i = 1; i < m_folders.size(); ++i)
    {
        if (isLocked(m_folders[i]->fd))
            return false;
    }
    // The exclusive lock stays on m_fd until this Reached closes it, so a Lease taken meanwhile
    // fails after its wait.
    return ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

bool Reached::Remove(bool whole)
{
    const int parent = m_folders.back()->fd;
    // Only what was reached: a file put at its name since is another's.
    struct stat named = {};
    // The inode and device are compared with the status taken when it was reached.
    if (::fstatat(parent, m_name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        named.st_ino != m_status.st_ino || named.st_dev != m_status.st_dev)
        return false;
    if (!IsFolder())
        return ::unlinkat(parent, m_name.c_str(), 0) == 0;
    // Without `whole`, unlinkat with AT_REMOVEDIR fails for a folder that is not empty.
    if (whole && !emptyFolder(m_fd))
        return false;
    return ::unlinkat(parent, m_name.c_str(), AT_REMOVEDIR) == 0;
}

void Reached::RemoveBelow(const std::function<bool(const std::string& name)>& isLeftOver)
{
    if (IsFolder())
        removeNamed(m_fd, isLeftOver, 0);
}

std::unique_ptr<Reached> Reach(const std::string& root, const std::string& path, Folders* folders)
{
    const std::optional<std::vector<std::string>> steps = stepsBelow(root, path);
    if (!steps)
        return nullptr;
    std::unique_ptr<Reached> reached(new Reached());
    const auto folderAt = [&](const std::string& at, const std::function<int()>& open)
    { return folders ? folders->Get(at, open) : std::make_shared<const OpenFolder>(open()); };
    std::string at = root;
    std::shared_ptr<const OpenFolder> folder =
        folderAt(at, [&] { return ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    // Opens the root and then every step but the last, which is the item itself. For steps
    // {"a","b"}: i=0 keeps the root and opens "a"; i=1 keeps "a" and stops, with two folders for
    // two steps.
    for (size_t i = 0; folder && folder->fd >= 0; ++i)
    {
        reached->m_folders.push_back(folder);
        if (i + 1 == steps->size())
            break;
        const int parent = folder->fd;
        const std::string& step = (*steps)[i];
        if (at.back() != '/')
            at += '/';
        at += step;
        folder = folderAt(at, [&] { return openAt(parent, step, O_RDONLY | O_DIRECTORY); });
    }
    // A folder that is missing or is a link on the way leaves fewer folders than steps.
    if (reached->m_folders.size() != steps->size())
        return nullptr;
    reached->m_name = steps->back();
    // O_RDONLY without O_DIRECTORY opens a file or a folder alike, and openAt's O_NOFOLLOW refuses
    // a link at the end.
    reached->m_fd = openAt(reached->m_folders.back()->fd, reached->m_name, O_RDONLY);
    if (reached->m_fd < 0 || ::fstat(reached->m_fd, &reached->m_status) != 0 ||
        (!S_ISREG(reached->m_status.st_mode) && !S_ISDIR(reached->m_status.st_mode)))
        return nullptr;
    return reached;
}

Lease::Lease(const std::string& path)
{
    // O_NOFOLLOW holds only for the last step of `path`.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat status = {};
    // The shared lock waits up to kLockWait for a removal's exclusive lock; failing that, the
    // lease stays empty.
    if (::fstat(fd, &status) != 0 || (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) ||
        !LockWithin(fd, LOCK_SH))
    {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

Lease::~Lease()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// The moved-from lease keeps -1, so its destructor closes nothing.
Lease::Lease(Lease&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

Lease& Lease::operator=(Lease&& other) noexcept
{
    if (this != &other)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool Lease::Holds(const std::string& path) const
{
    struct stat held = {};
    struct stat named = {};
    // lstat, so a link put at `path` since does not count; the lease holds only the same inode on
    // the same device.
    return m_fd >= 0 && ::fstat(m_fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}
} // namespace OwnFiles
