#include "QZFolderNameCache.h"

#include <KoStream/QZFile.h>
#include <KoToolkit/QZAtomicFile.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <link.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace QZR
{
namespace fs = std::filesystem;
using PLTX::PltxUnicodeString;

namespace
{
std::string toUtf8(const PltxUnicodeString& text)
{
    return text.ToStd();
}

PltxUnicodeString fromUtf8(const std::string& text)
{
    PltxUnicodeString result;
    result.FromStd(text);
    return result;
}

PltxUnicodeString describe(const char* call, const std::string& path, const std::string& reason)
{
    return fromUtf8(std::string("QZFile::") + call + " \"" + path + "\": " + reason);
}

PltxUnicodeString describe(const char* call, const std::string& path, const std::error_code& ec)
{
    return describe(call, path, ec.message());
}

// True when something (a file, a folder or a link, even a dangling one) has this name.
bool hasEntry(const std::string& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool isFolder(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(fs::status(path, ec));
}

// Where the walk of `path` may start: the text up to the last separator before which the path
// exists as spelled (nothing, or "/" for an absolute path, when no folder of it does).
// `folderInfo` receives the status of that folder when it is one (through a link too), and is
// left empty otherwise. `missing` tells that the path is known not to exist as spelled.
size_t existingPrefix(const std::string& path, bool missing, std::optional<struct stat>& folderInfo)
{
    for (size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
         slash = path.rfind('/', slash - 1))
    {
        // A folder path known missing with its closing "/" is missing without it as well.
        if (missing && slash + 1 == path.size())
            continue;
        const std::string prefix = path.substr(0, slash);
        struct stat info = {};
        if (::lstat(prefix.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode) || (S_ISLNK(info.st_mode) && ::stat(prefix.c_str(), &info) == 0))
            folderInfo = info;
        return slash + 1;
    }
    return path[0] == '/' ? 1 : 0;
}

// The path as it is on the disk: each component that does not exist as spelled is the entry of
// its folder equal to it without regard to case, when there is one. `missing` tells that the
// path is known not to exist as spelled.
std::string resolve(const std::string& path, bool missing = false)
{
    if (path.empty() || (!missing && hasEntry(path)))
        return path;

    // Components before `known` exist as spelled and are only copied.
    std::optional<struct stat> knownInfo;
    const size_t known = existingPrefix(path, missing, knownInfo);
    std::string result;
    size_t pos = 0;
    if (path[0] == '/')
    {
        result = "/";
        pos = 1;
    }
    while (pos <= path.size())
    {
        const size_t next = path.find('/', pos);
        const bool last = next == std::string::npos;
        std::string component = path.substr(pos, last ? std::string::npos : next - pos);
        if (!component.empty())
        {
            // The first component after the existing prefix is known to be missing: the prefix
            // search found it so, and read its folder's status on the way.
            const bool firstMissing = pos == known && known > 0;
            if (pos >= known && component != "." && component != ".." &&
                (firstMissing || !hasEntry(result + component)))
            {
                QZFolderNameCache& cache = QZFolderNameCache::Instance();
                std::optional<std::string> match = firstMissing && knownInfo
                                                       ? cache.Find(result, *knownInfo, component)
                                                       : cache.Find(result, component);
                if (!match)
                    return result + path.substr(pos);
                component = std::move(*match);
            }
            result += component;
            if (!last)
                result += '/';
        }
        if (last)
            break;
        pos = next + 1;
    }
    return result;
}

// Splits a path into its folder part (with the trailing "/") and its file name.
size_t nameStart(const PltxUnicodeString& path)
{
    return static_cast<size_t>(path.ReverseFind(u'/') + 1);
}

// Position of the extension's dot within a file name, or -1.
int extensionDot(const PltxUnicodeString& name)
{
    return name.ReverseFind(u'.');
}

// The extension with exactly one leading dot; "" when nothing is left after the dots.
PltxUnicodeString normaliseExt(PltxUnicodeString ext)
{
    ext.TrimLeft(u'.');
    return ext.IsEmpty() ? ext : PltxUnicodeString(u".") + ext;
}

std::string joinFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// The type of a listed entry, read from the listing where the file system gives it there:
// DT_DIR, DT_REG, DT_LNK, or DT_UNKNOWN for any other kind or an entry that went meanwhile.
unsigned char entryType(const std::string& path, const dirent& entry)
{
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type;
    struct stat info = {};
    if (::lstat(path.c_str(), &info) != 0)
        return DT_UNKNOWN;
    if (S_ISDIR(info.st_mode))
        return DT_DIR;
    if (S_ISLNK(info.st_mode))
        return DT_LNK;
    return S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
}

// Appends the files of `folder` whose extension is `ext` (with its dot) without regard to case,
// every file when `ext` is empty, in name order, then with `recursive` those of its subfolders in
// name order (links to folders are not entered; a link to a file counts as the file). With
// `firstOnly` it stops at the first file it would append. True when it appended any.
bool collectFiles(const std::string& folder,
                  const PltxUnicodeString& ext,
                  bool recursive,
                  bool firstOnly,
                  std::vector<std::string>& found)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
    {
        const std::error_code ec(errno, std::generic_category());
        QZ_LOG(ec == std::errc::no_such_file_or_directory ? 300 : 400,
               describe("FindFileExtPaths", folder, ec));
        return false;
    }
    std::vector<std::string> files;
    std::vector<std::string> folders;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = joinFolder(folder, name);
        const unsigned char type = entryType(path, *entry);
        if (type == DT_DIR)
        {
            folders.push_back(name);
            continue;
        }
        if ((type != DT_REG && type != DT_LNK) ||
            (!ext.IsEmpty() && QZFile::GetExt(fromUtf8(name)).CompareNoCase(ext) != 0))
            continue;
        // A link counts only when it leads to a file.
        struct stat info = {};
        if (type == DT_LNK && (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)))
            continue;
        files.push_back(name);
    }
    ::closedir(dir);
    const size_t before = found.size();
    if (firstOnly && !files.empty())
    {
        found.push_back(joinFolder(folder, *std::min_element(files.begin(), files.end())));
        return true;
    }
    std::sort(files.begin(), files.end());
    for (const std::string& name : files)
        found.push_back(joinFolder(folder, name));
    if (recursive)
    {
        std::sort(folders.begin(), folders.end());
        for (const std::string& name : folders)
        {
            if (collectFiles(joinFolder(folder, name) + "/", ext, true, firstOnly, found) &&
                firstOnly)
                return true;
        }
    }
    return found.size() > before;
}

