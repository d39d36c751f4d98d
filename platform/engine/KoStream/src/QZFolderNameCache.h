#pragma once

#include <optional>
#include <string>

namespace QZR
{
/// The entry names of folders, indexed without regard to case, for path lookups.
///
/// A folder is listed once; from then on an inotify watch on it keeps its names up to date with
/// every change, whether made by QZFile or by anyone else, and the pending changes are applied
/// before each answer, so an answer is never older than the call. Folders that cannot be watched
/// are listed on every lookup. At most `kMaxFolders` folders are kept, the least recently used
/// going first. Safe to use from any thread.
class QZFolderNameCache
{
public:
    /// Folders whose names are kept at a time.
    static constexpr size_t kMaxFolders = 1024;

    /// The process-wide cache.
    static QZFolderNameCache& Instance();

    /// The entry of `folder` ("" for the working folder) equal to `name` without regard to case,
    /// the first in name order when several are; nullopt when there is none or `folder` is not a
    /// folder.
    std::optional<std::string> Find(const std::string& folder, const std::string& name);

private:
    QZFolderNameCache();
    struct State;
    State* m_state;
};

} // namespace QZR
