// The scene loader, its part that completes in the background: configurations arriving through
// the download queue, with their cache access keys, go into the layers and terrains waiting for
// them.

#include "Base/EngineCodes.h"
#include "Base/FilePaths.h"
#include "Base/InstanceRegistry.h"
#include "Base/MessageLog.h"
#include "Conversions.h"
#include "Disk/CacheBudget.h"
#include "Disk/CachePaths.h"
#include "Disk/FileFetch.h"
#include "GlobalConstants.h"
#include "Layers/LoadingEnds.h"
#include "Layers/VXLayer3D.h"
#include "Layers/VXLayer3DOSGBFile.h"
#include "Layers/VXLayer3DVolumeFile.h"
#include "Layers/VXLayer3Ds.h"
#include "Layers/VXTerrainLayer.h"
#include "Layers/VXTerrainLayers.h"
#include "Requests/CacheConfigueFile.h"
#include "Scene/SceneLoader.h"
#include "Scene/SceneLoaderParts.h"
#include "Scene/VXScene.h"
#include "Services/CacheAccessKeys.h"
#include "Services/LayerKinds.h"
#include "Services/SceneDocument.h"
#include "Services/ServerAccess.h"
#include "Services/VXSupportTools.h"

#include <KoBase3D/QZMathEngine.h>
#include <KoCacheFile/QZMapCacheFile.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <KoNetToolkit/QZWebDownloadCurl.h>
#include <KoRender/QZGlobalGrid.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoRender/QZTerrainManager.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3DManager.h>
#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZLayerURLParameter.h>
#include <KoScene/QZRenderParam.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZTerrainLayer3Ds.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZCompress.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <algorithm>
#include <atomic>
#include <boost/make_shared.hpp>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

using PLTX::PltxUnicodeString;
using QZR::QZFile;
using QZR::QZGeoSpatialDownloadRequest;
using QZR::QZMarkup;
using Types = VXSupportTools;
using SceneLoading::kPlainTerrainType;
using SceneLoading::ReadChild;
using SceneLoading::ResetPlaneExtent;

namespace
{
// The configuration version below which a ".gci" file is an image cache of old.
constexpr float kImageCacheVersion = 5.0f;

// Loads prepared together at most: their documents stay in memory until they are opened.
constexpr std::size_t kPreparedAtOnce = 64;

/// Threads that prepare loads beside the completion's own: most of a load's time goes to the
/// file system and the processor, so a few help where the machine has processors to spare.
std::size_t preparingHelpers()
{
    const unsigned processors = std::thread::hardware_concurrency();
    return processors > 1 ? std::min<std::size_t>(processors - 1, 3) : 0;
}

/// Held while a server's key is looked up, so that a key not yet known is fetched once.
std::mutex g_keyLookup;

/// True when a loaded terrain configuration's tiles are plain elevations: its root is a cache
/// root and its "ovl:FileExtentName" is "Terrain" or "Terrainz", without regard to case.
bool HoldsPlainTerrain(QZMarkup& markup)
{
    markup.ResetPos();
    if (!markup.FindElem() || !CacheConfigueFile::IsCacheConfigueRoot(markup.GetTagName()))
        return false;
    markup.ResetChildPos();
    PltxUnicodeString extentName;
    return ReadChild(markup, u"ovl:FileExtentName", extentName) &&
           (extentName.CompareNoCase(PltxUnicodeString(u"Terrain")) == 0 ||
            extentName.CompareNoCase(PltxUnicodeString(u"Terrainz")) == 0);
}

/// Deals with what a configuration arriving for `configPath` from `url` makes stale in its
/// data-set folder, before it replaces the cached one: the tile index goes, and for a vector
/// cache the server is asked which tiles changed since the cached configuration's revision.
void RefreshDataSetFolder(const PltxUnicodeString& configPath, const PltxUnicodeString& url)
{
    VXSupportTools::DropCacheIndex(configPath);
    if (QZFile::GetExt(configPath).CompareNoCase(g_strVectorCacheExt) != 0)
        return;
    const PltxUnicodeString dataName = FolderNameOf(configPath);
    if (const std::optional<PltxUnicodeString> service =
            SceneDocument::ServiceOfConfigueURL(url, dataName))
        VXSupportTools::DownloadUpdateTileInfo(*service, dataName, configPath);
}

} // namespace

