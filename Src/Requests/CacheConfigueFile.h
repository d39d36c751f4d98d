#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <memory>
#include <string>

namespace QZR
{
class QZMarkup;
}

/// Cache configuration files: the documents a server gives for a data set, which the plug-in
/// rewrites so the engine reads the data set's tiles from one local file fetched from that
/// server. What is read of them and the three rewrites, each named for when it is made.
namespace CacheConfigueFile
{
/// True for the four roots of a cache configuration ("GavronaCache", "GavronaGlobalCache" and
/// their "_Unicode" forms).
bool IsCacheConfigueRoot(const PLTX::PltxUnicodeString& root);

/// "ovl:Version" of the root of a loaded configuration (searched from the first child), read as
/// a float; `missing` when absent.
float ReadConfigueVersion(QZR::QZMarkup& markup, float missing);

/// True for a version of 5 or above: configurations that describe their storage themselves.
bool IsStorageVersion(double version);

/// Gives the child `name` the text, or adds the child holding it right after the child `after`
/// (at the end when there is none). Both searches go on from the current child position, so a
/// caller that wants the first child resets the position first.
void SetOrAddChild(QZR::QZMarkup& markup,
                   const char16_t* name,
                   const PLTX::PltxUnicodeString& text,
                   const char16_t* after);

/// Rewrites a configuration that a scene opening downloaded, loaded in `markup`, for the local
/// cache of the service at `service`; `layerType` is the code of its extension. Version 5 and
/// above: "ovl:Provider" (when present) becomes the service; for a vector layer (10)
/// "ovl:TileStorageType" becomes "SingleFile" (added after "ovl:DatasetType" when absent); for
/// the others "ovl:StorageType" becomes "Single" (added after "ovl:FillMargin") and
/// "ovl:MongoDSConnection" goes. Below 5, or without "ovl:Version": "ovl:NetCachePath" becomes
/// the service (added after "ovl:Version"), "ovl:StoreType" "SingleFile" (added after
/// "ovl:CacheName") and an "ovl:LocalCachePath" is emptied. Each lookup starts from the first
/// child. False, with nothing changed, for a document whose root is no cache root.
bool RewriteOpenedConfigue(QZR::QZMarkup& markup,
                           int layerType,
                           const PLTX::PltxUnicodeString& service);
/// `RewriteOpenedConfigue` on the file at `path`, loaded into `markup`, the layer type read from
/// its extension; saved in place. `markup` keeps the document (rewritten when it is a
/// configuration; empty when it does not load). False when it does not load, is no
/// configuration or is not saved (the cache refusing it names the address `url`).
bool RewriteOpenedConfigueFile(const PLTX::PltxUnicodeString& path,
                               const PLTX::PltxUnicodeString& service,
                               QZR::QZMarkup& markup,
                               const PLTX::PltxUnicodeString& url);

/// A configuration downloaded into memory that is written to its file exactly once: rewritten
/// for the local cache (`WriteRewritten`), else as it came (`Write`, or when the object goes),
/// unless it went to a file of another name (`Drop`). Bytes that do not read are never written:
/// the cached configuration stays as it was. Without bytes it is never pending and writes
/// nothing.
class PendingConfigue
{
public:
    /// `bytes` must outlive the object; null for a configuration that is on the disk already.
    /// `path` is resolved once, as the file functions resolve it, so the rewritten save and the
    /// plain write both reach a folder that exists in another case. `url` is the address the
    /// bytes came from, which the records of their failures name.
    PendingConfigue(const std::string* bytes,
                    PLTX::PltxUnicodeString path,
                    PLTX::PltxUnicodeString url = PLTX::PltxUnicodeString());
    ~PendingConfigue();
    PendingConfigue(const PendingConfigue&) = delete;
    PendingConfigue& operator=(const PendingConfigue&) = delete;

