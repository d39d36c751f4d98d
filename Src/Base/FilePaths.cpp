#include "Base/FilePaths.h"

#include <KoStream/QZFile.h>
#include <algorithm>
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

namespace
{
bool isAscii(const std::string& text)
{
    return std::all_of(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string lowerAscii(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}
} // namespace

FolderListing::Parent* FolderListing::ParentOf(const std::string& folder, std::string& name)
{
    const size_t end = folder.find_last_not_of('/');
    const size_t slash = end == std::string::npos ? end : folder.rfind('/', end);
    if (slash == std::string::npos)
        return nullptr;
    name.assign(folder, slash + 1, end - slash);
    if (m_last && m_lastPath.size() == slash + 1 && folder.compare(0, slash + 1, m_lastPath) == 0)
        return m_last;
    std::string parent = folder.substr(0, slash + 1);
    auto it = m_parents.find(parent);
    if (it == m_parents.end())
    {
        DIR* dir = ::opendir(parent.c_str());
        // Not kept: a parent that cannot be listed yet may be made by the walk.
        if (!dir)
            return nullptr;
        Parent listed;
        errno = 0;
        while (const dirent* entry = ::readdir(dir))
        {
            const char* entryName = entry->d_name;
            if (entryName[0] == '.' &&
                (entryName[1] == '\0' || (entryName[1] == '.' && entryName[2] == '\0')))
                continue;
            Add(listed, entryName, entry->d_type == DT_DIR);
        }
        if (errno != 0)
            listed.plain = false;
        ::closedir(dir);
        it = m_parents.emplace(parent, std::move(listed)).first;
    }
    m_lastPath = std::move(parent);
    m_last = &it->second;
    return m_last;
}

void FolderListing::Add(Parent& parent, const std::string& name, bool folder)
{
    parent.plain = parent.plain && isAscii(name);
    const auto [it, added] = parent.entries.try_emplace(lowerAscii(name));
    if (added)
    {
        it->second.spelled = name;
        it->second.folder = folder;
    }
}

FolderListing::Look FolderListing::Find(const std::string& folder)
{
    std::string name;
    const Parent* parent = ParentOf(folder, name);
    if (!parent || name.empty() || name == "." || name == "..")
        return Look::Unknown;
    const auto it = parent->entries.find(lowerAscii(name));
    if (it == parent->entries.end())
        return parent->plain && isAscii(name) ? Look::Missing : Look::Unknown;
    // A folder spelled so is there, whatever else of another case is there too.
    if (it->second.spelled == name && it->second.folder)
        return Look::There;
    return Look::Unknown;
}

void FolderListing::Made(const std::string& folder)
{
    std::string name;
    if (Parent* parent = ParentOf(folder, name); parent && !name.empty())
    {
        const auto it = parent->entries.find(lowerAscii(name));
        if (it == parent->entries.end())
            Add(*parent, name, true);
        else if (it->second.spelled == name)
            it->second.folder = true;
    }
}
