/*
 * Exposes one engine scene to the page as a script object and routes its properties and methods to
 * the engine's scene, camera, render parameters and global grid. SetQZScene3D sets the engine
 * scene pointer and Detach clears it; while it is null nearly every call returns its failure value
 * and changes nothing. Opening and closing go through a SceneLoader, which is told whether the
 * scene is attached so that a background load stops reading the pointer once it goes away. Camera,
 * layers, fly manager, stereo, sun, scene option and splitter wrappers are kept once made, while
 * atmosphere, global image and underground are made on every read. Attach must run before the
 * layer and terrain collections exist.
 */
#include "VXScene.h"

#include "Base/EngineCodes.h"
#include "Base/SceneLink.h"
#include "Camera/VXCamera.h"
#include "Camera/VXFlyManager.h"
#include "Camera/VXFlyingOperator.h"
#include "Conversions.h"
#include "Disk/CachePaths.h"
#include "Disk/ExportFolder.h"
#include "Geometry/VXGeometry.h"
#include "Geometry/VXPoint2D.h"
#include "Geometry/VXPoint3D.h"
#include "Geometry/VXRectangle2D.h"
#include "GlobalConstants.h"
#include "Layers/VXLayer3D.h"
#include "Layers/VXLayer3DOSGBFile.h"
#include "Layers/VXLayer3Ds.h"
#include "Layers/VXScreenLayer3D.h"
#include "Layers/VXTerrainLayer.h"
#include "Layers/VXTerrainLayers.h"
#include "Layers/VXTrackingLayer3D.h"
#include "Scene/SceneLoader.h"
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
#include <KoFileParser/QZFileParseToolkit.h>
#include <KoGeometry/QZGeometry.h>
#include <KoGeometry3D/QZGeoModel.h>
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
#include <memory>
#include <mutex>
#include <optional>

using PLTX::PltxUnicodeString;
using QZR::QZFile;
using QZR::QZGeoSpatialDownloadRequest;
using QZR::QZMarkup;

