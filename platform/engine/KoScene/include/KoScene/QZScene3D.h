#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <cstdint>
#include <map>
#include <memory>
#include <windows.h>

namespace QZR
{
class QZCameraWorld;
class QZLatLongGrid;
class QZLayer3Ds;
class QZRenderParam;
class QZRenderTarget;
class QZTerrainLayer3Ds;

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

    QZRenderTarget* GetRenderTarget() const { return m_renderTarget.get(); }
    QZRenderParam* GetRenderParam() const { return m_renderParam.get(); }
    QZLatLongGrid* GetLatLongGrid() const { return m_latLongGrid.get(); }
    QZLayer3Ds* GetLayer3Ds() const { return m_layer3Ds.get(); }
    QZTerrainLayer3Ds* GetTerrainLayer3Ds() const { return m_terrainLayer3Ds.get(); }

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

    /// Draws one frame (called by the root).
    void RenderFrame();
    /// Frames drawn so far.
    int GetFrameCount() const { return m_frames; }

private:
    HWND m_window;
    bool m_initialized = false;
    int m_dpiX = 0;
    int m_dpiY = 0;
    int m_frames = 0;
    std::map<PLTX::PltxUnicodeString, std::unique_ptr<QZCameraWorld>> m_cameras;
    std::unique_ptr<QZRenderTarget> m_renderTarget;
    std::unique_ptr<QZRenderParam> m_renderParam;
    std::unique_ptr<QZLatLongGrid> m_latLongGrid;
    std::unique_ptr<QZLayer3Ds> m_layer3Ds;
    std::unique_ptr<QZTerrainLayer3Ds> m_terrainLayer3Ds;
    QZGeometrySelected3DFunc m_selectedFunc = nullptr;
    uint64_t m_selectedUserValue = 0;
    QZBubbleEventFunc m_bubbleFunc = nullptr;
    uint64_t m_bubbleUserValue = 0;
};

} // namespace QZR
