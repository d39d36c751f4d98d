#include "Settings/PluginVersionFile.h"

#include "Disk/FileFetch.h"
#include "GlobalConstants.h"
#include "Settings/PluginSettings.h"

#include <KoStream/QZFile.h>
#include <KoToolkit/QZMarkup.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

using PLTX::PltxUnicodeString;
using QZR::QZFile;

namespace
{
const PltxUnicodeString kVersionRoot(u"GavronaTessaro4TforOrvalon");

/// Serialises the fetches of this process, which share one version file.
std::mutex g_versionFileMutex;

/// Holds an exclusive lock on a folder for its lifetime, so that plug-ins of other processes
/// that share the folder wait for each other; without a lock it does nothing.
class FolderLock
{
public:
    explicit FolderLock(const PltxUnicodeString& folder)
        : m_fd(::open(QZFile::GetActualPath(folder).ToStd().c_str(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0)
        {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

/// Deletes the file at the path, if any, when it goes out of scope.
struct DeleteOnExit
{
    const PltxUnicodeString& path;
    ~DeleteOnExit()
    {
        if (QZFile::IsExist(path))
            QZFile::Delete(path);
    }
};

/// The text of the root's child element, "" when it is missing.
PltxUnicodeString childText(QZR::QZMarkup& markup, const char16_t* name)
{
    markup.ResetChildPos();
    return markup.FindChildElem(name) ? markup.GetChildData() : PltxUnicodeString();
}
} // namespace

PluginVersionFile::Contents PluginVersionFile::Read(const PltxUnicodeString& path)
{
    Contents contents;
    QZR::QZMarkup markup;
    if (markup.Load(path) && markup.FindElem(kVersionRoot))
    {
        contents.version = childText(markup, u"ovl:Version");
        contents.packageVersion = childText(markup, u"ovl:PackageVersion");
        contents.updateUrl = childText(markup, u"ovl:UpdateUrl");
    }
    return contents;
}

std::optional<PluginVersionFile::Contents> PluginVersionFile::Fetch(const PltxUnicodeString& url)
{
    const PltxUnicodeString folder = PluginSettings::GetConfigFolder();
    std::lock_guard<std::mutex> lock(g_versionFileMutex);
    if (!QZFile::IsExist(folder))
        QZFile::MkDirEx(folder);
    const FolderLock folderLock(folder);
    const PltxUnicodeString target = QZFile::GetActualPath(folder + kFileName);
    const DeleteOnExit deleteTarget{target};
    if (QZFile::IsExist(target))
        QZFile::Delete(target);
    if (!FileFetch::Fetch(url, target))
        return std::nullopt;
    return Read(target);
}

void PluginVersionFile::Discard()
{
    const PltxUnicodeString folder = PluginSettings::GetConfigFolder();
    std::lock_guard<std::mutex> lock(g_versionFileMutex);
    if (!QZFile::IsExist(folder))
        return;
    const FolderLock folderLock(folder);
    const PltxUnicodeString target = QZFile::GetActualPath(folder + kFileName);
    if (QZFile::IsExist(target))
        QZFile::Delete(target);
}

PltxUnicodeString PluginVersionFile::InstalledPath()
{
    return PluginSettings::GetConfigFolder() + g_strPluginVersionFile;
}
