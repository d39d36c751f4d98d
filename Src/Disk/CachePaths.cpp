#include "Disk/CachePaths.h"

#include "Base/FilePaths.h"
#include "Base/MessageLog.h"
#include "Base/PageOrigin.h"
#include "Conversions.h"
#include "GlobalConstants.h"

#include <KoFileParser/QZExchangeParams.h>
#include <KoFileParser/QZExchangeParamsManager.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <filesystem>
#include <string>

bool IsSafeFileNameChar(char16_t c)
{
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F) && c != u'/' && c != u'\\' &&
           c != u':';
}

namespace
{
// IsSafeFileName without its record, for the checks whose callers write one of their own.
bool IsSafeName(const PLTX::PltxUnicodeString& name)
{
    const int length = name.GetLength();
    bool safe = length > 0 && name != PLTX::PltxUnicodeString(u".") &&
                name != PLTX::PltxUnicodeString(u"..");
    for (int i = 0; safe && i < length; ++i)
    {
        safe = IsSafeFileNameChar(name.GetAt(i));
    }
    return safe;
}

} // namespace

std::optional<PLTX::PltxUnicodeString> SettledCacheRoot()
{
    const PLTX::PltxUnicodeString root = g_strCachePath.Get();
    if (root.IsEmpty() || root == PLTX::PltxUnicodeString(u"default"))
        return std::nullopt;
    const char16_t last = root.GetAt(root.GetLength() - 1);
    if (last != u'/' && last != u'\\')
        return std::nullopt;
    return root;
}

bool IsSafeFileName(const PLTX::PltxUnicodeString& name)
{
    const bool safe = IsSafeName(name);
    if (!safe)
        QZ_LOG(400,
               PLTX::PltxUnicodeString("refused file name \"") + LoggablePageText(name) + "\"");
    return safe;
}

std::optional<PLTX::PltxUnicodeString>
BuildCachePath(const PLTX::PltxUnicodeString& folder,
               std::initializer_list<PLTX::PltxUnicodeString> names)
{
    const std::optional<PLTX::PltxUnicodeString> root = SettledCacheRoot();
    if (!root)
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("the cache root is not settled"));
        return std::nullopt;
    }
    PLTX::PltxUnicodeString path = *root + folder;
    bool first = true;
    for (const PLTX::PltxUnicodeString& name : names)
    {
        if (!IsSafeFileName(name))
            return std::nullopt;
        if (!first)
            path += u'/';
        path += name;
        first = false;
    }
    return NormalPath(path);
}

namespace
{
// True when `path` is `root` or lies below it, both taken as written.
bool IsBelow(const std::filesystem::path& root, const std::filesystem::path& path)
{
    return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

// True when `folder`, a page's folder as built, is that folder for real: it resolves to the folder
// of the origin's name in the exports folder of the real cache root, so that no link leads a
// page's file out of the cache or into another origin's folder.
bool IsRealPageFolder(const std::filesystem::path& folder, const PageOrigin& origin)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::u8path(g_strCachePath.Get().ToStd()), error);
    if (error)
        return false;
    const fs::path real = fs::weakly_canonical(folder, error);
    if (error)
        return false;
    const fs::path expected =
        root / fs::u8path(g_strExportsFolder.ToStd()) / fs::u8path(origin.GetFolderName().ToStd());
    return real == expected.lexically_normal();
}

// True when the export file lies in the page's real folder and is no link, so nothing a link
// points at is ever written.
bool IsRealExportPath(const std::filesystem::path& file, const PageOrigin& origin)
{
    namespace fs = std::filesystem;
    std::error_code error;
    return !fs::is_symlink(fs::symlink_status(file, error)) &&
           IsRealPageFolder(file.parent_path(), origin);
}

// The part of a name a page gives for reading that lies below the page's folder `folder`
// (without its closing "/"): the name itself when relative, the rest after the folder when a full
// path; "." parts and doubled separators dropped. Nothing for "..", a part `IsSafeFileName` would
// refuse, a full path elsewhere, or a name of no part.
std::optional<std::filesystem::path> PartBelowPageFolder(std::string name,
                                                         const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    // A page written for Windows separates with "\\"; no file name of ours holds one.
    std::replace(name.begin(), name.end(), '\\', '/');
    fs::path requested = fs::u8path(name);
    for (const fs::path& part : requested)
    {
        if (part == "..")
            return std::nullopt;
    }
    if (requested.is_absolute())
    {
        requested = requested.lexically_normal();
        if (!IsBelow(folder, requested))
            return std::nullopt;
        requested = requested.lexically_relative(folder);
    }
    fs::path below;
    for (const fs::path& part : requested)
    {
        const PLTX::PltxUnicodeString text = StdStringToUnicode(part.u8string());
        if (text.IsEmpty() || text == PLTX::PltxUnicodeString(u"."))
            continue;
        for (int i = 0; i < text.GetLength(); ++i)
        {
            if (!IsSafeFileNameChar(text.GetAt(i)))
                return std::nullopt;
        }
        below /= part;
    }
    if (below.empty())
        return std::nullopt;
    return below;
}

