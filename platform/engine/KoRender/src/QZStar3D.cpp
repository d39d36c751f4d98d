/*
 * Constructor and destructor of the star object, both defaulted.
 */
#include <KoRender/QZStar3D.h>

namespace QZR
{
QZStar3D::QZStar3D() = default;

QZStar3D::~QZStar3D() = default;

} // namespace QZR