std::vector<std::string> findFiles(const PltxUnicodeString& folder,
                                   const PltxUnicodeString& ext,
                                   bool recursive,
                                   bool firstOnly)
{
    std::vector<std::string> found;
    const PltxUnicodeString wanted = normaliseExt(ext);
    const std::string actual = resolve(toUtf8(folder));
    if (wanted.IsEmpty() || actual.empty())
    {
        QZ_LOG(400, describe("FindFileExtPaths", actual, "no folder or no extension"));
        return found;
    }
    collectFiles(actual, wanted, recursive, firstOnly, found);
    return found;
}

// File name of a library without "lib" in front and without ".so" and a version behind.
std::string libraryStem(std::string name)
{
    const size_t so = name.find(".so");
    if (so != std::string::npos && (so + 3 == name.size() || name[so + 3] == '.'))
        name.erase(so);
    if (name.rfind("lib", 0) == 0 && name.size() > 3)
        name.erase(0, 3);
    return name;
}

// Makes the folder `path` names, with the folders above it when `withParents`; true when the
// folder is there afterwards, whoever made it. `made` tells whether this call made it.
bool makeFolder(const char* call, const PltxUnicodeString& path, bool withParents, bool& made)
{
    made = false;
    const std::string spelled = toUtf8(path);
    // A folder there as spelled costs one system call.
    struct stat info = {};
    const bool there = ::stat(spelled.c_str(), &info) == 0;
    if (there && S_ISDIR(info.st_mode))
        return true;
    const std::string actual = resolve(spelled, !there && !spelled.empty() && errno == ENOENT);
    if (actual.empty())
        return false;
    // A new folder whose parent is there costs one more.
    if (::mkdir(actual.c_str(), 0777) == 0)
    {
        made = true;
        return true;
    }
    if (isFolder(actual))
        return true;
    std::error_code ec;
    if (withParents)
        made = fs::create_directories(actual, ec);
    else
        made = fs::create_directory(actual, ec);
    if (!isFolder(actual))
    {
        made = false;
        QZ_LOG(400, describe(call, actual, ec ? ec.message() : "not made"));
        return false;
    }
    return true;
}