// The page's own folder below the exports folder, without its closing "/"; nothing, with the
// reason in `why`, for a page without origin and while the cache root is not settled.
std::optional<PLTX::PltxUnicodeString> PageFolder(const PageOrigin& origin,
                                                  PLTX::PltxUnicodeString& why)
{
    if (!origin.IsKnown())
    {
        why = "the page's address names no origin: it reads and writes no local file";
        return std::nullopt;
    }
    const std::optional<PLTX::PltxUnicodeString> root = SettledCacheRoot();
    if (!root)
    {
        why = "the cache root is not settled";
        return std::nullopt;
    }
    return NormalPath(*root + g_strExportsFolder + origin.GetFolderName());
}

// A path as a record shows it.
PLTX::PltxUnicodeString ShownPath(const std::filesystem::path& path)
{
    return NormalPath(StdStringToUnicode(path.u8string()));
}

// Records what happened to a call of a page that names a file, as LogRefusedPageWrite does, at
// `level`.
void LogPageFileRecord(int level,
                       const char* call,
                       const PLTX::PltxUnicodeString& name,
                       const PLTX::PltxUnicodeString& text)
{
    QZ_LOG(level, PLTX::PltxUnicodeString(call) + "(\"" + LoggablePageText(name) + "\"): " + text);
}

// Why a page's write or read is refused when a link stands at its folder's name.
const char* const kLinkAtPageFolder = "a link stands where the page's folder of the exports "
                                      "folder belongs; it is neither followed nor moved";

// Why a page's write or read of an empty name is refused.
const char* const kNoName = "an empty name names no file";

// Most numbers tried for the name a file found at a page's folder name is moved aside to.
constexpr int kMaxSetAsideNumber = 1000;

// Makes `folder`, a page's folder that IsRealPageFolder accepts, ready to take the file a page
// names `name` through `call`: a file found at its name is moved aside, and a missing folder is
// made. False, logged for the call, when the folder is not there afterwards; a link at its name,
// dangling or not, is neither followed nor moved.
bool PreparePageFolder(const std::filesystem::path& folder,
                       const char* call,
                       const PLTX::PltxUnicodeString& name)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (fs::is_directory(status))
        return true;
    if (fs::is_symlink(status))
    {
        LogRefusedPageWrite(call, name, PLTX::PltxUnicodeString(kLinkAtPageFolder));
        return false;
    }
    if (fs::exists(status))
    {
        // A file at the folder's name would stop every write of the origin for good.
        fs::path aside;
        for (int number = 1; number <= kMaxSetAsideNumber && aside.empty(); ++number)
        {
            fs::path candidate = folder;
            candidate += ".set-aside-" + std::to_string(number);
            if (!fs::exists(fs::symlink_status(candidate, error)))
                aside = candidate;
        }
        if (!aside.empty())
            fs::rename(folder, aside, error);
        if (aside.empty() || error)
        {
            LogRefusedPageWrite(call,
                                name,
                                PLTX::PltxUnicodeString("a file stands where the page's folder "
                                                        "belongs and cannot be moved aside: ") +
                                    ShownPath(folder));
            return false;
        }
        LogPageFileRecord(300,
                          call,
                          name,
                          PLTX::PltxUnicodeString(
                              "a file stood where the page's folder belongs; it is moved to ") +
                              ShownPath(aside));
    }
    fs::create_directories(folder, error);
    if (fs::is_directory(fs::symlink_status(folder, error)))
        return true;
    LogRefusedPageWrite(
        call,
        name,
        PLTX::PltxUnicodeString("the page's folder of the exports folder cannot be made"));
    return false;
}
} // namespace

void LogRefusedPageWrite(const char* call,
                         const PLTX::PltxUnicodeString& name,
                         const PLTX::PltxUnicodeString& reason)
{
    LogPageFileRecord(400, call, name, reason);
}