bool SceneLoader::QueueDownload(const PltxUnicodeString& url, const PltxUnicodeString& path)
{
    QZR::QZDownloadQueue* queue = GetDownloadQueue();
    if (!queue)
        return false;
    QZGeoSpatialDownloadRequest request(url, path);
    // The completion loads it for this opening only, the way it was asked for.
    request.SetUserData(m_nOpenSerial);
    request.SetKind(static_cast<int>(m_downType));
    // A configuration of its own comes into memory: the completion writes it once, rewritten.
    request.SetKeepBody(m_downType == ConfigueDownType::EachFile);
    return queue->Add(request, nullptr, PltxUnicodeString(), true);
}

void SceneLoader::OnDownloadQueueComplete(PLTX::PltxArray<QZGeoSpatialDownloadRequest>& finished,
                                          uint64_t userValue)
{
    if (const boost::shared_ptr<SceneLoader> loader =
            InstanceRegistry<SceneLoader>::Find(userValue))
        loader->CompleteDownloads(finished);
}

void SceneLoader::CompleteDownloads(PLTX::PltxArray<QZGeoSpatialDownloadRequest>& finished)
{
    // One key refresh per server for the whole batch.
    CacheAccessKeys::Refresher refresher;
    std::vector<ConfigueLoad> downloaded;
    for (QZGeoSpatialDownloadRequest& request : finished)
    {
        ConfigueLoad load;
        load.openSerial = request.GetUserData();
        load.downType = static_cast<ConfigueDownType>(request.GetKind());
        load.success = request.GetSuccess();
        // The downloader logs nothing: a failed download is told here, once. The request of a
        // loading from the cache alone has no address and downloads nothing.
        if (!load.success && !request.GetURL().IsEmpty())
            FileFetch::LogFailed(request.GetURL(), request.GetFailure());
        if (load.downType == ConfigueDownType::EachFile)
        {
            load.configPath = request.GetLocalFile();
            load.url = request.GetURL();
            if (load.success && request.GetKeepBody())
                load.body = &request.GetBody();
            downloaded.push_back(std::move(load));
            continue;
        }
        // What came before loads before an archive unpacks over the cache.
        LoadLocalCacheConfigs(downloaded, refresher);
        downloaded.clear();

        // An archive of every configuration (type 1), or the cached ones (type 2): every
        // pending configuration of the opening is loaded; none when the archive did not come.
        std::map<PltxUnicodeString, PltxUnicodeString> pending;
        if (load.downType != ConfigueDownType::OneArchive)
            load.success = true;
        {
            QZR::QZMutexLocker lock(m_loadMutex);
            if (load.openSerial == m_nOpenSerial)
                pending = m_waiting.Pending();
        }
        if (load.downType == ConfigueDownType::OneArchive)
        {
            load.archivePath = request.GetLocalFile();
            if (load.success && !pending.empty() &&
                !QZR::QZCompress::MiniUnZip(load.archivePath, true))
            {
                QZ_LOG(400, PltxUnicodeString("the configuration archive does not unpack whole"));
                load.success = false;
            }
            QZFile::Delete(load.archivePath);
        }
        // Without the archive, every configuration waiting for it ends its placeholders'
        // loading, after the archive's one record.
        std::vector<ConfigueLoad> unpacked;
        unpacked.reserve(pending.size());
        for (const auto& [configPath, url] : pending)
        {
            ConfigueLoad each = load;
            each.configPath = configPath;
            each.url = url;
            unpacked.push_back(std::move(each));
        }
        LoadLocalCacheConfigs(unpacked, refresher);
    }
    LoadLocalCacheConfigs(downloaded, refresher);
}

bool SceneLoader::NamesOfLoad(const ConfigueLoad& load, std::vector<PltxUnicodeString>& names) const
{
    QZR::QZMutexLocker lock(m_loadMutex);
    if (load.openSerial != m_nOpenSerial || !Engine())
        return false;
    m_waiting.NamesOf(load.configPath.ToStd(), names);
    return true;
}