struct LibrarySearch
{
    PltxUnicodeString stem;
    std::string path;
};

int visitLibrary(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<LibrarySearch*>(data);
    if (!info->dlpi_name || !*info->dlpi_name)
        return 0;
    const std::string path = info->dlpi_name;
    const std::string stem = libraryStem(fs::path(path).filename().string());
    if (fromUtf8(stem).CompareNoCase(search->stem) != 0)
        return 0;
    search->path = path;
    return 1;
}
} // namespace

PltxUnicodeString QZFile::GetActualPath(const PltxUnicodeString& path)
{
    return fromUtf8(resolve(toUtf8(path)));
}

bool QZFile::IsExist(const PltxUnicodeString& path)
{
    const std::string spelled = toUtf8(path);
    struct stat info = {};
    if (!spelled.empty() && ::stat(spelled.c_str(), &info) == 0)
        return true;
    // Missing as spelled, or a link leading nowhere, which the lookup finds as itself.
    const std::string actual = resolve(spelled, !spelled.empty() && errno == ENOENT);
    // The path as spelled was just found missing.
    if (actual == spelled)
        return false;
    std::error_code ec;
    return !actual.empty() && fs::exists(fs::status(actual, ec));
}

bool QZFile::Delete(const PltxUnicodeString& path)
{
    // A file there as spelled is removed with one system call.
    const std::string spelled = toUtf8(path);
    if (!spelled.empty() && ::unlink(spelled.c_str()) == 0)
        return true;
    const bool missing = !spelled.empty() && errno == ENOENT;
    const std::string actual = resolve(spelled, missing);
    std::error_code ec;
    // Nothing of another case found for a path missing as spelled: it is not there.
    const fs::file_status status = missing && actual == spelled
                                       ? fs::file_status(fs::file_type::not_found)
                                       : fs::symlink_status(actual, ec);
    if (actual.empty() || !fs::exists(status))
    {
        QZ_LOG(300, describe("Delete", actual, "no such file"));
        return false;
    }
    if (fs::is_directory(status))
    {
        QZ_LOG(400, describe("Delete", actual, "is a folder"));
        return false;
    }
    if (!fs::remove(actual, ec))
    {
        QZ_LOG(400, describe("Delete", actual, ec));
        return false;
    }
    return true;
}

bool QZFile::WriteCacheFile(const PltxUnicodeString& path, const std::string& bytes)
{
    const std::string actual = resolve(toUtf8(path));
    std::string error = "no path";
    if (actual.empty() ||
        !detail::WriteFileAtomically(actual, bytes, 0, error, detail::Flush::Skip))
    {
        QZ_LOG(400, describe("WriteCacheFile", actual, error));
        return false;
    }
    return true;
}

bool QZFile::MkDir(const PltxUnicodeString& path)
{
    bool made = false;
    return makeFolder("MkDir", path, false, made);
}

bool QZFile::MkDirEx(const PltxUnicodeString& path, bool* made)
{
    bool madeNow = false;
    const bool there = makeFolder("MkDirEx", path, true, madeNow);
    if (made)
        *made = madeNow;
    return there;
}

