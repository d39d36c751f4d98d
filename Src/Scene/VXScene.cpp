#include "VXScene.h"

#include "Base/CachePaths.h"
#include "Camera/VXCamera.h"
#include "Camera/VXFlyManager.h"
#include "Camera/VXFlyingOperator.h"
#include "Conversions.h"
#include "Geometry/VXGeometry.h"
#include "Geometry/VXPoint2D.h"
#include "Geometry/VXPoint3D.h"
#include "Geometry/VXRectangle2D.h"
#include "GlobalConstants.h"
#include "Layers/VXLayer3D.h"
#include "Layers/VXLayer3DOSGBFile.h"
#include "Layers/VXLayer3Ds.h"
#include "Layers/VXTerrainLayer.h"
#include "Layers/VXTerrainLayers.h"
#include "Scene/SceneDocument.h"
#include "Scene/SceneLink.h"
#include "Scene/VXAtmosphere.h"
#include "Scene/VXGlobalImage.h"
#include "Scene/VXSceneOption.h"
#include "Scene/VXSplitter.h"
#include "Scene/VXStereo.h"
#include "Scene/VXSun.h"
#include "Scene/VXUnderground.h"
#include "Services/VXSupportTools.h"
#include "Settings/PluginSettings.h"

#include <KoBase3D/QZCameraState.h>
#include <KoBase3D/QZMathEngine.h>
#include <KoBase3D/QZVector3d.h>
#include <KoCacheFile/QZMapCacheFile.h>
#include <KoFileParser/QZExchangeParams.h>
#include <KoFileParser/QZExchangeParamsManager.h>
#include <KoFileParser/QZFileParseToolkit.h>
#include <KoGeometry/QZGeometry.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <KoNetToolkit/QZWebDownloadCurl.h>
#include <KoRender/QZGlobalGrid.h>
#include <KoRender/QZImageData.h>
#include <KoRender/QZScale.h>
#include <KoRender/QZSplitter.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoRender/QZTerrainManager.h>
#include <KoScene/QZCameraWorld.h>
#include <KoScene/QZLatLongGrid.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3DManager.h>
#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZLayerURLParameter.h>
#include <KoScene/QZRenderParam.h>
#include <KoScene/QZRenderTarget.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZTerrainLayer3Ds.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZCompress.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <KoToolkit/QZStringEx.h>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

using PLTX::PltxUnicodeString;
using QZR::QZFile;
using QZR::QZGeoSpatialDownloadRequest;
using QZR::QZMarkup;

namespace
{
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kRadiansToDegrees = 57.29577951308232;
// Radius of the sphere that spherical distances are measured on, in metres.
constexpr double kEarthRadius = 6378137.0;
// Type code of a model, the geometry the camera can follow.
constexpr int kModelType = 1201;

// The longitude taken into 0 to 360 as adding or subtracting whole turns would: below 0 whole
// turns are added until it is 0 or more, above 360 they are taken off until it is 360 or less.
double wrapLongitude(double longitude)
{
    if (longitude < 0.0)
    {
        const double rest = std::fmod(longitude, 360.0);
        return rest < 0.0 ? rest + 360.0 : rest;
    }
    if (longitude > 360.0)
    {
        const double rest = std::fmod(longitude, 360.0);
        return rest == 0.0 ? 360.0 : rest;
    }
    return longitude;
}

// Plug-in versions of servers ((a << 16) | (b << 8) | c): from 7.1.2 on scene documents come
// zipped, from 8.0.1 on a server gives all configurations of a scene in one archive.
constexpr int32_t kZippedDocumentVersion = 0x70102;
constexpr int32_t kConfigueArchiveVersion = 0x80001;
// Requests the scene's queue takes per turn once a scene has been opened.
constexpr int kOpenTurnRequestNum = 1000;
// Layer type codes the loading treats apart.
constexpr int kKmlType = 2;
constexpr int kTerrainType = 8;
constexpr int kVectorType = 10;
constexpr int kObliqueType = 15;
// The engine's terrain type of a placeholder, and of a terrain whose tiles are plain elevations.
constexpr int kPlaceholderTerrainType = 1;
constexpr int kPlainTerrainType = 0;
// The scene type of planes, whose extent is computed again after layers change.
constexpr int kPlaneSceneType = 2;
// The cache description of a layer added from a web service.
constexpr int kURLLayerCacheVersion = 50;
constexpr double kURLLayerCoordRatio = 90.0 / 25.4;
constexpr int kURLLayerImageType = 147;
// Cache status of tiles made under another access key.
constexpr int kStaleKeyStatus = 3;
// The configuration version below which a ".gci" file is an image cache of the old kind.
constexpr float kImageCacheVersion = 5.0f;

const PltxUnicodeString kSceneDocumentExt(u".xml");
const PltxUnicodeString kUnpackedSceneDocument(u"scene.xml");

/// The scene objects the completions of download queues reach, by number: a completion never
/// holds a scene object's address, and finds nothing once the object is gone.
struct SceneRegistry
{
    std::mutex mutex;
    uint64_t next = 1;
    std::map<uint64_t, boost::weak_ptr<VXScene>> scenes;
};

SceneRegistry& Registry()
{
    static SceneRegistry registry;
    return registry;
}

/// Reads the text of the next child `name` after the child position into `text`; false, with
/// `text` and the position unchanged, when there is none.
bool ReadChild(QZMarkup& markup, const char16_t* name, PltxUnicodeString& text)
{
    if (!markup.FindChildElem(name))
        return false;
    text = markup.GetChildData();
    return true;
}

/// Logs a message code with its text and one argument.
void LogCode(const char16_t* code, const PltxUnicodeString& argument)
{
    const PltxUnicodeString codeText(code);
    QZ_LOG(400, codeText, QZR::QZStringEx::LoadResString(codeText) + argument);
}

/// True when a plain file (no folder, no link) is at the path.
bool IsPlainFile(const PltxUnicodeString& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(
        std::filesystem::u8path(QZFile::GetActualPath(path).ToStd()), error));
}

/// Downloads a zipped scene document and puts its "scene.xml" at `document`. The archive is
/// unpacked in a folder of its own beside the document, so its entries reach neither the
/// document nor its neighbours; the document is replaced only when the archive unpacked whole
/// and held a plain "scene.xml". The request's result, or the move's when one was made.
bool FetchZippedDocument(const PltxUnicodeString& url,
                         const PltxUnicodeString& basePath,
                         const PltxUnicodeString& document)
{
    const PltxUnicodeString unpackFolder = basePath + u".unzip/";
    if (QZFile::IsExist(unpackFolder))
        QZFile::RmDirEx(unpackFolder);
    if (!QZFile::MkDirEx(unpackFolder))
    {
        QZ_LOG(400, PltxUnicodeString("no folder to unpack a scene document in: ") + unpackFolder);
        return false;
    }
    const PltxUnicodeString archive = unpackFolder + u"download.scenezip";
    bool result = QZR::QZHttpHelper::RequestFile2(
        url, archive, PltxUnicodeString(), PltxUnicodeString(), QZR::QZHttpHelper::kMethodGet, 1);
    if (result)
    {
        const PltxUnicodeString unpacked = unpackFolder + kUnpackedSceneDocument;
        if (QZR::QZCompress::MiniUnZip(archive, true) && IsPlainFile(unpacked))
            result = QZFile::Rename(unpacked, document);
        else
            QZ_LOG(400,
                   PltxUnicodeString("a scene archive gave no whole scene.xml; the cached "
                                     "document stays: ") +
                       document);
    }
    QZFile::RmDirEx(unpackFolder);
    return result;
}

