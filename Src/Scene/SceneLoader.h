#pragma once

#include "Base/EngineHolder.h"
#include "Base/SceneLink.h"
#include "Scene/WaitingConfigues.h"

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoNetToolkit/QZDownloadQueue.h>
#include <KoToolkit/QZMutex.h>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QZR
{
class QZGeoSpatialDownloadRequest;
class QZLayer3D;
class QZMarkup;
class QZScene3D;
class QZTerrainAccessor;
} // namespace QZR

namespace CacheConfigueFile
{
class PendingConfigue;
}

namespace CacheAccessKeys
{
class Refresher;
}

class OpeningScene;
class FolderListing;
class VXLayer3Ds;
class VXTerrainLayers;

/// How a scene opening fetches the cache configurations of its layers and terrains.
enum class ConfigueDownType : int
{
    /// One download each.
    EachFile = 0,
    /// One archive of every configuration, from servers that offer it.
    OneArchive = 1,
    /// Only what the local cache holds.
    CacheOnly = 2,
};

/// Opens a server's scene document into a scene and loads the cache configurations of its
/// layers and terrains in the background; owned by the scene object.
///
/// An opening downloads the document (zipped from servers of plug-in version 7.1.2 on), gives
/// the engine scene the document cut before its layer list, and walks the layer and terrain
/// entries: kinds loaded at once are added now, the others become named placeholders whose
/// configurations come over the loader's download queue and are loaded into them on the queue's
/// thread. Configurations belong to the opening that queued them: `Forget` (which every opening
/// runs first) drops them, so nothing of an earlier scene reaches a later one.
///
/// The loader reaches the engine scene through the scene object that owns it, and only while
/// that object has it attached. It holds no link that could keep the scene object alive: its
/// download thread must never be the one to let the scene object go, as that object's end
/// stops and joins that very thread.
///
/// Locks: the load mutex guards whether the scene is attached, the opening serial and the
/// waiting configurations, and is held while a load opens its placeholders, with either the
/// engine's layer lock or the terrain manager's lock inside it, never both. No lock is held across
/// a network request; downloads, key lookups and configuration rewrites run unlocked.
class SceneLoader : public boost::enable_shared_from_this<SceneLoader>
{
public:
    /// A loader for the scene object `scene`, which owns it and outlives every use it makes of
    /// the scene while attached.
    explicit SceneLoader(const SceneHost& scene);
    /// Stops and deletes the download queue, and waits for a scene document still being saved.
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    /// Lets the loader reach its scene object's engine scene, or not. The scene object lets go
    /// before its engine scene changes and takes hold again after, so a load in the background
    /// never sees the change half made; once this returns with false, loads touch nothing.
    void SetAttached(bool attached);
    /// The layer and terrain collections that get the wrappers of the layers an opening adds.
    void SetCollections(const boost::shared_ptr<VXLayer3Ds>& layers,
                        const boost::shared_ptr<VXTerrainLayers>& terrains);
    /// Stops and deletes the download queue, and waits for a scene document still being saved; a
    /// later opening makes a new queue.
    void StopQueue();

    ConfigueDownType GetDownType() const { return m_downType; }
    void SetDownType(ConfigueDownType type) { m_downType = type; }
    /// True when the last scene document came from a server of plug-in version 7.1.2 or later,
    /// which gives it zipped (true until a document was downloaded).
    bool IsZippedSceneServer() const { return m_bZippedSceneServer; }

    /// The background download queue, made on first use (curl downloader, download type -1,
    /// the loader's completion); null while detached.
    QZR::QZDownloadQueue* GetDownloadQueue();
    /// The configurations waiting for the next completion of download types 1 and 2: local
    /// configuration path to configuration address, in path order.
    std::map<PLTX::PltxUnicodeString, PLTX::PltxUnicodeString> GetPendingConfigues() const;

    /// Drops every configuration queued or pending for the current opening, and waits for its
    /// document still being saved.
    void Forget();
    /// Opens the scene `sceneName` of `server` (both trimmed) into `scene`, which it closes
    /// first once the document is there. False, with the current scene kept, when the document
    /// cannot be had; false after closing when the engine refuses the document's settings or a
    /// layer entry has an unknown type. The document rewritten for the cache is saved in the
    /// background once the layers are read (see SceneDocumentSaves).
    bool Open(OpeningScene& scene,
              const PLTX::PltxUnicodeString& server,
              const PLTX::PltxUnicodeString& sceneName);

    /// Logs in to `server` when it has no session and fetches the zipped document of its scene
    /// `sceneName` into the cache ("<server folder>/Scenes/<scene>.xml"). The cached document is
    /// replaced only by a whole archive holding a well-formed "scene.xml". The document's path
    /// when one is there after the fetch; "" for a refused name, a failed login or download, or
    /// no document. When the fetch replaced the cached document and `read` is given, `read` takes
    /// the new document as read for its check.
    static PLTX::PltxUnicodeString
    FetchZippedSceneDocument(const PLTX::PltxUnicodeString& server,
                             const PLTX::PltxUnicodeString& sceneName,
                             std::unique_ptr<QZR::QZMarkup>* read = nullptr);

