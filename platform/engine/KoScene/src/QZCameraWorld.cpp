#include <KoBase/QZCallJournal.h>
#include <KoScene/QZCameraWorld.h>

namespace QZR
{
QZCameraWorld::QZCameraWorld(const PLTX::PltxUnicodeString& name) : m_name(name) {}

QZCameraWorld::~QZCameraWorld() = default;

void QZCameraWorld::SetEndFlyFunc(QZEndFlyFunc func, uint64_t userValue)
{
    QZCallJournal::Record("QZCameraWorld::SetEndFlyFunc");
    m_endFlyFunc = func;
    m_endFlyUserValue = userValue;
}

void QZCameraWorld::EndFlight()
{
    if (m_endFlyFunc)
        m_endFlyFunc(m_endFlyUserValue);
}

} // namespace QZR
