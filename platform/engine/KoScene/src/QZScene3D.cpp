/*
 * Builds and runs one 3D scene bound to a window. The constructor makes its render target,
 * parameters, layer collections, terrain and drawing parts, which the scene owns for its life.
 * RenderFrame, which QZRoot3D::Render calls for the active scene, measures the time since the last
 * frame, advances camera flights and the fly manager, and records the frame times that
 * GetAverageFPS reads. Cameras and splitters are kept in owning maps keyed by name, and bubbles in
 * an owning vector by index. Selection and bubble events each go to one callback with a stored
 * user value. Process-wide atomic switches make GetGlobalTINTerrain, GetBufferData and FromXML
 * fail for every scene.
 */
#include <KoBase/QZCallJournal.h>
#include <KoRender/QZAtmosphere.h>
#include <KoRender/QZBubble.h>
#include <KoRender/QZControlPlane.h>
#include <KoRender/QZGlobalGrid.h>
#include <KoRender/QZGlobalImage.h>
#include <KoRender/QZGlobalTINTerrain.h>
#include <KoRender/QZImageData.h>
#include <KoRender/QZOcean.h>
#include <KoRender/QZProgressBar.h>
#include <KoRender/QZScale.h>
#include <KoRender/QZSplitter.h>
#include <KoRender/QZStar3D.h>
#include <KoRender/QZSunLight.h>
#include <KoRender/QZTerrainManager.h>
#include <KoRender/QZUnderground.h>
#include <KoScene/QZCameraWorld.h>
#include <KoScene/QZFlyManager.h>
#include <KoScene/QZLatLongGrid.h>
#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZRenderParam.h>
#include <KoScene/QZRenderTarget.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZScreenLayer3D.h>
#include <KoScene/QZStatusBar.h>
#include <KoScene/QZTerrainLayer3Ds.h>
#include <KoScene/QZTrackingLayer3D.h>
#include <KoToolkit/QZMarkup.h>
#include <atomic>
#include <string>

