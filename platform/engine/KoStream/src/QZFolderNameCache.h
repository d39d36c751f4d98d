#pragma once

#include <optional>
#include <string>
#include <sys/stat.h>

namespace QZR
{
/// The entry names of folders, indexed without regard to case, for path lookups.
///
/// A folder is listed once; from then on an inotify watch on it keeps its names up to date with
/// every change, whether made by QZFile or by anyone else, and the pending changes are applied
/// before each answer, so an answer is never older than the call. Folders that cannot be watched,
/// and folders on network, cluster and FUSE file systems (NFS, SMB, 9p, Ceph and the like), whose
/// changes made by other hosts or by the file system's server a watch never reports, are listed on
/// every lookup. At most `kMaxFolders` folders are kept, and never more than a
/// quarter of the inotify watches the system gives a user, which the browser and other
/// programs share; when that many are, the least recently used eighth goes. Safe to use from
/// any thread.
class QZFolderNameCache
{
public:
    /// Folders whose names are kept at a time: enough for the data-set folders of a scene of
    /// 10,000 layers, at a little over 100 bytes each for an empty folder.
    static constexpr size_t kMaxFolders = 16384;

    /// The process-wide cache.
    static QZFolderNameCache& Instance();

    /// The entry of `folder` ("" for the working folder) equal to `name` without regard to case:
    /// `name` itself when it is there, else the first in name order; nullopt when there is none
    /// or `folder` is not a folder.
    std::optional<std::string> Find(const std::string& folder, const std::string& name);
    /// The same for a folder whose status (followed through links) the caller has just read.
    std::optional<std::string>
    Find(const std::string& folder, const struct stat& info, const std::string& name);

private:
    QZFolderNameCache();
    struct State;
    State* m_state;
};

} // namespace QZR
