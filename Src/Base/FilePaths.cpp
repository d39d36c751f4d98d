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

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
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

size_t FolderListing::NoCaseHash::operator()(const std::string& name) const
{
    // FNV-1a over the lowered letters.
    size_t hash = 14695981039346656037ULL;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(lowerAscii(c))) * 1099511628211ULL;
    return hash;
}

bool FolderListing::NoCaseEqual::operator()(const std::string& a, const std::string& b) const
{
    return a.size() == b.size() &&
           std::equal(a.begin(),
                      a.end(),
                      b.begin(),
                      [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

void FolderListing::Add(Parent& parent, std::string name, bool folder)
{
    parent.plain = parent.plain && isAscii(name);
    parent.entries.try_emplace(std::move(name), folder);
}

FolderListing::Look FolderListing::Find(const std::string& folder)
{
    std::string name;
    const Parent* parent = ParentOf(folder, name);
    if (!parent || name.empty() || name == "." || name == "..")
        return Look::Unknown;
    const auto it = parent->entries.find(name);
    if (it == parent->entries.end())
        return parent->plain && isAscii(name) ? Look::Missing : Look::Unknown;
    // A folder spelled so is there, whatever else of another case is there too.
    if (it->first == name && it->second)
        return Look::There;
    return Look::Unknown;
}

void FolderListing::Made(const std::string& folder)
{
    std::string name;
    if (Parent* parent = ParentOf(folder, name); parent && !name.empty())
    {
        const auto it = parent->entries.find(name);
        if (it == parent->entries.end())
            Add(*parent, std::move(name), true);
        else if (it->first == name)
            it->second = true;
    }
}