/// The name of the folder holding a file: the text between the last two "/" of its path.
PltxUnicodeString FolderNameOf(const PltxUnicodeString& path)
{
    PltxUnicodeString folder = QZFile::GetDir(path);
    if (folder.IsEmpty())
        return folder;
    folder = folder.Left(folder.GetLength() - 1);
    return folder.Mid(folder.ReverseFind(u'/') + 1);
}

/// The cache access key of a service: the one remembered, else the stored or fetched one; ""
/// when there is none.
PltxUnicodeString CacheAccessKeyOf(const PltxUnicodeString& service)
{
    PltxUnicodeString key;
    if (g_dictCacheAccessKeys.With([&](auto& keys) { return keys.Lookup(service, key); }) &&
        !key.IsEmpty())
        return key;
    return VXSupportTools::GetCacheAccessKey(service, true);
}

// The file the page may write for `name`: a plain file name goes into the cache root's exports
// folder, a full path only when it lies there; nothing, with a log record, for anything else.
std::optional<PltxUnicodeString> exportPath(const PltxUnicodeString& name)
{
    const std::optional<PltxUnicodeString> folder = BuildCachePath(g_strExportsFolder, {});
    if (!folder)
        return std::nullopt;
    if (name.FindOneOf(PltxUnicodeString(u"/\\:")) < 0)
        return BuildCachePath(g_strExportsFolder, {name});

    namespace fs = std::filesystem;
    const fs::path exports = fs::u8path(folder->ToStd()).lexically_normal();
    const fs::path requested = fs::u8path(name.ToStd()).lexically_normal();
    const fs::path parent = requested.parent_path() / "";
    if (requested.is_absolute() && parent == exports &&
        IsSafeFileName(StdStringToUnicode(requested.filename().u8string())))
        return StdStringToUnicode(requested.u8string());
    QZ_LOG(400, PltxUnicodeString("a scene image may be written only to the exports folder"));
    return std::nullopt;
}
} // namespace

VXScene::VXScene() : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>")
{
    using S = VXScene;
    // Name and collections.
    registerProperty("Name", FB::make_property(this, &S::GetName, &S::SetName));
    registerProperty("TrackingLayer3D", FB::make_property(this, &S::GetTrackingLayer3D));
    registerProperty("ScreenLayer3D", FB::make_property(this, &S::GetScreenLayer3D));
    registerProperty("TerrainLayers", FB::make_property(this, &S::GetTerrainLayers));
    registerProperty("FlyingOperator", FB::make_property(this, &S::GetFlyingOperator));
    registerProperty("Layer3Ds", FB::make_property(this, &S::GetLayer3Ds));
    // Cameras, scene parts and view.
    registerProperty("Camera", FB::make_property(this, &S::GetCamera, &S::SetCamera));
    registerProperty("Atmosphere", FB::make_property(this, &S::GetAtmosphere));
    registerProperty("FirstPersonCamera",
                     FB::make_property(this, &S::GetFirstPersonCamera, &S::SetFirstPersonCamera));
    registerProperty(
        "TerrainExaggeration",
        FB::make_property(this, &S::GetTerrainExaggeration, &S::SetTerrainExaggeration));
    registerProperty("CurrentScale", FB::make_property(this, &S::GetCurrentScale));
    registerProperty("ViewWndWidth", FB::make_property(this, &S::GetViewWndWidth));
    registerProperty("ViewWndHeight", FB::make_property(this, &S::GetViewWndHeight));
    registerProperty("FlyManager", FB::make_property(this, &S::GetFlyManager));
    registerProperty("AutoLockOffset",
                     FB::make_property(this, &S::GetAutoLockOffset, &S::SetAutoLockOffset));
    registerProperty("Bounds", FB::make_property(this, &S::GetBounds, &S::SetBounds));
    registerProperty("IsFirstPersonView",
                     FB::make_property(this, &S::IsFirstPersonView, &S::SetFirstPersonView));
    registerProperty("Fov", FB::make_property(this, &S::GetFov, &S::SetFov));
    registerProperty("GlobalImage", FB::make_property(this, &S::GetGlobalImage));
    registerProperty("Underground", FB::make_property(this, &S::GetUnderground));
    registerProperty("Stereo", FB::make_property(this, &S::GetStereo));
    registerProperty("Sun", FB::make_property(this, &S::GetSun));
    registerProperty("SceneOption", FB::make_property(this, &S::GetSceneOption));
    registerProperty("CollisionDetection",
                     FB::make_property(this, &S::GetCollisionDetection, &S::SetCollisionDetection));
    registerProperty("CollisionDistanceThreshold",
                     FB::make_property(this,
                                       &S::GetCollisionDistanceThreshold,
                                       &S::SetCollisionDistanceThreshold));
    registerProperty("WalkingMode",
                     FB::make_property(this, &S::GetWalkingMode, &S::SetWalkingMode));
    registerProperty("MultiViewportMode",
                     FB::make_property(this, &S::GetMultiViewportMode, &S::SetMultiViewportMode));
    registerProperty(
        "CameraNearClipDistance",
        FB::make_property(this, &S::GetCameraNearClipDistance, &S::SetCameraNearClipDistance));
    registerProperty(
        "CameraFarClipDistance",
        FB::make_property(this, &S::GetCameraFarClipDistance, &S::SetCameraFarClipDistance));
    // Drawing and opening.
    registerMethod("Refresh", FB::make_method(this, &S::Refresh));
    registerMethod("ViewEntire", FB::make_method(this, &S::ViewEntire));
    registerMethod("Close", FB::make_method(this, &S::Close));
    registerMethod("Open", FB::make_method(this, &S::Open));
    registerMethod("SetRefreshRaster", FB::make_method(this, &S::SetRefreshRaster));
    registerMethod("ResetTerrain", FB::make_method(this, &S::ResetTerrain));
    registerMethod("GetAverageFPS", FB::make_method(this, &S::GetAverageFPS));
    registerMethod("GetViewProjectMatrixState",
                   FB::make_method(this, &S::GetViewProjectMatrixState));
    // Measuring, following and export.
    registerMethod("GetHeight", FB::make_method(this, &S::GetHeight));
    registerMethod("GetAltitude", FB::make_method(this, &S::GetAltitude));
    registerMethod("SetAutoLockTarget", FB::make_method(this, &S::SetAutoLockTarget));
    registerMethod("UnLockTarget", FB::make_method(this, &S::UnLockTarget));
    registerMethod("OutputSceneToFile", FB::make_method(this, &S::OutputSceneToFile));
    registerMethod("SetConfigueDownType", FB::make_method(this, &S::SetConfigueDownType));
    // Splitters.
    registerMethod("GetSplitter", FB::make_method(this, &S::GetSplitter));
    registerMethod("AddSplitter", FB::make_method(this, &S::AddSplitter));
    registerMethod("RemoveSplitter", FB::make_method(this, &S::RemoveSplitter));
    registerMethod("SplitterCount", FB::make_method(this, &S::SplitterCount));
    registerMethod("ComputeSphericalDistance", FB::make_method(this, &S::ComputeSphericalDistance));
}

