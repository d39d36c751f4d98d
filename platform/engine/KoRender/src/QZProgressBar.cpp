/*
 * Builds and destroys the progress bar with default member values only.
 */
#include <KoRender/QZProgressBar.h>

namespace QZR
{
QZProgressBar::QZProgressBar() = default;

QZProgressBar::~QZProgressBar() = default;

} // namespace QZR
