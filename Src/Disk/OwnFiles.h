#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

/// Reaching the cache's own files below its root without following a link, so that a path from
/// its record or ledger acts on nothing else, and leases on them: a reader's shared lock on a
/// file or folder, which a removal of any process respects and which ends with its process.
namespace OwnFiles
{
/// A folder opened on the way to what is reached.
struct OpenFolder
{
    explicit OpenFolder(int opened) : fd(opened) {}
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    const int fd;
};

/// The folders opened on the way to what is reached one after another below one root, shared
/// by them, so that each folder is opened once for all that lie in it; each reached keeps what
/// it shares open for as long as it lives.
class Folders
{
public:
    /// Opens the folder `path` (the root, or a step below it, by its normalised absolute path)
    /// as `open` does it, unless it is open already; null when it cannot be opened.
    std::shared_ptr<const OpenFolder> Get(const std::string& path,
                                          const std::function<int()>& open);
    /// Lets go of every folder: later reaches open them anew.
    void Clear() { m_open.clear(); }

private:
    std::map<std::string, std::shared_ptr<const OpenFolder>> m_open;
};

/// A file or folder reached below a root: open, with the folders on the way open too.
class Reached
{
public:
    ~Reached();
    Reached(const Reached&) = delete;
    Reached& operator=(const Reached&) = delete;

    /// Its status as it was reached.
    const struct stat& Status() const { return m_status; }
    /// True for a folder.
    bool IsFolder() const { return S_ISDIR(m_status.st_mode); }
    /// Its birth time in nanoseconds since the epoch; 0 where the file system tells none.
    int64_t Born() const;
    /// True for a folder that holds nothing.
    bool IsEmpty() const;
    /// True when a process holds a lease on it or on a folder it lies in below the root.
    bool IsLeased() const;
    /// Takes it for removal: true when no process holds a lease on it or on a folder it lies in
    /// below the root; no lease can be taken on it until it goes.
    bool TakeForRemoval();
    /// Removes it: a file, an empty folder (false when it is not empty), or a folder with
    /// everything below it when `whole`.
    bool Remove(bool whole);
    /// Removes what lies below it, a folder, that `isLeftOver` names (regular files only).
    void RemoveBelow(const std::function<bool(const std::string& name)>& isLeftOver);

private:
    friend std::unique_ptr<Reached>
    Reach(const std::string& root, const std::string& path, Folders* folders);
    Reached() = default;

    /// The root and each folder on the way, opened.
    std::vector<std::shared_ptr<const OpenFolder>> m_folders;
    std::string m_name;
    int m_fd = -1;
    struct stat m_status = {};
};

/// Reaches `path`, a normalised absolute path below `root`, through folders that are no links,
/// a regular file or a folder itself; null otherwise. The folders on the way come from
/// `folders` when given, opened there once.
std::unique_ptr<Reached>
Reach(const std::string& root, const std::string& path, Folders* folders = nullptr);

/// A lease on a file or folder: a shared lock that keeps any process's removal from it.
class Lease
{
public:
    Lease() = default;
    /// Takes a lease on `path` when it is there (a regular file or a folder, reached without a
    /// link at its end); an empty lease otherwise.
    explicit Lease(const std::string& path);
    ~Lease();
    Lease(Lease&& other) noexcept;
    Lease& operator=(Lease&& other) noexcept;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    /// True while it holds a file or folder.
    bool IsHeld() const { return m_fd >= 0; }
    /// True while it holds what lies at `path` now.
    bool Holds(const std::string& path) const;

private:
    int m_fd = -1;
};

/// Takes the lock `operation` (LOCK_SH or LOCK_EX) on `fd`, waiting at most 200 milliseconds.
bool LockWithin(int fd, int operation);
} // namespace OwnFiles