    /// The download queue's completion: `userValue` is the loader's registry number; a number
    /// of no living loader does nothing. Runs on the queue's thread.
    static void OnDownloadQueueComplete(PLTX::PltxArray<QZR::QZGeoSpatialDownloadRequest>& finished,
                                        uint64_t userValue);

private:
    /// One configuration load of a completion.
    struct ConfigueLoad
    {
        /// The opening that queued it (see m_nOpenSerial).
        uint64_t openSerial = 0;
        ConfigueDownType downType = ConfigueDownType::EachFile;
        PLTX::PltxUnicodeString archivePath;
        PLTX::PltxUnicodeString configPath;
        PLTX::PltxUnicodeString url;
        bool success = false;
        /// A configuration downloaded on its own: the answer, not yet written to `configPath`.
        const std::string* body = nullptr;
    };
    /// A configuration ready to be opened in its placeholders.
    struct ReadyConfigue
    {
        PLTX::PltxUnicodeString configPath;
        /// The address it came from, which the records of its failures name.
        PLTX::PltxUnicodeString url;
        int layerType = 0;
        PLTX::PltxUnicodeString service;
        PLTX::PltxUnicodeString key;
        bool staleKey = false;
        /// A terrain whose tiles are plain elevations ("ovl:FileExtentName" "Terrain" or
        /// "Terrainz"), read from the configuration as it was rewritten.
        bool plainTerrain = false;
        std::vector<PLTX::PltxUnicodeString> names;
        /// The configuration as its file now holds it, when the rewrite left it in memory; the
        /// layers and terrains open on it without reading the file again. Null otherwise.
        QZR::QZMarkup* document = nullptr;
        /// Holds `document` when it was read here rather than kept by the pending bytes.
        std::unique_ptr<QZR::QZMarkup> readDocument;
    };

    static PLTX::PltxUnicodeString GetScenesFolder(const PLTX::PltxUnicodeString& server);
    /// Fetches the scene document into the cache, zipped when `zippedServer` (the server's
    /// version gives zipped documents), or finds the cached one for the cache-only type; its
    /// path, "" when there is none. `read` takes the document as read for its check when a fetch
    /// replaced the cached one.
    PLTX::PltxUnicodeString DownloadSceneXML(const PLTX::PltxUnicodeString& server,
                                             const PLTX::PltxUnicodeString& sceneName,
                                             bool zippedServer,
                                             std::unique_ptr<QZR::QZMarkup>& read);
    /// The walks of the layer and terrain entries; `known` lists the data-set folders there.
    bool
    ParseLayers(QZR::QZMarkup& markup, const PLTX::PltxUnicodeString& server, FolderListing& known);
    bool ParseTerrains(QZR::QZMarkup& markup,
                       const PLTX::PltxUnicodeString& server,
                       FolderListing& known);
    void OpenLayerByURL(const PLTX::PltxUnicodeString& layerName,
                        const PLTX::PltxUnicodeString& dataName,
                        const PLTX::PltxUnicodeString& server,
                        const PLTX::PltxUnicodeString& dataSource,
                        int layerType,
                        QZR::QZMarkup& entry);
    void AddDownloadedData(const PLTX::PltxUnicodeString& layerName,
                           const PLTX::PltxUnicodeString& dataName,
                           const PLTX::PltxUnicodeString& server,
                           const PLTX::PltxUnicodeString& remotePath,
                           int layerType,
                           QZR::QZMarkup& entry,
                           FolderListing& known);
    /// Adds the placeholder of a layer entry; gives the address its configuration is fetched
    /// from, made of `url`, taken over.
    PLTX::PltxUnicodeString AddLayerPlaceholder(const PLTX::PltxUnicodeString& layerName,
                                                const PLTX::PltxUnicodeString& dataName,
                                                PLTX::PltxUnicodeString url,
                                                PLTX::PltxUnicodeString configPath,
                                                int layerType,
                                                QZR::QZMarkup& entry);
    PLTX::PltxUnicodeString AddTerrainPlaceholder(const PLTX::PltxUnicodeString& layerName,
                                                  const PLTX::PltxUnicodeString& dataName,
                                                  const PLTX::PltxUnicodeString& url,
                                                  const PLTX::PltxUnicodeString& entryXml);
    bool QueueDownload(const PLTX::PltxUnicodeString& url, const PLTX::PltxUnicodeString& path);

