#pragma once

#include "Disk/CacheBudget.h"

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PageOrigin;

/// A model file in the cache and the folder its companion files (buffers, material libraries,
/// pictures) may be read from: the model's own folder for a model unpacked from an archive,
/// empty for a model fetched as one file, which reads no other file, since every other download
/// lies beside it. While it is held, the cache keeps the file and its folder's files.
struct CachedModel
{
    PLTX::PltxUnicodeString file;
    PLTX::PltxUnicodeString companions;
    std::shared_ptr<const CacheBudget::Pin> pin;
};

/// A file in the cache, kept there (pinned) while this or a copy of it is held: for the time
/// the caller reads it.
struct CachedFile
{
    PLTX::PltxUnicodeString file;
    std::shared_ptr<const CacheBudget::Pin> pin;
};

/// The local path of the file that the web address names, fetched into the cache folder
/// "./resource/downloads/" of the cache root on the first call and taken from there later;
/// "" on any failure. The file is pinned from before it is looked for until the caller drops
/// what it is given, so that the cache keeps it while the caller reads it. Blocks the calling
/// thread for the whole download (within the download time-outs). A file taken from the cache
/// counts as used now; a download counts toward the maximum cache size, and one larger than that
/// is not kept (""). A model archive's folder made for a download that fails (a failed transfer,
/// an archive that does not unpack) is removed again.
///
/// The file is named by the SHA-256 of the trimmed address (64 lower-case hex digits), so two
/// different addresses never share a file, followed by the address's extension, which must be
/// 1 to 8 ASCII letters or digits of a supported image or model type, "fpf" (flight routes) or
/// "pef" (particle effects). A model archive (IsModelArchive) goes into a folder of its own, is
/// unpacked there, and gives its first file of a model type (model list order). A failed or
/// short transfer leaves no file behind, and an archive that cannot be unpacked (one whose
/// entries would leave its folder among them) is deleted.
CachedFile DownloadToCache(const std::string& url);

/// The local file behind a text a page of `origin` gives for a file to read through `call` (its
/// script name): a web address ("http://" or "https://", in any letter case) through
/// DownloadToCache, any other text as a file of the page's own folder of the exports folder
/// (BuildPageReadPath, at most `maxBytes` bytes), not pinned. Nothing, logged, when the file
/// cannot be had.
std::optional<CachedFile> PageFileToRead(const PageOrigin& origin,
                                         const char* call,
                                         const std::string& text,
                                         uint64_t maxBytes);

/// DownloadToCache of a model's address, with the folder the model may read its companion files
/// from and the cache's pin on both (CachedModel); an empty file on any failure.
CachedModel DownloadModelToCache(const std::string& url);

/// Whether an address's extension (with its dot) names a model archive: ".zip" in any letter
/// case, while the model list holds "zip" in any letter case.
bool IsModelArchive(const PLTX::PltxUnicodeString& extension);

/// The name the cache gives the file of a web address: the SHA-256 of the address as UTF-8, in
/// 64 lower-case hex digits; "" when it cannot be computed.
PLTX::PltxUnicodeString CachedFileName(const PLTX::PltxUnicodeString& url);

/// The first file of a model type in the folder, trying the model list's types in order ("zip"
/// skipped); "" when there is none.
PLTX::PltxUnicodeString FindModelFileIn(const PLTX::PltxUnicodeString& folder);

/// The extension of a web address's path with its dot, as written ("" when the path has none);
/// nothing when the address does not parse.
std::optional<PLTX::PltxUnicodeString> AddressExtension(const PLTX::PltxUnicodeString& url);

/// Where the cache keeps the file of a web address whose path ends in `extension` (with its dot):
/// "<name><extension>" in the downloads folder, or "<name>/<name><extension>" for an archive
/// unpacked in a folder of its own, the name being CachedFileName(url); nothing, logged, when the
/// name cannot be computed or no path below the cache root can be built. The folder is not made.
std::optional<PLTX::PltxUnicodeString> CachedFilePath(const PLTX::PltxUnicodeString& url,
                                                      const PLTX::PltxUnicodeString& extension,
                                                      bool archive);

/// After a model fetch that made the folder of its archive and gave no model: removes that
/// folder, with what is in it, when the archive is not there (the transfer failed, or the
/// archive did not unpack and was deleted), so that a failed fetch leaves no folder behind. An
/// archive that unpacked and holds no model stays in its folder, a download as any other.
void DropFailedModelFolder(const PLTX::PltxUnicodeString& archive);

/// Unpacks a model archive in its own folder and gives the folder's first model file
/// (FindModelFileIn), whose companion files are those of its own folder; an empty file when the
/// archive does not unpack whole, which deletes it, or holds no model, both logged. What it
/// unpacks counts toward the maximum cache size: a folder larger than that is removed, with a
/// record naming the archive's address `url`.
CachedModel UnpackModelArchive(const PLTX::PltxUnicodeString& archive,
                               const PLTX::PltxUnicodeString& url);
