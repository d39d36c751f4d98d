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
    name = folder.substr(slash + 1, end - slash);
    const std::string parent = folder.substr(0, slash + 1);
    if (const auto it = m_parents.find(parent); it != m_parents.end())
        return &it->second;
    DIR* dir = ::opendir(parent.c_str());
    // Not kept: a parent that cannot be listed yet may be made by the walk.
    if (!dir)
        return nullptr;
    Parent& listed = m_parents[parent];
    errno = 0;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string entryName = entry->d_name;
        if (entryName == "." || entryName == "..")
            continue;
        listed.plain = listed.plain && isAscii(entryName);
        if (entry->d_type == DT_DIR)
            listed.folders.insert(entryName);
        listed.lowered.insert(lowerAscii(entryName));
    }
    if (errno != 0)
        listed.plain = false;
    ::closedir(dir);
    return &listed;
}

FolderListing::Look FolderListing::Find(const std::string& folder)
{
    std::string name;
    const Parent* parent = ParentOf(folder, name);
    if (!parent || name.empty() || name == "." || name == "..")
        return Look::Unknown;
    if (parent->folders.count(name))
        return Look::There;
    if (parent->plain && isAscii(name) && !parent->lowered.count(lowerAscii(name)))
        return Look::Missing;
    return Look::Unknown;
}

void FolderListing::Made(const std::string& folder)
{
    std::string name;
    if (Parent* parent = ParentOf(folder, name); parent && !name.empty())
    {
        parent->folders.insert(name);
        parent->lowered.insert(lowerAscii(name));
        parent->plain = parent->plain && isAscii(name);
    }
}
