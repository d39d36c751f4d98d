/*
 * Journals each change to the FPS display and keeps the flag with an atomic store, so other
 * threads can read it.
 */
#include <KoBase/QZCallJournal.h>
#include <KoScene/QZStatusBar.h>
#include <string>

namespace QZR
{
QZStatusBar::QZStatusBar() = default;

QZStatusBar::~QZStatusBar() = default;

void QZStatusBar::SetFPSVisible(bool visible)
{
    QZCallJournal::Record(std::string("QZStatusBar::SetFPSVisible(") +
                          (visible ? "true" : "false") + ")");
    m_fpsVisible.store(visible);
}

} // namespace QZR