    /// Runs a completion's loads, sharing one key refresher.
    void CompleteDownloads(PLTX::PltxArray<QZR::QZGeoSpatialDownloadRequest>& finished);
    /// A load on its way: its placeholders' names, the bytes still in memory and what it is
    /// ready to open.
    struct PreparedLoad;
    /// Loads downloaded (or cached) configurations into the placeholders waiting for them, or
    /// ends their loading when they cannot be had; a few at once are put in the cache, then each
    /// is opened in turn, in the order of `loads`.
    void LoadLocalCacheConfigs(std::vector<ConfigueLoad>& loads,
                               CacheAccessKeys::Refresher& refresher);
    /// Names and prepares each of `loads` on a few threads, those in one folder on one thread
    /// and in their order, as a load's files (the folder's index, tiles and tile information)
    /// lie beside its configuration.
    void PrepareLoads(std::vector<PreparedLoad>& loads) const;
    /// Puts the configuration of a load at its cache path, rewritten, and fills `ready` for
    /// opening it; `pending` holds the bytes still in memory. False when the configuration cannot
    /// be had (failed, refused, unreadable, without key), each way with its one record.
    static bool PrepareLoad(const ConfigueLoad& load,
                            ReadyConfigue& ready,
                            std::optional<CacheConfigueFile::PendingConfigue>& pending);
    /// Ends the loading of the placeholders `names` of the opening `openSerial` that wait for the
    /// configuration at `configPath` (terrains for a terrain configuration, else layers): nothing
    /// more comes for them.
    void EndLoading(const std::vector<PLTX::PltxUnicodeString>& names,
                    const PLTX::PltxUnicodeString& configPath,
                    uint64_t openSerial);
    /// The placeholders' names for a load of the current opening; nothing for another.
    bool NamesOfLoad(const ConfigueLoad& load, std::vector<PLTX::PltxUnicodeString>& names) const;
    /// Puts the configuration of a load at its cache path (from the unpacked archive, or the
    /// ".gci3d" form of a cached ".gci"); false when there is none.
    static bool PlaceConfigue(const ConfigueLoad& load, PLTX::PltxUnicodeString& configPath);
    /// The layer type of a placed configuration by its extension; an image cache of old moves
    /// to its ".gci3d" name first. 0 (with nothing to load) when it cannot be read or moved.
    static int ReadConfigueType(PLTX::PltxUnicodeString& configPath,
                                const PLTX::PltxUnicodeString& url,
                                CacheConfigueFile::PendingConfigue& pending);
    /// Looks the key up, rewrites the configuration for the local cache, reads whether a terrain
    /// is of plain elevations and drops tiles of a stale key; false when the data needs a key and
    /// there is none.
    static bool PrepareKey(ReadyConfigue& ready,
                           ConfigueDownType downType,
                           CacheConfigueFile::PendingConfigue& pending);
    /// Opens a ready configuration in the layer placeholders of its names.
    void OpenInLayers(const ReadyConfigue& ready,
                      uint64_t openSerial,
                      CacheAccessKeys::Refresher& refresher);
    /// Opens a ready terrain configuration in the terrain placeholders of its names.
    void OpenInTerrains(const ReadyConfigue& ready,
                        uint64_t openSerial,
                        CacheAccessKeys::Refresher& refresher);

    /// Gives the server's newer key, fetched with no lock held, to the objects of `keyed` (with
    /// their serials) still alive, under the load mutex and the engine lock `Sync` of what
    /// `lockedOf` gives of the scene.
    template <class Sync, class Object, class LockedOf>
    void GiveFreshKeys(const std::vector<std::pair<Object*, uint64_t>>& keyed,
                       const ReadyConfigue& ready,
                       uint64_t openSerial,
                       CacheAccessKeys::Refresher& refresher,
                       LockedOf lockedOf);

    boost::shared_ptr<VXLayer3Ds> m_VXLayer3Ds;
    boost::shared_ptr<VXTerrainLayers> m_VXTerrainLayers;
    bool m_bZippedSceneServer = true;
    ConfigueDownType m_downType = ConfigueDownType::EachFile;
    EngineHolder<QZR::QZDownloadQueue> m_pDownloadQueue;
    /// The number under which the queue's completion finds this object; 0 before the queue.
    uint64_t m_nCallbackNumber = 0;
    mutable QZR::QZMutex m_loadMutex{false};
    /// The engine scene of the scene object while attached; null otherwise.
    QZR::QZScene3D* Engine() const { return m_bAttached ? m_scene.GetQZScene3D() : nullptr; }

    const SceneHost& m_scene;
    /// Whether the scene object has its engine scene attached; written only under the load
    /// mutex, by the thread that attaches and detaches.
    bool m_bAttached = false;
    /// Counts the openings; every request carries the value of its opening, and a load of
    /// another value is dropped.
    uint64_t m_nOpenSerial = 1;
    /// The configurations the current opening waits for, by local path: the names of their
    /// placeholders (a terrain is named after its entry, its configuration after its data set),
    /// and for download types 1 and 2 their addresses.
    WaitingConfigues m_waiting;
};