VXScene::~VXScene()
{
    if (m_nCallbackNumber)
    {
        SceneRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.scenes.erase(m_nCallbackNumber);
    }
    // Stopped before the members its completion reads go.
    m_pDownloadQueue.Reset(nullptr);
}

void VXScene::shutdown()
{
    Detach();
    m_pDownloadQueue.Reset(nullptr);
}

void VXScene::Attach()
{
    if (!m_VXTerrainLayers)
    {
        m_VXTerrainLayers = boost::make_shared<VXTerrainLayers>();
        m_VXTerrainLayers->SetQZScene3D(m_pQZScene3D);
    }
    if (!m_VXLayer3Ds)
    {
        m_VXLayer3Ds = boost::make_shared<VXLayer3Ds>();
        m_VXLayer3Ds->SetQZScene3D(m_pQZScene3D);
    }
}

void VXScene::SetQZScene3D(QZR::QZScene3D* scene)
{
    QZR::QZMutexLocker lock(m_loadMutex);
    m_pQZScene3D = scene;
}

void VXScene::Detach()
{
    SetQZScene3D(nullptr);
    m_pSceneEditorWnd = nullptr;
    if (m_VXLayer3Ds)
        m_VXLayer3Ds->SetQZScene3D(nullptr);
    if (m_VXTerrainLayers)
        m_VXTerrainLayers->SetQZScene3D(nullptr);
    if (m_VXFlyManager)
        m_VXFlyManager->BindScene(nullptr);
    m_VXAutoLockTarget.reset();
}

void VXScene::LoadSupportedDataTypes(const PltxUnicodeString& path)
{
    PluginSettings::LoadSupportedDataTypes(path);
}

void VXScene::WriteSupportedDataTypes(const PltxUnicodeString& path)
{
    PluginSettings::WriteSupportedDataTypes(path);
}

QZR::QZDownloadQueue* VXScene::GetDownloadQueue()
{
    if (!m_pQZScene3D)
        return nullptr;
    if (!m_pDownloadQueue)
    {
        m_pDownloadQueue.Reset(new QZR::QZDownloadQueue());
        m_pDownloadQueue->SetWebDownloader(std::make_unique<QZR::QZWebDownloadCurl>());
        m_pDownloadQueue->SetDownloadType(-1);
        const boost::weak_ptr<VXScene> self = weak_from_this();
        if (!m_nCallbackNumber && !self.expired())
        {
            SceneRegistry& registry = Registry();
            std::lock_guard<std::mutex> lock(registry.mutex);
            m_nCallbackNumber = registry.next++;
            registry.scenes.emplace(m_nCallbackNumber, self);
        }
        if (m_nCallbackNumber)
            m_pDownloadQueue->SetDownloadQueueCompleteFunc(&VXScene::OnDownloadQueueComplete,
                                                           m_nCallbackNumber);
        else
            QZ_LOG(400, PltxUnicodeString("a scene object without owner loads no configurations"));
    }
    return m_pDownloadQueue.Get();
}

std::map<PltxUnicodeString, PltxUnicodeString> VXScene::GetPendingConfigues() const
{
    QZR::QZMutexLocker lock(m_loadMutex);
    return m_mapPendingConfigues;
}

QZR::QZCameraWorld* VXScene::GetQZCamera() const
{
    return m_pQZScene3D ? m_pQZScene3D->GetCamera(u"Camera") : nullptr;
}

QZR::QZGlobalGrid* VXScene::GetQZGlobalGrid() const
{
    QZR::QZRenderParam* param = m_pQZScene3D ? m_pQZScene3D->GetRenderParam() : nullptr;
    return param ? param->GetGlobalGrid() : nullptr;
}

std::string VXScene::GetName() const
{
    return m_pQZScene3D ? UnicodeToStdString(m_pQZScene3D->GetName()) : std::string();
}

void VXScene::SetName(const std::string& name)
{
    if (m_pQZScene3D)
        m_pQZScene3D->SetName(StdStringToUnicode(name));
}

FB::JSAPIPtr VXScene::GetTrackingLayer3D() const
{
    QZ_LOG(400, PltxUnicodeString("the scene has no tracking layer object yet"));
    return {};
}

FB::JSAPIPtr VXScene::GetScreenLayer3D() const
{
    QZ_LOG(400, PltxUnicodeString("the scene has no screen layer object yet"));
    return {};
}

boost::shared_ptr<VXTerrainLayers> VXScene::GetTerrainLayers() const
{
    return m_VXTerrainLayers;
}

boost::shared_ptr<VXFlyingOperator> VXScene::GetFlyingOperator()
{
    if (!m_pQZScene3D)
        return {};
    if (!m_VXFlyingOperator)
        m_VXFlyingOperator = boost::make_shared<VXFlyingOperator>(SceneLink(shared_from_this()));
    return m_VXFlyingOperator;
}

boost::shared_ptr<VXLayer3Ds> VXScene::GetLayer3Ds() const
{
    return m_VXLayer3Ds;
}

boost::shared_ptr<VXCamera> VXScene::GetCamera()
{
    QZR::QZCameraWorld* camera = GetQZCamera();
    if (!camera)
        return {};
    if (!m_VXCamera)
        m_VXCamera = boost::make_shared<VXCamera>();
    QZR::QZCameraState& state = m_VXCamera->GetCameraState();
    camera->GetCameraState(&state);
    VXSupportTools::CameraStateToDegrees(state, m_pQZScene3D->GetType());
    return m_VXCamera;
}

void VXScene::SetCamera(const boost::shared_ptr<VXCamera>& camera)
{
    QZR::QZCameraWorld* engineCamera = GetQZCamera();
    if (!engineCamera || !camera)
    {
        QZ_LOG(400, PltxUnicodeString("Camera: no camera object or no engine camera"));
        return;
    }
    m_VXCamera = camera;
    QZR::QZCameraState state = camera->GetCameraState();
    VXSupportTools::CameraStateToRadians(state, m_pQZScene3D->GetType());
    engineCamera->SetCameraState(&state);
}

boost::shared_ptr<VXAtmosphere> VXScene::GetAtmosphere()
{
    if (!m_pQZScene3D)
        return {};
    return boost::make_shared<VXAtmosphere>(SceneLink(shared_from_this()));
}

boost::shared_ptr<VXCamera> VXScene::GetFirstPersonCamera()
{
    QZR::QZCameraWorld* camera = GetQZCamera();
    if (!camera)
        return {};
    if (!m_VXFirstPersonCamera)
        m_VXFirstPersonCamera = boost::make_shared<VXCamera>();
    QZR::QZCameraState& state = m_VXFirstPersonCamera->GetCameraState();
    camera->GetFirstPersonCameraState(&state);
    state.dAltitude = state.dSecondAltitude;
    VXSupportTools::CameraStateToDegrees(state, m_pQZScene3D->GetType());
    return m_VXFirstPersonCamera;
}

void VXScene::SetFirstPersonCamera(const boost::shared_ptr<VXCamera>& camera)
{
    QZR::QZCameraWorld* engineCamera = GetQZCamera();
    if (!engineCamera || !camera)
    {
        QZ_LOG(400, PltxUnicodeString("FirstPersonCamera: no camera object or no engine camera"));
        return;
    }
    m_VXFirstPersonCamera = camera;
    QZR::QZCameraState state = camera->GetCameraState();
    state.dSecondAltitude = state.dAltitude;
    VXSupportTools::CameraStateToRadians(state, m_pQZScene3D->GetType());
    engineCamera->SetFirstPersonCameraState(&state);
}

