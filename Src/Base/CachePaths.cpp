#include "Base/CachePaths.h"

#include "Base/MessageLog.h"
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

bool IsSafeFileName(const PLTX::PltxUnicodeString& name)
{
    const int length = name.GetLength();
    bool safe = length > 0 && name != PLTX::PltxUnicodeString(u".") &&
                name != PLTX::PltxUnicodeString(u"..");
    for (int i = 0; safe && i < length; ++i)
    {
        safe = IsSafeFileNameChar(name.GetAt(i));
    }
    if (!safe)
        QZ_LOG(400,
               PLTX::PltxUnicodeString("refused file name \"") + LoggablePageText(name) + "\"");
    return safe;
}

std::optional<PLTX::PltxUnicodeString>
BuildCachePath(const PLTX::PltxUnicodeString& folder,
               std::initializer_list<PLTX::PltxUnicodeString> names)
{
    const PLTX::PltxUnicodeString root = g_strCachePath.Get();
    const char16_t last = root.GetAt(root.GetLength() - 1);
    if (root.IsEmpty() || root == PLTX::PltxUnicodeString(u"default") ||
        (last != u'/' && last != u'\\'))
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("the cache root is not settled"));
        return std::nullopt;
    }
    PLTX::PltxUnicodeString path = root + folder;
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
    return path;
}

namespace
{
// True when `path` is `root` or lies below it, both taken as written.
bool IsBelow(const std::filesystem::path& root, const std::filesystem::path& path)
{
    return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

// True when the export file lies in the real exports folder: neither the folder nor the file is
// a link, and the folder resolves to a place below the cache root, so nothing a link points at
// outside the cache is ever written.
bool IsRealExportPath(const std::filesystem::path& file)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = file.parent_path();
    if (fs::is_symlink(fs::symlink_status(folder, error)) ||
        fs::is_symlink(fs::symlink_status(file, error)))
        return false;
    const fs::path root = fs::weakly_canonical(fs::u8path(g_strCachePath.Get().ToStd()), error);
    if (error)
        return false;
    const fs::path real = fs::weakly_canonical(folder, error);
    if (error)
        return false;
    return IsBelow(root, real);
}

// The part of a name a page gives for reading that lies below the exports folder `exports`
// (without its closing "/"): the name itself when relative, the rest after the folder when a full
// path; "." parts and doubled separators dropped. Nothing for "..", a part `IsSafeFileName` would
// refuse, a full path elsewhere, or a name of no part.
std::optional<std::filesystem::path> PartBelowExports(std::string name,
                                                      const std::filesystem::path& exports)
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
        if (!IsBelow(exports, requested))
            return std::nullopt;
        requested = requested.lexically_relative(exports);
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
} // namespace

std::optional<PLTX::PltxUnicodeString> BuildExportPath(const PLTX::PltxUnicodeString& name)
{
    const std::optional<PLTX::PltxUnicodeString> folder = BuildCachePath(g_strExportsFolder, {});
    if (!folder)
        return std::nullopt;
    namespace fs = std::filesystem;
    std::optional<PLTX::PltxUnicodeString> path;
    if (name.FindOneOf(PLTX::PltxUnicodeString(u"/\\:")) < 0)
    {
        path = BuildCachePath(g_strExportsFolder, {name});
    }
    else
    {
        const fs::path exports = fs::u8path(folder->ToStd()).lexically_normal();
        const fs::path requested = fs::u8path(name.ToStd()).lexically_normal();
        const fs::path parent = requested.parent_path() / "";
        if (requested.is_absolute() && parent == exports &&
            IsSafeFileName(StdStringToUnicode(requested.filename().u8string())))
            path = StdStringToUnicode(requested.u8string());
    }
    if (path && IsRealExportPath(fs::u8path(path->ToStd())))
        return path;
    QZ_LOG(400, PLTX::PltxUnicodeString("a page may write files only to the exports folder"));
    return std::nullopt;
}

QZR::QZExchangeParams* MakePictureExport(int type, const PLTX::PltxUnicodeString& file)
{
    QZR::QZExchangeParams* params = QZR::QZExchangeParamsManager::MakeExportParams(type);
    if (!params)
    {
        QZ_LOG(400, PLTX::PltxUnicodeString().Format("no export parameters for type %d", type));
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
            QZ_LOG(400,
                   PLTX::PltxUnicodeString().Format(
                       "the file name's extension \"%s\" names another picture type than %d; "
                       "nothing is written",
                       named.extension,
                       type));
            delete params;
            return nullptr;
        }
    }
    params->SetFilePathName(file);
    return params;
}

std::optional<PLTX::PltxUnicodeString> BuildPageReadPath(const PLTX::PltxUnicodeString& name,
                                                         uint64_t maxBytes)
{
    const std::optional<PLTX::PltxUnicodeString> folder = BuildCachePath(g_strExportsFolder, {});
    if (!folder)
        return std::nullopt;
    namespace fs = std::filesystem;
    const fs::path exports = fs::u8path(folder->ToStd()).lexically_normal().parent_path();
    const std::optional<fs::path> below = PartBelowExports(UnicodeToStdString(name), exports);
    if (!below)
    {
        QZ_LOG(400,
               PLTX::PltxUnicodeString("a page may read local files only from the exports folder"));
        return std::nullopt;
    }
    const PLTX::PltxUnicodeString path =
        QZR::QZFile::GetActualPath(StdStringToUnicode((exports / *below).u8string()));
    // Links are resolved before anything is decided, so a link that leaves the folder (or an
    // exports folder that is itself a link out of the cache) is refused, and the engine is given
    // the file the checks were made on.
    std::error_code error;
    const fs::path root = fs::canonical(fs::u8path(g_strCachePath.Get().ToStd()), error);
    const fs::path realExports = error ? fs::path() : fs::canonical(exports, error);
    const fs::path real = error ? fs::path() : fs::canonical(fs::u8path(path.ToStd()), error);
    const char* refusal = nullptr;
    if (error)
        refusal = "no file of the name in the exports folder: ";
    else if (!IsBelow(root, realExports) || !IsBelow(realExports, real))
        refusal = "a page's file name leads out of the exports folder: ";
    else if (!fs::is_regular_file(real, error))
        refusal = "a page may read only regular files: ";
    else if (fs::file_size(real, error) > maxBytes || error)
        refusal = "a page's file is larger than may be read: ";
    if (refusal)
    {
        QZ_LOG(400, PLTX::PltxUnicodeString(refusal) + path);
        return std::nullopt;
    }
    return StdStringToUnicode(real.u8string());
}
