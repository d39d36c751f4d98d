/*
 * Keeps a URL-generating callback, its user value and a 3D layer under one mutex, and calls that
 * callback for one tile on request. RequestTileURL copies all three under the lock and then calls
 * the callback outside it, so the callback may call the stub's setters or GetLayer3D without
 * blocking on the same mutex.
 */
#include <KoBase/QZCallJournal.h>
#include <KoMapServiceStub/QZCustomMapServiceStub.h>

namespace QZR
{
QZCustomMapServiceStub::QZCustomMapServiceStub() = default;

QZCustomMapServiceStub::~QZCustomMapServiceStub() = default;

void QZCustomMapServiceStub::SetGenerateURLProc(QZGenerateURLProc proc, uint64_t userValue)
{
    QZCallJournal::Record("QZCustomMapServiceStub::SetGenerateURLProc");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_proc = proc;
    m_userValue = userValue;
}

void QZCustomMapServiceStub::SetLayer3D(QZLayer3D* layer)
{
    QZCallJournal::Record("QZCustomMapServiceStub::SetLayer3D");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_layer = layer;
}

QZLayer3D* QZCustomMapServiceStub::GetLayer3D() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_layer;
}

bool QZCustomMapServiceStub::RequestTileURL(double scale, int row, int column)
{
    QZGenerateURLProc proc = nullptr;
    uint64_t userValue = 0;
    QZLayer3D* layer = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        proc = m_proc;
        userValue = m_userValue;
        layer = m_layer;
    }
    // The callback runs only when both a callback and a layer are set; otherwise the result is
    // false and nothing is called.
    if (!proc || !layer)
        return false;
    proc(userValue, layer, scale, row, column);
    return true;
}

} // namespace QZR