double VXScene::GetTerrainExaggeration() const
{
    const QZR::QZGlobalGrid* grid = GetQZGlobalGrid();
    return grid ? grid->GetDefaultTerrainScale() : 0.0;
}

void VXScene::SetTerrainExaggeration(double scale)
{
    if (QZR::QZGlobalGrid* grid = GetQZGlobalGrid())
        grid->SetDefaultTerrainScale(scale);
}

double VXScene::GetCurrentScale() const
{
    const QZR::QZScale* scale = m_pQZScene3D ? m_pQZScene3D->GetScale() : nullptr;
    if (!scale)
        return 0.0;
    const double value = scale->GetScale();
    return value > 0.0 ? 1.0 / value : value;
}

int VXScene::GetViewWndWidth() const
{
    const QZR::QZRenderTarget* target = m_pQZScene3D ? m_pQZScene3D->GetRenderTarget() : nullptr;
    return target ? target->GetWidth() : -1;
}

int VXScene::GetViewWndHeight() const
{
    const QZR::QZRenderTarget* target = m_pQZScene3D ? m_pQZScene3D->GetRenderTarget() : nullptr;
    return target ? target->GetHeight() : -1;
}

boost::shared_ptr<VXFlyManager> VXScene::GetFlyManager()
{
    if (!m_pQZScene3D)
        return {};
    if (!m_VXFlyManager)
    {
        m_VXFlyManager = boost::make_shared<VXFlyManager>();
        m_VXFlyManager->BindScene(m_pQZScene3D);
    }
    return m_VXFlyManager;
}

boost::shared_ptr<VXPoint3D> VXScene::GetAutoLockOffset() const
{
    if (!m_pQZScene3D)
        return {};
    const QZR::QZVector3d offset = m_pQZScene3D->GetTrackOffset();
    return boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(offset.x, offset.y, offset.z));
}

void VXScene::SetAutoLockOffset(const boost::shared_ptr<VXPoint3D>& offset)
{
    if (!m_pQZScene3D || !offset)
        return;
    QZR::QZVector3d vector;
    VXPoint3D::ToPltxPoint3D(offset, vector);
    m_pQZScene3D->SetTrackOffset(vector);
}

boost::shared_ptr<VXRectangle2D> VXScene::GetBounds() const
{
    if (!m_pQZScene3D)
        return {};
    return boost::make_shared<VXRectangle2D>(m_pQZScene3D->GetViewRect());
}

void VXScene::SetBounds(const boost::shared_ptr<VXRectangle2D>& bounds)
{
    if (!m_pQZScene3D || !bounds)
        return;
    const PLTX::PltxRect2D& rect = bounds->GetValue();
    m_pQZScene3D->SetViewRect(rect.left, rect.bottom, rect.right, rect.top);
}

bool VXScene::IsFirstPersonView() const
{
    return false;
}

void VXScene::SetFirstPersonView(bool) {}

double VXScene::GetFov() const
{
    const QZR::QZCameraWorld* camera = GetQZCamera();
    return camera ? camera->GetFov() * kRadiansToDegrees : 0.0;
}

void VXScene::SetFov(double fov)
{
    if (QZR::QZCameraWorld* camera = GetQZCamera())
        camera->SetFov(fov * kDegreesToRadians);
}

boost::shared_ptr<VXGlobalImage> VXScene::GetGlobalImage()
{
    if (!m_pQZScene3D)
        return {};
    return boost::make_shared<VXGlobalImage>(SceneLink(shared_from_this()));
}

boost::shared_ptr<VXUnderground> VXScene::GetUnderground()
{
    if (!m_pQZScene3D)
        return {};
    return boost::make_shared<VXUnderground>(SceneLink(shared_from_this()));
}

boost::shared_ptr<VXStereo> VXScene::GetStereo()
{
    if (!m_pQZScene3D)
        return {};
    if (!m_VXStereo)
        m_VXStereo = boost::make_shared<VXStereo>(SceneLink(shared_from_this()));
    return m_VXStereo;
}

boost::shared_ptr<VXSun> VXScene::GetSun()
{
    if (!m_pQZScene3D)
        return {};
    if (!m_VXSun)
        m_VXSun = boost::make_shared<VXSun>(SceneLink(shared_from_this()));
    return m_VXSun;
}

boost::shared_ptr<VXSceneOption> VXScene::GetSceneOption()
{
    if (!m_pQZScene3D)
        return {};
    if (!m_VXSceneOption)
        m_VXSceneOption = boost::make_shared<VXSceneOption>(SceneLink(shared_from_this()));
    return m_VXSceneOption;
}

bool VXScene::GetCollisionDetection() const
{
    const QZR::QZCameraWorld* camera = GetQZCamera();
    return camera && camera->GetIndoorColliDetection();
}

void VXScene::SetCollisionDetection(bool detect)
{
    if (QZR::QZCameraWorld* camera = GetQZCamera())
        camera->SetIndoorColliDetection(detect);
}

double VXScene::GetCollisionDistanceThreshold() const
{
    const QZR::QZCameraWorld* camera = GetQZCamera();
    return camera ? camera->GetIndoorColliDistance() : 0.0;
}

void VXScene::SetCollisionDistanceThreshold(double distance)
{
    QZR::QZCameraWorld* camera = GetQZCamera();
    if (camera && distance > 0.0)
        camera->SetIndoorColliDistance(distance);
}

int VXScene::GetWalkingMode() const
{
    const QZR::QZCameraWorld* camera = GetQZCamera();
    return camera ? camera->GetWalkingMode() : 0;
}

void VXScene::SetWalkingMode(int mode)
{
    if (QZR::QZCameraWorld* camera = GetQZCamera())
        camera->SetWalkingMode(mode);
}

int VXScene::GetMultiViewportMode() const
{
    return m_pQZScene3D ? m_pQZScene3D->GetMultiViewportMode() : 0;
}

void VXScene::SetMultiViewportMode(int mode)
{
    if (m_pQZScene3D)
        m_pQZScene3D->SetMultiViewportMode(mode);
}

double VXScene::GetCameraNearClipDistance() const
{
    const QZR::QZCameraWorld* camera = GetQZCamera();
    return camera ? camera->GetNearDist() : 0.0;
}

void VXScene::SetCameraNearClipDistance(double distance)
{
    QZR::QZCameraWorld* camera = GetQZCamera();
    if (!camera || !std::isfinite(distance) || distance < 1e-10)
        return;
    camera->SetNearDist(distance);
    camera->Update();
}

double VXScene::GetCameraFarClipDistance() const
{
    const QZR::QZCameraWorld* camera = GetQZCamera();
    return camera ? camera->GetFarDist() : 0.0;
}

void VXScene::SetCameraFarClipDistance(double distance)
{
    QZR::QZCameraWorld* camera = GetQZCamera();
    if (!camera || !std::isfinite(distance) || distance < 1e-10 || distance < camera->GetNearDist())
        return;
    camera->SetFarDist(distance);
    camera->Update();
}

void VXScene::Refresh()
{
    if (!m_pQZScene3D)
        return;
    m_pQZScene3D->m_bNeedRefresh = true;
    m_pQZScene3D->Refresh();
}