bool SceneLoader::PlaceConfigue(const ConfigueLoad& load, PltxUnicodeString& configPath)
{
    if (load.downType == ConfigueDownType::OneArchive)
    {
        // The archive unpacked beside itself, in the same cache tree: its plain files move over
        // the cached ones in one step. A ".gci" may come as its ".gci3d" form.
        const PltxUnicodeString folder = QZFile::GetDir(load.archivePath);
        CacheBudget::Arrival arrival(configPath);
        arrival.SetAddress(load.url);
        PltxUnicodeString source = folder + QZFile::GetName(configPath);
        bool placed = IsPlainFile(source) && QZFile::Rename(source, configPath);
        if (!placed && QZFile::GetExt(configPath).CompareNoCase(g_strImageCacheExt) == 0)
        {
            source = folder + QZFile::GetTitle(configPath) + g_strImageCache3DExt;
            placed = IsPlainFile(source) && QZFile::Rename(source, configPath);
        }
        if (!placed)
        {
            QZFile::Delete(source);
            QZ_LOG(400,
                   PltxUnicodeString("the configuration archive holds no configuration of ") +
                       QZR::QZHttpHelper::LoggableAddress(load.url));
            return false;
        }
        return arrival.Keep();
    }
    if (load.downType == ConfigueDownType::CacheOnly &&
        QZFile::GetExt(configPath).CompareNoCase(g_strImageCacheExt) == 0 &&
        !QZFile::IsExist(configPath))
        configPath = QZFile::ChangeExt(configPath, g_strImageCache3DExt);
    if (load.downType == ConfigueDownType::CacheOnly && !QZFile::IsExist(configPath))
    {
        QZ_LOG(400,
               PltxUnicodeString("the cache holds no configuration of ") +
                   QZR::QZHttpHelper::LoggableAddress(load.url));
        return false;
    }
    return true;
}

int SceneLoader::ReadConfigueType(PltxUnicodeString& configPath,
                                  const PltxUnicodeString& url,
                                  CacheConfigueFile::PendingConfigue& pending)
{
    if (QZFile::GetExt(configPath).CompareNoCase(g_strImageCacheExt) != 0)
        return LayerKinds::ByConfigueExtension(QZFile::GetExt(configPath));
    // A configuration still in memory is parsed once, for the rewrite too.
    QZMarkup loaded;
    QZMarkup* markup = nullptr;
    if (pending.IsPending())
        markup = pending.Parse();
    else if (loaded.Load(configPath))
        markup = &loaded;
    if (!markup)
        return 0;
    markup->ResetPos();
    if (!markup->FindElem())
        return 0;
    markup->SetEncoding(markup->GetEncoding());
    if (CacheConfigueFile::ReadConfigueVersion(*markup, 1.0f) < kImageCacheVersion)
    {
        // An image cache of old: it moves to the ".gci3d" name, the old file going only once
        // the new one is written; what the cache does not keep there is not kept at all.
        const PltxUnicodeString moved = QZFile::ChangeExt(configPath, g_strImageCache3DExt);
        const bool saved = FileFetch::SaveCacheDocument(*markup, moved, url);
        pending.Drop();
        if (!saved)
            return 0;
        if (QZFile::IsExist(configPath))
            QZFile::Delete(configPath);
        configPath = moved;
    }
    return LayerKinds::VXLayer3DImageFile;
}

bool SceneLoader::PrepareKey(ReadyConfigue& ready,
                             ConfigueDownType downType,
                             CacheConfigueFile::PendingConfigue& pending)
{
    const LayerKinds::LayerKind* kind = LayerKinds::ByType(ready.layerType);
    if (!kind || !kind->needsAccessKey)
        return true;
    {
        // A server's key is fetched once, not by each thread preparing its configurations.
        const std::lock_guard<std::mutex> lookingUp(g_keyLookup);
        ready.key = CacheAccessKeys::KeyOf(ready.service, true);
    }
    if (ready.key.IsEmpty())
        return false;
    // The configuration as the rewrite left it in memory, read again only where none ran. A
    // rewrite that reached the file leaves the document the layers open on.
    auto loaded = std::make_unique<QZMarkup>();
    QZMarkup* markup = nullptr;
    if (pending.IsPending())
    {
        const bool saved = pending.WriteRewritten(ready.service);
        markup = pending.Parse();
        if (saved)
            ready.document = markup;
    }
    else if (downType != ConfigueDownType::CacheOnly)
    {
        if (CacheConfigueFile::RewriteOpenedConfigueFile(
                ready.configPath, ready.service, *loaded, ready.url))
            ready.document = loaded.get();
        // A rewritten configuration the cache did not keep is gone, with the cache's record.
        else if (!QZFile::IsExist(ready.configPath))
            return false;
        markup = loaded.get();
    }
    else if (ready.layerType == LayerKinds::VXLayer3DTerrainFile && loaded->Load(ready.configPath))
    {
        markup = loaded.get();
    }
    if (ready.document == loaded.get())
        ready.readDocument = std::move(loaded);
    if (ready.layerType == LayerKinds::VXLayer3DTerrainFile)
        ready.plainTerrain = markup && HoldsPlainTerrain(*markup);
    ready.staleKey = CacheAccessKeys::DropStaleTiles(ready.configPath, ready.key);
    return true;
}

