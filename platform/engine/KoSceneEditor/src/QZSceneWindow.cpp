#include <KoBase/QZCallJournal.h>
#include <KoSceneEditor/QZSceneWindow.h>
#include <string>

namespace QZR
{
QZSceneWindow::QZSceneWindow() = default;

QZSceneWindow::~QZSceneWindow() = default;

bool QZSceneWindow::PixelToGlobal(QZVector3d& position, const PLTX::PltxPoint& point, int mode)
{
    QZCallJournal::Record("QZSceneWindow::PixelToGlobal(" + std::to_string(point.x) + "," +
                          std::to_string(point.y) + "," + std::to_string(mode) + ")");
    auto it = m_picks.find({point.x, point.y});
    if (it == m_picks.end())
        return false;
    position = it->second;
    return true;
}

void QZSceneWindow::SetPick(const PLTX::PltxPoint& point, const QZVector3d& position)
{
    m_picks[{point.x, point.y}] = position;
}

void QZSceneWindow::ClearPicks()
{
    m_picks.clear();
}

void QZSceneWindow::SetTracking3DFunc(QZTracking3DFunc func, uint64_t userValue)
{
    QZCallJournal::Record("QZSceneWindow::SetTracking3DFunc");
    std::lock_guard<std::mutex> lock(m_funcMutex);
    m_trackingFunc = func;
    m_trackingUserValue = userValue;
}

QZTracking3DFunc QZSceneWindow::GetTracking3DFunc() const
{
    std::lock_guard<std::mutex> lock(m_funcMutex);
    return m_trackingFunc;
}

void QZSceneWindow::SetTracked3DFunc(QZTracked3DFunc func, uint64_t userValue)
{
    QZCallJournal::Record("QZSceneWindow::SetTracked3DFunc");
    std::lock_guard<std::mutex> lock(m_funcMutex);
    m_trackedFunc = func;
    m_trackedUserValue = userValue;
}

QZTracked3DFunc QZSceneWindow::GetTracked3DFunc() const
{
    std::lock_guard<std::mutex> lock(m_funcMutex);
    return m_trackedFunc;
}

void QZSceneWindow::Track(QZGeometry* geometry,
                          double d1,
                          double d2,
                          double d3,
                          double d4,
                          double d5,
                          double d6,
                          double d7)
{
    QZTracking3DFunc func = nullptr;
    uint64_t userValue = 0;
    {
        std::lock_guard<std::mutex> lock(m_funcMutex);
        func = m_trackingFunc;
        userValue = m_trackingUserValue;
    }
    if (!func)
        return;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    func(userValue, x, y, z, 0, d1, d2, d3, d4, d5, d6, d7, geometry);
}

void QZSceneWindow::FinishTracking(
    QZGeometry* geometry, double e1, double e2, double e3, double e4, double e5)
{
    QZTracked3DFunc func = nullptr;
    uint64_t userValue = 0;
    {
        std::lock_guard<std::mutex> lock(m_funcMutex);
        func = m_trackedFunc;
        userValue = m_trackedUserValue;
    }
    if (func)
        func(userValue, geometry, e1, e2, e3, e4, e5);
}

} // namespace QZR
