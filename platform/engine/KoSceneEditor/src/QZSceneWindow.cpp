/*
 * Answers pixel-to-global lookups from a table of picks filled beforehand through SetPick, and
 * passes tracking events on to the tracking and tracked callbacks installed for them, each with
 * the user value it was installed with.
 */
#include <KoBase/QZCallJournal.h>
#include <KoSceneEditor/QZSceneWindow.h>

namespace QZR
{
QZSceneWindow::QZSceneWindow() = default;

QZSceneWindow::~QZSceneWindow() = default;

bool QZSceneWindow::PixelToGlobal(QZVector3d& position, const PLTX::PltxPoint& point, int mode)
{
    RecordCall("QZSceneWindow::PixelToGlobal", point.x, point.y, mode);
    // The key is the exact pixel, so only a point given to SetPick before is found; mode plays no
    // part in the lookup.
    auto it = m_picks.find({point.x, point.y});
    if (it == m_picks.end())
        return false;
    // On a miss the function returns before this line, so position keeps whatever the caller put
    // in it.
    position = it->second;
    return true;
}

void QZSceneWindow::SetPick(const PLTX::PltxPoint& point, const QZVector3d& position)
{
    // A later SetPick at the same pixel replaces the position stored for it.
    m_picks[{point.x, point.y}] = position;
}

void QZSceneWindow::ClearPicks()
{
    m_picks.clear();
}

void QZSceneWindow::SetTracking3DFunc(QZTracking3DFunc func, uint64_t userValue)
{
    QZCallJournal::Record("QZSceneWindow::SetTracking3DFunc");
    Install(m_tracking, func, userValue);
}

QZTracking3DFunc QZSceneWindow::GetTracking3DFunc() const
{
    return Installed(m_tracking).func;
}

void QZSceneWindow::SetTracked3DFunc(QZTracked3DFunc func, uint64_t userValue)
{
    QZCallJournal::Record("QZSceneWindow::SetTracked3DFunc");
    Install(m_tracked, func, userValue);
}

QZTracked3DFunc QZSceneWindow::GetTracked3DFunc() const
{
    return Installed(m_tracked).func;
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
    // Track does nothing when no tracking callback is installed.
    const Callback<QZTracking3DFunc> tracking = Installed(m_tracking);
    if (!tracking.func)
        return;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // The callback gets x, y and z set to zero and a 0 ahead of the seven values, with the
    // geometry last.
    tracking.func(tracking.userValue, x, y, z, 0, d1, d2, d3, d4, d5, d6, d7, geometry);
}

void QZSceneWindow::FinishTracking(
    QZGeometry* geometry, double e1, double e2, double e3, double e4, double e5)
{
    const Callback<QZTracked3DFunc> tracked = Installed(m_tracked);
    // When no tracked callback is installed, finishing a track does nothing.
    if (tracked.func)
        tracked.func(tracked.userValue, geometry, e1, e2, e3, e4, e5);
}

} // namespace QZR
