#pragma once

#include <KoBase/PltxRect2D.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <KoBase3D/QZVector3d.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include <windows.h>

namespace QZR
{
class QZAtmosphere;
class QZBubble;
class QZControlPlane;
class QZGeometry;
class QZGlobalImage;
class QZGlobalTINTerrain;
class QZImageData;
class QZOcean;
class QZProgressBar;
class QZScale;
class QZSplitter;
class QZStar3D;
class QZSunLight;
class QZUnderground;
class QZCameraWorld;
class QZFlyManager;
class QZGraphics3D;
class QZStatusBar;
class QZTrackingLayer3D;
class QZScreenLayer3D;
class QZLatLongGrid;
class QZLayer3Ds;
class QZRenderParam;
class QZRenderTarget;
class QZTerrainLayer3Ds;
class QZTerrainManager;

/// How a scene draws in stereo (the engine's codes; any value is kept).
enum StereoMode : int
{
    StereoNone = 0,
    StereoAnaglyph = 1,
    StereoQuadBuffer = 2,
    StereoSideBySide = 3
};

/// Where a stereo scene puts the plane of zero parallax (the engine's codes; any value is kept).
enum ParallaxMode : int
{
    ParallaxPositive = 0,
    ParallaxNegative = 1
};

/// Function called when the user selects a geometry of the scene, with its id.
using QZGeometrySelected3DFunc = void (*)(uint64_t userValue, int id);
/// Function called on an event of a bubble (an engine bubble as a number, and the event type).
using QZBubbleEventFunc = void (*)(uint64_t userValue, int64_t bubble, int64_t eventType);

/// One engine scene, drawn into one window. The engine root makes and destroys scenes; the
/// scene owns its cameras, render target, render parameters, grid and layer collections.
class QZScene3D : public QZObject, public QZInstanceCounter<QZScene3D>
{
public:
    /// A scene on the window (made by QZRoot3D::CreateScene).
    explicit QZScene3D(HWND window);
    ~QZScene3D() override;

    /// The window the scene was made on.
    HWND GetWindow() const { return m_window; }

    /// Prepares the scene for drawing with the screen's logical DPI; the path names a scene file
    /// to start from ("" for none). True for DPI values above 0. Recorded in the call journal.
    bool InitializeScene(const PLTX::PltxUnicodeString& path, int dpiX, int dpiY);
    /// True once InitializeScene succeeded.
    bool IsInitialized() const { return m_initialized; }
    int GetDpiX() const { return m_dpiX; }
    int GetDpiY() const { return m_dpiY; }

    /// Makes the camera of that name; null when the scene already has one of that name or the
    /// name is empty. Recorded in the call journal.
    QZCameraWorld* CreateCamera(const PLTX::PltxUnicodeString& name);
    /// The camera of that name; null when there is none.
    QZCameraWorld* GetCamera(const PLTX::PltxUnicodeString& name) const;

    /// The flight manager bound to the scene (`QZFlyManager::SetScene`); null for none. The
    /// scene does not own it: a manager unbinds itself when it is deleted, and the scene unbinds
    /// its manager when the scene is deleted.
    QZFlyManager* GetFlyManager() const { return m_flyManager; }
    /// Called by `QZFlyManager::SetScene` only.
    void SetFlyManager(QZFlyManager* manager) { m_flyManager = manager; }

    QZRenderTarget* GetRenderTarget() const { return m_renderTarget.get(); }
    QZRenderParam* GetRenderParam() const { return m_renderParam.get(); }
    QZLatLongGrid* GetLatLongGrid() const { return m_latLongGrid.get(); }
    QZLayer3Ds* GetLayer3Ds() const { return m_layer3Ds.get(); }
    QZTerrainLayer3Ds* GetTerrainLayer3Ds() const { return m_terrainLayer3Ds.get(); }
    /// The terrains the scene draws; never null.
    QZTerrainManager* GetTerrainManager() const { return m_terrainManager.get(); }
    /// The scene's globe-wide TIN terrain; null while the test switch hides it.
    QZGlobalTINTerrain* GetGlobalTINTerrain() const;
    /// Test switch: while on, every scene answers that it has no global TIN terrain.
    static void SetGlobalTINTerrainMissing(bool missing);