namespace
{
using EngineCodes::kDegreesToRadians;
using EngineCodes::kEarthRadius;
using EngineCodes::kRadiansToDegrees;

// The longitude taken into 0 to 360 as adding or subtracting whole turns would: below 0 whole
// turns are added until it is 0 or more, above 360 they are taken off until it is 360 or less.
double wrapLongitude(double longitude)
{
    // For example -30 gives 330, -360 gives 0, 370 gives 10 and 720 gives 360; values already
    // within 0 to 360 pass through unchanged.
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

} // namespace

// The loader is built together with this object, so it exists before Attach or SetQZScene3D is
// ever called.
VXScene::VXScene()
    : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>"),
      m_loader(boost::make_shared<SceneLoader>(*this))
{
    using S = VXScene;
    using E = QZR::QZCameraWorld;
    // Each entry binds a page name to a getter, setter or method. The Read and Write entries name
    // members of the engine camera; all the others name this class's own methods.
    registerClassMembers<S>(
        [](auto& r)
        {
            // Name and collections.
            r.GetSet("Name", &S::GetName, &S::SetName);
            r.Get("TrackingLayer3D", &S::GetTrackingLayer3D);
            r.Get("ScreenLayer3D", &S::GetScreenLayer3D);
            r.Get("TerrainLayers", &S::GetTerrainLayers);
            r.Get("FlyingOperator", &S::GetFlyingOperator);
            r.Get("Layer3Ds", &S::GetLayer3Ds);
            // Cameras, scene parts and view.
            r.GetSet("Camera", &S::GetCamera, &S::SetCamera);
            r.Get("Atmosphere", &S::GetAtmosphere);
            r.GetSet("FirstPersonCamera", &S::GetFirstPersonCamera, &S::SetFirstPersonCamera);
            r.GetSet("TerrainExaggeration", &S::GetTerrainExaggeration, &S::SetTerrainExaggeration);
            r.Get("CurrentScale", &S::GetCurrentScale);
            r.Get("ViewWndWidth", &S::GetViewWndWidth);
            r.Get("ViewWndHeight", &S::GetViewWndHeight);
            r.Get("FlyManager", &S::GetFlyManager);
            r.GetSet("AutoLockOffset", &S::GetAutoLockOffset, &S::SetAutoLockOffset);
            r.GetSet("Bounds", &S::GetBounds, &S::SetBounds);
            r.GetSet("IsFirstPersonView", &S::IsFirstPersonView, &S::SetFirstPersonView);
            r.GetSet("Fov", &S::GetFov, &S::SetFov);
            r.Get("GlobalImage", &S::GetGlobalImage);
            r.Get("Underground", &S::GetUnderground);
            r.Get("Stereo", &S::GetStereo);
            r.Get("Sun", &S::GetSun);
            r.Get("SceneOption", &S::GetSceneOption);
            // "CollisionDetection".
            r.GetSet("CollisionDetection",
                     &S::Read<&E::GetIndoorColliDetection>,
                     &S::Write<&E::SetIndoorColliDetection>);
            // This is read from the camera directly but written through
            // SetCollisionDistanceThreshold, which drops distances that are not above zero.
            r.GetSet("CollisionDistanceThreshold",
                     &S::Read<&E::GetIndoorColliDistance>,
                     &S::SetCollisionDistanceThreshold);
            r.GetSet("WalkingMode", &S::Read<&E::GetWalkingMode>, &S::Write<&E::SetWalkingMode>);
            r.GetSet("MultiViewportMode", &S::GetMultiViewportMode, &S::SetMultiViewportMode);
            // Like the collision distance, both clip distances are read from the camera but
            // written through setters that check the value and then update the camera.
            r.GetSet(
                "CameraNearClipDistance", &S::Read<&E::GetNearDist>, &S::SetCameraNearClipDistance);
            r.GetSet(
                "CameraFarClipDistance", &S::Read<&E::GetFarDist>, &S::SetCameraFarClipDistance);
            // Drawing and opening.
            r.Method("Refresh", &S::Refresh);
            r.Method("ViewEntire", &S::ViewEntire);
            r.Method("Close", &S::Close);
            r.Method("Open", &S::Open);
            r.Method("SetRefreshRaster", &S::SetRefreshRaster);
            r.Method("ResetTerrain", &S::ResetTerrain);
            r.Method("GetAverageFPS", &S::GetAverageFPS);
            // "GetViewProjectMatrixState": whether the camera's matrices are up to date.
            r.Method("GetViewProjectMatrixState", &S::Read<&E::GetViewProjectMatrixState>);
            // Measuring, following and export.
            r.Method("GetHeight", &S::GetHeight);
            r.Method("GetAltitude", &S::GetAltitude);
            r.Method("SetAutoLockTarget", &S::SetAutoLockTarget);
            r.Method("UnLockTarget", &S::UnLockTarget);
            r.Method("OutputSceneToFile", &S::OutputSceneToFile);
            r.Method("SetConfigueDownType", &S::SetConfigueDownType);
            // Splitters.
            r.Method("GetSplitter", &S::GetSplitter);
            r.Method("AddSplitter", &S::AddSplitter);
            r.Method("RemoveSplitter", &S::RemoveSplitter);
            r.Method("SplitterCount", &S::SplitterCount);
            r.Method("ComputeSphericalDistance", &S::ComputeSphericalDistance);
        });
}

VXScene::~VXScene()
{
    // The loader may outlive this object while its queue's completion holds it.
    m_loader->SetAttached(false);
}

// Detach runs first, so the loader is already marked detached and the collections and fly manager
// are unbound before the queue stops.
void VXScene::shutdown()
{
    Detach();
    m_loader->StopQueue();
}

// Relies on shared_from_this, so this object must already be held by a shared pointer. Each
// collection is made once; a second Attach only hands the same collections to the loader again.
void VXScene::Attach()
{
    if (!m_VXTerrainLayers)
    {
        m_VXTerrainLayers = boost::make_shared<VXTerrainLayers>();
        m_VXTerrainLayers->SetScene(SceneLink(shared_from_this()));
    }
    if (!m_VXLayer3Ds)
    {
        m_VXLayer3Ds = boost::make_shared<VXLayer3Ds>();
        m_VXLayer3Ds->SetScene(SceneLink(shared_from_this()));
    }
    m_loader->SetCollections(m_VXLayer3Ds, m_VXTerrainLayers);
}

void VXScene::SetQZScene3D(QZR::QZScene3D* scene)
{
    // A load in the background reads the pointer only while the loader is attached.
    m_loader->SetAttached(false);
    m_pQZScene3D = scene;
    // Only a non-null pointer attaches the loader again, so passing null leaves it detached.
    m_loader->SetAttached(scene != nullptr);
}

// Cuts every link to the engine: the loader is marked detached, both collections get an empty
// scene link, the fly manager is unbound and the auto-lock target is released. Kept wrappers such
// as the camera stay, but their next read finds no engine.
void VXScene::Detach()
{
    SetQZScene3D(nullptr);
    m_pSceneEditorWnd = nullptr;
    if (m_VXLayer3Ds)
        m_VXLayer3Ds->SetScene(SceneLink());
    if (m_VXTerrainLayers)
        m_VXTerrainLayers->SetScene(SceneLink());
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
    return m_loader->GetDownloadQueue();
}

int VXScene::GetConfigueDownType() const
{
    return static_cast<int>(m_loader->GetDownType());
}

bool VXScene::IsZippedSceneServer() const
{
    return m_loader->IsZippedSceneServer();
}

std::map<PltxUnicodeString, PltxUnicodeString> VXScene::GetPendingConfigues() const
{
    return m_loader->GetPendingConfigues();
}

// Null when detached, or when the scene has no camera by that name.
QZR::QZCameraWorld* VXScene::GetQZCamera() const
{
    return m_pQZScene3D ? m_pQZScene3D->GetCamera(u"Camera") : nullptr;
}

// Null unless both the scene and its render parameters exist.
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

// Made on the first read while attached and given the server address of the last Open; Open keeps
// that address current from then on.
boost::shared_ptr<VXTrackingLayer3D> VXScene::GetTrackingLayer3D()
{
    if (!m_pQZScene3D)
        return {};
    if (!m_VXTrackingLayer3D)
    {
        m_VXTrackingLayer3D = boost::make_shared<VXTrackingLayer3D>(SceneLink(shared_from_this()));
        m_VXTrackingLayer3D->SetServerAddress(m_lastServerAddress);
    }
    return m_VXTrackingLayer3D;
}

boost::shared_ptr<VXScreenLayer3D> VXScene::GetScreenLayer3D()
{
    if (!m_pQZScene3D)
        return {};
    if (!m_VXScreenLayer3D)
        m_VXScreenLayer3D = boost::make_shared<VXScreenLayer3D>(SceneLink(shared_from_this()));
    return m_VXScreenLayer3D;
}

// Null until Attach has run, and returned even while detached.
boost::shared_ptr<VXTerrainLayers> VXScene::GetTerrainLayers() const
{
    return m_VXTerrainLayers;
}

// Like the screen layer, made on the first attached read and kept afterwards, and Detach leaves it
// in place.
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

// One camera object is kept and refilled from the engine on every read, then turned into degrees
// for the scene's type. A page holding an earlier result therefore sees it change on the next
// read.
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

// The page's object becomes the kept one, so later reads refill that same object. A copy of its
// state is turned into radians, which leaves the page's values in degrees.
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
    // A new wrapper on every read, all of them over the same atmosphere; the global image and
    // underground getters below work the same way.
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
    // The first-person state keeps its height in the second altitude, and the page sees that
    // height as the altitude; SetFirstPersonCamera copies it back the other way.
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
    // The engine's scale becomes its denominator: 0.0005 gives 2000. Zero or a negative value
    // passes through unchanged, and a missing scale gives 0.
    return value > 0.0 ? 1.0 / value : value;
}