bool QZFile::RmDirEx(const PltxUnicodeString& path)
{
    const std::string actual = resolve(toUtf8(path));
    std::error_code ec;
    if (actual.empty() || !fs::is_directory(fs::symlink_status(actual, ec)))
    {
        QZ_LOG(400, describe("RmDirEx", actual, "no such folder"));
        return false;
    }
    // Refuse the root and paths whose last step is "." or "..": they name a folder other than
    // the one the text seems to name.
    const size_t end = actual.find_last_not_of('/');
    const size_t start = end == std::string::npos ? 0 : actual.rfind('/', end) + 1;
    const std::string last = end == std::string::npos ? "" : actual.substr(start, end + 1 - start);
    if (last.empty() || last == "." || last == "..")
    {
        QZ_LOG(400, describe("RmDirEx", actual, "refused"));
        return false;
    }
    if (fs::remove_all(actual, ec) == static_cast<std::uintmax_t>(-1) || ec)
    {
        QZ_LOG(400, describe("RmDirEx", actual, ec));
        return false;
    }
    return true;
}

bool QZFile::Rename(const PltxUnicodeString& from, const PltxUnicodeString& to)
{
    const std::string source = resolve(toUtf8(from));
    std::string target = resolve(toUtf8(to));
    if (source.empty() || target.empty() || !hasEntry(source))
    {
        QZ_LOG(400, describe("Rename", source, "no such file"));
        return false;
    }
    // A change of case only: the target found is the source itself, so give it the new name.
    if (target == source)
        target = resolve(toUtf8(GetDir(to))) + toUtf8(GetName(to));
    std::error_code ec;
    fs::rename(source, target, ec);
    if (ec)
    {
        QZ_LOG(400, describe("Rename", source + "\" to \"" + target, ec));
        return false;
    }
    return true;
}

bool QZFile::Copy(const PltxUnicodeString& from, const PltxUnicodeString& to, bool overwrite)
{
    const std::string source = resolve(toUtf8(from));
    const std::string target = resolve(toUtf8(to));
    std::error_code ec;
    if (source.empty() || target.empty() || !fs::is_regular_file(fs::status(source, ec)))
    {
        QZ_LOG(400, describe("Copy", source, "no such file"));
        return false;
    }
    if (hasEntry(target) && fs::equivalent(source, target, ec))
    {
        QZ_LOG(400, describe("Copy", source, "source and target are one file"));
        return false;
    }
    const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    if (!fs::copy_file(source, target, options, ec))
    {
        QZ_LOG(400,
               describe("Copy", source + "\" to \"" + target, ec ? ec.message() : "not copied"));
        return false;
    }
    return true;
}

bool QZFile::GetStatus(const PltxUnicodeString& path, QZFileStatus& status)
{
    const std::string actual = resolve(toUtf8(path));
    struct stat info = {};
    if (actual.empty() || ::stat(actual.c_str(), &info) != 0)
    {
        QZ_LOG(300, describe("GetStatus", actual, "no such file"));
        return false;
    }
    status.m_ctime = static_cast<int64_t>(info.st_ctime);
    status.m_mtime = static_cast<int64_t>(info.st_mtime);
    status.m_atime = static_cast<int64_t>(info.st_atime);
    status.m_size = S_ISDIR(info.st_mode) ? 0 : static_cast<int64_t>(info.st_size);
    return true;
}

PltxUnicodeString QZFile::GetDir(const PltxUnicodeString& path)
{
    return path.Left(static_cast<int>(nameStart(path)));
}

PltxUnicodeString QZFile::GetName(const PltxUnicodeString& path)
{
    return path.Mid(static_cast<int>(nameStart(path)));
}

PltxUnicodeString QZFile::GetTitle(const PltxUnicodeString& path)
{
    const PltxUnicodeString name = GetName(path);
    const int dot = extensionDot(name);
    return dot < 0 ? name : name.Left(dot);
}

PltxUnicodeString QZFile::GetExt(const PltxUnicodeString& path)
{
    const PltxUnicodeString name = GetName(path);
    const int dot = extensionDot(name);
    return dot < 0 ? PltxUnicodeString() : name.Mid(dot);
}

PltxUnicodeString QZFile::ChangeExt(const PltxUnicodeString& path, const PltxUnicodeString& ext)
{
    if (GetName(path).IsEmpty())
        return path;
    return GetDir(path) + GetTitle(path) + normaliseExt(ext);
}

void QZFile::SplitPath(const PltxUnicodeString& path,
                       PltxUnicodeString& dir,
                       PltxUnicodeString& title,
                       PltxUnicodeString& ext)
{
    dir = GetDir(path);
    title = GetTitle(path);
    ext = GetExt(path);
}

