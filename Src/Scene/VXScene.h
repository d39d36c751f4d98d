#pragma once

#include "Base/EngineRows.h"
#include "Base/PageOrigin.h"
#include "Base/SceneLink.h"
#include "Scene/OpeningScene.h"

#include <KoBase/PltxUnicodeString.h>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/APITypes.h>
#include <firebreath/JSAPIAuto.h>
#include <map>
#include <string>
#include <vector>

namespace QZR
{
class QZDownloadQueue;
class QZCameraWorld;
class QZGeoSpatialDownloadRequest;
class QZGlobalGrid;
class QZMarkup;
class QZScene3D;
class QZSceneEditorWnd;
} // namespace QZR

class VXAtmosphere;
class VXCamera;
class VXFlyManager;
class VXFlyingOperator;
class VXGeometry;
class VXGlobalImage;
class VXLayer3Ds;
class VXScreenLayer3D;
class VXTrackingLayer3D;
class VXPoint2D;
class VXPoint3D;
class VXRectangle2D;
class SceneLoader;
class VXSceneOption;
class VXSplitter;
class VXStereo;
class VXSun;
class VXTerrainLayers;
class VXUnderground;

/// The page's object for the one engine scene of a plug-in element, reached through the
/// control's "Scene" property: the scene's collections, its parts (camera, sun, stereo,
/// atmosphere, underground, global image, scene options, splitters), the flight objects and a
/// few measuring operations.
///
/// It owns no engine object: the control sets the engine scene and the editor window before
/// Attach, and Detach or shutdown clear them. The parts it hands out reach the engine scene
/// through this object, so once it is detached every part, like every call here, gives its
/// failure value (false, 0, -1, "" or null) and touches no engine object. Most object properties
/// give the same object on every read; "Atmosphere", "GlobalImage", "Underground", "Bounds" and
/// "AutoLockOffset" give a new one. Angles cross the script interface in degrees.
///
/// "Open" loads a server's scene document into the engine scene through the scene's loader
/// (SceneLoader), which adds some layers at once and makes placeholders for the others, whose
/// cache configurations it loads in the background.
class VXScene : public FB::JSAPIAuto,
                public SceneHost,
                public OpeningScene,
                public boost::enable_shared_from_this<VXScene>,
                public EngineRows<VXScene, QZR::QZCameraWorld>
{
public:
    VXScene();
    /// Stops and deletes the download queue when shutdown has not.
    ~VXScene() override;

    /// Detaches, and stops and deletes the download queue.
    void shutdown() override;

    /// Makes the terrain and 3D layer collections (when missing) and gives them the engine
    /// scene.
    void Attach();
    /// Forgets the engine scene and the editor window, takes the engine scene back from the
    /// collections and the flight manager, and lets the followed geometry go.
    void Detach();

    /// The engine scene; null before Attach and after Detach.
    QZR::QZScene3D* GetQZScene3D() const override { return m_pQZScene3D; }
    /// Sets the engine scene (not owned).
    void SetQZScene3D(QZR::QZScene3D* scene);
    /// The engine's editor window over the scene (owned by the control); null when detached.
    QZR::QZSceneEditorWnd* GetSceneEditorWnd() const override { return m_pSceneEditorWnd; }
    /// Sets the editor window (not owned).
    void SetSceneEditorWnd(QZR::QZSceneEditorWnd* window) { m_pSceneEditorWnd = window; }
    /// The origin of the page the scene's element is on, which the control gives before Attach:
    /// the scene's pictures, its flight manager's route files and its analyses' pictures go to
    /// that origin's folder of the exports folder. None until set: no local file is written.
    const PageOrigin& GetPageOrigin() const { return m_pageOrigin; }
    void SetPageOrigin(const PageOrigin& origin) { m_pageOrigin = origin; }

    /// Reads the supported model and image extensions from "sys.config" at path, or writes the
    /// file with the defaults when it is missing.
    void LoadSupportedDataTypes(const PLTX::PltxUnicodeString& path);
    /// Writes "sys.config" at path from the supported extensions.
    void WriteSupportedDataTypes(const PLTX::PltxUnicodeString& path);

    /// How layer configurations are downloaded: 0 one download each, 1 one archive of all, 2
    /// the local cache only; 0 until "SetConfigueDownType" sets another.
    int GetConfigueDownType() const;
    /// The scene's background download queue, made on first use; null while detached. Stopped
    /// and deleted by shutdown or when the object dies.
    QZR::QZDownloadQueue* GetDownloadQueue();
    /// True when the last scene document came from a server of plug-in version 7.1.2 or later,
    /// which gives it zipped (true until a document was downloaded).
    bool IsZippedSceneServer() const;
    /// The configurations waiting for the next completion of download types 1 and 2: local
    /// configuration path to configuration address, in path order.
    std::map<PLTX::PltxUnicodeString, PLTX::PltxUnicodeString> GetPendingConfigues() const;

    // Script properties.
    /// "Name": the engine scene's name; "" while detached.
    std::string GetName() const;
    void SetName(const std::string& name);
    /// "TrackingLayer3D": made on the first read; it gets the server address of the last
    /// "Open" of this object, and of every later one. Null while detached.
    boost::shared_ptr<VXTrackingLayer3D> GetTrackingLayer3D();
    /// "ScreenLayer3D": made on the first read; null while detached.
    boost::shared_ptr<VXScreenLayer3D> GetScreenLayer3D();
    /// "TerrainLayers": the terrain layer collection; null before Attach.
    boost::shared_ptr<VXTerrainLayers> GetTerrainLayers() const;
    /// "FlyingOperator": made on the first read.
    boost::shared_ptr<VXFlyingOperator> GetFlyingOperator();
    /// "Layer3Ds": the 3D layer collection; null before Attach.
    boost::shared_ptr<VXLayer3Ds> GetLayer3Ds() const;
    /// "Camera": the scene's camera object, filled from the engine camera "Camera" in degrees on
    /// every read. Setting keeps the page's object as the scene's camera object and moves the
    /// engine camera to a copy converted to radians; the page's object keeps its degrees.
    boost::shared_ptr<VXCamera> GetCamera();
    void SetCamera(const boost::shared_ptr<VXCamera>& camera);
    /// "Atmosphere": a new object on every read.
    boost::shared_ptr<VXAtmosphere> GetAtmosphere();
    /// "FirstPersonCamera": as "Camera" for the first-person viewpoint, whose altitude travels
    /// in the engine record's second altitude.
    boost::shared_ptr<VXCamera> GetFirstPersonCamera();
    void SetFirstPersonCamera(const boost::shared_ptr<VXCamera>& camera);
    /// "TerrainExaggeration": the factor terrain heights are drawn with.
    double GetTerrainExaggeration() const;
    void SetTerrainExaggeration(double scale);
    /// "CurrentScale": the denominator of the view's scale (1000 for 1:1000); the engine's
    /// value itself when it is 0 or less.
    double GetCurrentScale() const;
    /// "ViewWndWidth", "ViewWndHeight": size of the view in pixels; -1 without render target.
    int GetViewWndWidth() const;
    int GetViewWndHeight() const;
    /// "FlyManager": made on the first read, its engine flight manager bound to the scene.
    boost::shared_ptr<VXFlyManager> GetFlyManager();
    /// "AutoLockOffset": where the camera stays relative to the geometry it follows; a new point
    /// on every read.
    boost::shared_ptr<VXPoint3D> GetAutoLockOffset() const;
    void SetAutoLockOffset(const boost::shared_ptr<VXPoint3D>& offset);
    /// "Bounds": the view rectangle last set; a new rectangle on every read.
    boost::shared_ptr<VXRectangle2D> GetBounds() const;
    void SetBounds(const boost::shared_ptr<VXRectangle2D>& bounds);
    /// "IsFirstPersonView": always false; setting it is ignored.
    bool IsFirstPersonView() const;
    void SetFirstPersonView(bool firstPerson);
    /// "Fov": the camera's vertical field of view, in degrees.
    double GetFov() const;
    void SetFov(double fov);
    /// "GlobalImage", "Underground": a new object on every read.
    boost::shared_ptr<VXGlobalImage> GetGlobalImage();
    boost::shared_ptr<VXUnderground> GetUnderground();
    /// "Stereo", "Sun", "SceneOption": made on the first read.
    boost::shared_ptr<VXStereo> GetStereo();
    boost::shared_ptr<VXSun> GetSun();
    boost::shared_ptr<VXSceneOption> GetSceneOption();
    /// "CollisionDetection": whether the camera's indoor collision detection is on.
    /// "CollisionDistanceThreshold": in metres; values of 0 or less are ignored.
    void SetCollisionDistanceThreshold(double distance);
    /// "WalkingMode", "MultiViewportMode": the engine's codes, passed unchanged.
    int GetMultiViewportMode() const;
    void SetMultiViewportMode(int mode);
    /// "CameraNearClipDistance": in metres; a value that is negative, within 10^-10 of 0 or not
    /// finite is ignored.
    void SetCameraNearClipDistance(double distance);
    /// "CameraFarClipDistance": as the near distance, and also ignored below the near distance.
    void SetCameraFarClipDistance(double distance);

    // Script methods.
    /// "Refresh": draws the scene anew.
    void Refresh() override;
    /// "ViewEntire": shows the whole globe.
    void ViewEntire();
    /// "Close": empties the scene: resets it, sets draw mode 1 and an empty name, hides the
    /// grid, removes every layer and terrain layer and refreshes.
    void Close() override;
    /// "Open": opens the scene of the server (both trimmed) into the engine scene, closing the
    /// current one first; its layers and terrains appear and the background downloads start.
    /// False, with the current scene kept, when the document cannot be had (or while
    /// detached); false after closing when the engine refuses the document's settings or a
    /// layer entry has an unknown type. It moves no camera: "Camera" reads afterwards what it
    /// read before, on a new element longitude, latitude, altitude, heading and tilt 0; the page
    /// frames the scene with the "FlyingOperator" ("FlyToBounds", "FlyTo").
    bool Open(const std::string& server, const std::string& sceneName);
    /// "SetRefreshRaster": accepted and ignored.
    void SetRefreshRaster(bool refresh);
    /// "ResetTerrain": loads the terrain anew.
    void ResetTerrain();
    /// "GetAverageFPS": frames per second; 0 while detached.
    float GetAverageFPS() const;
    /// "GetHeight": the surface height, in metres, at the place (degrees).
    double GetHeight(double longitude, double latitude) const;
    /// "GetAltitude": the terrain's altitude, in metres, at the place (degrees); 0 without
    /// terrain.
    double GetAltitude(double longitude, double latitude) const;
    /// "SetAutoLockTarget": the camera follows the model (a geometry of type 1201); the scene
    /// keeps the model object while the engine follows its geometry.
    void SetAutoLockTarget(const boost::shared_ptr<VXGeometry>& model);
    /// "UnLockTarget": the camera follows nothing.
    void UnLockTarget();
    /// "OutputSceneToFile": writes the scene's image in the export format to the file, which
    /// must lie in the page's own folder of the cache root's "exports/" folder: a plain file name
    /// is put there, a path elsewhere is refused, and so is a picture extension (".png", ".jpg",
    /// ...) of another type than the export format, and a picture that would take the folder
    /// past the 100 MiB it holds at most or the whole exports folder past its 1 GiB. False, with
    /// one log record that begins with the call and the name as the page gave it, when refused
    /// or when the engine cannot export; nothing is written then.
    bool OutputSceneToFile(const std::string& path, int exportType, bool backBuffer);
    /// "SetConfigueDownType": how the scene downloads layer configurations from now on, one of
    /// the configuration download types 0, 1 and 2 (0 until set); another value changes nothing
    /// and is logged.
    void SetConfigueDownType(int type);
    /// "GetSplitter": the splitter object kept under the name; null when there is none.
    boost::shared_ptr<VXSplitter> GetSplitter(const std::string& name) const;
    /// "AddSplitter": a new splitter object over the engine splitter of that name (made when
    /// missing); the first object added under a name is the one the scene keeps. Null for an
    /// empty name.
    boost::shared_ptr<VXSplitter> AddSplitter(const std::string& name);
    /// "RemoveSplitter": clears and forgets the object kept under the name, then removes the
    /// engine splitter; the engine's answer.
    bool RemoveSplitter(const std::string& name);
    /// "SplitterCount": the number of engine splitters.
    int SplitterCount() const;
    /// "ComputeSphericalDistance": the great-circle distance, in metres on a sphere of radius
    /// 6378137, between two places (X longitude, Y latitude, in degrees; longitudes are taken
    /// into 0 to 360). -1 while detached, for a missing point or a coordinate that is not finite.
    double ComputeSphericalDistance(const boost::shared_ptr<VXPoint2D>& first,
                                    const boost::shared_ptr<VXPoint2D>& second) const;

    /// "GetViewProjectMatrixState": whether the camera's matrices are up to date.

private:
    /// The engine camera "Camera"; null while detached or when the scene has none.
    QZR::QZCameraWorld* GetQZCamera() const;
    /// The global grid of the scene's render parameters; null while detached.
    QZR::QZGlobalGrid* GetQZGlobalGrid() const;

    boost::shared_ptr<VXTerrainLayers> m_VXTerrainLayers;
    boost::shared_ptr<VXLayer3Ds> m_VXLayer3Ds;
    boost::shared_ptr<VXCamera> m_VXCamera;
    boost::shared_ptr<VXCamera> m_VXFirstPersonCamera;
    boost::shared_ptr<VXFlyingOperator> m_VXFlyingOperator;
    boost::shared_ptr<VXSceneOption> m_VXSceneOption;
    boost::shared_ptr<VXStereo> m_VXStereo;
    boost::shared_ptr<VXSun> m_VXSun;
    boost::shared_ptr<VXTrackingLayer3D> m_VXTrackingLayer3D;
    boost::shared_ptr<VXScreenLayer3D> m_VXScreenLayer3D;
    // The server address given to the last "Open", untrimmed; the tracking layer's symbol
    // libraries come from it.
    PLTX::PltxUnicodeString m_lastServerAddress;
    boost::shared_ptr<VXFlyManager> m_VXFlyManager;
    /// The model whose engine geometry the engine camera follows, kept so the geometry lives.
    boost::shared_ptr<VXGeometry> m_VXAutoLockTarget;
    /// Opens scene documents and loads configurations in the background.
    boost::shared_ptr<SceneLoader> m_loader;
    /// The engine scene (not owned); the loader reads it through this object while attached.
    QZR::QZScene3D* m_pQZScene3D = nullptr;
    QZR::QZSceneEditorWnd* m_pSceneEditorWnd = nullptr;
    std::map<PLTX::PltxUnicodeString, boost::shared_ptr<VXSplitter>> m_mapSplitters;
    PageOrigin m_pageOrigin;

    friend class EngineRows<VXScene, QZR::QZCameraWorld>;
    QZR::QZCameraWorld* GetEngine() const { return GetQZCamera(); }
};
