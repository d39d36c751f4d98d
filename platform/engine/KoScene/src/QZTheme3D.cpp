/*
 * Gives QZTheme3D a defaulted constructor and destructor, with no other behaviour here.
 */
#include <KoScene/QZTheme3D.h>

namespace QZR
{
QZTheme3D::QZTheme3D() = default;

QZTheme3D::~QZTheme3D() = default;

} // namespace QZR
