#include "Scene/SceneLoader.h"

#include "Base/EngineCodes.h"
#include "Base/FilePaths.h"
#include "Base/InstanceRegistry.h"
#include "Base/MessageLog.h"
#include "Conversions.h"
#include "Disk/CachePaths.h"
#include "GlobalConstants.h"
#include "Layers/VXLayer3D.h"
#include "Layers/VXLayer3DOSGBFile.h"
#include "Layers/VXLayer3DVolumeFile.h"
#include "Layers/VXLayer3Ds.h"
#include "Layers/VXTerrainLayer.h"
#include "Layers/VXTerrainLayers.h"
#include "Requests/CacheConfigueFile.h"
#include "Scene/OpeningScene.h"
#include "Scene/SceneDocumentSaves.h"
#include "Scene/SceneLoaderParts.h"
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
#include <boost/make_shared.hpp>
#include <memory>
#include <optional>

using PLTX::PltxUnicodeString;
using QZR::QZFile;
using QZR::QZGeoSpatialDownloadRequest;
using QZR::QZMarkup;
using Types = VXSupportTools;
using SceneLoading::ResetPlaneExtent;

namespace
{
// Plug-in versions of servers ((a << 16) | (b << 8) | c): from 7.1.2 on scene documents come
// zipped, from 8.0.1 on a server gives all configurations of a scene in one archive.
constexpr int32_t kZippedDocumentVersion = 0x70102;
constexpr int32_t kConfigueArchiveVersion = 0x80001;

// Requests the queue takes per turn once a scene has been opened. Each turn's completion loads
// what arrived, so the first layers fill while later ones still download.
constexpr int kOpenTurnRequestNum = 64;

} // namespace

SceneLoader::SceneLoader(const SceneHost& scene) : m_scene(scene) {}

SceneLoader::~SceneLoader()
{
    if (m_nCallbackNumber)
        InstanceRegistry<SceneLoader>::Remove(m_nCallbackNumber);
    // Stopped before the members its completion reads go.
    m_pDownloadQueue.Reset(nullptr);
    SceneDocumentSaves::Finish();
}

void SceneLoader::SetAttached(bool attached)
{
    QZR::QZMutexLocker lock(m_loadMutex);
    m_bAttached = attached;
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
    SceneDocumentSaves::Finish();
}

QZR::QZDownloadQueue* SceneLoader::GetDownloadQueue()
{
    if (!Engine())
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
    return m_waiting.Pending();
}

void SceneLoader::Forget()
{
    {
        QZR::QZMutexLocker lock(m_loadMutex);
        ++m_nOpenSerial;
        m_waiting.Clear();
    }
    // A scene closed leaves its document saved.
    SceneDocumentSaves::Finish();
}

bool SceneLoader::Open(OpeningScene& scene,
                       const PltxUnicodeString& server,
                       const PltxUnicodeString& sceneName)
{
    if (!Engine())
        return false;
    // A document an earlier opening still saves is whole in the cache before anything reads or
    // replaces it.
    SceneDocumentSaves::Finish();
    // Fetched once for both thresholds; an opening from the cache alone asks nothing of it.
    std::optional<VXSupportTools::ServerPluginVersion> version;
    if (m_downType != ConfigueDownType::CacheOnly)
    {
        // A server that does not answer is told of once; nothing more is asked of it.
        if (!ServerAccess::Answers(server, "Open"))
            return false;
        version = VXSupportTools::FetchServerPluginVersion(server, "Open");
    }
    const auto isAtLeast = [&version](int32_t minimum)
    { return version && version->IsAtLeast(minimum); };
    if (m_downType == ConfigueDownType::OneArchive && !isAtLeast(kConfigueArchiveVersion))
        m_downType = ConfigueDownType::EachFile;

    bool result = false;
    const PltxUnicodeString scenesFolder = GetScenesFolder(server);
    // A document fetched here was read whole to check it: that reading is the one walked.
    std::unique_ptr<QZMarkup> fetched;
    const PltxUnicodeString document =
        scenesFolder.IsEmpty()
            ? PltxUnicodeString()
            : DownloadSceneXML(server, sceneName, isAtLeast(kZippedDocumentVersion), fetched);
    if (!document.IsEmpty() && QZFile::IsExist(document))
    {
        scene.Close();
        if (!Engine())
            return false;
        bool read = fetched != nullptr;
        if (!read)
        {
            fetched = std::make_unique<QZMarkup>();
            read = fetched->Load(document);
        }
        QZMarkup& markup = *fetched;
        if (read)
            markup.SetEncoding(markup.GetEncoding());
        std::string written;
        const PltxUnicodeString description =
            SceneDocument::CutSceneDescription(markup.GetDocUtf8View(written));
        if (!Engine()->FromXML(description, true, 0, PltxUnicodeString(), PltxUnicodeString()))
        {
            QZ_LOG(400, PltxUnicodeString("the engine refused the scene document ") + document);
            return false;
        }
        // Every walk runs; one that fails makes the whole opening fail.
        result = true;
        FolderListing known;
        markup.ResetPos();
        markup.FindElem();
        markup.ResetChildPos();
        if (markup.FindChildElem(u"ovl:Layers") && markup.IntoElem())
        {
            result = ParseLayers(markup, server, known) && result;
            markup.OutOfElem();
        }
        markup.ResetChildPos();
        if (markup.FindChildElem(u"ovl:Terrains") && markup.IntoElem())
        {
            result = ParseTerrains(markup, server, known) && result;
            markup.OutOfElem();
        }
        // Nothing reads the rewritten document before the next opening: it is saved, and freed,
        // while the scene fills.
        SceneDocumentSaves::Start(std::move(fetched), document);

        bool pending = false;
        {
            QZR::QZMutexLocker lock(m_loadMutex);
            pending = m_waiting.AnyPending();
        }
        if (pending && m_downType == ConfigueDownType::OneArchive)
        {
            // The archive unpacks in a folder of its own, away from the scene documents.
            const PltxUnicodeString folder = scenesFolder + sceneName + u".configs/";
            SceneLoading::RemoveLeftoverFolder(folder);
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
    ResetPlaneExtent(*Engine());
    return result;
}
