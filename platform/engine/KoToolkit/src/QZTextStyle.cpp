/*
 * Text styles get the face name "Sans" by default; copying, assignment and destruction are
 * member-wise.
 */
#include <KoToolkit/QZTextStyle.h>

namespace QZR
{
QZTextStyle::QZTextStyle()
{
    m_faceName = PLTX::PltxUnicodeString("Sans");
}
QZTextStyle::QZTextStyle(const QZTextStyle& other) = default;
QZTextStyle& QZTextStyle::operator=(const QZTextStyle& other) = default;
QZTextStyle::~QZTextStyle() = default;
} // namespace QZR
