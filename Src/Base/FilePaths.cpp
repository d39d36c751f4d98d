#include "Base/FilePaths.h"

#include <KoStream/QZFile.h>
#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <system_error>

using PLTX::PltxUnicodeString;
using QZR::QZFile;

bool IsPlainFile(const PltxUnicodeString& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(
        std::filesystem::u8path(QZFile::GetActualPath(path).ToStd()), error));
}

PltxUnicodeString FolderNameOf(const PltxUnicodeString& path)
{
    PltxUnicodeString folder = QZFile::GetDir(path);
    if (folder.IsEmpty())
        return folder;
    folder = folder.Left(folder.GetLength() - 1);
    return folder.Mid(folder.ReverseFind(u'/') + 1);
}

bool FolderListing::HasFolder(const std::string& folder)
{
    const size_t end = folder.find_last_not_of('/');
    if (end == std::string::npos)
        return false;
    const size_t slash = folder.rfind('/', end);
    if (slash == std::string::npos)
        return false;
    const std::string parent = folder.substr(0, slash + 1);
    auto it = m_parents.find(parent);
    if (it == m_parents.end())
    {
        std::unordered_set<std::string> names;
        // A parent that cannot be listed (or only in part) tells nothing: every answer is no.
        if (DIR* dir = ::opendir(parent.c_str()))
        {
            errno = 0;
            while (const dirent* entry = ::readdir(dir))
            {
                if (entry->d_type == DT_DIR)
                    names.emplace(entry->d_name);
            }
            if (errno != 0)
                names.clear();
            ::closedir(dir);
        }
        it = m_parents.emplace(parent, std::move(names)).first;
    }
    return it->second.count(folder.substr(slash + 1, end - slash)) != 0;
}
