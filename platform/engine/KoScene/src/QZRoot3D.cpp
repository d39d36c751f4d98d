/*
 * Owns the shared 3D graphics object and one scene per window, and drives rendering of the active
 * scene. Initialize must succeed before CreateScene, because each scene is given a pointer to the
 * graphics object. Render counts a frame, advances all node animations by the fixed kFrameSeconds
 * step, and then renders the active scene if one is set. A process-wide atomic switch makes
 * CreateScene fail for every root.
 */
#include <KoBase/QZCallJournal.h>
#include <KoBase3D/QZNodeAnimationInfo.h>
#include <KoScene/QZGraphics3D.h>
#include <KoScene/QZRoot3D.h>
#include <KoScene/QZScene3D.h>
#include <atomic>
#include <string>

namespace QZR
{
namespace
{
std::atomic<bool> g_createSceneFails{false};
} // namespace

QZRoot3D::QZRoot3D() = default;

// The active pointer and the scenes are released before the graphics object, because each scene
// holds a raw pointer to it.
QZRoot3D::~QZRoot3D()
{
    m_activeScene = nullptr;
    m_scenes.clear();
    m_graphics.reset();
}

bool QZRoot3D::Initialize(HWND window)
{
    QZCallJournal::Record(std::string("QZRoot3D::Initialize(") + (window ? "window" : "null") +
                          ")");
    // The graphics object is made once; a second call returns false and keeps the first. The
    // window is only journaled.
    if (m_graphics)
        return false;
    m_graphics = std::make_unique<QZGraphics3D>();
    return true;
}

void QZRoot3D::SetGraphics3DType(int type)
{
    QZCallJournal::Record("QZRoot3D::SetGraphics3DType(" + std::to_string(type) + ")");
    m_graphicsType = type;
}

QZScene3D* QZRoot3D::CreateScene(HWND window, HDC dc)
{
    QZCallJournal::Record(std::string("QZRoot3D::CreateScene(") + (dc ? "dc" : "null") + ")");
    // Refuses a root with no graphics, a null window, or a window that already has a scene. The
    // map then owns the new scene.
    if (!m_graphics || !window || m_scenes.count(window) || g_createSceneFails.load())
        return nullptr;
    auto scene = std::make_unique<QZScene3D>(window);
    scene->SetGraphics3D(m_graphics.get());
    QZScene3D* made = scene.get();
    m_scenes.emplace(window, std::move(scene));
    return made;
}

bool QZRoot3D::DestoryScene(HWND window)
{
    QZCallJournal::Record("QZRoot3D::DestoryScene");
    // Deletes the window's scene; returns false when the window had none.
    return m_scenes.erase(window) > 0;
}

void QZRoot3D::SetActiveScene(QZScene3D* scene)
{
    QZCallJournal::Record(std::string("QZRoot3D::SetActiveScene(") + (scene ? "scene" : "null") +
                          ")");
    m_activeScene = scene;
}

void QZRoot3D::Render()
{
    ++m_frames;
    QZNodeAnimationInfo::AdvanceAll(kFrameSeconds);
    if (m_activeScene)
        m_activeScene->RenderFrame();
}

void QZRoot3D::SetCreateSceneFails(bool fail)
{
    g_createSceneFails.store(fail);
}

} // namespace QZR