    // The scene's own description.
    /// Reads the scene's own settings from a scene document cut before its layer lists: a
    /// well-formed document whose root is "ovl:Scene"; its "ovl:Name", when present, becomes the
    /// scene's name. False, with nothing changed, for any other text and while the test switch
    /// is on. `flag`, `version` and the texts are passed through. Recorded in the call journal;
    /// the text is kept for `GetLastXML` whether it reads or not.
    bool FromXML(const PLTX::PltxUnicodeString& xml,
                 bool flag,
                 int version,
                 const PLTX::PltxUnicodeString& text1,
                 const PLTX::PltxUnicodeString& text2);
    /// The text last given to FromXML; "" before.
    const PLTX::PltxUnicodeString& GetLastXML() const { return m_lastXML; }
    /// Makes every FromXML fail (true) or read again (false); for tests.
    static void SetFromXMLFails(bool fail);

    // Layers: where they keep their caches, and the extent of the whole scene.
    /// The folder below which layers made from URL parameters keep their caches (given to the
    /// layer collection); recorded in the call journal.
    void SetCacheDirectory(const PLTX::PltxUnicodeString& folder);
    PLTX::PltxUnicodeString GetCacheDirectory() const;
    /// Computes the scene's extent again from its layers; recorded in the call journal.
    void ResetGlobalRect();

    /// Installs the geometry-selected function (null for none); recorded in the call journal.
    void SetGeometrySelected3DFunc(QZGeometrySelected3DFunc func, uint64_t userValue);
    QZGeometrySelected3DFunc GetGeometrySelected3DFunc() const { return m_selectedFunc; }
    uint64_t GetGeometrySelected3DUserValue() const { return m_selectedUserValue; }
    /// The user selects the geometry id: calls the geometry-selected function on this thread.
    void SelectGeometry(int id);

    /// Installs the bubble-event function (null for none); recorded in the call journal.
    void SetBubbleEventFunc(QZBubbleEventFunc func, uint64_t userValue);
    QZBubbleEventFunc GetBubbleEventFunc() const { return m_bubbleFunc; }
    uint64_t GetBubbleEventUserValue() const { return m_bubbleUserValue; }

    // What the scene control reaches: selection, snapping, status bar, bubble events.
    /// True while the scene highlights the object under the mouse; false when made.
    bool IsDynamicSelection() const { return m_dynamicSelection.load(); }
    /// Recorded in the call journal.
    void SetDynamicSelection(bool dynamic);
    /// How picks snap to what is drawn (the engine's codes); 0 when made.
    int GetSnapMode() const { return m_snapMode.load(); }
    /// Recorded in the call journal.
    void SetSnapMode(int mode);
    /// The graphics device the scene draws with (its root's); null when it has none.
    QZGraphics3D* GetGraphics3D() const { return m_graphics; }
    void SetGraphics3D(QZGraphics3D* graphics) { m_graphics = graphics; }
    /// The status line drawn over the scene.
    QZStatusBar* GetStatusBar() const { return m_statusBar.get(); }
    /// The scene's own tracking layer, in no layer collection.
    QZTrackingLayer3D* GetTrackingLayer3D() const { return m_trackingLayer3D.get(); }
    /// The scene's own screen layer, in no layer collection.
    QZScreenLayer3D* GetScreenLayer3D() const { return m_screenLayer3D.get(); }
    /// Lets the user edit the tracking layer's geometries (true) or not; recorded in the call
    /// journal.
    void SetTrackingLayerEditable(bool editable);
    /// While true the engine draws every frame anew, whether anything changed or not; false
    /// when made.
    std::atomic<bool> m_bAlwaysUpdate{false};
    /// An event (engine code) of the bubble: calls the bubble-event function on this thread.
    void RaiseBubbleEvent(int64_t bubble, int64_t eventType);
    /// Number of bubbles the scene shows.
    int GetBubbleCount() const { return static_cast<int>(m_bubbles.size()); }
    /// The bubble at the position; null outside the list.
    QZBubble* GetBubble(int index) const;
    /// Appends the bubble, which the scene keeps from then on; its position, or -1 (nothing
    /// kept) for null or a bubble the scene holds already. Recorded in the call journal.
    int AddBubble(QZBubble* bubble);
    /// Puts the bubble before the one at index (at the end for the count), kept as by
    /// `AddBubble`; -1 (nothing kept) for an index outside 0 to the count, null or a bubble
    /// held already. Recorded in the call journal.
    int InsertBubble(int index, QZBubble* bubble);
    /// Deletes the bubble at the position, every bubble for -1; nothing for another position.
    /// Recorded in the call journal.
    void RemoveBubble(int index);