std::optional<PLTX::PltxUnicodeString>
BuildExportPath(const PageOrigin& origin, const char* call, const PLTX::PltxUnicodeString& name)
{
    namespace fs = std::filesystem;
    PLTX::PltxUnicodeString why;
    const std::optional<PLTX::PltxUnicodeString> folder = PageFolder(origin, why);
    if (!folder)
    {
        LogRefusedPageWrite(call, name, why);
        return std::nullopt;
    }
    if (name.IsEmpty())
    {
        LogRefusedPageWrite(call, name, PLTX::PltxUnicodeString(kNoName));
        return std::nullopt;
    }
    const PLTX::PltxUnicodeString refused(
        "a page may write files only to its own folder of the exports folder");
    std::optional<PLTX::PltxUnicodeString> path;
    if (name.FindOneOf(PLTX::PltxUnicodeString(u"/\\:")) < 0)
    {
        if (IsSafeName(name))
            path = *folder + u'/' + name;
    }
    else
    {
        const fs::path own = (fs::u8path(folder->ToStd()) / "").lexically_normal();
        const fs::path requested = fs::u8path(name.ToStd()).lexically_normal();
        const fs::path parent = requested.parent_path() / "";
        if (requested.is_absolute() && parent == own &&
            IsSafeName(StdStringToUnicode(requested.filename().u8string())))
            path = StdStringToUnicode(requested.u8string());
    }
    if (!path)
    {
        LogRefusedPageWrite(call, name, refused);
        return std::nullopt;
    }
    const fs::path file = fs::u8path(path->ToStd());
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(file.parent_path(), error)))
    {
        LogRefusedPageWrite(call, name, PLTX::PltxUnicodeString(kLinkAtPageFolder));
        return std::nullopt;
    }
    // Nothing is made or moved before the folder is known to be the page's real one.
    if (!IsRealPageFolder(file.parent_path(), origin))
    {
        LogRefusedPageWrite(call, name, refused);
        return std::nullopt;
    }
    if (!PreparePageFolder(file.parent_path(), call, name))
        return std::nullopt;
    if (!IsRealExportPath(file, origin))
    {
        LogRefusedPageWrite(call, name, refused);
        return std::nullopt;
    }
    return path;
}

QZR::QZExchangeParams*
MakePictureExport(int type, const PLTX::PltxUnicodeString& file, PLTX::PltxUnicodeString& why)
{
    QZR::QZExchangeParams* params = QZR::QZExchangeParamsManager::MakeExportParams(type);
    if (!params)
    {
        why.Format("no picture type has the code %d; nothing is written", type);
        return nullptr;
    }
    struct NamedType
    {
        const char* extension;
        QZR::QZExportFileType type;
    };
    static const NamedType kNamedTypes[] = {{".jpg", QZR::ExportJPG},
                                            {".jpeg", QZR::ExportJPG},
                                            {".png", QZR::ExportPNG},
                                            {".bmp", QZR::ExportBMP},
                                            {".tif", QZR::ExportTIF},
                                            {".tiff", QZR::ExportTIF}};
    const PLTX::PltxUnicodeString extension = QZR::QZFile::GetExt(file);
    for (const NamedType& named : kNamedTypes)
    {
        if (extension.CompareNoCase(PLTX::PltxUnicodeString(named.extension)) == 0 &&
            named.type != params->GetExportType())
        {
            why.Format("the file name's extension \"%s\" names another picture type than %d; "
                       "nothing is written",
                       named.extension,
                       type);
            delete params;
            return nullptr;
        }
    }
    params->SetFilePathName(file);
    return params;
}

std::optional<PLTX::PltxUnicodeString> BuildPageReadPath(const PageOrigin& origin,
                                                         const char* call,
                                                         const PLTX::PltxUnicodeString& name,
                                                         uint64_t maxBytes)
{
    namespace fs = std::filesystem;
    PLTX::PltxUnicodeString why;
    const std::optional<PLTX::PltxUnicodeString> folder = PageFolder(origin, why);
    if (!folder)
    {
        LogPageFileRecord(400, call, name, why);
        return std::nullopt;
    }
    if (name.IsEmpty())
    {
        LogPageFileRecord(400, call, name, PLTX::PltxUnicodeString(kNoName));
        return std::nullopt;
    }
    const fs::path own = fs::u8path(folder->ToStd()).lexically_normal();
    const std::optional<fs::path> below = PartBelowPageFolder(UnicodeToStdString(name), own);
    if (!below)
    {
        LogPageFileRecord(
            400,
            call,
            name,
            PLTX::PltxUnicodeString(
                "a page may read local files only from its own folder of the exports folder"));
        return std::nullopt;
    }
    const PLTX::PltxUnicodeString path =
        QZR::QZFile::GetActualPath(StdStringToUnicode((own / *below).u8string()));
    // Links are resolved before anything is decided, so a link that leaves the folder (or a
    // page's folder that is itself a link elsewhere) is refused, and the engine is given
    // the file the checks were made on.
    std::error_code error;
    const fs::path realOwn = fs::canonical(own, error);
    const fs::path real = error ? fs::path() : fs::canonical(fs::u8path(path.ToStd()), error);
    PLTX::PltxUnicodeString refusal;
    if (fs::is_symlink(fs::symlink_status(own, error)))
        refusal = kLinkAtPageFolder;
    else if (real.empty())
        refusal = "no file of that name in the page's folder of the exports folder";
    else if (!IsRealPageFolder(own, origin) || !IsBelow(realOwn, real))
        refusal = "the name leads out of the page's folder of the exports folder";
    else if (!fs::is_regular_file(real, error))
        refusal = "a page may read only regular files";
    else if (fs::file_size(real, error) > maxBytes || error)
        refusal.Format("the file is larger than may be read, %llu bytes",
                       static_cast<unsigned long long>(maxBytes));
    if (!refusal.IsEmpty())
    {
        LogPageFileRecord(400, call, name, refusal);
        return std::nullopt;
    }
    return StdStringToUnicode(real.u8string());
}