struct SceneLoader::PreparedLoad
{
    ConfigueLoad load;
    /// A configuration downloaded on its own, still in memory: it reaches its file once,
    /// rewritten where the key is prepared, and not at all when it does not read.
    std::optional<CacheConfigueFile::PendingConfigue> pending;
    ReadyConfigue ready;
    /// False for a load of another opening, which touches no file.
    bool named = false;
    bool prepared = false;
};

void SceneLoader::LoadLocalCacheConfigs(std::vector<ConfigueLoad>& loads,
                                        CacheAccessKeys::Refresher& refresher)
{
    for (std::size_t first = 0; first < loads.size(); first += kPreparedAtOnce)
    {
        std::vector<PreparedLoad> batch(std::min(kPreparedAtOnce, loads.size() - first));
        for (std::size_t i = 0; i < batch.size(); ++i)
            batch[i].load = std::move(loads[first + i]);
        PrepareLoads(batch);
        for (PreparedLoad& each : batch)
        {
            if (!each.named)
                continue;
            // Whatever keeps the configuration from its placeholders ends their loading, so
            // that a page waiting for them is not kept waiting; each way has left its one
            // record of why.
            if (!each.prepared)
                EndLoading(each.ready.names, each.load.configPath, each.load.openSerial);
            else if (each.ready.layerType == LayerKinds::VXLayer3DTerrainFile)
                OpenInTerrains(each.ready, each.load.openSerial, refresher);
            else
                OpenInLayers(each.ready, each.load.openSerial, refresher);
        }
    }
}