    // Scene settings, parts, stereo, view, splitters and export.
    const PLTX::PltxUnicodeString& GetName() const { return m_name; }
    /// Recorded in the call journal.
    void SetName(const PLTX::PltxUnicodeString& name);
    /// The scene's kind: 0 a globe (camera places in radians), 2 a plane (places in the scene's
    /// own units); 0 when made.
    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }

    QZSunLight* GetSunLight() const { return m_sunLight.get(); }
    QZAtmosphere* GetAtmosphere() const { return m_atmosphere.get(); }
    QZUnderground* GetUnderground() const { return m_underground.get(); }
    QZGlobalImage* GetGlobalImage() const { return m_globalImage.get(); }
    QZStar3D* GetStar3D() const { return m_star3D.get(); }
    QZControlPlane* GetControlPlane() const { return m_controlPlane.get(); }
    QZScale* GetScale() const { return m_scale.get(); }
    QZProgressBar* GetProgressbar() const { return m_progressBar.get(); }
    QZOcean* GetOcean() const { return m_ocean.get(); }

    /// Stereo drawing; off when made, with mode and parallax 0, separation 0.065 and angle 0.
    bool IsStereoEnable() const { return m_stereoEnable; }
    void SetStereoEnable(bool enable) { m_stereoEnable = enable; }
    StereoMode GetStereoMode() const { return m_stereoMode; }
    void SetStereoMode(StereoMode mode) { m_stereoMode = mode; }
    ParallaxMode GetParallaxMode() const { return m_parallaxMode; }
    void SetParallaxMode(ParallaxMode mode) { m_parallaxMode = mode; }
    double GetCameraSeparation() const { return m_cameraSeparation; }
    void SetCameraSeparation(double separation) { m_cameraSeparation = separation; }
    double GetCameraAngle() const { return m_cameraAngle; }
    void SetCameraAngle(double angle) { m_cameraAngle = angle; }

    /// The geometry the camera follows (not owned; null for none); recorded in the call journal.
    void SetTrackingGeometry(QZGeometry* geometry);
    QZGeometry* GetTrackingGeometry() const { return m_trackingGeometry; }
    /// Where the camera stays relative to the geometry it follows.
    void SetTrackOffset(const QZVector3d& offset) { m_trackOffset = offset; }
    QZVector3d GetTrackOffset() const { return m_trackOffset; }
    /// The part of the scene the view shows, by its left, bottom, right and top edges.
    void SetViewRect(double left, double bottom, double right, double top);
    PLTX::PltxRect2D GetViewRect() const { return m_viewRect; }
    /// How the render target is divided into viewports (the engine's codes); 0 when made.
    int GetMultiViewportMode() const { return m_multiViewportMode; }
    void SetMultiViewportMode(int mode) { m_multiViewportMode = mode; }
    /// How the scene is drawn (the engine's codes); 0 when made. Recorded in the call journal.
    void SetDrawMode(int mode);
    int GetDrawMode() const { return m_drawMode; }

    /// Set to ask for the next frame to be drawn anew; the frame clears it.
    bool m_bNeedRefresh = false;
    /// Draws the scene anew at the next frame; recorded in the call journal.
    void Refresh();
    /// Puts the scene's view back as it was made: no geometry followed, no track offset, no
    /// view rectangle. Recorded in the call journal.
    void Reset();
    /// Frames drawn per second since the first frame; 0 before the second frame.
    float GetAverageFPS() const;
    /// The surface height, in metres, at the place (longitude and latitude in radians): the
    /// terrain's altitude, 0 without terrain. `withTerrain` false gives 0.
    double GetHeight(double longitude, double latitude, bool withTerrain) const;

    /// The scene's image as drawn, the size of the render target's window (the back buffer when
    /// `backBuffer` is true); the caller deletes it. Null when the window has no size or the
    /// failure switch is on.
    QZImageData* GetBufferData(bool backBuffer) const;
    /// Makes every GetBufferData fail (true) or work again (false); for tests.
    static void SetBufferDataFails(bool fail);

