#include "Scene/SceneLoader.h"

#include "Base/CachePaths.h"
#include "Base/EngineCodes.h"
#include "Base/FilePaths.h"
#include "Base/InstanceRegistry.h"
#include "Base/MessageLog.h"
#include "Conversions.h"
#include "GlobalConstants.h"
#include "Layers/CacheConfigueFile.h"
#include "Layers/LayerKinds.h"
#include "Layers/VXLayer3D.h"
#include "Layers/VXLayer3DOSGBFile.h"
#include "Layers/VXLayer3DVolumeFile.h"
#include "Layers/VXLayer3Ds.h"
#include "Layers/VXTerrainLayer.h"
#include "Layers/VXTerrainLayers.h"
#include "Scene/SceneDocument.h"
#include "Scene/VXScene.h"
#include "Services/CacheAccessKeys.h"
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
#include <boost/make_shared.hpp>
#include <memory>
#include <optional>

using PLTX::PltxUnicodeString;
using QZR::QZFile;
using QZR::QZGeoSpatialDownloadRequest;
using QZR::QZMarkup;
using Types = VXSupportTools;

namespace
{
// Plug-in versions of servers ((a << 16) | (b << 8) | c): from 7.1.2 on scene documents come
// zipped, from 8.0.1 on a server gives all configurations of a scene in one archive.
constexpr int32_t kZippedDocumentVersion = 0x70102;
constexpr int32_t kConfigueArchiveVersion = 0x80001;
// Requests the queue takes per turn once a scene has been opened. Each turn's completion loads
// what arrived, so the first layers fill while later ones still download.
constexpr int kOpenTurnRequestNum = 64;
// The engine's terrain type of a placeholder, and of a terrain whose tiles are plain elevations.
constexpr int kPlaceholderTerrainType = 1;
constexpr int kPlainTerrainType = 0;
// The cache description of a layer added from a web service.
constexpr int kURLLayerCacheVersion = 50;
constexpr double kURLLayerCoordRatio = 90.0 / 25.4;
constexpr int kURLLayerImageType = 147;
// The configuration version below which a ".gci" file is an image cache of old.
constexpr float kImageCacheVersion = 5.0f;

const PltxUnicodeString kSceneDocumentExt(u".xml");
const PltxUnicodeString kUnpackedSceneDocument(u"scene.xml");

/// Reads the text of the next child `name` after the child position into `text`; false, with
/// `text` and the position unchanged, when there is none.
bool ReadChild(QZMarkup& markup, const char16_t* name, PltxUnicodeString& text)
{
    if (!markup.FindChildElem(name))
        return false;
    text = markup.GetChildData();
    return true;
}

/// True when the file at `path` is a plain file holding a well-formed XML document.
bool IsXmlDocument(const PltxUnicodeString& path)
{
    QZMarkup markup;
    return IsPlainFile(path) && markup.Load(path) && markup.FindElem();
}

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

/// Moves a fetched scene document to `document` when it is a well-formed XML document; the
/// cached document stays otherwise, with a log record.
void AcceptDocument(const PltxUnicodeString& fetched, const PltxUnicodeString& document)
{
    if (IsXmlDocument(fetched))
    {
        QZFile::Rename(fetched, document);
        return;
    }
    QZ_LOG(400,
           PltxUnicodeString("a fetched scene document is no XML document; the cached one "
                             "stays: ") +
               document);
}

/// Downloads a zipped scene document and puts its "scene.xml" at `document`. The archive is
/// unpacked in a folder of its own beside the document, so its entries reach neither the
/// document nor its neighbours; the document is replaced only when the archive unpacked whole
/// and held a plain, well-formed "scene.xml". True when the download succeeded: whatever it
/// held, the cached document is the one to open.
bool FetchZippedDocument(const PltxUnicodeString& url,
                         const PltxUnicodeString& basePath,
                         const PltxUnicodeString& document)
{
    const PltxUnicodeString unpackFolder = basePath + u".unzip/";
    QZFile::RmDirEx(unpackFolder);
    if (!QZFile::MkDirEx(unpackFolder))
    {
        QZ_LOG(400, PltxUnicodeString("no folder to unpack a scene document in: ") + unpackFolder);
        return false;
    }
    const PltxUnicodeString archive = unpackFolder + u"download.scenezip";
    const bool result = ServerAccess::Fetch(url, archive);
    if (result)
    {
        if (QZR::QZCompress::MiniUnZip(archive, true))
            AcceptDocument(unpackFolder + kUnpackedSceneDocument, document);
        else
            QZ_LOG(400,
                   PltxUnicodeString("a scene archive gave no whole scene.xml; the cached "
                                     "document stays: ") +
                       document);
    }
    QZFile::RmDirEx(unpackFolder);
    return result;
}

/// Downloads a plain scene document beside `document` and moves it there when it is whole and
/// well-formed. True when the download succeeded.
bool FetchPlainDocument(const PltxUnicodeString& url, const PltxUnicodeString& document)
{
    return ServerAccess::FetchDocument(url, document, &IsXmlDocument);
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

/// Computes a plane scene's extent again after its layers changed.
void ResetPlaneExtent(QZR::QZScene3D& scene)
{
    if (QZR::QZMathEngine::m_msSceneType.load() == EngineCodes::kPlaneSceneType)
        scene.ResetGlobalRect();
}

/// A new layer wrapper of that class, for a seed of the layer collection.
template <class Wrapper> boost::shared_ptr<VXLayer3D> MakeWrapper()
{
    return boost::make_shared<Wrapper>();
}

} // namespace

SceneLoader::SceneLoader() = default;

SceneLoader::~SceneLoader()
{
    if (m_nCallbackNumber)
        InstanceRegistry<SceneLoader>::Remove(m_nCallbackNumber);
    // Stopped before the members its completion reads go.
    m_pDownloadQueue.Reset(nullptr);
}

void SceneLoader::SetQZScene3D(QZR::QZScene3D* scene)
{
    QZR::QZMutexLocker lock(m_loadMutex);
    m_pQZScene3D = scene;
}

void SceneLoader::SetCollections(const boost::shared_ptr<VXLayer3Ds>& layers,
                                 const boost::shared_ptr<VXTerrainLayers>& terrains)
{
    m_VXLayer3Ds = layers;
    m_VXTerrainLayers = terrains;
}

void SceneLoader::StopQueue()
{
    m_pDownloadQueue.Reset(nullptr);
}

QZR::QZDownloadQueue* SceneLoader::GetDownloadQueue()
{
    if (!m_pQZScene3D)
        return nullptr;
    if (!m_pDownloadQueue)
    {
        m_pDownloadQueue.Reset(new QZR::QZDownloadQueue());
        m_pDownloadQueue->SetWebDownloader(std::make_unique<QZR::QZWebDownloadCurl>());
        m_pDownloadQueue->SetDownloadType(-1);
        const boost::weak_ptr<SceneLoader> self = weak_from_this();
        if (!m_nCallbackNumber && !self.expired())
        {
            m_nCallbackNumber = InstanceRegistry<SceneLoader>::NextNumber();
            InstanceRegistry<SceneLoader>::Add(m_nCallbackNumber, self);
        }
        if (m_nCallbackNumber)
            m_pDownloadQueue->SetDownloadQueueCompleteFunc(&SceneLoader::OnDownloadQueueComplete,
                                                           m_nCallbackNumber);
        else
            QZ_LOG(400, PltxUnicodeString("a scene loader without owner loads no configurations"));
    }
    return m_pDownloadQueue.Get();
}

std::map<PltxUnicodeString, PltxUnicodeString> SceneLoader::GetPendingConfigues() const
{
    QZR::QZMutexLocker lock(m_loadMutex);
    return m_mapPendingConfigues;
}

void SceneLoader::Forget()
{
    QZR::QZMutexLocker lock(m_loadMutex);
    ++m_nOpenSerial;
    m_mapPendingConfigues.clear();
    m_mapConfigueNames.clear();
}

bool SceneLoader::Open(VXScene& scene,
                       const PltxUnicodeString& server,
                       const PltxUnicodeString& sceneName)
{
    if (!m_pQZScene3D)
        return false;
    // Fetched once for both thresholds; an opening from the cache alone asks nothing of it.
    std::optional<VXSupportTools::ServerPluginVersion> version;
    if (m_downType != ConfigueDownType::CacheOnly)
        version = VXSupportTools::FetchServerPluginVersion(server);
    const auto isAtLeast = [&version](int32_t minimum)
    { return version && version->IsAtLeast(minimum); };
    if (m_downType == ConfigueDownType::OneArchive && !isAtLeast(kConfigueArchiveVersion))
        m_downType = ConfigueDownType::EachFile;

    bool result = false;
    const PltxUnicodeString scenesFolder = GetScenesFolder(server);
    const PltxUnicodeString document =
        scenesFolder.IsEmpty()
            ? PltxUnicodeString()
            : DownloadSceneXML(server, sceneName, isAtLeast(kZippedDocumentVersion));
    if (!document.IsEmpty() && QZFile::IsExist(document))
    {
        scene.Close();
        if (!m_pQZScene3D)
            return false;
        QZMarkup markup;
        if (markup.Load(document))
            markup.SetEncoding(markup.GetEncoding());
        const PltxUnicodeString description = SceneDocument::CutSceneDescription(markup.GetDoc());
        if (!m_pQZScene3D->FromXML(description, true, 0, PltxUnicodeString(), PltxUnicodeString()))
        {
            QZ_LOG(400, PltxUnicodeString("the engine refused the scene document ") + document);
            return false;
        }
        // Every walk runs; one that fails makes the whole opening fail.
        result = true;
        markup.ResetPos();
        markup.FindElem();
        markup.ResetChildPos();
        if (markup.FindChildElem(u"ovl:Layers") && markup.IntoElem())
        {
            result = ParseLayers(markup, server) && result;
            markup.OutOfElem();
        }
        markup.ResetChildPos();
        if (markup.FindChildElem(u"ovl:Terrains") && markup.IntoElem())
        {
            result = ParseTerrains(markup, server) && result;
            markup.OutOfElem();
        }
        if (!markup.SaveCache(document))
            QZ_LOG(400,
                   PltxUnicodeString("the rewritten scene document was not saved: ") + document);

        bool pending = false;
        {
            QZR::QZMutexLocker lock(m_loadMutex);
            pending = !m_mapPendingConfigues.empty();
        }
        if (pending && m_downType == ConfigueDownType::OneArchive)
        {
            // The archive unpacks in a folder of its own, away from the scene documents.
            const PltxUnicodeString folder = scenesFolder + sceneName + u".configs/";
            QZFile::RmDirEx(folder);
            QZFile::MkDirEx(folder);
            QueueDownload(server + u"/allDataConfigs.zip", folder + sceneName + u".zip");
        }
        else if (pending && m_downType == ConfigueDownType::CacheOnly)
        {
            QueueDownload(PltxUnicodeString(), PltxUnicodeString());
        }
        if (m_pDownloadQueue)
        {
            m_pDownloadQueue->SetTurnRequestNum(kOpenTurnRequestNum);
            m_pDownloadQueue->BackgroundDownloadFile();
        }
        scene.Refresh();
    }
    ResetPlaneExtent(*m_pQZScene3D);
    return result;
}

PltxUnicodeString SceneLoader::GetScenesFolder(const PltxUnicodeString& server)
{
    const PltxUnicodeString name = VXSupportTools::ServiceURLToFolderName(server);
    if (name.IsEmpty() || !BuildCachePath(PltxUnicodeString(), {name}))
        return PltxUnicodeString();
    return QZFile::GetAbsolutePath(g_strCachePath.Get(), name + u"/Scenes/");
}

PltxUnicodeString SceneLoader::FetchZippedSceneDocument(const PltxUnicodeString& server,
                                                        const PltxUnicodeString& sceneName)
{
    const PltxUnicodeString folder = GetScenesFolder(server);
    if (folder.IsEmpty() || !IsSafeFileName(sceneName) || !VXSupportTools::LoginServer(server))
        return PltxUnicodeString();
    const PltxUnicodeString url = QZGeoSpatialDownloadRequest::UrlGetSceneInfo(
        server, sceneName, PltxUnicodeString(), PltxUnicodeString(), 1.0);
    const PltxUnicodeString basePath = folder + sceneName;
    const PltxUnicodeString document = basePath + kSceneDocumentExt;
    if (!QZFile::MkDirEx(folder) || !FetchZippedDocument(url, basePath, document) ||
        !IsPlainFile(document))
        return PltxUnicodeString();
    return document;
}

PltxUnicodeString SceneLoader::DownloadSceneXML(const PltxUnicodeString& server,
                                                const PltxUnicodeString& sceneName,
                                                bool zippedServer)
{
    const bool cacheOnly = m_downType == ConfigueDownType::CacheOnly;
    if (!cacheOnly)
    {
        m_bZippedSceneServer = zippedServer;
        if (zippedServer)
            return FetchZippedSceneDocument(server, sceneName);
    }
    const PltxUnicodeString folder = GetScenesFolder(server);
    if (folder.IsEmpty() || !IsSafeFileName(sceneName))
        return PltxUnicodeString();
    if (!VXSupportTools::LoginServer(server))
        return PltxUnicodeString();

    PltxUnicodeString url = QZGeoSpatialDownloadRequest::UrlGetSceneInfo(
        server, sceneName, PltxUnicodeString(), PltxUnicodeString(), 1.0);
    const PltxUnicodeString document = folder + sceneName + kSceneDocumentExt;
    bool done = false;
    if (cacheOnly)
        done = QZFile::IsExist(document);
    else if (url.Replace(PltxUnicodeString(u".scenezip"), kSceneDocumentExt) == 1)
        done = QZFile::MkDirEx(folder) && FetchPlainDocument(url, document);
    return done ? document : PltxUnicodeString();
}

bool SceneLoader::ParseLayers(QZMarkup& markup, const PltxUnicodeString& server)
{
    bool result = true;
    while (markup.FindChildElem(u"ovl:Layer"))
    {
        markup.IntoElem();
        // The children are searched in document order, each after the one found before.
        PltxUnicodeString layerName;
        PltxUnicodeString dataName;
        PltxUnicodeString typeName;
        ReadChild(markup, u"ovl:LayerName", layerName);
        if (!ReadChild(markup, u"ovl:dataName", dataName))
        {
            ReadChild(markup, u"ovl:LayerDataName", dataName);
            markup.ResetChildPos();
        }
        if (layerName.IsEmpty() || dataName.IsEmpty() ||
            !ReadChild(markup, u"ovl:LayerType", typeName))
        {
            markup.OutOfElem();
            continue;
        }
        if (!IsSafeFileName(layerName) || !IsSafeFileName(dataName))
        {
            QZ_LOG(400, PltxUnicodeString("skipped a layer entry whose names are no file names"));
            markup.OutOfElem();
            continue;
        }
        PltxUnicodeString dataSource;
        markup.ResetChildPos();
        ReadChild(markup, u"ovl:DataSourceAlias", dataSource);

        if (SceneDocument::IsWebAddress(dataSource))
        {
            markup.ResetChildPos();
            PltxUnicodeString typeCode;
            const int layerType =
                ReadChild(markup, u"ovl:LayerDataType", typeCode) ? typeCode.Trim().ToInt() : 0;
            markup.ResetChildPos();
            OpenLayerByURL(layerName, dataName, server, dataSource, layerType, markup);
            markup.OutOfElem();
            continue;
        }

        const LayerKinds::LayerKind* kind = LayerKinds::ByDocumentName(typeName);
        if (!kind)
        {
            QZ_LOG(400,
                   PltxUnicodeString("left a layer entry of unknown type ") + typeName + ": " +
                       layerName);
            result = false;
            markup.OutOfElem();
            continue;
        }
        PltxUnicodeString extension = *kind->documentExtension;
        PltxUnicodeString imageFile;
        if (kind->type == Types::VXLayer3DImageFile &&
            ReadChild(markup, u"ovl:DataSourceAlias", imageFile))
        {
            // An image file of its own kind is cached as a 3D image cache.
            const PltxUnicodeString fileExt = QZFile::GetExt(imageFile);
            if (!fileExt.IsEmpty() && fileExt.CompareNoCase(g_strImageCacheExt) != 0)
                extension = g_strImageCache3DExt;
        }
        const PltxUnicodeString remotePath =
            LayerKinds::RemotePath(*kind, dataName, layerName, extension);
        if (markup.GetChildTagName() == PltxUnicodeString(u"ovl:DataSourceAlias"))
            markup.SetChildData(SceneDocument::LocalAlias(remotePath));
        markup.ResetChildPos();
        if (kind->route == LayerKinds::LoadRoute::Background)
            AddDownloadedData(layerName, dataName, server, remotePath, kind->type, markup);
        else
            OpenLayerByURL(layerName, dataName, server, remotePath, kind->type, markup);
        markup.OutOfElem();
    }
    return result;
}

bool SceneLoader::ParseTerrains(QZMarkup& markup, const PltxUnicodeString& server)
{
    while (markup.FindChildElem(u"ovl:Terrain"))
    {
        markup.IntoElem();
        PltxUnicodeString layerName;
        PltxUnicodeString dataName;
        if (!ReadChild(markup, u"ovl:LayerName", layerName) ||
            !ReadChild(markup, u"ovl:dataName", dataName) || layerName.IsEmpty() ||
            dataName.IsEmpty())
        {
            markup.OutOfElem();
            continue;
        }
        if (!IsSafeFileName(layerName) || !IsSafeFileName(dataName))
        {
            QZ_LOG(400, PltxUnicodeString("skipped a terrain entry whose names are no file names"));
            markup.OutOfElem();
            continue;
        }
        PltxUnicodeString remotePath;
        markup.ResetChildPos();
        if (markup.FindChildElem(u"ovl:DataSourceAlias"))
        {
            remotePath = LayerKinds::TerrainRemotePath(dataName);
            markup.SetChildData(SceneDocument::LocalAlias(remotePath));
        }
        AddDownloadedData(
            layerName, dataName, server, remotePath, Types::VXLayer3DTerrainFile, markup);
        markup.OutOfElem();
    }
    return true;
}

void SceneLoader::OpenLayerByURL(const PltxUnicodeString& layerName,
                                 const PltxUnicodeString& dataName,
                                 const PltxUnicodeString& server,
                                 const PltxUnicodeString& dataSource,
                                 int layerType,
                                 QZMarkup& entry)
{
    QZR::QZLayer3Ds* layers = m_pQZScene3D ? m_pQZScene3D->GetLayer3Ds() : nullptr;
    if (!layers)
        return;
    QZR::QZLayer3D* layer = nullptr;
    PltxUnicodeString configPath;
    if (SceneDocument::IsWebAddress(dataSource))
    {
        m_pQZScene3D->SetCacheDirectory(g_strCachePath.Get());
        QZR::QZMapCacheFile cache;
        cache.SetVersion(kURLLayerCacheVersion);
        cache.SetCoordRatio(kURLLayerCoordRatio);
        cache.SetImageType(kURLLayerImageType);
        QZR::QZLayerURLParameter parameter;
        parameter.m_strURL = dataSource;
        parameter.m_strDataName = dataName;
        parameter.m_strLayerName = layerName;
        parameter.m_nLayerType = layerType;
        parameter.m_pCacheFile = &cache;
        layer = layers->AddLayer(parameter);
        if (!layer)
        {
            QZ_LOG(400,
                   PltxUnicodeString("the engine made no layer of a web service: ") + layerName);
            return;
        }
        configPath = parameter.m_strLocalCachePath;
    }
    else
    {
        configPath =
            VXSupportTools::GetLayerCacheConfigPath(server, layerName, dataName, layerType, true);
        if (configPath.IsEmpty())
            return;
        // The download replaces a cached configuration only once it has arrived whole.
        const PltxUnicodeString url = QZGeoSpatialDownloadRequest::UrlGetDataConfig(
            server, dataName, PltxUnicodeString(), PltxUnicodeString(), 1.0);
        if (!ServerAccess::Fetch(url, configPath))
            return;
        const PltxUnicodeString key = CacheAccessKeys::KeyOf(server, true);
        if (key.IsEmpty())
            return;
        CacheConfigueFile::RewriteAddedConfigue(configPath, server);
        const bool staleKey = CacheAccessKeys::DropStaleTiles(configPath, key);
        layer = layers->AddLayer(layerType, configPath, key, layerName, PltxUnicodeString(), true);
        if (!layer)
        {
            LOG_MESSAGE_CODE(400, u"EAe004", configPath);
            return;
        }
        if (layer->GetType() != Types::VXLayer3DKML && !staleKey)
            CacheAccessKeys::GiveFreshKey(*layer,
                                          VXSupportTools::RefreshCacheAccessKey(server, key));
        layer->ReadSceneEntry(entry);
    }
    if (m_VXLayer3Ds)
        m_VXLayer3Ds->AddWrapperSeed(layer,
                                     {layerType == Types::VXLayer3DOSGB
                                          ? &MakeWrapper<VXLayer3DOSGBFile>
                                          : &MakeWrapper<VXLayer3D>,
                                      UnicodeToStdString(dataName),
                                      configPath});
}

void SceneLoader::AddDownloadedData(const PltxUnicodeString& layerName,
                                    const PltxUnicodeString& dataName,
                                    const PltxUnicodeString& server,
                                    const PltxUnicodeString& remotePath,
                                    int layerType,
                                    QZMarkup& entry)
{
    if (!m_pQZScene3D)
        return;
    // A cached configuration stays: the download replaces it once the new one arrived whole.
    // What it makes stale in its folder (the tile index, the tiles changed since its revision) is
    // dealt with when it arrives.
    const PltxUnicodeString configPath =
        remotePath.IsEmpty() ? PltxUnicodeString()
                             : VXSupportTools::GetServiceFileCachePath(server, remotePath, false);

    PltxUnicodeString url = QZGeoSpatialDownloadRequest::UrlGetDataConfig(
        server, dataName, PltxUnicodeString(), PltxUnicodeString(), 1.0);
    if (layerType == Types::VXLayer3DTerrainFile)
        url = AddTerrainPlaceholder(layerName, dataName, url, entry.GetSubDoc());
    else
        url = AddLayerPlaceholder(layerName, dataName, url, configPath, layerType, entry);
    if (configPath.IsEmpty())
    {
        QZ_LOG(400, PltxUnicodeString("no configuration to load for ") + layerName);
        return;
    }

    {
        QZR::QZMutexLocker lock(m_loadMutex);
        std::vector<PltxUnicodeString>& names = m_mapConfigueNames[configPath.ToStd()];
        if (std::find(names.begin(), names.end(), layerName) == names.end())
            names.push_back(layerName);
        if (m_downType != ConfigueDownType::EachFile)
            m_mapPendingConfigues[configPath] = url;
    }
    if (m_downType == ConfigueDownType::EachFile)
        QueueDownload(url, configPath);
}

PltxUnicodeString SceneLoader::AddLayerPlaceholder(const PltxUnicodeString& layerName,
                                                   const PltxUnicodeString& dataName,
                                                   const PltxUnicodeString& url,
                                                   const PltxUnicodeString& configPath,
                                                   int layerType,
                                                   QZMarkup& entry)
{
    QZR::QZLayer3Ds* layers = m_pQZScene3D->GetLayer3Ds();
    const LayerKinds::LayerKind* layerKind = LayerKinds::ByType(layerType);
    if (!layerKind || layerKind->placeholderType == Types::VXLayer3DTypeNone)
        return url;
    const int kind = layerKind->placeholderType;
    PltxUnicodeString address = url;
    if (layerKind->fileExtensionParam)
        address += PltxUnicodeString(u"&fileExtension=") + *layerKind->fileExtensionParam;

    QZR::QZLayer3D* placeholder = nullptr;
    {
        QZR::SyncLayer3Ds sync(layers);
        if (layers->FindName(layerName) >= 0)
            return url;
        std::unique_ptr<QZR::QZLayer3D> layer(QZR::QZLayer3DManager::CreateLayer3D(kind));
        if (!layer)
        {
            QZ_LOG(400, PltxUnicodeString("the engine made no placeholder for ") + layerName);
            return address;
        }
        layer->SetName(layerName);
        layer->ReadSceneEntry(entry);
        if (!layers->InsertLayer(layer.get(), 0))
            return address;
        placeholder = layer.release();
    }
    if (m_VXLayer3Ds)
        m_VXLayer3Ds->AddWrapperSeed(placeholder,
                                     {kind == Types::VXLayer3DVolumeFile
                                          ? &MakeWrapper<VXLayer3DVolumeFile>
                                          : &MakeWrapper<VXLayer3D>,
                                      UnicodeToStdString(dataName),
                                      configPath});
    return address;
}

PltxUnicodeString SceneLoader::AddTerrainPlaceholder(const PltxUnicodeString& layerName,
                                                     const PltxUnicodeString& dataName,
                                                     const PltxUnicodeString& url,
                                                     const PltxUnicodeString& entryXml)
{
    QZR::QZTerrainManager* manager = m_pQZScene3D->GetTerrainManager();
    PltxUnicodeString address = url;
    QZR::QZTerrainAccessor* placeholder = nullptr;
    {
        QZR::SyncTerrainManager sync(manager);
        if (m_pQZScene3D->GetTerrainLayer3Ds()->FindTerrainName(layerName) >= 0)
            return url;
        address += PltxUnicodeString(u"&compressType=") + g_strCompressTypeParam;
        std::unique_ptr<QZR::QZTerrainAccessor> accessor(
            QZR::QZLayer3DManager::CreateTerrainAccessor(kPlaceholderTerrainType));
        if (!accessor)
        {
            QZ_LOG(400,
                   PltxUnicodeString("the engine made no terrain placeholder for ") + layerName);
            return address;
        }
        accessor->SetName(layerName);
        accessor->SetDataURL(address);
        accessor->FromXML(entryXml, 1, 0, PltxUnicodeString());
        accessor->SetRenderParam(m_pQZScene3D->GetRenderParam());
        if (!manager->AppendTerrainAccessor(accessor.get(), kPlaceholderTerrainType))
            return address;
        placeholder = accessor.release();
    }
    auto wrapper = boost::make_shared<VXTerrainLayer>();
    wrapper->SetOwnership(false);
    wrapper->SetQZTerrainAccessor(placeholder);
    wrapper->SetDataName(UnicodeToStdString(dataName));
    if (m_VXTerrainLayers)
        m_VXTerrainLayers->AddWrapper(wrapper);
    return address;
}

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
    for (QZGeoSpatialDownloadRequest& request : finished)
    {
        ConfigueLoad load;
        load.openSerial = request.GetUserData();
        load.downType = static_cast<ConfigueDownType>(request.GetKind());
        load.success = request.GetSuccess();
        if (load.downType == ConfigueDownType::EachFile)
        {
            load.configPath = request.GetLocalFile();
            load.url = request.GetURL();
            if (load.success && request.GetKeepBody())
                load.body = &request.GetBody();
            LoadLocalCacheConfig(load, refresher);
            continue;
        }

        // An archive of every configuration (type 1), or the cached ones (type 2): every
        // pending configuration of the opening is loaded; none when the archive did not come.
        std::map<PltxUnicodeString, PltxUnicodeString> pending;
        if (load.downType != ConfigueDownType::OneArchive)
            load.success = true;
        if (load.success)
        {
            QZR::QZMutexLocker lock(m_loadMutex);
            if (load.openSerial == m_nOpenSerial)
                pending = m_mapPendingConfigues;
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
        if (!load.success)
            continue;
        for (const auto& [configPath, url] : pending)
        {
            load.configPath = configPath;
            load.url = url;
            LoadLocalCacheConfig(load, refresher);
        }
    }
}

bool SceneLoader::NamesOfLoad(const ConfigueLoad& load, std::vector<PltxUnicodeString>& names) const
{
    QZR::QZMutexLocker lock(m_loadMutex);
    if (load.openSerial != m_nOpenSerial || !load.success || !m_pQZScene3D)
        return false;
    if (const auto it = m_mapConfigueNames.find(load.configPath.ToStd());
        it != m_mapConfigueNames.end())
        names = it->second;
    return true;
}

bool SceneLoader::PlaceConfigue(const ConfigueLoad& load, PltxUnicodeString& configPath)
{
    if (load.downType == ConfigueDownType::OneArchive)
    {
        // The archive unpacked beside itself, in the same cache tree: its plain files move over
        // the cached ones in one step. A ".gci" may come as its ".gci3d" form.
        const PltxUnicodeString folder = QZFile::GetDir(load.archivePath);
        PltxUnicodeString source = folder + QZFile::GetName(configPath);
        bool placed = IsPlainFile(source) && QZFile::Rename(source, configPath);
        if (!placed && QZFile::GetExt(configPath).CompareNoCase(g_strImageCacheExt) == 0)
        {
            source = folder + QZFile::GetTitle(configPath) + g_strImageCache3DExt;
            placed = IsPlainFile(source) && QZFile::Rename(source, configPath);
        }
        if (!placed)
            QZFile::Delete(source);
        return placed;
    }
    if (load.downType == ConfigueDownType::CacheOnly &&
        QZFile::GetExt(configPath).CompareNoCase(g_strImageCacheExt) == 0 &&
        !QZFile::IsExist(configPath))
    {
        configPath = QZFile::ChangeExt(configPath, g_strImageCache3DExt);
        return QZFile::IsExist(configPath);
    }
    return true;
}

int SceneLoader::ReadConfigueType(PltxUnicodeString& configPath,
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
        // the new one is written.
        const PltxUnicodeString moved = QZFile::ChangeExt(configPath, g_strImageCache3DExt);
        if (!markup->SaveCache(moved))
            return 0;
        pending.Drop();
        if (QZFile::IsExist(configPath))
            QZFile::Delete(configPath);
        configPath = moved;
    }
    return Types::VXLayer3DImageFile;
}