void SceneLoader::PrepareLoads(std::vector<PreparedLoad>& loads) const
{
    if (loads.empty())
        return;
    // The loads of one folder, in their order, go to one thread.
    std::vector<std::vector<PreparedLoad*>> folders;
    {
        std::map<PltxUnicodeString, std::size_t> folderIndex;
        for (PreparedLoad& each : loads)
        {
            const auto [at, added] =
                folderIndex.emplace(QZFile::GetDir(each.load.configPath), folders.size());
            if (added)
                folders.emplace_back();
            folders[at->second].push_back(&each);
        }
    }
    // Nothing a load throws leaves its thread: the load ends its placeholders' loading instead.
    const auto prepareOne = [this](PreparedLoad& each)
    {
        const auto failed = [&](const char* why)
        {
            QZ_LOG(400,
                   PltxUnicodeString("a configuration could not be put in the cache: ") +
                       QZR::QZHttpHelper::LoggableAddress(each.load.url) + u": " + why);
        };
        try
        {
            if (each.load.body)
                each.pending.emplace(each.load.body, each.load.configPath, each.load.url);
            each.named = NamesOfLoad(each.load, each.ready.names);
            if (each.named)
                each.prepared = PrepareLoad(each.load, each.ready, each.pending);
        }
        catch (const std::exception& error)
        {
            failed(error.what());
        }
        catch (...)
        {
            failed("an unknown error");
        }
    };
    std::atomic<std::size_t> next{0};
    const auto prepare = [&]
    {
        for (std::size_t folder = next++; folder < folders.size(); folder = next++)
        {
            for (PreparedLoad* each : folders[folder])
                prepareOne(*each);
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t wanted = std::min(preparingHelpers(), folders.size() - 1);
    for (std::size_t i = 0; i < wanted; ++i)
    {
        try
        {
            helpers.emplace_back(prepare);
        }
        catch (const std::system_error&)
        {
            // Fewer threads do the same work.
            break;
        }
    }
    prepare();
    for (std::thread& helper : helpers)
        helper.join();
}

bool SceneLoader::PrepareLoad(const ConfigueLoad& load,
                              ReadyConfigue& ready,
                              std::optional<CacheConfigueFile::PendingConfigue>& pending)
{
    // A failed download left its record where the completion met it.
    if (!load.success)
        return false;
    if (!pending)
        pending.emplace(nullptr, load.configPath, load.url);
    // Bytes that do not read leave the parser's record, naming their address.
    if (pending->IsPending() && !pending->Parse())
        return false;
    RefreshDataSetFolder(load.configPath, load.url);
    ready.configPath = load.configPath;
    if (!PlaceConfigue(load, ready.configPath))
        return false;
    ready.url = load.url;
    ready.layerType = ReadConfigueType(ready.configPath, ready.url, *pending);
    if (ready.layerType == 0 &&
        QZFile::GetExt(ready.configPath).CompareNoCase(g_strImageCacheExt) == 0)
        return false;
    if (ready.names.empty())
        ready.names.push_back(QZFile::GetTitle(ready.configPath));

    const std::optional<PltxUnicodeString> service =
        SceneDocument::ServiceOfConfigueURL(load.url, FolderNameOf(ready.configPath));
    if (!service)
    {
        QZ_LOG(400,
               PltxUnicodeString("a configuration address names no service: ") +
                   QZR::QZHttpHelper::LoggableAddress(load.url));
        return false;
    }
    ready.service = *service;
    if (!pending->IsPending() && !QZFile::IsExist(ready.configPath))
    {
        QZ_LOG(400,
               PltxUnicodeString("a configuration is gone from the cache before it was read: ") +
                   QZR::QZHttpHelper::LoggableAddress(load.url));
        return false;
    }
    // No key leaves the key look-up's record; a configuration the cache does not keep, the
    // cache's.
    return PrepareKey(ready, load.downType, *pending) && pending->Write();
}

void SceneLoader::EndLoading(const std::vector<PltxUnicodeString>& names,
                             const PltxUnicodeString& configPath,
                             uint64_t openSerial)
{
    const bool terrain = LayerKinds::ByConfigueExtension(QZFile::GetExt(configPath)) ==
                         LayerKinds::VXLayer3DTerrainFile;
    QZR::QZMutexLocker lock(m_loadMutex);
    QZR::QZScene3D* const scene = Engine();
    if (openSerial != m_nOpenSerial || !scene)
        return;
    if (terrain)
    {
        QZR::QZTerrainManager* manager = scene->GetTerrainManager();
        QZR::SyncTerrainManager sync(manager);
        for (const PltxUnicodeString& name : names)
        {
            for (int i = 0; i < manager->GetAccessorCount(); ++i)
            {
                if (manager->GetAccessorAt(i)->GetName().CompareNoCase(name) == 0)
                    LoadingEnds::End(*manager->GetAccessorAt(i));
            }
        }
        return;
    }
    QZR::QZLayer3Ds* layers = scene->GetLayer3Ds();
    QZR::SyncLayer3Ds sync(layers);
    for (const PltxUnicodeString& name : names)
    {
        if (const QZR::QZLayer3D* layer = layers->GetLayer(name))
            LoadingEnds::End(*layer);
    }
}

template <class Sync, class Object, class LockedOf>
void SceneLoader::GiveFreshKeys(const std::vector<std::pair<Object*, uint64_t>>& keyed,
                                const ReadyConfigue& ready,
                                uint64_t openSerial,
                                CacheAccessKeys::Refresher& refresher,
                                LockedOf lockedOf)
{
    if (keyed.empty())
        return;
    // Fetched with no lock held; given only to what this opening opened and is still alive.
    const PltxUnicodeString fresh = refresher.Fresh(ready.service, ready.key);
    if (fresh.IsEmpty())
        return;
    QZR::QZMutexLocker lock(m_loadMutex);
    QZR::QZScene3D* const scene = Engine();
    if (openSerial != m_nOpenSerial || !scene)
        return;
    Sync sync(lockedOf(*scene));
    for (const auto& [object, serial] : keyed)
    {
        if (QZR::QZObject::IsAlive(object, serial))
            CacheAccessKeys::GiveFreshKey(*object, fresh);
    }
}

void SceneLoader::OpenInLayers(const ReadyConfigue& ready,
                               uint64_t openSerial,
                               CacheAccessKeys::Refresher& refresher)
{
    // The layers opened here that take the server's newer key, by identity: the key is fetched
    // after the locks are given back, and a layer removed meanwhile is left alone.
    std::vector<std::pair<QZR::QZLayer3D*, uint64_t>> keyed;
    {
        QZR::QZMutexLocker lock(m_loadMutex);
        QZR::QZScene3D* const scene = Engine();
        if (openSerial != m_nOpenSerial || !scene)
            return;
        QZR::QZLayer3Ds* layers = scene->GetLayer3Ds();
        {
            QZR::SyncLayer3Ds sync(layers);
            for (const PltxUnicodeString& name : ready.names)
            {
                QZR::QZLayer3D* layer = layers->GetLayer(name);
                if (!layer)
                    continue;
                const PltxUnicodeString caption = layer->GetCaption();
                const bool opened =
                    ready.document
                        ? layer->OpenDocument(ready.configPath, *ready.document, ready.key)
                        : layer->Open(ready.configPath, ready.key);
                // A layer that does not open logs why itself.
                if (!opened)
                    LoadingEnds::End(*layer);
                layer->SetName(name);
                if (layer->GetCaption() != caption)
                    layer->SetCaption(caption);
                if (layer->GetType() != LayerKinds::VXLayer3DKML && !ready.staleKey)
                    keyed.emplace_back(layer, layer->GetObjectSerial());
            }
        }
        ResetPlaneExtent(*scene);
    }
    GiveFreshKeys<QZR::SyncLayer3Ds>(keyed,
                                     ready,
                                     openSerial,
                                     refresher,
                                     [](QZR::QZScene3D& scene) { return scene.GetLayer3Ds(); });
}

void SceneLoader::OpenInTerrains(const ReadyConfigue& ready,
                                 uint64_t openSerial,
                                 CacheAccessKeys::Refresher& refresher)
{
    std::vector<std::pair<QZR::QZTerrainAccessor*, uint64_t>> keyed;
    {
        QZR::QZMutexLocker lock(m_loadMutex);
        QZR::QZScene3D* const scene = Engine();
        if (openSerial != m_nOpenSerial || !scene)
            return;
        QZR::QZTerrainManager* manager = scene->GetTerrainManager();
        {
            QZR::SyncTerrainManager sync(manager);
            for (const PltxUnicodeString& name : ready.names)
            {
                QZR::QZTerrainAccessor* accessor = nullptr;
                for (int i = 0; i < manager->GetAccessorCount() && !accessor; ++i)
                {
                    if (manager->GetAccessorAt(i)->GetName().CompareNoCase(name) != 0)
                        continue;
                    accessor = manager->GetAccessorAt(i);
                    if (ready.plainTerrain)
                        manager->SetTerrainType(i, kPlainTerrainType);
                }
                if (!accessor)
                    continue;
                const PltxUnicodeString caption = accessor->GetCaption();
                const bool opened =
                    ready.document
                        ? accessor->OpenDocument(ready.configPath, *ready.document, ready.key)
                        : accessor->Open(ready.configPath, ready.key);
                if (!opened)
                {
                    QZ_LOG(400,
                           PltxUnicodeString("a terrain placeholder did not open ") +
                               ready.configPath);
                    LoadingEnds::End(*accessor);
                }
                accessor->SetName(name);
                accessor->SetCaption(caption);
                if (QZR::QZRenderParam* param = scene->GetRenderParam())
                {
                    if (QZR::QZGlobalGrid* grid = param->GetGlobalGrid())
                        grid->ResetTerrain();
                }
                if (!ready.staleKey)
                    keyed.emplace_back(accessor, accessor->GetObjectSerial());
            }
        }
        ResetPlaneExtent(*scene);
    }
    GiveFreshKeys<QZR::SyncTerrainManager>(keyed,
                                           ready,
                                           openSerial,
                                           refresher,
                                           [](QZR::QZScene3D& scene)
                                           { return scene.GetTerrainManager(); });
}
