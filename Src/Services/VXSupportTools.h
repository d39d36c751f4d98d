#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase3D/QZCameraState.h>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class FolderListing;

/// The service tools: how the per-user cache is laid out (one folder per server, below it one
/// per data kind and one per data set), when cached tiles are thrown away, and what the plug-in
/// must know of a server before it reads its data (plug-in version, session, cache access key).
///
/// All functions are static and keep no state of their own; they read the cache root
/// (`g_strCachePath`) once per call. Names from a page or a server (layer, data and file names,
/// and the folder name made from a service address) pass `IsSafeFileName` before they become
/// part of a path: a refused name gives the failure value, with a log record, and nothing is
/// created or deleted. No secret (session id, access key, login answer, storage key) is ever
/// logged.
class VXSupportTools
{
public:
    // Cache layout.

    /// The name of a server's cache folder: the address without parameters, a leading "http://"
    /// and a trailing "/rest/orvalon", with every "/", ":" and "." made "_"
    /// ("http://h.x:8090/a/rest/orvalon" gives "h_x_8090_a"). "" (logged) for an address that
    /// does not split or whose name would not be a safe file name.
    static PLTX::PltxUnicodeString ServiceURLToFolderName(const PLTX::PltxUnicodeString& url);
    /// The cache configuration path of a layer of a server: cache root + server folder + kind
    /// folder + data name + "/" + layer name + extension. The folder is made (for a type without
    /// a kind folder, the server folder), and for the model and vector kinds with `dropIndex` its
    /// "indexdata.index" is deleted (a folder made now holds none). "" for a type without a
    /// configuration extension, and "" with nothing made for a refused name or an unsettled cache
    /// root.
    static PLTX::PltxUnicodeString GetLayerCacheConfigPath(const PLTX::PltxUnicodeString& url,
                                                           const PLTX::PltxUnicodeString& layerName,
                                                           const PLTX::PltxUnicodeString& dataName,
                                                           int layerType,
                                                           bool dropIndex);
    /// The local path of a file fetched by its path on the server: cache root + server folder +
    /// the server path. The folder is made, and for ".gcm" and ".gcv" files with `dropIndex` its
    /// "indexdata.index" is deleted (a folder made now holds none). `madeFolder`, when given,
    /// tells whether this call made the folder. `known`, when given, tells which folders are
    /// there and which are missing without a look each. `utf8Path`, when given, receives the
    /// path in UTF-8 (left as it was when "" is given). "" with nothing made when a part of the
    /// server path is no safe name (a "..", a "\\", a ":", a control character) or the root is
    /// unsettled.
    static PLTX::PltxUnicodeString
    GetServiceFileCachePath(const PLTX::PltxUnicodeString& url,
                            const PLTX::PltxUnicodeString& serverPath,
                            bool dropIndex,
                            bool* madeFolder = nullptr,
                            FolderListing* known = nullptr,
                            std::string* utf8Path = nullptr);
    /// Deletes the "indexdata.index" beside a ".gcm" or ".gcv" configuration, which a new
    /// configuration makes stale; nothing for other files or a missing index.
    static void DropCacheIndex(const PLTX::PltxUnicodeString& configPath);
    /// The buffer folder of an online map service: root + "/OGC/WMS/" + server folder (type 11),
    /// root + "/OGC/" (type 12, every server), root + "/Custom/" + server folder + "/" (type 17);
    /// "" for other types or a refused address. Nothing is made.
    static PLTX::PltxUnicodeString GetOnlineMapCacheDir(const PLTX::PltxUnicodeString& url,
                                                        int layerType);
    /// How the first tile file (".gc") in the folder of a configuration opens under `key`: a
    /// `QZCacheFile::OpenResult`, 3 when the tiles were made under another key; 0 when there is
    /// no tile file.
    static int GetCacheFileStatus(const PLTX::PltxUnicodeString& configPath,
                                  const PLTX::PltxUnicodeString& key);
    /// Deletes the tile files (".gc", then ".gc00") of a folder below the cache root and those of
    /// its "Texture", "Texture_LOD_1" and "Texture_LOD_2" folders; the configuration stays. A
    /// folder that is not below the cache root is refused (logged) and nothing is deleted.
    static void DeleteCacheData(const PLTX::PltxUnicodeString& folder);
    /// Removes every entry of a tile file and shrinks it; the bytes freed (negative when the file
    /// grew), 0 for a missing file or one that does not open under `key`.
    static int64_t CompactCacheFile(const PLTX::PltxUnicodeString& path,
                                    const PLTX::PltxUnicodeString& key);
    /// Deletes a file; its size in bytes, 0 when nothing was deleted.
    static int64_t DeleteFileGetSize(const PLTX::PltxUnicodeString& path);
    /// Converts tilt and heading, and for scene type 0 also longitude and latitude, from degrees
    /// to radians in place; the other fields stay. Returns `state`.
    static QZR::QZCameraState& CameraStateToRadians(QZR::QZCameraState& state, int sceneType);
    /// The reverse of `CameraStateToRadians`. Returns `state`.
    static QZR::QZCameraState& CameraStateToDegrees(QZR::QZCameraState& state, int sceneType);

