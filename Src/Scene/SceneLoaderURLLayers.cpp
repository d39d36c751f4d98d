// The scene loader, its part that opens a layer of a web service by its address.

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
#include <KoToolkit/QZLocalFile.h>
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
using SceneLoading::MakeWrapper;

namespace
{
// The cache description of a layer added from a web service.
constexpr int kURLLayerCacheVersion = 50;
constexpr double kURLLayerCoordRatio = 90.0 / 25.4;
constexpr int kURLLayerImageType = 147;

} // namespace

// Adds one layer from a web service and records a wrapper seed for it, by one of two paths. A data
// source that is a web address goes to the engine as a URL parameter with a cache description made
// here. Any other source has its configuration downloaded into the cache, rewritten and checked
// before the engine opens it with an access key. Every failure returns quietly with no seed
// recorded, and both paths end by recording the same kind of seed with the configuration path.
void SceneLoader::OpenLayerByURL(const PltxUnicodeString& layerName,
                                 const PltxUnicodeString& dataName,
                                 const PltxUnicodeString& server,
                                 const PltxUnicodeString& dataSource,
                                 int layerType,
                                 QZMarkup& entry)
{
    // A detached scene, or a scene without a layer collection, ends the call before anything is
    // written to disk or to the engine.
    QZR::QZScene3D* const scene = Engine();
    QZR::QZLayer3Ds* layers = scene ? scene->GetLayer3Ds() : nullptr;
    if (!layers)
        return;
    QZR::QZLayer3D* layer = nullptr;
    PltxUnicodeString configPath;
    if (SceneDocument::IsWebAddress(dataSource))
    {
        // The cache directory is set before AddLayer, so the engine already has it when it builds
        // the layer.
        scene->SetCacheDirectory(g_strCachePath.Get());
        QZR::QZMapCacheFile cache;
        cache.SetVersion(kURLLayerCacheVersion);
        cache.SetCoordRatio(kURLLayerCoordRatio);
        cache.SetImageType(kURLLayerImageType);
        QZR::QZLayerURLParameter parameter;
        parameter.m_strURL = dataSource;
        parameter.m_strDataName = dataName;
        parameter.m_strLayerName = layerName;
        parameter.m_nLayerType = layerType;
        // The cache description lives on the stack of this block, so its address is valid only
        // during the AddLayer call below.
        parameter.m_pCacheFile = &cache;
        layer = layers->AddLayer(parameter);
        if (!layer)
        {
            QZ_LOG(400,
                   PltxUnicodeString("the engine made no layer of a web service: ") + layerName);
            return;
        }
        // Read only after AddLayer, so it holds whatever AddLayer left in the parameter; it
        // becomes the seed's configuration path.
        configPath = parameter.m_strLocalCachePath;
    }
    else
    {
        configPath =
            VXSupportTools::GetLayerCacheConfigPath(server, layerName, dataName, layerType, true);
        // No configuration path for this server, layer, data and type means nothing is downloaded.
        if (configPath.IsEmpty())
            return;
        // The download replaces a cached configuration only once it has arrived whole and
        // reads.
        const PltxUnicodeString url = QZGeoSpatialDownloadRequest::UrlGetDataConfig(
            server, dataName, PltxUnicodeString(), PltxUnicodeString(), 1.0);
        // On a failed or unreadable download no layer is added, and an earlier cached
        // configuration stays as it was.
        if (!ServerAccess::FetchReadableToCache(
                url, configPath, QZR::QZLocalFile::kDefaultMaxBytes))
            return;
        const PltxUnicodeString key = CacheAccessKeys::KeyOf(server, true);
        // An empty key stops the load even though the downloaded configuration is already in the
        // cache.
        if (key.IsEmpty())
            return;
        // The rewrite comes before the tile check and before AddLayer, so both read the rewritten
        // file.
        CacheConfigueFile::RewriteAddedConfigue(configPath, server);
        // A true result here means no fresh key is handed to the layer below.
        const bool staleKey = CacheAccessKeys::DropStaleTiles(configPath, key);
        layer = layers->AddLayer(layerType, configPath, key, layerName, PltxUnicodeString(), true);
        if (!layer)
        {
            LOG_MESSAGE_CODE(400, u"EAe004", configPath);
            return;
        }
        // KML layers never get a fresh key, and neither does a layer whose key was found stale.
        if (layer->GetType() != LayerKinds::VXLayer3DKML && !staleKey)
            CacheAccessKeys::GiveFreshKey(*layer,
                                          VXSupportTools::RefreshCacheAccessKey(server, key));
        // Only layers opened from a configuration read the scene entry; layers of a web address
        // ignore it.
        layer->ReadSceneEntry(entry);
    }
    // OSGB layers get a factory for the OSGB file wrapper and every other type gets the plain
    // layer wrapper. Without a wrapper collection the engine layer stays but no seed is recorded.
    if (m_VXLayer3Ds)
        m_VXLayer3Ds->AddWrapperSeed(layer,
                                     {layerType == LayerKinds::VXLayer3DOSGB
                                          ? &MakeWrapper<VXLayer3DOSGBFile>
                                          : &MakeWrapper<VXLayer3D>,
                                      UnicodeToStdString(dataName),
                                      configPath});
}