namespace QZR
{
namespace
{
std::atomic<bool> g_globalTINTerrainMissing{false};
} // namespace

// m_terrainLayer3Ds is given m_terrainManager.get(), so m_terrainManager must be declared before
// it in the class. Members are built in declaration order, not in the order of this list.
QZScene3D::QZScene3D(HWND window)
    : m_window(window), m_renderTarget(std::make_unique<QZRenderTarget>()),
      m_renderParam(std::make_unique<QZRenderParam>()),
      m_latLongGrid(std::make_unique<QZLatLongGrid>()), m_layer3Ds(std::make_unique<QZLayer3Ds>()),
      m_terrainManager(std::make_unique<QZTerrainManager>()),
      m_terrainLayer3Ds(std::make_unique<QZTerrainLayer3Ds>(m_terrainManager.get())),
      m_globalTINTerrain(std::make_unique<QZGlobalTINTerrain>()),
      m_statusBar(std::make_unique<QZStatusBar>()),
      m_trackingLayer3D(std::make_unique<QZTrackingLayer3D>()),
      m_screenLayer3D(std::make_unique<QZScreenLayer3D>())
{
    m_renderTarget->SetWindow(window);
    m_sunLight = std::make_unique<QZSunLight>();
    m_atmosphere = std::make_unique<QZAtmosphere>();
    m_underground = std::make_unique<QZUnderground>();
    m_globalImage = std::make_unique<QZGlobalImage>();
    m_star3D = std::make_unique<QZStar3D>();
    m_controlPlane = std::make_unique<QZControlPlane>();
    m_scale = std::make_unique<QZScale>();
    m_progressBar = std::make_unique<QZProgressBar>();
    m_ocean = std::make_unique<QZOcean>();
}

QZScene3D::~QZScene3D()
{
    // Detaches the fly manager so that it keeps no pointer to this scene.
    if (m_flyManager)
        m_flyManager->SetScene(nullptr);
}

QZGlobalTINTerrain* QZScene3D::GetGlobalTINTerrain() const
{
    return g_globalTINTerrainMissing.load() ? nullptr : m_globalTINTerrain.get();
}

void QZScene3D::SetGlobalTINTerrainMissing(bool missing)
{
    g_globalTINTerrainMissing.store(missing);
}

bool QZScene3D::InitializeScene(const PLTX::PltxUnicodeString& path, int dpiX, int dpiY)
{
    QZCallJournal::Record("QZScene3D::InitializeScene(" + path.ToStd() + "," +
                          std::to_string(dpiX) + "," + std::to_string(dpiY) + ")");
    // Non-positive DPI values are refused before anything is stored. The path is only journaled.
    if (dpiX <= 0 || dpiY <= 0)
        return false;
    m_dpiX = dpiX;
    m_dpiY = dpiY;
    m_initialized = true;
    return true;
}

void QZScene3D::SetTrackingLayerEditable(bool editable)
{
    QZCallJournal::Record(std::string("QZScene3D::SetTrackingLayerEditable(") +
                          (editable ? "true" : "false") + ")");
    if (m_trackingLayer3D)
        m_trackingLayer3D->SetEditable(editable);
}

QZCameraWorld* QZScene3D::CreateCamera(const PLTX::PltxUnicodeString& name)
{
    QZCallJournal::Record("QZScene3D::CreateCamera(" + name.ToStd() + ")");
    // Refuses an empty name or a name already used. The scene owns the camera, and the camera is
    // told its scene.
    if (name.IsEmpty() || m_cameras.count(name))
        return nullptr;
    auto camera = std::make_unique<QZCameraWorld>(name);
    camera->SetScene(this);
    QZCameraWorld* made = camera.get();
    m_cameras.emplace(name, std::move(camera));
    return made;
}

QZCameraWorld* QZScene3D::GetCamera(const PLTX::PltxUnicodeString& name) const
{
    auto it = m_cameras.find(name);
    return it == m_cameras.end() ? nullptr : it->second.get();
}

void QZScene3D::SetGeometrySelected3DFunc(QZGeometrySelected3DFunc func, uint64_t userValue)
{
    QZCallJournal::Record("QZScene3D::SetGeometrySelected3DFunc");
    m_selectedFunc = func;
    m_selectedUserValue = userValue;
}

void QZScene3D::SelectGeometry(int id)
{
    // With no callback set, the selection is silently dropped.
    if (m_selectedFunc)
        m_selectedFunc(m_selectedUserValue, id);
}

void QZScene3D::SetBubbleEventFunc(QZBubbleEventFunc func, uint64_t userValue)
{
    QZCallJournal::Record("QZScene3D::SetBubbleEventFunc");
    m_bubbleFunc = func;
    m_bubbleUserValue = userValue;
}

void QZScene3D::AdvanceMotion(double elapsedMs)
{
    // The end-of-flight functions run inside; they may start new flights but not end the scene.
    for (auto& named : m_cameras)
        named.second->AdvanceFlight(elapsedMs);
    if (m_flyManager)
        m_flyManager->Advance(elapsedMs);
}

void QZScene3D::RenderFrame()
{
    const DWORD tick = GetTickCount();
    // The first frame has no earlier tick, so no motion is advanced. DWORD subtraction wraps, so
    // the tick counter rolling over still gives the right time: last 0xFFFFFFF0 and now 0x10 give
    // 0x20 = 32 ms.
    if (m_frames > 0)
        AdvanceMotion(static_cast<double>(static_cast<DWORD>(tick - m_lastFrameTick)));
    m_lastFrameTick = tick;
    ++m_frames;
    m_lastFrameTime = std::chrono::steady_clock::now();
    // The first frame's time is kept so that GetAverageFPS can measure from it.
    if (m_frames == 1)
        m_firstFrameTime = m_lastFrameTime;
    m_bNeedRefresh = false;
}

void QZScene3D::SetDynamicSelection(bool dynamic)
{
    QZCallJournal::Record(std::string("QZScene3D::SetDynamicSelection(") +
                          (dynamic ? "true" : "false") + ")");
    m_dynamicSelection.store(dynamic);
}

void QZScene3D::SetSnapMode(int mode)
{
    QZCallJournal::Record("QZScene3D::SetSnapMode(" + std::to_string(mode) + ")");
    m_snapMode.store(mode);
}

void QZScene3D::RaiseBubbleEvent(int64_t bubble, int64_t eventType)
{
    if (m_bubbleFunc)
        m_bubbleFunc(m_bubbleUserValue, bubble, eventType);
}

QZBubble* QZScene3D::GetBubble(int index) const
{
    if (index < 0 || index >= GetBubbleCount())
        return nullptr;
    return m_bubbles[static_cast<std::size_t>(index)].get();
}

int QZScene3D::AddBubble(QZBubble* bubble)
{
    QZCallJournal::Record("QZScene3D::AddBubble");
    return InsertBubbleAt(GetBubbleCount(), bubble);
}

int QZScene3D::InsertBubble(int index, QZBubble* bubble)
{
    QZCallJournal::Record("QZScene3D::InsertBubble(" + std::to_string(index) + ")");
    return InsertBubbleAt(index, bubble);
}

int QZScene3D::InsertBubbleAt(int index, QZBubble* bubble)
{
    // The index may equal the count, which appends. A bubble already held is refused, so one
    // pointer is never owned twice. On -1 the caller keeps ownership.
    if (!bubble || index < 0 || index > GetBubbleCount())
        return -1;
    for (const auto& held : m_bubbles)
    {
        if (held.get() == bubble)
            return -1;
    }
    // From here the scene owns the bubble and deletes it on removal.
    m_bubbles.insert(m_bubbles.begin() + index, std::unique_ptr<QZBubble>(bubble));
    return index;
}

void QZScene3D::RemoveBubble(int index)
{
    QZCallJournal::Record("QZScene3D::RemoveBubble(" + std::to_string(index) + ")");
    // -1 removes and deletes every bubble; any other out-of-range index is ignored.
    if (index == -1)
        m_bubbles.clear();
    else if (index >= 0 && index < GetBubbleCount())
        m_bubbles.erase(m_bubbles.begin() + index);
}

// Scene settings, parts, stereo, view, splitters and export.

namespace
{
std::atomic<bool> g_bufferDataFails{false};
std::atomic<bool> g_fromXMLFails{false};
} // namespace

void QZScene3D::SetName(const PLTX::PltxUnicodeString& name)
{
    QZCallJournal::Record("QZScene3D::SetName(" + name.ToStd() + ")");
    m_name = name;
}

void QZScene3D::SetTrackingGeometry(QZGeometry* geometry)
{
    QZCallJournal::Record(std::string("QZScene3D::SetTrackingGeometry(") +
                          (geometry ? "geometry" : "null") + ")");
    m_trackingGeometry = geometry;
}

void QZScene3D::SetViewRect(double left, double bottom, double right, double top)
{
    m_viewRect = PLTX::PltxRect2D(left, top, right, bottom);
}

void QZScene3D::SetDrawMode(int mode)
{
    QZCallJournal::Record("QZScene3D::SetDrawMode(" + std::to_string(mode) + ")");
    m_drawMode = mode;
}

void QZScene3D::Refresh()
{
    QZCallJournal::Record("QZScene3D::Refresh");
}

void QZScene3D::Reset()
{
    QZCallJournal::Record("QZScene3D::Reset");
    // Clears only the tracking geometry, the track offset and the view rectangle; other settings
    // are kept.
    m_trackingGeometry = nullptr;
    m_trackOffset = QZVector3d();
    m_viewRect = PLTX::PltxRect2D();
}

float QZScene3D::GetAverageFPS() const
{
    const double seconds =
        std::chrono::duration<double>(m_lastFrameTime - m_firstFrameTime).count();
    // Counts intervals between frames: 61 frames over 2 seconds give 60 / 2 = 30. Fewer than two
    // frames, or no elapsed time, give 0.
    if (m_frames < 2 || !(seconds > 0.0))
        return 0.0f;
    return static_cast<float>((m_frames - 1) / seconds);
}

double QZScene3D::GetHeight(double longitude, double latitude, bool withTerrain) const
{
    // Starts at 0, which is returned when terrain is not asked for or there is no global grid.
    double height = 0.0;
    if (withTerrain && m_renderParam && m_renderParam->GetGlobalGrid())
        m_renderParam->GetGlobalGrid()->GetTerrainAltitude(longitude, latitude, height);
    return height;
}

QZImageData* QZScene3D::GetBufferData(bool backBuffer) const
{
    QZCallJournal::Record(std::string("QZScene3D::GetBufferData(") +
                          (backBuffer ? "true" : "false") + ")");
    const int width = m_renderTarget->GetWidth();
    const int height = m_renderTarget->GetHeight();
    // A window with no size, such as when no window is set, gives null. Otherwise the caller owns
    // the new image.
    if (g_bufferDataFails.load() || width <= 0 || height <= 0)
        return nullptr;
    return new QZImageData(width, height);
}

void QZScene3D::SetBufferDataFails(bool fail)
{
    g_bufferDataFails.store(fail);
}

QZSplitter* QZScene3D::AddSplitter(const PLTX::PltxUnicodeString& name)
{
    QZCallJournal::Record("QZScene3D::AddSplitter(" + name.ToStd() + ")");
    // An empty name is refused before the map is touched.
    if (name.IsEmpty())
        return nullptr;
    // operator[] makes an empty entry for a new name. An existing splitter with this name is
    // returned as it is.
    std::unique_ptr<QZSplitter>& splitter = m_splitters[name];
    if (!splitter)
        splitter = std::make_unique<QZSplitter>(name);
    return splitter.get();
}

QZSplitter* QZScene3D::GetSplitter(const PLTX::PltxUnicodeString& name) const
{
    auto it = m_splitters.find(name);
    return it == m_splitters.end() ? nullptr : it->second.get();
}

bool QZScene3D::RemoveSplitter(const PLTX::PltxUnicodeString& name)
{
    QZCallJournal::Record("QZScene3D::RemoveSplitter(" + name.ToStd() + ")");
    // Deletes the splitter; returns false when no splitter has that name.
    return m_splitters.erase(name) > 0;
}

void QZScene3D::SetCacheDirectory(const PLTX::PltxUnicodeString& folder)
{
    QZCallJournal::Record("QZScene3D::SetCacheDirectory(" + folder.ToStd() + ")");
    // The layer collection builds URL layers' local cache paths from this folder.
    m_layer3Ds->SetCacheDirectory(folder);
}

PLTX::PltxUnicodeString QZScene3D::GetCacheDirectory() const
{
    return m_layer3Ds->GetCacheDirectory();
}

void QZScene3D::ResetGlobalRect()
{
    QZCallJournal::Record("QZScene3D::ResetGlobalRect");
}

bool QZScene3D::FromXML(const PLTX::PltxUnicodeString& xml,
                        bool flag,
                        int version,
                        const PLTX::PltxUnicodeString&,
                        const PLTX::PltxUnicodeString&)
{
    QZCallJournal::Record(std::string("QZScene3D::FromXML(") + (flag ? "true" : "false") + "," +
                          std::to_string(version) + ")");
    // The text is kept even when parsing fails.
    m_lastXML = xml;
    QZMarkup markup;
    // Needs an ovl:Scene element. An ovl:Name child, if present, renames the scene through
    // SetName. flag and version are only journaled, and the last two arguments are unused.
    if (g_fromXMLFails.load() || !markup.SetDoc(xml) || !markup.FindElem(u"ovl:Scene"))
        return false;
    if (markup.FindChildElem(u"ovl:Name"))
        SetName(markup.GetChildData());
    return true;
}

void QZScene3D::SetFromXMLFails(bool fail)
{
    g_fromXMLFails.store(fail);
}

} // namespace QZR