bool SceneLoader::PrepareKey(ReadyConfigue& ready,
                             ConfigueDownType downType,
                             CacheConfigueFile::PendingConfigue& pending)
{
    const LayerKinds::LayerKind* kind = LayerKinds::ByType(ready.layerType);
    if (!kind || !kind->needsAccessKey)
        return true;
    ready.key = CacheAccessKeys::KeyOf(ready.service, true);
    if (ready.key.IsEmpty())
        return false;
    // The configuration as the rewrite left it in memory, read again only where none ran.
    QZMarkup loaded;
    QZMarkup* markup = nullptr;
    if (pending.IsPending())
    {
        pending.WriteRewritten(ready.service);
        markup = pending.Parse();
    }
    else if (downType != ConfigueDownType::CacheOnly)
    {
        CacheConfigueFile::RewriteOpenedConfigueFile(ready.configPath, ready.service, loaded);
        markup = &loaded;
    }
    else if (ready.layerType == Types::VXLayer3DTerrainFile && loaded.Load(ready.configPath))
    {
        markup = &loaded;
    }
    if (ready.layerType == Types::VXLayer3DTerrainFile)
        ready.plainTerrain = markup && HoldsPlainTerrain(*markup);
    ready.staleKey = CacheAccessKeys::DropStaleTiles(ready.configPath, ready.key);
    return true;
}