int VXScene::GetViewWndWidth() const
{
    const QZR::QZRenderTarget* target = m_pQZScene3D ? m_pQZScene3D->GetRenderTarget() : nullptr;
    // -1 when detached, or when the scene has no render target.
    return target ? target->GetWidth() : -1;
}

int VXScene::GetViewWndHeight() const
{
    const QZR::QZRenderTarget* target = m_pQZScene3D ? m_pQZScene3D->GetRenderTarget() : nullptr;
    return target ? target->GetHeight() : -1;
}

// Made once and bound to the engine scene of that moment. Detach unbinds it, and this getter does
// not bind an existing one again.
boost::shared_ptr<VXFlyManager> VXScene::GetFlyManager()
{
    if (!m_pQZScene3D)
        return {};
    if (!m_VXFlyManager)
    {
        m_VXFlyManager = boost::make_shared<VXFlyManager>();
        m_VXFlyManager->SetPageOrigin(m_pageOrigin);
        m_VXFlyManager->BindScene(m_pQZScene3D);
    }
    return m_VXFlyManager;
}

boost::shared_ptr<VXPoint3D> VXScene::GetAutoLockOffset() const
{
    if (!m_pQZScene3D)
        return {};
    const QZR::QZVector3d offset = m_pQZScene3D->GetTrackOffset();
    // A new point holding a copy of the tracking offset on every read.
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
    // The engine takes the rectangle in the order left, bottom, right, top.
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
    // The camera works in radians, while the page sees degrees both ways.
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
    // Unlike the atmosphere and global image wrappers, stereo, sun and scene option are made once
    // and kept.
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

void VXScene::SetCollisionDistanceThreshold(double distance)
{
    QZR::QZCameraWorld* camera = GetQZCamera();
    // Zero, negative and NaN distances are all ignored, since each of them fails the check against
    // 0.
    if (camera && distance > 0.0)
        camera->SetIndoorColliDistance(distance);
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

void VXScene::SetCameraNearClipDistance(double distance)
{
    QZR::QZCameraWorld* camera = GetQZCamera();
    // Ignores a missing camera, infinite or NaN values and anything below 1e-10; Update is called
    // only after an accepted change.
    if (!camera || !std::isfinite(distance) || distance < 1e-10)
        return;
    camera->SetNearDist(distance);
    camera->Update();
}

void VXScene::SetCameraFarClipDistance(double distance)
{
    QZR::QZCameraWorld* camera = GetQZCamera();
    // A far distance below the current near distance is also refused: with near at 0.5, a far of
    // 0.4 is dropped while 0.5 is kept.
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
    // What was queued for the scene closed now stays out of the next one.
    m_loader->Forget();
    // The loader forgets its queue even when the scene is detached; everything after this point
    // needs the engine scene.
    if (!m_pQZScene3D)
        return;
    m_pQZScene3D->Reset();
    m_pQZScene3D->SetDrawMode(1);
    m_pQZScene3D->SetName(PltxUnicodeString());
    if (QZR::QZLatLongGrid* grid = m_pQZScene3D->GetLatLongGrid())
        grid->SetVisible(false);
    // Layers are removed after the engine reset and before the final Refresh, which draws the
    // emptied scene.
    if (m_VXLayer3Ds)
        m_VXLayer3Ds->RemoveAll();
    // The terrain collection empties itself through its script method.
    if (m_VXTerrainLayers && m_VXTerrainLayers->HasMethod("RemoveAll"))
        m_VXTerrainLayers->Invoke("RemoveAll", FB::VariantList{});
    Refresh();
}

bool VXScene::Open(const std::string& server, const std::string& sceneName)
{
    // The address is stored and handed to the tracking layer before the attach check, so it is
    // kept even when Open fails on a detached scene.
    m_lastServerAddress = StdStringToUnicode(server);
    if (m_VXTrackingLayer3D)
        m_VXTrackingLayer3D->SetServerAddress(m_lastServerAddress);
    if (!m_pQZScene3D)
    {
        QZ_LOG(400, PltxUnicodeString("Open: the scene is detached"));
        return false;
    }
    PltxUnicodeString serverText = StdStringToUnicode(server);
    PltxUnicodeString sceneText = StdStringToUnicode(sceneName);
    // White space around both texts is trimmed before the loader opens, and the loader's answer is
    // Open's result.
    serverText.Trim();
    sceneText.Trim();
    return m_loader->Open(*this, serverText, sceneText);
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

double VXScene::GetHeight(double longitude, double latitude) const
{
    if (!m_pQZScene3D)
        return 0.0;
    // Degrees from the page become radians for the engine; a detached scene gives 0.
    return m_pQZScene3D->GetHeight(
        longitude * kDegreesToRadians, latitude * kDegreesToRadians, true);
}

double VXScene::GetAltitude(double longitude, double latitude) const
{
    const QZR::QZGlobalGrid* grid = GetQZGlobalGrid();
    // Stays 0 when there is no grid, or when the grid leaves the value as it was.
    double altitude = 0.0;
    if (grid)
        grid->GetTerrainAltitude(
            longitude * kDegreesToRadians, latitude * kDegreesToRadians, altitude);
    return altitude;
}

// A wrapper without an engine geometry clears tracking, as UnLockTarget does. A geometry of any
// type other than a model is refused and nothing changes. The wrapper is held only while its
// geometry is tracked.
void VXScene::SetAutoLockTarget(const boost::shared_ptr<VXGeometry>& model)
{
    if (!m_pQZScene3D || !model)
        return;
    QZR::QZGeometry* geometry = model->GetQZGeometry();
    if (geometry && geometry->GetType() != QZR::QZGeoModel::kType)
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
    // The lambda writes the picture to the temporary path it is given, and on failure puts the
    // reason in why. A null params leaves why as MakePictureExport left it.
    return WriteExportFile(
        m_pageOrigin,
        "OutputSceneToFile",
        path,
        [&](const PltxUnicodeString& file,
            const PltxUnicodeString& temporary,
            PltxUnicodeString& why)
        {
            // Both holders release what they hold on every way out.
            EngineHolder<QZR::QZExchangeParams> params(MakePictureExport(exportType, file, why));
            if (!params)
                return false;
            params->SetFilePathName(temporary);
            // The front or back buffer, as asked, is held only for this one save.
            EngineHolder<QZR::QZImageData> image(m_pQZScene3D->GetBufferData(backBuffer));
            if (!image)
            {
                why = "the scene gave no image";
                return false;
            }
            if (QZR::QZFileParseToolkit::SaveImageData(
                    params.Get(), image.Get(), false, PLTX::PltxRect2D()))
                return true;
            why = QZR::QZFileParseToolkit::GetLastFailure();
            return false;
        });
}

void VXScene::SetConfigueDownType(int type)
{
    // Only 0, 1 and 2 are accepted; any other value is logged and the loader keeps its current
    // type.
    if (type < 0 || type > 2)
    {
        QZ_LOG(400,
               PltxUnicodeString().Format("SetConfigueDownType: %d is no download type", type));
        return;
    }
    m_loader->SetDownType(static_cast<ConfigueDownType>(type));
}

boost::shared_ptr<VXSplitter> VXScene::GetSplitter(const std::string& name) const
{
    if (!m_pQZScene3D)
        return {};
    // Only splitters added through this object are found here.
    auto it = m_mapSplitters.find(StdStringToUnicode(name));
    return it == m_mapSplitters.end() ? boost::shared_ptr<VXSplitter>() : it->second;
}

boost::shared_ptr<VXSplitter> VXScene::AddSplitter(const std::string& name)
{
    if (!m_pQZScene3D)
        return {};
    const PltxUnicodeString key = StdStringToUnicode(name);
    // The engine makes the splitter first; only after it succeeds is a wrapper made and stored
    // under the name.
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
    // The stored wrapper is cleared before it is erased. The engine is asked to remove the
    // splitter whether or not a wrapper was stored, and its answer is the result.
    if (it != m_mapSplitters.end())
    {
        it->second->Clear();
        m_mapSplitters.erase(it);
    }
    return m_pQZScene3D->RemoveSplitter(key);
}

int VXScene::SplitterCount() const
{
    // Counts the engine's splitters, not the stored wrappers.
    return m_pQZScene3D ? static_cast<int>(m_pQZScene3D->GetAllSplitters().size()) : 0;
}

double VXScene::ComputeSphericalDistance(const boost::shared_ptr<VXPoint2D>& first,
                                         const boost::shared_ptr<VXPoint2D>& second) const
{
    // Gives -1 when detached, when a point is missing, or when any coordinate is NaN or infinite.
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
    // Longitudes are wrapped into 0 to 360 first, so -30 and 330 give the same value, and
    // latitudes go in as given. The engine's spherical distance is then multiplied by
    // kEarthRadius.
    const double longitude1 = QZMathEngine::DegreesToRadians(wrapLongitude(first->GetX()));
    const double latitude1 = QZMathEngine::DegreesToRadians(first->GetY());
    const double longitude2 = QZMathEngine::DegreesToRadians(wrapLongitude(second->GetX()));
    const double latitude2 = QZMathEngine::DegreesToRadians(second->GetY());
    return QZMathEngine::SphericalDistanceCos(longitude1, latitude1, longitude2, latitude2) *
           kEarthRadius;
}
