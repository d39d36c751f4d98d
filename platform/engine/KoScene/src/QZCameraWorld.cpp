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

void QZCameraWorld::ResetMotion()
{
    QZCallJournal::Record("QZCameraWorld::ResetMotion");
}

void QZCameraWorld::GetCameraState(QZCameraState* state) const
{
    if (state)
        *state = m_state;
}

void QZCameraWorld::SetCameraState(const QZCameraState* state)
{
    QZCallJournal::Record("QZCameraWorld::SetCameraState");
    if (!state)
        return;
    m_state = *state;
    m_matricesCurrent = false;
}

void QZCameraWorld::GetFirstPersonCameraState(QZCameraState* state) const
{
    if (state)
        *state = m_firstPersonState;
}

void QZCameraWorld::SetFirstPersonCameraState(const QZCameraState* state)
{
    QZCallJournal::Record("QZCameraWorld::SetFirstPersonCameraState");
    if (!state)
        return;
    m_firstPersonState = *state;
    m_matricesCurrent = false;
}

void QZCameraWorld::ViewEntire()
{
    QZCallJournal::Record("QZCameraWorld::ViewEntire");
    m_state = QZCameraState();
    m_state.dAltitude = 2.0e7;
    m_matricesCurrent = false;
}

void QZCameraWorld::Update()
{
    QZCallJournal::Record("QZCameraWorld::Update");
    m_matricesCurrent = true;
}

} // namespace QZR