    /// True until the bytes are written or dropped.
    bool IsPending() const { return m_bytes != nullptr; }
    /// The bytes parsed as a file of them would load, parsed once and kept (also once written,
    /// as `WriteRewritten` left them); null when there were no bytes or they do not parse, which
    /// the parser's one record tells, naming the address.
    QZR::QZMarkup* Parse();
    /// Writes the bytes rewritten by `RewriteOpenedConfigue` (the layer type read from the
    /// extension) from the parsed document; false, with nothing written, when nothing is pending,
    /// the bytes are no configuration (they stay pending) or the save failed (with its record).
    bool WriteRewritten(const PLTX::PltxUnicodeString& service);
    /// Writes the pending bytes as they came. False when the configuration is not kept: its
    /// bytes do not read, or their write or an earlier rewritten save failed (each with its one
    /// record); true when it was kept or nothing was pending.
    bool Write();
    /// Forgets the pending bytes: they were written under another name.
    void Drop() { m_bytes = nullptr; }

private:
    const std::string* m_bytes;
    PLTX::PltxUnicodeString m_path;
    PLTX::PltxUnicodeString m_url;
    /// The parsed bytes; null before `Parse` and when they do not parse.
    std::unique_ptr<QZR::QZMarkup> m_markup;
    bool m_parsed = false;
    /// The bytes were not kept.
    bool m_failed = false;
};

/// Rewrites the configuration of a layer added from a server by the layer collection, in
/// place: "ovl:NetCachePath" becomes `server` (added after "ovl:Version"), "ovl:StoreType"
/// "SingleFile" (added after "ovl:CacheName"), and an "ovl:LocalCachePath" after the store type
/// is emptied, whatever the version. False, with the file untouched, when it does not load or
/// its root is no cache root.
bool RewriteAddedConfigue(const PLTX::PltxUnicodeString& path,
                          const PLTX::PltxUnicodeString& server);

/// Rewrites a configuration the object factory fetched, in place: "ovl:NetCachePath" becomes
/// `service` (added after "ovl:Version") and "ovl:StoreType" "SingleFile" (added after
/// "ovl:CacheName"), whatever the version; the rest stays. A document whose root is no cache
/// root stays as it is. `markup` is left holding the document as read and rewritten, for the
/// engine to open without reading the file again; empty when the file does not load (logged by
/// the reader). False when nothing was written.
bool RewriteFetchedConfigue(const PLTX::PltxUnicodeString& path,
                            const PLTX::PltxUnicodeString& service,
                            QZR::QZMarkup& markup);

/// Rewrites a vector configuration fetched anew by a layer's data update, in place, for
/// single-file tiles from `server`: "ovl:Provider" becomes the server and "ovl:TileStorageType"
/// "SingleFile" (added after "ovl:DatasetType"). A configuration of another root than
/// "GavronaCache" or "GavronaCache_Unicode", or below version 5, stays as fetched.
void RewriteUpdatedConfigue(const PLTX::PltxUnicodeString& path,
                            const PLTX::PltxUnicodeString& server);
/// The path a terrain configuration at `path` is kept at once rewritten for single-file tiles:
/// the same folder and title with the extension ".gci".
PLTX::PltxUnicodeString SingleFileTerrainPath(const PLTX::PltxUnicodeString& path);
/// Rewrites a terrain configuration at `path` fetched from `server` by the terrain collection.
/// With `forSingleFile` (adding a terrain): in a "GavronaCache" root "ovl:Provider" (when
/// present) becomes the server and "ovl:StorageType" "Single" (added after "ovl:FillMargin"),
/// and the document moves to `SingleFileTerrainPath`; in a "GavronaGlobalCache"
/// root "ovl:NetCachePath" becomes the server (appended when absent), "ovl:StoreType"
/// "SingleFile" (added after "ovl:CacheName") and an "ovl:LocalCachePath" is emptied, saved in
/// place. Without it only "ovl:Provider" of a "GavronaCache" root is set. Other roots are saved
/// unchanged; each lookup starts from the first child. `markup` is left holding the document as
/// saved, for the engine to open without reading the file again. The path the configuration is
/// at afterwards; "" (the file untouched) when it does not load or is not saved.
PLTX::PltxUnicodeString RewriteTerrainConfigue(const PLTX::PltxUnicodeString& path,
                                               const PLTX::PltxUnicodeString& server,
                                               bool forSingleFile,
                                               QZR::QZMarkup& markup);
/// Rewrites a terrain configuration just fetched as `bytes`, which it takes over, and keeps it
/// as RewriteTerrainConfigue keeps the file at `path`, without the fetched bytes passing through
/// the disk first. "" when they do not read (logged) or are not saved; the stored configuration
/// stays then.
PLTX::PltxUnicodeString RewriteFetchedTerrainConfigue(std::string&& bytes,
                                                      const PLTX::PltxUnicodeString& path,
                                                      const PLTX::PltxUnicodeString& server,
                                                      bool forSingleFile,
                                                      QZR::QZMarkup& markup);
} // namespace CacheConfigueFile
