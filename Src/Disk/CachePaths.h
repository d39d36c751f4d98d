#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace QZR
{
class QZExchangeParams;
}
class PageOrigin;

/// True when `name` may become one file or folder name inside a cache folder: not empty, not
/// "." or "..", and without a path separator ('/' or '\\'), a drive letter or other ':', a NUL
/// or another control character. A refused name is logged.
///
/// Every name that comes from a page, a server or an archive passes here before it becomes part
/// of a path; `BuildCachePath` calls it for each name it joins.
bool IsSafeFileName(const PLTX::PltxUnicodeString& name);

/// True when `c` may stand in a name `IsSafeFileName` accepts: no path separator, ':', NUL or
/// other control character.
bool IsSafeFileNameChar(char16_t c);

/// The cache root once it is settled: not empty, not "default", and ending with a separator;
/// nothing before.
std::optional<PLTX::PltxUnicodeString> SettledCacheRoot();

/// A path below the cache root: the root, then `folder` as written (one of the plug-in's own
/// folder constants such as g_strDownloadsFolder, ending with "/"), then `names` joined with
/// "/" (no trailing "/"; with no names the folder itself is given).
///
/// Gives nothing, with a log record, while the cache root is not settled (empty, "default", or
/// without a trailing separator) and when a name fails `IsSafeFileName`.
std::optional<PLTX::PltxUnicodeString>
BuildCachePath(const PLTX::PltxUnicodeString& folder,
               std::initializer_list<PLTX::PltxUnicodeString> names);

/// The file a page of `origin` may write under the name, for `call` (the script name that
/// writes it, "ToFile" and the like): a plain file name goes into the page's own folder, the
/// folder of the origin's name (PageOrigin::GetFolderName) in the cache root's "exports/"
/// folder; a full path only when it names a file directly in that folder. Makes the page's
/// folder when it is missing. A file found where the folder belongs (pages of earlier versions
/// could write any name in the exports folder) is first moved aside in the exports folder, to
/// the folder's name followed by ".set-aside-" and a number, a name no origin's folder takes,
/// with a warning that names `call`, the name and where the file went; a link there, dangling or
/// not, is never followed or moved.
///
/// Gives nothing, with one log record that names `call` and the name as the page gave it (see
/// LogRefusedPageWrite) and the reason, for anything else, for a page without origin, when the
/// page's folder or the file is reached through a link, when the folder cannot be made, and while
/// the cache root is not settled.
std::optional<PLTX::PltxUnicodeString>
BuildExportPath(const PageOrigin& origin, const char* call, const PLTX::PltxUnicodeString& name);

/// Records that a page's write was refused: `call`, the name as the page gave it
/// (LoggablePageText) and `reason`, as "ToFile(\"tour.fpf\"): reason".
void LogRefusedPageWrite(const char* call,
                         const PLTX::PltxUnicodeString& name,
                         const PLTX::PltxUnicodeString& reason);

/// Export parameters that write a picture of the export type (the engine's export codes, 122
/// JPEG) to `file`, for the caller to delete; null, with the reason in `why` for the caller's
/// record, for a type the engine does not export and for a file whose extension names another
/// picture type (".jpg" or ".jpeg", ".png", ".bmp", ".tif" or ".tiff", in any letter case). Other
/// extensions are kept.
QZR::QZExchangeParams*
MakePictureExport(int type, const PLTX::PltxUnicodeString& file, PLTX::PltxUnicodeString& why);
/// The local file a page of `origin` may have read under the name through `call` (its script
/// name, "FromFile" and the like), for every call where a page names a local file: a bare or
/// relative name ("tour.fpf", "./tour.fpf", "tours/harbour.fpf") resolves in the page's own
/// folder of the cache root's "exports/" folder, where its files are written (BuildExportPath),
/// and a full path only when it lies in that folder. Gives the file's real path (links resolved,
/// case found as the file functions find it).
///
/// Gives nothing, with one log record that names `call`, the name as the page gave it and the
/// reason (as LogRefusedPageWrite writes it), for a name with "..", an empty or unsafe part, a
/// full path elsewhere (another origin's folder among them), a name that leaves the folder
/// through a link, a page's folder that is a link, anything but a regular file, a file larger
/// than `maxBytes` bytes, for a page without origin, and while the cache root is not settled.
/// Web addresses are not names for it: they are fetched through the download cache.
std::optional<PLTX::PltxUnicodeString> BuildPageReadPath(const PageOrigin& origin,
                                                         const char* call,
                                                         const PLTX::PltxUnicodeString& name,
                                                         uint64_t maxBytes);