void SceneLoader::LoadLocalCacheConfig(const ConfigueLoad& load,
                                       CacheAccessKeys::Refresher& refresher)
{
    // A configuration downloaded on its own is still in memory; it reaches its file once:
    // rewritten where the key is prepared, as it came on every other way. A load with nothing in
    // memory and nothing to open in (another opening's, or a failed one) touches no file.
    std::optional<CacheConfigueFile::PendingConfigue> pending;
    if (load.body)
        pending.emplace(load.body, load.configPath);
    ReadyConfigue ready;
    if (!NamesOfLoad(load, ready.names))
        return;
    if (!pending)
        pending.emplace(nullptr, load.configPath);
    RefreshDataSetFolder(load.configPath, load.url);
    ready.configPath = load.configPath;
    if (!PlaceConfigue(load, ready.configPath))
        return;
    ready.layerType = ReadConfigueType(ready.configPath, *pending);
    if (ready.layerType == 0 &&
        QZFile::GetExt(ready.configPath).CompareNoCase(g_strImageCacheExt) == 0)
        return;
    if (ready.names.empty())
        ready.names.push_back(QZFile::GetTitle(ready.configPath));

    const std::optional<PltxUnicodeString> service =
        SceneDocument::ServiceOfConfigueURL(load.url, FolderNameOf(ready.configPath));
    if (!service)
    {
        QZ_LOG(400,
               PltxUnicodeString("a configuration address names no service: ") + ready.configPath);
        return;
    }
    ready.service = *service;
    if ((!pending->IsPending() && !QZFile::IsExist(ready.configPath)) ||
        !PrepareKey(ready, load.downType, *pending))
        return;
    pending->Write();

    if (ready.layerType == Types::VXLayer3DTerrainFile)
        OpenInTerrains(ready, load.openSerial, refresher);
    else
        OpenInLayers(ready, load.openSerial, refresher);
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
    if (openSerial != m_nOpenSerial || !m_pQZScene3D)
        return;
    Sync sync(lockedOf(*m_pQZScene3D));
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
        if (openSerial != m_nOpenSerial || !m_pQZScene3D)
            return;
        QZR::QZLayer3Ds* layers = m_pQZScene3D->GetLayer3Ds();
        {
            QZR::SyncLayer3Ds sync(layers);
            for (const PltxUnicodeString& name : ready.names)
            {
                QZR::QZLayer3D* layer = layers->GetLayer(name);
                if (!layer)
                    continue;
                const PltxUnicodeString caption = layer->GetCaption();
                if (!layer->Open(ready.configPath, ready.key))
                    QZ_LOG(400,
                           PltxUnicodeString("a placeholder layer did not open ") +
                               ready.configPath);
                layer->SetName(name);
                if (layer->GetCaption() != caption)
                    layer->SetCaption(caption);
                if (layer->GetType() != Types::VXLayer3DKML && !ready.staleKey)
                    keyed.emplace_back(layer, layer->GetObjectSerial());
            }
        }
        ResetPlaneExtent(*m_pQZScene3D);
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
        if (openSerial != m_nOpenSerial || !m_pQZScene3D)
            return;
        QZR::QZTerrainManager* manager = m_pQZScene3D->GetTerrainManager();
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
                if (!accessor->Open(ready.configPath, ready.key))
                    QZ_LOG(400,
                           PltxUnicodeString("a terrain placeholder did not open ") +
                               ready.configPath);
                accessor->SetName(name);
                accessor->SetCaption(caption);
                if (QZR::QZRenderParam* param = m_pQZScene3D->GetRenderParam())
                {
                    if (QZR::QZGlobalGrid* grid = param->GetGlobalGrid())
                        grid->ResetTerrain();
                }
                if (!ready.staleKey)
                    keyed.emplace_back(accessor, accessor->GetObjectSerial());
            }
        }
        ResetPlaneExtent(*m_pQZScene3D);
    }
    GiveFreshKeys<QZR::SyncTerrainManager>(keyed,
                                           ready,
                                           openSerial,
                                           refresher,
                                           [](QZR::QZScene3D& scene)
                                           { return scene.GetTerrainManager(); });
}
