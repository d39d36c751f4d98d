#include <KoBase/QZCallJournal.h>
#include <KoScene/QZCameraWorld.h>
#include <KoScene/QZLatLongGrid.h>
#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZRenderParam.h>
#include <KoScene/QZRenderTarget.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZTerrainLayer3Ds.h>
#include <string>

namespace QZR
{
QZScene3D::QZScene3D(HWND window)
    : m_window(window), m_renderTarget(std::make_unique<QZRenderTarget>()),
      m_renderParam(std::make_unique<QZRenderParam>()),
      m_latLongGrid(std::make_unique<QZLatLongGrid>()), m_layer3Ds(std::make_unique<QZLayer3Ds>()),
      m_terrainLayer3Ds(std::make_unique<QZTerrainLayer3Ds>())
{
}

QZScene3D::~QZScene3D() = default;

bool QZScene3D::InitializeScene(const PLTX::PltxUnicodeString& path, int dpiX, int dpiY)
{
    QZCallJournal::Record("QZScene3D::InitializeScene(" + path.ToStd() + "," +
                          std::to_string(dpiX) + "," + std::to_string(dpiY) + ")");
    if (dpiX <= 0 || dpiY <= 0)
        return false;
    m_dpiX = dpiX;
    m_dpiY = dpiY;
    m_initialized = true;
    return true;
}

QZCameraWorld* QZScene3D::CreateCamera(const PLTX::PltxUnicodeString& name)
{
    QZCallJournal::Record("QZScene3D::CreateCamera(" + name.ToStd() + ")");
    if (name.IsEmpty() || m_cameras.count(name))
        return nullptr;
    auto camera = std::make_unique<QZCameraWorld>(name);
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
    if (m_selectedFunc)
        m_selectedFunc(m_selectedUserValue, id);
}

void QZScene3D::SetBubbleEventFunc(QZBubbleEventFunc func, uint64_t userValue)
{
    QZCallJournal::Record("QZScene3D::SetBubbleEventFunc");
    m_bubbleFunc = func;
    m_bubbleUserValue = userValue;
}

void QZScene3D::RenderFrame()
{
    ++m_frames;
}

} // namespace QZR