PltxUnicodeString QZFile::GetAbsolutePath(const PltxUnicodeString& base,
                                          const PltxUnicodeString& relative)
{
    const std::string rel = toUtf8(relative);
    const std::string combined =
        (!rel.empty() && rel[0] == '/') ? rel : joinFolder(toUtf8(base), rel);
    if (combined.empty())
        return PltxUnicodeString();

    const bool absolute = combined[0] == '/';
    std::vector<std::string> steps;
    bool endsInFolder = true;
    size_t pos = 0;
    while (pos <= combined.size())
    {
        size_t next = combined.find('/', pos);
        if (next == std::string::npos)
            next = combined.size();
        const std::string step = combined.substr(pos, next - pos);
        endsInFolder = step.empty() || step == "." || step == "..";
        if (step == "..")
        {
            if (!steps.empty() && steps.back() != "..")
                steps.pop_back();
            else if (!absolute)
                steps.push_back(step);
        }
        else if (!step.empty() && step != ".")
        {
            steps.push_back(step);
        }
        pos = next + 1;
    }

    std::string result = absolute ? "/" : "";
    for (size_t i = 0; i < steps.size(); ++i)
    {
        if (i > 0)
            result += '/';
        result += steps[i];
    }
    if (steps.empty())
        return fromUtf8(absolute ? "/" : "./");
    if (endsInFolder)
        result += '/';
    return fromUtf8(result);
}

PltxUnicodeString QZFile::GetTemporaryPath()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = (tmp && *tmp) ? tmp : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return fromUtf8(folder);
}

PltxUnicodeString QZFile::GetModulePath(const PltxUnicodeString& name)
{
    LibrarySearch search;
    search.stem = fromUtf8(libraryStem(toUtf8(name)));
    if (!search.stem.IsEmpty())
        dl_iterate_phdr(visitLibrary, &search);
    if (search.path.empty())
    {
        QZ_LOG(400, describe("GetModulePath", toUtf8(name), "no such library loaded"));
        return PltxUnicodeString();
    }
    std::error_code ec;
    fs::path full = fs::absolute(search.path, ec);
    if (ec)
    {
        QZ_LOG(400, describe("GetModulePath", search.path, ec));
        return PltxUnicodeString();
    }
    std::string folder = full.lexically_normal().parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return fromUtf8(folder);
}

PltxUnicodeString QZFile::FindFirstFileExtPath(const PltxUnicodeString& folder,
                                               const PltxUnicodeString& ext,
                                               bool recursive)
{
    const std::vector<std::string> found = findFiles(folder, ext, recursive, true);
    return found.empty() ? PltxUnicodeString() : fromUtf8(found.front());
}

bool QZFile::FindFileExtPaths(const PltxUnicodeString& folder,
                              const PltxUnicodeString& ext,
                              PLTX::PltxList<PltxUnicodeString>& paths,
                              bool recursive)
{
    const std::vector<std::string> found = findFiles(folder, ext, recursive, false);
    for (const std::string& path : found)
        paths.AddTail(fromUtf8(path));
    return !found.empty();
}

bool QZFile::FindFilePathsBelow(const PltxUnicodeString& folder,
                                PLTX::PltxArray<PltxUnicodeString>& paths)
{
    std::vector<std::string> found;
    const std::string actual = resolve(toUtf8(folder));
    if (actual.empty())
    {
        QZ_LOG(400, describe("FindFilePathsBelow", actual, "no folder"));
        return false;
    }
    collectFiles(actual, PltxUnicodeString(), true, false, found);
    for (const std::string& path : found)
        paths.Add(fromUtf8(path));
    return !found.empty();
}

bool QZFile::FindFileExtPaths(const PltxUnicodeString& folder,
                              const PltxUnicodeString& ext,
                              PLTX::PltxArray<PltxUnicodeString>& paths,
                              bool recursive)
{
    const std::vector<std::string> found = findFiles(folder, ext, recursive, false);
    for (const std::string& path : found)
        paths.Add(fromUtf8(path));
    return !found.empty();
}

} // namespace QZR