void VXScene::ViewEntire()
{
    if (QZR::QZCameraWorld* camera = GetQZCamera())
        camera->ViewEntire();
}

void VXScene::Close()
{
    {
        // What was queued for the scene closed now stays out of the next one.
        QZR::QZMutexLocker lock(m_loadMutex);
        ++m_nOpenSerial;
        m_mapPendingConfigues.clear();
        m_mapConfigueNames.clear();
    }
    if (!m_pQZScene3D)
        return;
    m_pQZScene3D->Reset();
    m_pQZScene3D->SetDrawMode(1);
    m_pQZScene3D->SetName(PltxUnicodeString());
    if (QZR::QZLatLongGrid* grid = m_pQZScene3D->GetLatLongGrid())
        grid->SetVisible(false);
    if (m_VXLayer3Ds)
        m_VXLayer3Ds->RemoveAll();
    // The terrain collection empties itself through its script method.
    if (m_VXTerrainLayers && m_VXTerrainLayers->HasMethod("RemoveAll"))
        m_VXTerrainLayers->Invoke("RemoveAll", FB::VariantList{});
    Refresh();
}

bool VXScene::Open(const std::string& server, const std::string& sceneName)
{
    if (!m_pQZScene3D)
    {
        QZ_LOG(400, PltxUnicodeString("Open: the scene is detached"));
        return false;
    }
    PltxUnicodeString serverText = StdStringToUnicode(server);
    PltxUnicodeString sceneText = StdStringToUnicode(sceneName);
    serverText.Trim();
    sceneText.Trim();
    if (!VXSupportTools::CheckServerPluginVersion(serverText, kConfigueArchiveVersion) &&
        m_nConfigueDownType == 1)
        m_nConfigueDownType = 0;

    bool result = false;
    const PltxUnicodeString scenesFolder = GetScenesFolder(serverText);
    const PltxUnicodeString document =
        scenesFolder.IsEmpty() ? PltxUnicodeString() : DownloadSceneXML(serverText, sceneText);
    if (!document.IsEmpty() && QZFile::IsExist(document))
    {
        Close();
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
            result = ParseLayers(markup, serverText) && result;
            markup.OutOfElem();
        }
        markup.ResetChildPos();
        if (markup.FindChildElem(u"ovl:Terrains") && markup.IntoElem())
        {
            result = ParseTerrains(markup, serverText) && result;
            markup.OutOfElem();
        }
        if (!markup.Save(document))
            QZ_LOG(400,
                   PltxUnicodeString("the rewritten scene document was not saved: ") + document);

        bool pending = false;
        {
            QZR::QZMutexLocker lock(m_loadMutex);
            pending = !m_mapPendingConfigues.empty();
        }
        if (pending && m_nConfigueDownType == 1)
        {
            // The archive unpacks in a folder of its own, away from the scene documents.
            const PltxUnicodeString folder = scenesFolder + sceneText + u".configs/";
            if (QZFile::IsExist(folder))
                QZFile::RmDirEx(folder);
            QZFile::MkDirEx(folder);
            QueueDownload(serverText + u"/allDataConfigs.zip", folder + sceneText + u".zip");
        }
        else if (pending && m_nConfigueDownType == 2)
        {
            QueueDownload(PltxUnicodeString(), PltxUnicodeString());
        }
        if (m_pDownloadQueue)
        {
            m_pDownloadQueue->SetTurnRequestNum(kOpenTurnRequestNum);
            m_pDownloadQueue->BackgroundDownloadFile();
        }
        Refresh();
    }
    if (QZR::QZMathEngine::m_msSceneType.load() == kPlaneSceneType)
        m_pQZScene3D->ResetGlobalRect();
    return result;
}

void VXScene::SetRefreshRaster(bool) {}

void VXScene::ResetTerrain()
{
    if (QZR::QZGlobalGrid* grid = GetQZGlobalGrid())
        grid->ResetTerrain();
}

float VXScene::GetAverageFPS() const
{
    return m_pQZScene3D ? m_pQZScene3D->GetAverageFPS() : 0.0f;
}

bool VXScene::GetViewProjectMatrixState() const
{
    const QZR::QZCameraWorld* camera = GetQZCamera();
    return camera && camera->GetViewProjectMatrixState();
}

double VXScene::GetHeight(double longitude, double latitude) const
{
    if (!m_pQZScene3D)
        return 0.0;
    return m_pQZScene3D->GetHeight(
        longitude * kDegreesToRadians, latitude * kDegreesToRadians, true);
}

double VXScene::GetAltitude(double longitude, double latitude) const
{
    const QZR::QZGlobalGrid* grid = GetQZGlobalGrid();
    double altitude = 0.0;
    if (grid)
        grid->GetTerrainAltitude(
            longitude * kDegreesToRadians, latitude * kDegreesToRadians, altitude);
    return altitude;
}

void VXScene::SetAutoLockTarget(const boost::shared_ptr<VXGeometry>& model)
{
    if (!m_pQZScene3D || !model)
        return;
    QZR::QZGeometry* geometry = model->GetQZGeometry();
    if (geometry && geometry->GetType() != kModelType)
    {
        QZ_LOG(400, PltxUnicodeString("SetAutoLockTarget: the geometry is no model"));
        return;
    }
    m_pQZScene3D->SetTrackingGeometry(geometry);
    m_VXAutoLockTarget = geometry ? model : boost::shared_ptr<VXGeometry>();
}

void VXScene::UnLockTarget()
{
    if (!m_pQZScene3D)
        return;
    m_pQZScene3D->SetTrackingGeometry(nullptr);
    m_VXAutoLockTarget.reset();
}

bool VXScene::OutputSceneToFile(const std::string& path, int exportType, bool backBuffer)
{
    if (!m_pQZScene3D)
        return false;
    const std::optional<PltxUnicodeString> file = exportPath(StdStringToUnicode(path));
    if (!file)
        return false;
    const PltxUnicodeString folder = QZR::QZFile::GetDir(*file);
    if (!QZR::QZFile::MkDirEx(folder))
    {
        QZ_LOG(400, PltxUnicodeString("the exports folder cannot be made: ") + folder);
        return false;
    }

    // Both holders release what they hold on every way out.
    EngineHolder<QZR::QZExchangeParams> params(
        QZR::QZExchangeParamsManager::MakeExportParams(exportType));
    if (!params)
    {
        QZ_LOG(400, PltxUnicodeString().Format("no export parameters for type %d", exportType));
        return false;
    }
    params->SetFilePathName(*file);
    EngineHolder<QZR::QZImageData> image(m_pQZScene3D->GetBufferData(backBuffer));
    if (!image)
    {
        QZ_LOG(400, PltxUnicodeString("the scene gave no image"));
        return false;
    }
    return QZR::QZFileParseToolkit::SaveImageData(
        params.Get(), image.Get(), false, PLTX::PltxRect2D());
}

void VXScene::SetConfigueDownType(int type)
{
    if (type < 0 || type > 2)
    {
        QZ_LOG(400,
               PltxUnicodeString().Format("SetConfigueDownType: %d is no download type", type));
        return;
    }
    m_nConfigueDownType = type;
}

boost::shared_ptr<VXSplitter> VXScene::GetSplitter(const std::string& name) const
{
    if (!m_pQZScene3D)
        return {};
    auto it = m_mapSplitters.find(StdStringToUnicode(name));
    return it == m_mapSplitters.end() ? boost::shared_ptr<VXSplitter>() : it->second;
}