    /// Makes the splitter of that name, or gives the one the scene has under it; null for an
    /// empty name. Recorded in the call journal.
    QZSplitter* AddSplitter(const PLTX::PltxUnicodeString& name);
    /// The splitter of that name; null when there is none.
    QZSplitter* GetSplitter(const PLTX::PltxUnicodeString& name) const;
    /// Deletes the splitter of that name; false when there is none. Recorded in the call
    /// journal.
    bool RemoveSplitter(const PLTX::PltxUnicodeString& name);
    /// The splitters by name.
    const std::map<PLTX::PltxUnicodeString, std::unique_ptr<QZSplitter>>& GetAllSplitters() const
    {
        return m_splitters;
    }

    /// Draws one frame (called by the root): flights and the bound flight manager move on by
    /// the time since the previous frame (`GetTickCount`; nothing at the first frame).
    void RenderFrame();
    /// Moves the cameras' flights and the bound flight manager on by `elapsedMs` milliseconds,
    /// as a frame does.
    void AdvanceMotion(double elapsedMs);
    /// Frames drawn so far.
    int GetFrameCount() const { return m_frames; }

private:
    int InsertBubbleAt(int index, QZBubble* bubble);

    HWND m_window;
    bool m_initialized = false;
    int m_dpiX = 0;
    int m_dpiY = 0;
    int m_frames = 0;
    DWORD m_lastFrameTick = 0;
    QZFlyManager* m_flyManager = nullptr;
    std::map<PLTX::PltxUnicodeString, std::unique_ptr<QZCameraWorld>> m_cameras;
    std::unique_ptr<QZRenderTarget> m_renderTarget;
    std::unique_ptr<QZRenderParam> m_renderParam;
    std::unique_ptr<QZLatLongGrid> m_latLongGrid;
    std::unique_ptr<QZLayer3Ds> m_layer3Ds;
    std::unique_ptr<QZTerrainManager> m_terrainManager;
    std::unique_ptr<QZTerrainLayer3Ds> m_terrainLayer3Ds;
    std::unique_ptr<QZGlobalTINTerrain> m_globalTINTerrain;
    PLTX::PltxUnicodeString m_lastXML;
    QZGeometrySelected3DFunc m_selectedFunc = nullptr;
    uint64_t m_selectedUserValue = 0;
    QZBubbleEventFunc m_bubbleFunc = nullptr;
    uint64_t m_bubbleUserValue = 0;
    std::atomic<bool> m_dynamicSelection{false};
    std::atomic<int> m_snapMode{0};
    QZGraphics3D* m_graphics = nullptr;
    std::unique_ptr<QZStatusBar> m_statusBar;
    std::unique_ptr<QZTrackingLayer3D> m_trackingLayer3D;
    std::unique_ptr<QZScreenLayer3D> m_screenLayer3D;
    std::vector<std::unique_ptr<QZBubble>> m_bubbles;

    // Scene settings, parts, stereo, view, splitters.
    PLTX::PltxUnicodeString m_name;
    int m_type = 0;
    std::unique_ptr<QZSunLight> m_sunLight;
    std::unique_ptr<QZAtmosphere> m_atmosphere;
    std::unique_ptr<QZUnderground> m_underground;
    std::unique_ptr<QZGlobalImage> m_globalImage;
    std::unique_ptr<QZStar3D> m_star3D;
    std::unique_ptr<QZControlPlane> m_controlPlane;
    std::unique_ptr<QZScale> m_scale;
    std::unique_ptr<QZProgressBar> m_progressBar;
    std::unique_ptr<QZOcean> m_ocean;
    bool m_stereoEnable = false;
    StereoMode m_stereoMode = StereoNone;
    ParallaxMode m_parallaxMode = ParallaxPositive;
    double m_cameraSeparation = 0.065;
    double m_cameraAngle = 0.0;
    QZGeometry* m_trackingGeometry = nullptr;
    QZVector3d m_trackOffset;
    PLTX::PltxRect2D m_viewRect;
    int m_multiViewportMode = 0;
    int m_drawMode = 0;
    std::chrono::steady_clock::time_point m_firstFrameTime;
    std::chrono::steady_clock::time_point m_lastFrameTime;
    std::map<PLTX::PltxUnicodeString, std::unique_ptr<QZSplitter>> m_splitters;
};

} // namespace QZR