    // Server checks and access.

    /// The plug-in version a server publishes, as fetched.
    struct ServerPluginVersion
    {
        /// a, b and c of "a.b.c"; nothing when the version file says nothing readable.
        std::optional<std::array<long long, 3>> parts;
        /// True when the version is at least `minimumVersion` ((a << 16) | (b << 8) | c for
        /// a.b.c), compared part by part, or when it is unreadable.
        bool IsAtLeast(int32_t minimumVersion) const;
    };
    /// Fetches the plug-in version the server publishes, keeping the scheme of the address (http
    /// or https). Nothing when the address does not split, the host does not answer or the file
    /// cannot be fetched. A host that does not answer leaves one record ("EAf013") naming `call`,
    /// the address and the reason.
    static std::optional<ServerPluginVersion>
    FetchServerPluginVersion(const PLTX::PltxUnicodeString& url, const char* call);
    /// True when `FetchServerPluginVersion` gives a version at least `minimumVersion`; false when
    /// it gives nothing or the version is below.
    static bool CheckServerPluginVersion(const PLTX::PltxUnicodeString& url,
                                         int32_t minimumVersion);
    /// True when the engine's session map has a session for exactly this address, or after a
    /// login that the server accepted (the session is then stored). False, with nothing posted
    /// and nothing stored, for an answer without a session id or a numeric challenge.
    static bool LoginServer(const PLTX::PltxUnicodeString& url);
    /// Fetches the server's cache access key; the plain key, "" when the server gave none. The
    /// key file is stored encrypted in the key folder and its path put in `keyFile`; when it
    /// cannot be stored encrypted nothing is kept and `keyFile` is "", while the key is still
    /// returned.
    static PLTX::PltxUnicodeString FetchCacheAccessKey(const PLTX::PltxUnicodeString& url,
                                                       PLTX::PltxUnicodeString& keyFile);
    /// The key stored for the server (found through "temp.xml"), or "".
    static PLTX::PltxUnicodeString ReadStoredCacheAccessKey(const PLTX::PltxUnicodeString& url);
    /// The stored key, else with `mayFetch` a fetched one (stored and indexed); the key goes into
    /// `g_dictCacheAccessKeys`. "" when there is none.
    static PLTX::PltxUnicodeString GetCacheAccessKey(const PLTX::PltxUnicodeString& url,
                                                     bool mayFetch);
    /// Fetches the key again; the new key when it differs (without regard to case) from
    /// `currentKey` (it goes into the dictionary and the index), else "".
    static PLTX::PltxUnicodeString RefreshCacheAccessKey(const PLTX::PltxUnicodeString& url,
                                                         const PLTX::PltxUnicodeString& currentKey);
    /// Fetches the tiles changed since the revision of a `GavronaCache` configuration into
    /// "UpdateTileInfo.xml" beside it; true when it arrived whole.
    static bool DownloadUpdateTileInfo(const PLTX::PltxUnicodeString& url,
                                       const PLTX::PltxUnicodeString& dataName,
                                       const PLTX::PltxUnicodeString& configPath);
    /// The folder of the stored key files: cache root + "/Temp/" (beside "temp.xml"); "" while
    /// the root is unsettled.
    static PLTX::PltxUnicodeString GetAccessKeyFolder();
};