boost::shared_ptr<VXSplitter> VXScene::AddSplitter(const std::string& name)
{
    if (!m_pQZScene3D)
        return {};
    const PltxUnicodeString key = StdStringToUnicode(name);
    QZR::QZSplitter* splitter = m_pQZScene3D->AddSplitter(key);
    if (!splitter)
    {
        QZ_LOG(400, PltxUnicodeString("AddSplitter: the scene made no splitter for ") + key);
        return {};
    }
    auto wrapper = boost::make_shared<VXSplitter>(SceneLink(shared_from_this()), splitter);
    m_mapSplitters.emplace(key, wrapper);
    return wrapper;
}

bool VXScene::RemoveSplitter(const std::string& name)
{
    if (!m_pQZScene3D)
        return false;
    const PltxUnicodeString key = StdStringToUnicode(name);
    auto it = m_mapSplitters.find(key);
    if (it != m_mapSplitters.end())
    {
        it->second->Clear();
        m_mapSplitters.erase(it);
    }
    return m_pQZScene3D->RemoveSplitter(key);
}

int VXScene::SplitterCount() const
{
    return m_pQZScene3D ? static_cast<int>(m_pQZScene3D->GetAllSplitters().size()) : 0;
}

double VXScene::ComputeSphericalDistance(const boost::shared_ptr<VXPoint2D>& first,
                                         const boost::shared_ptr<VXPoint2D>& second) const
{
    if (!m_pQZScene3D || !first || !second)
        return -1.0;
    const double coordinates[] = {first->GetX(), first->GetY(), second->GetX(), second->GetY()};
    for (double coordinate : coordinates)
    {
        if (!std::isfinite(coordinate))
        {
            QZ_LOG(400, PltxUnicodeString("ComputeSphericalDistance: a coordinate is not finite"));
            return -1.0;
        }
    }
    using QZR::QZMathEngine;
    const double longitude1 = QZMathEngine::DegreesToRadians(wrapLongitude(first->GetX()));
    const double latitude1 = QZMathEngine::DegreesToRadians(first->GetY());
    const double longitude2 = QZMathEngine::DegreesToRadians(wrapLongitude(second->GetX()));
    const double latitude2 = QZMathEngine::DegreesToRadians(second->GetY());
    return QZMathEngine::SphericalDistanceCos(longitude1, latitude1, longitude2, latitude2) *
           kEarthRadius;
}

// Opening a scene.

PltxUnicodeString VXScene::GetScenesFolder(const PltxUnicodeString& server)
{
    const PltxUnicodeString name = VXSupportTools::ServiceURLToFolderName(server);
    if (name.IsEmpty() || !BuildCachePath(PltxUnicodeString(), {name}))
        return PltxUnicodeString();
    return QZFile::GetAbsolutePath(g_strCachePath.Get(), name + u"/Scenes/");
}

PltxUnicodeString VXScene::DownloadSceneXML(const PltxUnicodeString& server,
                                            const PltxUnicodeString& sceneName)
{
    m_bZippedSceneServer = VXSupportTools::CheckServerPluginVersion(server, kZippedDocumentVersion);
    const PltxUnicodeString folder = GetScenesFolder(server);
    if (folder.IsEmpty() || !IsSafeFileName(sceneName))
        return PltxUnicodeString();
    if (!VXSupportTools::LoginServer(server))
        return PltxUnicodeString();

    PltxUnicodeString url = QZGeoSpatialDownloadRequest::UrlGetSceneInfo(
        server, sceneName, PltxUnicodeString(), PltxUnicodeString(), 1.0);
    const PltxUnicodeString basePath = folder + sceneName;
    const PltxUnicodeString document = basePath + kSceneDocumentExt;
    bool done = false;
    if (m_nConfigueDownType == 2)
    {
        done = QZFile::IsExist(document);
    }
    else if (m_bZippedSceneServer)
    {
        done = QZFile::MkDirEx(folder) && FetchZippedDocument(url, basePath, document);
    }
    else if (url.Replace(PltxUnicodeString(u".scenezip"), kSceneDocumentExt) == 1)
    {
        // The download replaces the cached document only once it has arrived whole.
        done = QZFile::MkDirEx(folder) &&
               QZR::QZHttpHelper::RequestFile2(url,
                                               document,
                                               PltxUnicodeString(),
                                               PltxUnicodeString(),
                                               QZR::QZHttpHelper::kMethodGet,
                                               1);
    }
    return done ? document : PltxUnicodeString();
}

bool VXScene::ParseLayers(QZMarkup& markup, const PltxUnicodeString& server)
{
    bool result = true;
    while (markup.FindChildElem(u"ovl:Layer"))
    {
        markup.IntoElem();
        const PltxUnicodeString entryXml = markup.GetSubDoc();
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
            OpenLayerByURL(layerName, dataName, server, dataSource, layerType, entryXml);
            markup.OutOfElem();
            continue;
        }

        const SceneDocument::LayerKind* kind = SceneDocument::FindLayerKind(typeName);
        if (!kind)
        {
            QZ_LOG(400,
                   PltxUnicodeString("left a layer entry of unknown type ") + typeName + ": " +
                       layerName);
            result = false;
            markup.OutOfElem();
            continue;
        }
        PltxUnicodeString extension(kind->extension);
        PltxUnicodeString imageFile;
        if (kind->layerType == VXSupportTools::VXLayer3DImageFile &&
            ReadChild(markup, u"ovl:DataSourceAlias", imageFile))
        {
            // An image file of its own kind is cached as a 3D image cache.
            const PltxUnicodeString fileExt = QZFile::GetExt(imageFile);
            if (!fileExt.IsEmpty() && fileExt.CompareNoCase(g_strImageCacheExt) != 0)
                extension = g_strImageCache3DExt;
        }
        const PltxUnicodeString remotePath =
            SceneDocument::LayerRemotePath(*kind, dataName, layerName, extension);
        if (markup.GetChildTagName() == PltxUnicodeString(u"ovl:DataSourceAlias"))
            markup.SetChildData(SceneDocument::LocalAlias(remotePath));
        markup.ResetChildPos();
        if (kind->route == SceneDocument::LoadRoute::Background)
            AddDownloadedData(layerName, dataName, server, remotePath, kind->layerType, entryXml);
        else
            OpenLayerByURL(layerName, dataName, server, remotePath, kind->layerType, entryXml);
        markup.OutOfElem();
    }
    return result;
}

bool VXScene::ParseTerrains(QZMarkup& markup, const PltxUnicodeString& server)
{
    while (markup.FindChildElem(u"ovl:Terrain"))
    {
        markup.IntoElem();
        const PltxUnicodeString entryXml = markup.GetSubDoc();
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
            remotePath = SceneDocument::TerrainRemotePath(dataName);
            markup.SetChildData(SceneDocument::LocalAlias(remotePath));
        }
        AddDownloadedData(layerName, dataName, server, remotePath, kTerrainType, entryXml);
        markup.OutOfElem();
    }
    return true;
}

void VXScene::OpenLayerByURL(const PltxUnicodeString& layerName,
                             const PltxUnicodeString& dataName,
                             const PltxUnicodeString& server,
                             const PltxUnicodeString& dataSource,
                             int layerType,
                             const PltxUnicodeString& entryXml)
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
        if (!QZR::QZHttpHelper::RequestFile2(url,
                                             configPath,
                                             PltxUnicodeString(),
                                             PltxUnicodeString(),
                                             QZR::QZHttpHelper::kMethodGet,
                                             1))
        {
            LogCode(u"EAg034", url);
            return;
        }
        const PltxUnicodeString key = CacheAccessKeyOf(server);
        if (key.IsEmpty())
            return;
        VXLayer3Ds::RewriteCacheConfigue(configPath, server);
        bool staleKey = false;
        if (VXSupportTools::GetCacheFileStatus(configPath, key) == kStaleKeyStatus)
        {
            staleKey = true;
            VXSupportTools::DeleteCacheData(QZFile::GetDir(configPath));
        }
        layer = layers->AddLayer(layerType, configPath, key, layerName, PltxUnicodeString(), true);
        if (!layer)
        {
            LogCode(u"EAe004", configPath);
            return;
        }
        if (layer->GetType() != kKmlType && !staleKey)
        {
            const PltxUnicodeString fresh = VXSupportTools::RefreshCacheAccessKey(server, key);
            if (!fresh.IsEmpty())
                layer->SetAccessKey(fresh);
        }
        layer->FromXML(entryXml, 0);
    }
    boost::shared_ptr<VXLayer3D> wrapper;
    if (layerType == kObliqueType)
        wrapper = boost::make_shared<VXLayer3DOSGBFile>();
    else
        wrapper = boost::make_shared<VXLayer3D>();
    wrapper->SetOwnership(false);
    wrapper->SetQZLayer3D(layer);
    wrapper->SetDataName(UnicodeToStdString(dataName));
    wrapper->SetCacheConfiguePath(configPath);
    if (m_VXLayer3Ds)
        m_VXLayer3Ds->AddWrapper(wrapper);
}

void VXScene::AddDownloadedData(const PltxUnicodeString& layerName,
                                const PltxUnicodeString& dataName,
                                const PltxUnicodeString& server,
                                const PltxUnicodeString& remotePath,
                                int layerType,
                                const PltxUnicodeString& entryXml)
{
    if (!m_pQZScene3D)
        return;
    const PltxUnicodeString configPath =
        remotePath.IsEmpty() ? PltxUnicodeString()
                             : VXSupportTools::GetServiceFileCachePath(server, remotePath, true);
    // A cached configuration stays: the download replaces it once the new one arrived whole.
    if (layerType == kVectorType && !configPath.IsEmpty() && QZFile::IsExist(configPath))
        VXSupportTools::DownloadUpdateTileInfo(server, dataName, configPath);

    PltxUnicodeString url = QZGeoSpatialDownloadRequest::UrlGetDataConfig(
        server, dataName, PltxUnicodeString(), PltxUnicodeString(), 1.0);
    if (layerType == kTerrainType)
        url = AddTerrainPlaceholder(layerName, dataName, url, entryXml);
    else
        url = AddLayerPlaceholder(layerName, dataName, url, configPath, layerType, entryXml);
    if (configPath.IsEmpty())
    {
        QZ_LOG(400, PltxUnicodeString("no configuration to load for ") + layerName);
        return;
    }

    {
        QZR::QZMutexLocker lock(m_loadMutex);
        std::vector<PltxUnicodeString>& names = m_mapConfigueNames[configPath];
        if (std::find(names.begin(), names.end(), layerName) == names.end())
            names.push_back(layerName);
        if (m_nConfigueDownType != 0)
            m_mapPendingConfigues[configPath] = url;
    }
    if (m_nConfigueDownType == 0)
        QueueDownload(url, configPath);
}

PltxUnicodeString VXScene::AddLayerPlaceholder(const PltxUnicodeString& layerName,
                                               const PltxUnicodeString& dataName,
                                               const PltxUnicodeString& url,
                                               const PltxUnicodeString& configPath,
                                               int layerType,
                                               const PltxUnicodeString& entryXml)
{
    QZR::QZLayer3Ds* layers = m_pQZScene3D->GetLayer3Ds();
    PltxUnicodeString address = url;
    int kind = 0;
    switch (layerType)
    {
    case VXSupportTools::VXLayer3DImageFile:
        address += PltxUnicodeString(u"&fileExtension=") + g_strFileExtensionParam;
        kind = VXSupportTools::VXLayer3DImageFile;
        break;
    case VXSupportTools::VXLayer3DKML:
    case VXSupportTools::VXLayer3DKMZ:
        kind = VXSupportTools::VXLayer3DKML;
        break;
    case VXSupportTools::VXLayer3DVector:
        kind = VXSupportTools::VXLayer3DVector;
        break;
    case VXSupportTools::VXLayer3DVolumeFile:
        address += PltxUnicodeString(u"&fileExtension=") + g_strVolumeExt;
        kind = VXSupportTools::VXLayer3DVolumeFile;
        break;
    default:
        return url;
    }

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
        layer->FromXML(entryXml, 0);
        if (!layers->InsertLayer(layer.get(), 0))
            return address;
        placeholder = layer.release();
    }
    auto wrapper = boost::make_shared<VXLayer3D>();
    wrapper->SetOwnership(false);
    wrapper->SetQZLayer3D(placeholder);
    wrapper->SetDataName(UnicodeToStdString(dataName));
    wrapper->SetCacheConfiguePath(configPath);
    if (m_VXLayer3Ds)
        m_VXLayer3Ds->AddWrapper(wrapper);
    return address;
}

PltxUnicodeString VXScene::AddTerrainPlaceholder(const PltxUnicodeString& layerName,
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

bool VXScene::QueueDownload(const PltxUnicodeString& url, const PltxUnicodeString& path)
{
    QZR::QZDownloadQueue* queue = GetDownloadQueue();
    if (!queue)
        return false;
    QZGeoSpatialDownloadRequest request(url, path);
    // The completion loads it for this opening only, the way it was asked for.
    request.SetUserData(m_nOpenSerial);
    request.SetKind(m_nConfigueDownType);
    return queue->Add(request, nullptr, PltxUnicodeString(), true);
}

void VXScene::OnDownloadQueueComplete(PLTX::PltxArray<QZGeoSpatialDownloadRequest>& finished,
                                      uint64_t userValue)
{
    if (userValue == 0)
        return;
    boost::shared_ptr<VXScene> scene;
    {
        SceneRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        const auto it = registry.scenes.find(userValue);
        if (it != registry.scenes.end())
            scene = it->second.lock();
    }
    if (scene)
        scene->CompleteDownloads(finished);
}

void VXScene::CompleteDownloads(PLTX::PltxArray<QZGeoSpatialDownloadRequest>& finished)
{
    for (QZGeoSpatialDownloadRequest& request : finished)
    {
        ConfigueLoad load;
        load.openSerial = request.GetUserData();
        load.downType = request.GetKind();
        load.success = request.GetSuccess();
        if (load.downType == 0)
        {
            load.configPath = request.GetLocalFile();
            load.url = request.GetURL();
            LoadLocalCacheConfig(load);
            continue;
        }

        // An archive of every configuration (type 1), or the cached ones (type 2): every
        // pending configuration of the opening is loaded.
        std::map<PltxUnicodeString, PltxUnicodeString> pending;
        {
            QZR::QZMutexLocker lock(m_loadMutex);
            if (load.openSerial == m_nOpenSerial)
                pending = m_mapPendingConfigues;
        }
        if (load.downType == 1)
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
        else
        {
            load.success = true;
        }
        for (const auto& [configPath, url] : pending)
        {
            load.configPath = configPath;
            load.url = url;
            LoadLocalCacheConfig(load);
        }
    }
}

void VXScene::LoadLocalCacheConfig(const ConfigueLoad& load)
{
    QZR::QZMutexLocker lock(m_loadMutex);
    if (load.openSerial != m_nOpenSerial || !load.success)
        return;
    PltxUnicodeString configPath = load.configPath;
    std::vector<PltxUnicodeString> names;
    if (const auto it = m_mapConfigueNames.find(configPath); it != m_mapConfigueNames.end())
        names = it->second;

    if (load.downType == 1)
    {
        // The archive unpacked beside itself; a ".gci" may come as its ".gci3d" form.
        const PltxUnicodeString folder = QZFile::GetDir(load.archivePath);
        PltxUnicodeString source = folder + QZFile::GetName(configPath);
        bool copied = QZFile::IsExist(source) && QZFile::Copy(source, configPath, true);
        if (!copied && QZFile::GetExt(configPath).CompareNoCase(g_strImageCacheExt) == 0)
        {
            source = folder + QZFile::GetTitle(configPath) + g_strImageCache3DExt;
            copied = QZFile::IsExist(source) && QZFile::Copy(source, configPath, true);
        }
        QZFile::Delete(source);
        if (!copied)
            return;
    }
    else if (load.downType == 2 &&
             QZFile::GetExt(configPath).CompareNoCase(g_strImageCacheExt) == 0 &&
             !QZFile::IsExist(configPath))
    {
        configPath = QZFile::ChangeExt(configPath, g_strImageCache3DExt);
        if (!QZFile::IsExist(configPath))
            return;
    }

    int layerType = 0;
    if (QZFile::GetExt(configPath).CompareNoCase(g_strImageCacheExt) == 0)
    {
        QZMarkup markup;
        if (!markup.Load(configPath) || !markup.FindElem())
            return;
        markup.SetEncoding(markup.GetEncoding());
        layerType = VXSupportTools::VXLayer3DImageFile;
        if (SceneDocument::ReadConfigueVersion(markup, 1.0f) < kImageCacheVersion)
        {
            // An image cache of old: it moves to the ".gci3d" name, the old file going only
            // once the new one is written.
            const PltxUnicodeString moved = QZFile::ChangeExt(configPath, g_strImageCache3DExt);
            if (!markup.Save(moved))
                return;
            QZFile::Delete(configPath);
            configPath = moved;
        }
    }
    else
    {
        layerType = GetDataKindByExtension(QZFile::GetExt(configPath));
    }
    if (names.empty())
        names.push_back(QZFile::GetTitle(configPath));

    const std::optional<PltxUnicodeString> service =
        SceneDocument::ServiceOfConfigueURL(load.url, FolderNameOf(configPath));
    if (!service)
    {
        QZ_LOG(400, PltxUnicodeString("a configuration address names no service: ") + configPath);
        return;
    }
    if (!QZFile::IsExist(configPath))
        return;

    PltxUnicodeString key;
    bool staleKey = false;
    if (layerType == VXSupportTools::VXLayer3DImageFile || layerType == kVectorType ||
        layerType == kTerrainType || layerType == VXSupportTools::VXLayer3DVolumeFile)
    {
        key = CacheAccessKeyOf(*service);
        if (key.IsEmpty())
            return;
        if (load.downType != 2)
            RewriteCacheConfig(configPath, *service);
        if (VXSupportTools::GetCacheFileStatus(configPath, key) == kStaleKeyStatus)
        {
            staleKey = true;
            VXSupportTools::DeleteCacheData(QZFile::GetDir(configPath));
        }
    }
    if (!m_pQZScene3D)
        return;

    if (layerType != kTerrainType)
    {
        QZR::QZLayer3Ds* layers = m_pQZScene3D->GetLayer3Ds();
        QZR::SyncLayer3Ds sync(layers);
        for (const PltxUnicodeString& name : names)
        {
            QZR::QZLayer3D* layer = layers->GetLayer(name);
            if (!layer)
                continue;
            const PltxUnicodeString caption = layer->GetCaption();
            if (!layer->Open(configPath, key))
                QZ_LOG(400, PltxUnicodeString("a placeholder layer did not open ") + configPath);
            layer->SetName(name);
            if (layer->GetCaption() != caption)
                layer->SetCaption(caption);
            if (layer->GetType() != kKmlType && !staleKey)
            {
                const PltxUnicodeString fresh =
                    VXSupportTools::RefreshCacheAccessKey(*service, key);
                if (!fresh.IsEmpty())
                    layer->SetAccessKey(fresh);
            }
        }
        if (QZR::QZMathEngine::m_msSceneType.load() == kPlaneSceneType)
            m_pQZScene3D->ResetGlobalRect();
        return;
    }

    bool retype = false;
    {
        QZMarkup markup;
        PltxUnicodeString extentName;
        if (markup.Load(configPath) && markup.FindElem() &&
            SceneDocument::IsCacheConfigueRoot(markup.GetTagName()) &&
            ReadChild(markup, u"ovl:FileExtentName", extentName))
        {
            retype = extentName.CompareNoCase(PltxUnicodeString(u"Terrain")) == 0 ||
                     extentName.CompareNoCase(PltxUnicodeString(u"Terrainz")) == 0;
        }
    }
    QZR::QZTerrainManager* manager = m_pQZScene3D->GetTerrainManager();
    QZR::SyncTerrainManager sync(manager);
    for (const PltxUnicodeString& name : names)
    {
        QZR::QZTerrainAccessor* accessor = nullptr;
        for (int i = 0; i < manager->GetAccessorCount() && !accessor; ++i)
        {
            if (manager->GetAccessorAt(i)->GetName().CompareNoCase(name) != 0)
                continue;
            accessor = manager->GetAccessorAt(i);
            if (retype)
                manager->SetTerrainType(i, kPlainTerrainType);
        }
        if (!accessor)
            continue;
        const PltxUnicodeString caption = accessor->GetCaption();
        if (!accessor->Open(configPath, key))
            QZ_LOG(400, PltxUnicodeString("a terrain placeholder did not open ") + configPath);
        accessor->SetName(name);
        accessor->SetCaption(caption);
        ResetTerrain();
        if (!staleKey)
        {
            const PltxUnicodeString fresh = VXSupportTools::RefreshCacheAccessKey(*service, key);
            if (!fresh.IsEmpty() && !accessor->SetAccessKey(fresh))
                LogCode(u"EAb001", name);
        }
    }
    if (QZR::QZMathEngine::m_msSceneType.load() == kPlaneSceneType)
        m_pQZScene3D->ResetGlobalRect();
}

bool VXScene::RewriteCacheConfig(const PltxUnicodeString& path, const PltxUnicodeString& service)
{
    QZMarkup markup;
    if (!markup.Load(path))
        return false;
    markup.SetEncoding(markup.GetEncoding());
    if (!SceneDocument::RewriteCacheConfigue(
            markup, GetDataKindByExtension(QZFile::GetExt(path)), service))
        return false;
    return markup.Save(path);
}

int VXScene::GetDataKindByExtension(const PltxUnicodeString& extension)
{
    return SceneDocument::DataKindByExtension(extension);
}
